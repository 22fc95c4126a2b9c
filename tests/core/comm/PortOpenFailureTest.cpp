// What the user reads when the port will not open: the fixed first line
// (callers match it), then the device the COM number mapped to and the
// system's reason, and for a permission refusal how to get the permission.
// Runs the real termios port on paths of a scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../base/ScratchDir.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "comm/CPanelLink.h"

namespace orx {
namespace {

using test::ScratchDir;
using test::WriteFile;

struct OpenWorld {
  explicit OpenWorld(const std::string& device) : ini(dir.File("APP.INI")) {
    WriteFile(ini.Path(), "[SerialDevices]\nCOM3=" + device + "\n");
    link = std::make_unique<CPanelLink>(&ini, dir.Path());
    PanelPortSettings settings;
    settings.port = 3;
    link->ApplyPortSettings(settings);
  }
  ScratchDir dir;
  IniProfile ini;
  std::unique_ptr<CPanelLink> link;
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(PortOpenFailure, AMissingDeviceIsNamedWithTheSystemsReason) {
  ScratchDir scratch;
  const std::string device = scratch.File("ttyUSB7");
  OpenWorld w(device);
  EXPECT_EQ(w.link->Connect(), 0);
  EXPECT_EQ(LinkErrorCategory(w.link->LastError()), static_cast<uint16_t>(LinkError::Open));
  const std::string message = w.link->FormatLastError();
  EXPECT_EQ(FirstLine(message), text::kLinkCannotOpenPort);
  EXPECT_EQ(message, std::string(text::kLinkCannotOpenPort) + "\n" + device + ": " + std::strerror(ENOENT));
  EXPECT_EQ(w.link->OpenFailureErrno(), ENOENT);
  // The same code formatted later (a session's saved error) reads the same.
  EXPECT_EQ(w.link->FormatError(w.link->LastError()), message);
}

TEST(PortOpenFailure, APermissionRefusalAddsTheDialoutHint) {
  if (::geteuid() == 0) GTEST_SKIP() << "root opens files whatever their mode";
  ScratchDir scratch;
  const std::string device = scratch.File("ttyS4");
  WriteFile(device, "");
  ASSERT_EQ(::chmod(device.c_str(), 0), 0);
  OpenWorld w(device);
  EXPECT_EQ(w.link->Connect(), 0);
  EXPECT_EQ(w.link->FormatLastError(), std::string(text::kLinkCannotOpenPort) + "\n" + device + ": " +
                                           std::strerror(EACCES) + "\n" + text::kLinkPermissionHint);
}

// A port whose open fails with a chosen error number, so the permission
// cases run whatever user the tests run as.
class RefusingPort : public ISerialPort {
 public:
  explicit RefusingPort(int err) : m_errno(err) {}
  bool Open(const std::string&, const SerialConfig&) override {
    m_error = "Cannot open serial device";
    return false;
  }
  void Close() override {}
  bool IsOpen() const override { return false; }
  bool Write(const uint8_t*, size_t, Clock::time_point) override { return false; }
  long Read(uint8_t*, size_t, Clock::time_point) override { return -1; }
  long BytesWaiting() override { return -1; }
  bool Purge(SerialPurge) override { return false; }
  bool SetRts(bool) override { return false; }
  const std::string& LastError() const override { return m_error; }
  int LastErrorNumber() const override { return m_errno; }

 private:
  int m_errno;
  std::string m_error;
};

TEST(PortOpenFailure, OnlyPermissionRefusalsGetTheHint) {
  const std::string head = std::string(text::kLinkCannotOpenPort) + "\n/dev/ttyUSB0: ";
  const std::string hint = std::string("\n") + text::kLinkPermissionHint;
  struct Case {
    int err;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {EACCES, head + std::strerror(EACCES) + hint},
      {EPERM, head + std::strerror(EPERM) + hint},
      {EBUSY, head + std::strerror(EBUSY)},
      {0, head + "Cannot open serial device"},  // no system error: the port's own words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    CPanelLink link(std::make_unique<RefusingPort>(c.err), nullptr, "");
    link.SetDeviceOverride("/dev/ttyUSB0");
    EXPECT_EQ(link.Open(), 0);
    EXPECT_EQ(link.FormatLastError(), c.expected);
  }
}

TEST(PortOpenFailure, AFileThatIsNoTerminalIsRefusedWithoutTheHint) {
  ScratchDir scratch;
  const std::string device = scratch.File("plain");
  WriteFile(device, "");
  OpenWorld w(device);
  EXPECT_EQ(w.link->Connect(), 0);
  const std::string message = w.link->FormatLastError();
  EXPECT_EQ(message.rfind(std::string(text::kLinkCannotOpenPort) + "\n" + device + ": ", 0), 0u) << message;
  EXPECT_EQ(message.find("dialout"), std::string::npos);
}

TEST(PortOpenFailure, OtherErrorsKeepTheirOneLine) {
  ScratchDir scratch;
  OpenWorld w(scratch.File("absent"));
  EXPECT_EQ(w.link->Connect(), 0);
  // An open failure recorded earlier does not leak into another category's text.
  EXPECT_EQ(w.link->FormatError(MakeLinkError(LinkError::Timeout)), text::kLinkTimeout);
}

}  // namespace
}  // namespace orx
