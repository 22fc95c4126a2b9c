// The termios port over a pty pair: the test holds the master side and plays
// the panel; the port under test opens the slave as it would a COM device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "comm/TermiosSerialPort.h"

namespace orx {
namespace {

using namespace std::chrono_literals;
using Clock = ISerialPort::Clock;

// Owns the master side of a fresh pseudo-terminal and remembers the slave's path. Ok() is true
// only when opening, granting and unlocking all succeeded and ptsname gave a name.
class PtyPair {
 public:
  PtyPair() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // On any failure the constructor returns early with m_slavePath empty, so Ok() fails. An
    // already opened master is still closed by the destructor.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
    const char* name = ::ptsname(m_master);
    if (name) m_slavePath = name;
  }
  ~PtyPair() { CloseMaster(); }
  bool Ok() const { return m_master >= 0 && !m_slavePath.empty(); }
  int Master() const { return m_master; }
  const std::string& SlavePath() const { return m_slavePath; }
  // Resetting to -1 makes a second call and the destructor do nothing. Closing the master hangs up
  // the slave, which HungUpLineIsAnErrorNotAHang relies on.
  void CloseMaster() {
    if (m_master >= 0) ::close(m_master);
    m_master = -1;
  }

  // A single write on a pty may take fewer bytes than offered, so this loops until every byte is
  // in. A failed ASSERT_GT returns from this helper only; the caller's later checks then report
  // the gap.
  void WriteAll(const std::vector<uint8_t>& bytes) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
      ASSERT_GT(n, 0) << std::strerror(errno);
      done += static_cast<size_t>(n);
    }
  }

  // Collects exactly `count` bytes from the master side, giving up after a
  // generous limit so a broken port fails the test instead of hanging it.
  std::vector<uint8_t> ReadExactly(size_t count) const {
    std::vector<uint8_t> out;
    const auto limit = Clock::now() + 5s;
    while (out.size() < count && Clock::now() < limit) {
      pollfd pfd{m_master, POLLIN, 0};
      // A poll timeout or error (<= 0) just loops back to recheck the 5 s limit, so no single wait
      // can hang the test.
      if (::poll(&pfd, 1, 100) <= 0) continue;
      uint8_t buf[512];
      // The read is capped at the bytes still wanted, so anything past `count` stays queued in the
      // pty. With AllByteValues' 512 bytes and a 512-byte buffer, one read can take them all.
      const ssize_t n = ::read(m_master, buf, std::min(sizeof buf, count - out.size()));
      // End of file or a read error ends the loop early. The short vector then fails the caller's
      // comparison instead of looping until the limit.
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

 private:
  int m_master = -1;
  std::string m_slavePath;
};

// Waits until the port reports `count` bytes waiting, so a test can act on a
// known queue; false when they never arrive.
bool WaitForWaiting(ISerialPort& port, long count) {
  const auto limit = Clock::now() + 5s;
  while (Clock::now() < limit) {
    // Once at least `count` bytes have arrived, the result is whether exactly `count` are waiting.
    // Overshooting, for example 8 when 7 were sent, yields false. BytesWaiting is read a second
    // time, so a byte landing between the two calls also gives false.
    if (port.BytesWaiting() >= count) return port.BytesWaiting() == count;
    ::usleep(1000);
  }
  return false;
}

// Every test gets its own pty and a port opened on its slave with default settings. m_port is
// declared after m_pty, so it is destroyed first and the port closes while the master is still
// open.
class CommSerial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_pty.Ok());
    ASSERT_TRUE(m_port.Open(m_pty.SlavePath(), SerialConfig{})) << m_port.LastError();
  }
  PtyPair m_pty;
  TermiosSerialPort m_port;
};

// 512 bytes: each value once going up and once going down, so every value crosses the line twice
// with different neighbours.
std::vector<uint8_t> AllByteValues() {
  // Every value, including the ones a cooked terminal would eat or rewrite:
  // CR, LF, XON/XOFF, ^C, ^D, DEL.
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  for (int i = 255; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(i));
  return bytes;
}

// First the port writes and the master reads. Then the master writes and the port reads in
// 100-byte pieces until all 512 are in, under one shared 5 s deadline.
TEST_F(CommSerial, BytesPassUnchangedBothWays) {
  const auto bytes = AllByteValues();

  ASSERT_TRUE(m_port.Write(bytes.data(), bytes.size(), Clock::now() + 2s)) << m_port.LastError();
  EXPECT_EQ(m_pty.ReadExactly(bytes.size()), bytes);

  m_pty.WriteAll(bytes);
  std::vector<uint8_t> got;
  const auto deadline = Clock::now() + 5s;
  while (got.size() < bytes.size()) {
    uint8_t buf[100];
    const long n = m_port.Read(buf, sizeof buf, deadline);
    // Read returning 0 means the deadline passed with bytes still missing. Returning -1 is an
    // error. Either stops the test and reports how far it got.
    ASSERT_GT(n, 0) << "after " << got.size() << " bytes: " << m_port.LastError();
    got.insert(got.end(), buf, buf + n);
  }
  EXPECT_EQ(got, bytes);
}

// Silence until the deadline returns 0 and leaves LastError empty: a timeout is not an error.
TEST_F(CommSerial, ReadWithShortDeadlineReturnsNothingWhenSilent) {
  uint8_t buf[8] = {};
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() + 30ms), 0);
  EXPECT_EQ(m_port.LastError(), "");
  // A deadline already past still takes a look and returns at once.
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() - 1s), 0);
}

TEST_F(CommSerial, ReadTakesWhatIsThereAndNeverMoreThanAsked) {
  m_pty.WriteAll({0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x15});
  ASSERT_TRUE(WaitForWaiting(m_port, 7));

  // Guard bytes around the window show that nothing is stored past it.
  uint8_t buf[8];
  std::fill(std::begin(buf), std::end(buf), 0xEE);
  // Of the 7 waiting bytes, the first four (06 01 02 03) land in buf[1]..buf[4], leaving 04 05 15
  // queued. That is why BytesWaiting reads 3 next.
  EXPECT_EQ(m_port.Read(buf + 1, 4, Clock::now() + 1s), 4);
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(buf[5], 0xEE);
  EXPECT_EQ(buf[1], 0x06);
  EXPECT_EQ(buf[4], 0x03);
  EXPECT_EQ(m_port.BytesWaiting(), 3);

  // Asking for more than is waiting returns what is there, with a short wait.
  uint8_t rest[16] = {};
  // 16 bytes are asked for but only the three left over are returned: 04, 05, 15.
  EXPECT_EQ(m_port.Read(rest, sizeof rest, Clock::now() + 50ms), 3);
  EXPECT_EQ(rest[0], 0x04);
  EXPECT_EQ(rest[2], 0x15);
  EXPECT_EQ(m_port.BytesWaiting(), 0);
}

TEST_F(CommSerial, ReadWakesWhenBytesArriveDuringTheWait) {
  uint8_t buf[4] = {};
  // The peer writes only after 50 ms, so Read must already be blocked waiting. It has to return
  // once the bytes arrive rather than time out at its 5 s deadline.
  std::thread panel([this] {
    std::this_thread::sleep_for(50ms);
    m_pty.WriteAll({0x06, 0x00});
  });
  const long n = m_port.Read(buf, sizeof buf, Clock::now() + 5s);
  // Joined before the assertions, so the thread has finished even when ASSERT_GE leaves the test
  // early.
  panel.join();
  // At least one byte is expected, not both: the two bytes may arrive in separate reads.
  ASSERT_GE(n, 1) << m_port.LastError();
  EXPECT_EQ(buf[0], 0x06);
}

TEST_F(CommSerial, PurgeInputDropsPendingBytes) {
  m_pty.WriteAll({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(WaitForWaiting(m_port, 10));
  // All 10 bytes were waiting when the purge ran. Afterwards nothing is queued, and a 30 ms read
  // finds nothing.
  ASSERT_TRUE(m_port.Purge(SerialPurge::Both)) << m_port.LastError();
  EXPECT_EQ(m_port.BytesWaiting(), 0);
  uint8_t buf[16];
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() + 30ms), 0);

  // Bytes that arrive after the purge are kept.
  m_pty.WriteAll({0x42});
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() + 5s), 1);
  EXPECT_EQ(buf[0], 0x42);
}

TEST_F(CommSerial, RtsControlIsAcceptedOnAPty) {
  // Only success is checked; a pty has no RTS line to observe.
  EXPECT_TRUE(m_port.SetRts(true)) << m_port.LastError();
  EXPECT_TRUE(m_port.SetRts(false)) << m_port.LastError();
}

TEST_F(CommSerial, WriteGivesUpAtTheDeadlineWhenThePeerDoesNotRead) {
  // Far more than a pty buffers, and nobody reads the master side.
  std::vector<uint8_t> big(4 << 20, 0x55);
  // 4 << 20 is 4,194,304 bytes. The write must give up after its 100 ms deadline with ETIMEDOUT
  // recorded and "timed out" in the message.
  EXPECT_FALSE(m_port.Write(big.data(), big.size(), Clock::now() + 100ms));
  EXPECT_EQ(m_port.LastErrorNumber(), ETIMEDOUT);
  EXPECT_NE(m_port.LastError().find("timed out"), std::string::npos) << m_port.LastError();
}

TEST_F(CommSerial, HungUpLineIsAnErrorNotAHang) {
  m_pty.CloseMaster();
  uint8_t buf[4];
  // Once the master is closed, Read returns -1 with a message instead of 0, and Write fails the
  // same way.
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() + 5s), -1);
  EXPECT_FALSE(m_port.LastError().empty());
  const uint8_t req[] = {0x05, 0x01};
  EXPECT_FALSE(m_port.Write(req, sizeof req, Clock::now() + 1s));
  EXPECT_FALSE(m_port.LastError().empty());
}

TEST_F(CommSerial, PortCanBeClosedAndOpenedAgain) {
  // After Close, every operation fails: Read and BytesWaiting give -1, Purge and SetRts give
  // false, and the last error says "not open".
  m_port.Close();
  EXPECT_FALSE(m_port.IsOpen());
  uint8_t buf[2];
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now()), -1);
  EXPECT_EQ(m_port.BytesWaiting(), -1);
  EXPECT_FALSE(m_port.Purge(SerialPurge::Both));
  EXPECT_FALSE(m_port.SetRts(true));
  EXPECT_NE(m_port.LastError().find("not open"), std::string::npos);

  // Reopening the same slave works because the fixture still holds the master, and the new handle
  // receives bytes again.
  ASSERT_TRUE(m_port.Open(m_pty.SlavePath(), SerialConfig{})) << m_port.LastError();
  m_pty.WriteAll({0x33});
  EXPECT_EQ(m_port.Read(buf, sizeof buf, Clock::now() + 5s), 1);
  EXPECT_EQ(buf[0], 0x33);
}

TEST(CommSerialOpen, MissingDeviceFailsWithTheReason) {
  TermiosSerialPort port;
  // The path does not exist. ENOENT is kept as the error number, and the message carries both the
  // path and strerror's text for it.
  EXPECT_FALSE(port.Open("/dev/orx-no-such-port", SerialConfig{}));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(port.LastErrorNumber(), ENOENT);
  EXPECT_NE(port.LastError().find("/dev/orx-no-such-port"), std::string::npos) << port.LastError();
  EXPECT_NE(port.LastError().find(std::strerror(ENOENT)), std::string::npos) << port.LastError();
}

TEST(CommSerialOpen, DeviceThatIsNotATerminalIsRefused) {
  char path[] = "/tmp/orx-serial-XXXXXX";
  // mkstemp creates a regular file, which Open must refuse as no terminal. The empty path must
  // fail too, with some message.
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  TermiosSerialPort port;
  EXPECT_FALSE(port.Open(path, SerialConfig{}));
  EXPECT_FALSE(port.IsOpen());
  EXPECT_NE(port.LastError().find("Not a serial device"), std::string::npos) << port.LastError();
  EXPECT_FALSE(port.Open("", SerialConfig{}));
  EXPECT_FALSE(port.LastError().empty());
  ::unlink(path);
}

// One line setting and the termios values it should produce: the speed constant, the CSIZE bits,
// and whether parity, odd parity and two stop bits are set.
struct LineCase {
  SerialConfig config;
  speed_t speed;
  tcflag_t size;
  bool parity, odd, twoStop;
};

TEST(CommSerialOpen, LineSettingsReachTheTerminal) {
  const LineCase cases[] = {
      {{1200, 8, SerialParity::None, SerialStopBits::One}, B1200, CS8, false, false, false},
      {{2400, 7, SerialParity::Even, SerialStopBits::One}, B2400, CS7, true, false, false},
      {{9600, 7, SerialParity::Odd, SerialStopBits::Two}, B9600, CS7, true, true, true},
      {{19200, 8, SerialParity::Even, SerialStopBits::Two}, B19200, CS8, true, false, true},
      {{38400, 8, SerialParity::Odd, SerialStopBits::One}, B38400, CS8, true, true, false},
      {{57600, 8, SerialParity::None, SerialStopBits::Two}, B57600, CS8, false, false, true},
      {{115200, 8, SerialParity::None, SerialStopBits::One}, B115200, CS8, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config.baudRate);
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort port;
    ASSERT_TRUE(port.Open(pty.SlavePath(), c.config)) << port.LastError();
    // The master side reports the slave's terminal settings. A Linux pty
    // forces 8 data bits and no parity whatever is asked, so those two are
    // checked on the settings the port builds instead.
    termios tio{};
    // The master reports the slave's settings after Open. Speed and stop bits come from the case;
    // every other check is the same raw mode for all cases.
    ASSERT_EQ(::tcgetattr(pty.Master(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), c.speed);
    EXPECT_EQ(::cfgetispeed(&tio), c.speed);
    EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, c.twoStop);
    // Raw line: no hardware flow control, CLOCAL on, no XON/XOFF or CR-to-NL on input, no
    // canonical input, echo or signal characters, and no output processing.
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_NE(tio.c_cflag & CLOCAL, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    termios built{};
    // Starting from parity, odd parity, two stop bits and 5 data bits shows that ApplyLineSettings
    // also clears what the config does not ask for. The first case, 8N1, must end with PARENB,
    // PARODD and CSTOPB off and CSIZE at CS8. An empty result means success.
    built.c_cflag = PARENB | PARODD | CSTOPB | CS5;  // leftovers must go
    ASSERT_EQ(TermiosSerialPort::ApplyLineSettings(built, c.config), "");
    EXPECT_EQ(built.c_cflag & CSIZE, c.size);
    EXPECT_EQ((built.c_cflag & PARENB) != 0, c.parity);
    EXPECT_EQ((built.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((built.c_cflag & CSTOPB) != 0, c.twoStop);
    // Input parity checking stays off even where parity is enabled.
    EXPECT_EQ(built.c_iflag & INPCK, 0u);
  }
}

TEST(CommSerialOpen, StoredPortSettingsOpenTheLineTheyDescribe) {
  // Numeric codes as stored settings hold them, turned into a SerialConfig by ToSerialConfig.
  PanelPortSettings stored;
  stored.baudRate = 9600;
  stored.dataBits = 7;
  stored.parity = 2;    // even
  stored.stopBits = 2;  // two
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  TermiosSerialPort port;
  ASSERT_TRUE(port.Open(pty.SlavePath(), ToSerialConfig(stored))) << port.LastError();
  termios tio{};
  ASSERT_EQ(::tcgetattr(pty.Master(), &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), speed_t(B9600));
  EXPECT_NE(tio.c_cflag & CSTOPB, 0u);

  stored.parity = 9;  // a hand-edited APP.INI
  // An unknown parity code fails the Open, and the message names the code.
  EXPECT_FALSE(port.Open(pty.SlavePath(), ToSerialConfig(stored)));
  EXPECT_NE(port.LastError().find("parity code 9"), std::string::npos) << port.LastError();
}

TEST(CommSerialOpen, SettingsTheLineCannotTakeAreRefused) {
  // Cases, in order: a baud rate with no termios constant, zero, negative, 9 and 4 data bits,
  // parity code 7, one and a half stop bits, and stop-bit code 9.
  const SerialConfig cases[] = {
      {12345, 8, SerialParity::None, SerialStopBits::One},
      {0, 8, SerialParity::None, SerialStopBits::One},
      {-9600, 8, SerialParity::None, SerialStopBits::One},
      {9600, 9, SerialParity::None, SerialStopBits::One},
      {9600, 4, SerialParity::None, SerialStopBits::One},
      {9600, 8, static_cast<SerialParity>(7), SerialStopBits::One},
      {9600, 8, SerialParity::None, SerialStopBits::OneAndHalf},
      {9600, 8, SerialParity::None, static_cast<SerialStopBits>(9)},
  };
  for (const auto& c : cases) {
    // The int casts make the 8-bit fields print as numbers rather than characters.
    SCOPED_TRACE(::testing::Message() << c.baudRate << " " << int(c.dataBits) << " "
                                      << int(c.parity) << " " << int(c.stopBits));
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    TermiosSerialPort port;
    // Each case must fail with "Unsupported" in the message and leave the port closed.
    EXPECT_FALSE(port.Open(pty.SlavePath(), c));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_NE(port.LastError().find("Unsupported"), std::string::npos) << port.LastError();
  }
}

}  // namespace
}  // namespace orx
