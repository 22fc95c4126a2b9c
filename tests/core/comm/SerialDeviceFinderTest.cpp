// The device finder over a scratch /dev: only the three port families with a
// number after the prefix, in family then number order, then the by-id links
// with the device they lead to. What counts as a device is the check's word:
// the default one asks for a character device (a pty slave serves as one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "../base/ScratchDir.h"
#include "comm/SerialDeviceFinder.h"

namespace orx {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;
using test::WriteFile;

// Regular files stand in for device nodes, which a test cannot make.
bool RegularFileCheck(const std::string& path) { return fs::is_regular_file(path); }

TEST(SerialDeviceFinder, ListsTheFamiliesByNumberThenTheByIdLinks) {
  ScratchDir dev;
  for (const char* name : {"ttyS10", "ttyS2", "ttyS0", "ttyACM1", "ttyUSB0", "ttySAC0", "ttyUSB", "ttyS1x",
                           "tty0", "null", "ttyUSB3"})
    WriteFile(dev.File(name), "");
  fs::create_directories(dev.File("serial/by-id"));
  fs::create_symlink("../../ttyUSB3", dev.File("serial/by-id/usb-FTDI_B-if00-port0"));
  fs::create_symlink("../../ttyACM1", dev.File("serial/by-id/usb-Arduino_A-if00"));
  fs::create_symlink("../../ttyUSB9", dev.File("serial/by-id/usb-Gone-if00"));  // unplugged: leads nowhere
  WriteFile(dev.File("serial/by-id/not-a-link"), "");

  SerialDeviceFinder finder(dev.Path() + "/");
  finder.SetDeviceCheck(RegularFileCheck);
  const std::string d = dev.Path();
  const std::vector<SerialDevice> expected = {
      {d + "/ttyS0", ""},
      {d + "/ttyS2", ""},
      {d + "/ttyS10", ""},
      {d + "/ttyUSB0", ""},
      {d + "/ttyUSB3", ""},
      {d + "/ttyACM1", ""},
      {d + "/serial/by-id/usb-Arduino_A-if00", d + "/ttyACM1"},
      {d + "/serial/by-id/usb-FTDI_B-if00-port0", d + "/ttyUSB3"},
  };
  EXPECT_EQ(finder.Find(), expected);
}

TEST(SerialDeviceFinder, MissingFoldersGiveNothing) {
  ScratchDir dev;
  EXPECT_TRUE(SerialDeviceFinder(dev.File("absent")).Find().empty());
  EXPECT_TRUE(SerialDeviceFinder(dev.Path()).Find().empty());
}

TEST(SerialDeviceFinder, DefaultCheckTakesCharacterDevicesAndLinksToThemOnly) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);

  ScratchDir dev;
  fs::create_symlink(slave, dev.File("ttyUSB1"));
  WriteFile(dev.File("ttyUSB0"), "");  // a plain file is no port
  fs::create_directories(dev.File("serial/by-id"));
  fs::create_symlink(slave, dev.File("serial/by-id/usb-Pty-if00"));
  fs::create_symlink(dev.File("ttyUSB0"), dev.File("serial/by-id/usb-File-if00"));

  const std::vector<SerialDevice> expected = {
      {dev.File("ttyUSB1"), ""},
      {dev.File("serial/by-id/usb-Pty-if00"), slave},
  };
  EXPECT_EQ(SerialDeviceFinder(dev.Path()).Find(), expected);
  EXPECT_TRUE(SerialDeviceFinder::IsCharacterDevice(slave));
  EXPECT_FALSE(SerialDeviceFinder::IsCharacterDevice(dev.File("ttyUSB0")));
  EXPECT_FALSE(SerialDeviceFinder::IsCharacterDevice(dev.File("absent")));
  ::close(master);
}

}  // namespace
}  // namespace orx
