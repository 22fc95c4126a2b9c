#include "SimulatorServer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "comm/PanelFrames.h"

namespace orx {

namespace {

using SteadyClock = std::chrono::steady_clock;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

SimulatorServer::SimulatorServer(PanelSimulator& panel) : m_panel(panel) {}

SimulatorServer::~SimulatorServer() { Stop(); }

bool SimulatorServer::Start(std::string* error) {
  if (m_thread.joinable()) {
    if (error) *error = "the simulator is already serving";
    return false;
  }
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    CloseFd(m_master);
    CloseFd(m_slave);
    CloseFd(m_stopPipe[0]);
    CloseFd(m_stopPipe[1]);
    return false;
  };
  m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_master < 0) return fail(SystemError("posix_openpt"));
  if (::grantpt(m_master) != 0) return fail(SystemError("grantpt"));
  if (::unlockpt(m_master) != 0) return fail(SystemError("unlockpt"));
  char name[128];
  if (::ptsname_r(m_master, name, sizeof name) != 0) return fail(SystemError("ptsname"));
  m_devicePath = name;

  // Holding the slave open keeps the line alive between clients: without it
  // the master would see a hang-up each time the editor closes the port.
  m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (m_slave < 0) return fail(SystemError("open slave"));
  termios tio{};
  if (::tcgetattr(m_slave, &tio) != 0) return fail(SystemError("tcgetattr"));
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(m_slave, TCSANOW, &tio) != 0) return fail(SystemError("tcsetattr"));

  const int flags = ::fcntl(m_master, F_GETFL);
  if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
    return fail(SystemError("fcntl"));
  if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return fail(SystemError("pipe"));

  m_stopping = false;
  m_exitedOnClose = false;
  m_running = true;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

void SimulatorServer::Stop() {
  if (m_thread.joinable()) {
    m_stopping = true;
    const char wake = 1;
    [[maybe_unused]] ssize_t ignored = ::write(m_stopPipe[1], &wake, 1);
    m_thread.join();
  }
  m_running = false;
  CloseFd(m_master);
  CloseFd(m_slave);
  CloseFd(m_stopPipe[0]);
  CloseFd(m_stopPipe[1]);
}

std::chrono::nanoseconds SimulatorServer::WireTime(size_t bytes) const {
  if (m_baud == 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(static_cast<int64_t>(bytes) * 10 * 1000000000LL / m_baud);
}

void SimulatorServer::WaitUntil(SteadyClock::time_point when) {
  while (!m_stopping) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - SteadyClock::now());
    if (left.count() <= 0) return;
    pollfd p{m_stopPipe[0], POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
  }
}

bool SimulatorServer::WriteAll(const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (m_stopping) return false;
    const ssize_t n = ::write(m_master, data + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p[2] = {{m_master, POLLOUT, 0}, {m_stopPipe[0], POLLIN, 0}};
    ::poll(p, 2, 100);
  }
  return true;
}

bool SimulatorServer::SendReply(const std::vector<uint8_t>& reply) {
  if (m_baud == 0) return WriteAll(reply.data(), reply.size());
  // Released in slices of about 10 ms of line time, each at its due moment,
  // so a reader sees the reply trickle in as from a real line.
  const size_t slice = std::max<size_t>(1, m_baud / 1000);
  const auto begin = SteadyClock::now();
  for (size_t sent = 0; sent < reply.size();) {
    const size_t n = std::min(slice, reply.size() - sent);
    WaitUntil(begin + WireTime(sent + n));
    if (!WriteAll(reply.data() + sent, n)) return false;
    sent += n;
  }
  return true;
}

void SimulatorServer::WaitDrained(std::chrono::milliseconds limit) {
  const auto deadline = SteadyClock::now() + limit;
  while (SteadyClock::now() < deadline && !m_stopping) {
    int waiting = 0;
    if (::ioctl(m_slave, TIOCINQ, &waiting) != 0 || waiting <= 0) return;
    WaitUntil(SteadyClock::now() + std::chrono::milliseconds(10));
  }
}

void SimulatorServer::Serve() {
  std::vector<uint8_t> buffer(4096);
  SteadyClock::time_point lastByte = SteadyClock::now();
  SteadyClock::time_point frameStart = lastByte;
  bool partial = false;
  SteadyClock::time_point lastRelease = lastByte;
  constexpr auto kReleaseAfter = std::chrono::seconds(1);

  while (!m_stopping) {
    pollfd p[2] = {{m_master, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    const int ready = ::poll(p, 2, 50);
    if (m_stopping) break;
    if (ready < 0 && errno != EINTR) break;

    if (ready > 0 && (p[0].revents & POLLIN)) {
      const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
      if (n > 0) {
        const auto now = SteadyClock::now();
        if (!partial) frameStart = now;
        lastByte = now;
        m_assembler.Feed(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(n)));
      }
    } else if (ready > 0 && (p[0].revents & (POLLHUP | POLLERR))) {
      // Cannot happen while the slave is held open; wait instead of spinning.
      WaitUntil(SteadyClock::now() + std::chrono::milliseconds(50));
    }

    while (auto frame = m_assembler.Next()) {
      // A request is taken only once all of it could have crossed the line.
      WaitUntil(frameStart + WireTime(frame->bytes.size()));
      if (m_stopping) break;
      bool silent = false;
      const auto reply = frame->broken ? m_panel.AnswerBroken(frame->bytes, &silent)
                                       : m_panel.Answer(frame->bytes, &silent);
      // A close the panel could not read (wrong check) closes nothing.
      const bool close = !frame->broken && frame->bytes.size() == frame::kOverhead &&
                         frame->bytes[1] == frame::kControl &&
                         frame->bytes[2] == frame::kSessionClose &&
                         RequestAssembler::LooksSound(frame->bytes);
      if (!silent && !reply.empty()) SendReply(reply);
      frameStart = SteadyClock::now();
      if (close) {
        // The client is done with the line. Exclusive use it asked for stays
        // with the tty while this side holds it open, so drop it here or the
        // next open of the device would be refused.
        ::ioctl(m_slave, TIOCNXCL);
        if (m_exitOnClose) {
          WaitDrained(std::chrono::milliseconds(2000));
          m_exitedOnClose = true;
          m_stopping = true;
        }
      }
    }
    partial = m_assembler.HasPartial();
    if (partial && SteadyClock::now() - lastByte > m_idleDrop) {
      m_assembler.DropPartial();
      partial = false;
    }
    // A client that went away without a session close (killed, crashed)
    // leaves its exclusive-use flag on the tty, and nothing tells this side
    // that it closed (nor that a client opened and sent nothing). A line
    // quiet for a second lets the next client in.
    const auto now = SteadyClock::now();
    if (!partial && now - lastByte > kReleaseAfter && now - lastRelease > kReleaseAfter) {
      ::ioctl(m_slave, TIOCNXCL);
      lastRelease = now;
    }
  }
  m_running = false;
}

}  // namespace orx
