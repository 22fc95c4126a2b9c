#include "comm/TermiosSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orx {

namespace {

struct SpeedEntry {
  int32_t rate;
  speed_t code;
};

constexpr SpeedEntry kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},
#ifdef B57600
    {57600, B57600},
#endif
#ifdef B115200
    {115200, B115200},
#endif
#ifdef B230400
    {230400, B230400},
#endif
#ifdef B460800
    {460800, B460800},
#endif
#ifdef B921600
    {921600, B921600},
#endif
};

int RemainingMs(ISerialPort::Clock::time_point deadline) {
  // Rounded up, so a wait never wakes a fraction of a millisecond early and
  // then needs a second, zero-length poll to notice the deadline.
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - ISerialPort::Clock::now()).count();
  if (left <= 0) return 0;
  return left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort() { Close(); }

std::optional<unsigned> TermiosSerialPort::SpeedCode(int32_t baudRate) {
  for (const auto& e : kSpeeds)
    if (e.rate == baudRate) return static_cast<unsigned>(e.code);
  return std::nullopt;
}

void TermiosSerialPort::ClearError() {
  m_lastError.clear();
  m_lastErrno = 0;
}

bool TermiosSerialPort::Fail(const std::string& what, int err) {
  m_lastErrno = err;
  m_lastError = what;
  if (err != 0) {
    m_lastError += ": ";
    m_lastError += std::strerror(err);
  }
  return false;
}

bool TermiosSerialPort::Open(const std::string& devicePath, const SerialConfig& config) {
  Close();
  ClearError();
  if (devicePath.empty()) return Fail("No serial device configured", 0);

  int fd;
  do {
    fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Fail("Cannot open serial device " + devicePath, errno);

  m_fd = fd;
  m_path = devicePath;
  if (!Configure(config)) {
    const std::string err = m_lastError;
    const int no = m_lastErrno;
    Close();
    m_lastError = err;
    m_lastErrno = no;
    return false;
  }
  return true;
}

std::string TermiosSerialPort::ApplyLineSettings(termios& tio, const SerialConfig& config) {
  const auto speed = SpeedCode(config.baudRate);
  if (!speed) return "Unsupported baud rate " + std::to_string(config.baudRate);

  ::cfmakeraw(&tio);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
  tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
  // CLOCAL: the panel cable carries no carrier detect, and the port must not
  // hang up or block waiting for one.
  tio.c_cflag |= CREAD | CLOCAL;

  switch (config.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    case 8: tio.c_cflag |= CS8; break;
    default: return "Unsupported data bits " + std::to_string(config.dataBits);
  }

  // The parity bit is generated and checked by the UART but errors are not
  // flagged in the data stream; the frame's block check catches bad bytes.
  switch (config.parity) {
    case SerialParity::None: break;
    case SerialParity::Odd: tio.c_cflag |= PARENB | PARODD; break;
    case SerialParity::Even: tio.c_cflag |= PARENB; break;
#ifdef CMSPAR
    case SerialParity::Mark: tio.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SerialParity::Space: tio.c_cflag |= PARENB | CMSPAR; break;
#endif
    default:
      return "Unsupported parity code " + std::to_string(static_cast<int>(config.parity));
  }

  switch (config.stopBits) {
    case SerialStopBits::One: break;
    case SerialStopBits::Two: tio.c_cflag |= CSTOPB; break;
    default:
      return "Unsupported stop bits code " + std::to_string(static_cast<int>(config.stopBits));
  }

  // Reads never block in the driver: every wait is a poll() with a deadline.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;

  if (::cfsetispeed(&tio, static_cast<speed_t>(*speed)) != 0 ||
      ::cfsetospeed(&tio, static_cast<speed_t>(*speed)) != 0)
    return "Unsupported baud rate " + std::to_string(config.baudRate);

  return {};
}

bool TermiosSerialPort::Configure(const SerialConfig& config) {
  termios tio{};
  if (::tcgetattr(m_fd, &tio) != 0)
    return Fail("Not a serial device: " + m_path, errno);

  // Nobody else may open the port while a transfer runs on it.
  if (::ioctl(m_fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL)
    return Fail("Cannot lock serial device " + m_path, errno);

  const std::string refused = ApplyLineSettings(tio, config);
  if (!refused.empty()) return Fail(refused, 0);

  if (::tcsetattr(m_fd, TCSANOW, &tio) != 0)
    return Fail("Cannot configure serial device " + m_path, errno);

  // Both modem lines start low: the link drives RTS itself when it wakes the
  // panel, and DTR is not used by the panel cable.
  int lines = TIOCM_RTS | TIOCM_DTR;
  if (::ioctl(m_fd, TIOCMBIC, &lines) != 0 && errno != ENOTTY && errno != EINVAL)
    return Fail("Cannot set modem lines on " + m_path, errno);

  if (::tcflush(m_fd, TCIOFLUSH) != 0)
    return Fail("Cannot purge serial device " + m_path, errno);
  return true;
}

void TermiosSerialPort::Close() {
  if (m_fd < 0) return;
  ::ioctl(m_fd, TIOCNXCL);
  // No retry on EINTR: on Linux the descriptor is gone either way, and a
  // retry could close one another thread just received.
  ::close(m_fd);
  m_fd = -1;
  m_path.clear();
}

int TermiosSerialPort::WaitFor(short events, Clock::time_point deadline, const char* what) {
  for (;;) {
    pollfd pfd{m_fd, events, 0};
    const int n = ::poll(&pfd, 1, RemainingMs(deadline));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(std::string(what) + " failed on " + m_path, errno);
      return -1;
    }
    if (n == 0) {
      if (Clock::now() >= deadline) return 0;
      continue;
    }
    if (pfd.revents & events) return 1;
    if (pfd.revents & POLLNVAL) {
      Fail(std::string(what) + " failed on " + m_path, EBADF);
      return -1;
    }
    if (pfd.revents & (POLLERR | POLLHUP)) {
      Fail(std::string(what) + " failed: the line to " + m_path + " hung up", EIO);
      return -1;
    }
  }
}

bool TermiosSerialPort::Write(const uint8_t* data, size_t size, Clock::time_point deadline) {
  ClearError();
  if (m_fd < 0) return Fail("Serial port is not open", EBADF);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(m_fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return Fail("Write failed on " + m_path, errno);
    const int ready = WaitFor(POLLOUT, deadline, "Write");
    if (ready < 0) return false;
    if (ready == 0)
      return Fail("Write timed out on " + m_path + " after " + std::to_string(done) + " of " +
                      std::to_string(size) + " bytes",
                  ETIMEDOUT);
  }
  return true;
}

long TermiosSerialPort::Read(uint8_t* buffer, size_t maxBytes, Clock::time_point deadline) {
  ClearError();
  if (m_fd < 0) {
    Fail("Serial port is not open", EBADF);
    return -1;
  }
  if (maxBytes == 0) return 0;
  bool reportedReady = false;
  for (;;) {
    const ssize_t n = ::read(m_fd, buffer, maxBytes);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      Fail("Read failed on " + m_path, errno);
      return -1;
    }
    // Nothing read although poll() said there was: the other end is gone
    // (a pty whose master closed reads as end of file). Waiting again would
    // only spin until the deadline.
    if (n == 0 && reportedReady) {
      Fail("Read failed: the line to " + m_path + " hung up", EIO);
      return -1;
    }
    const int ready = WaitFor(POLLIN, deadline, "Read");
    if (ready < 0) return -1;
    if (ready == 0) return 0;
    reportedReady = true;
  }
}

long TermiosSerialPort::BytesWaiting() {
  ClearError();
  if (m_fd < 0) {
    Fail("Serial port is not open", EBADF);
    return -1;
  }
  int count = 0;
  if (::ioctl(m_fd, FIONREAD, &count) != 0) {
    Fail("Cannot count waiting bytes on " + m_path, errno);
    return -1;
  }
  return count;
}

int TermiosSerialPort::WaitReadable(Clock::time_point deadline) {
  ClearError();
  if (m_fd < 0) {
    Fail("Serial port is not open", EBADF);
    return -1;
  }
  return WaitFor(POLLIN, deadline, "Read");
}

bool TermiosSerialPort::Purge(SerialPurge what) {
  ClearError();
  if (m_fd < 0) return Fail("Serial port is not open", EBADF);
  int queue = TCIOFLUSH;
  if (what == SerialPurge::Input) queue = TCIFLUSH;
  if (what == SerialPurge::Output) queue = TCOFLUSH;
  if (::tcflush(m_fd, queue) != 0) return Fail("Purge failed on " + m_path, errno);
  return true;
}

bool TermiosSerialPort::SetRts(bool on) {
  ClearError();
  if (m_fd < 0) return Fail("Serial port is not open", EBADF);
  int bits = TIOCM_RTS;
  if (::ioctl(m_fd, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
    // A pty has no modem lines; the pulses simply have no effect there.
    if (errno == ENOTTY || errno == EINVAL) return true;
    return Fail("Cannot set RTS on " + m_path, errno);
  }
  return true;
}

}  // namespace orx
