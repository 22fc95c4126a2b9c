// The "Ports" model over a scratch APP.INI: rows start from the stored map
// (empty = the default device), edits are checked one at a time, OK writes
// only the keys that changed and leaves every other line as it was, Cancel
// writes nothing.
#include <gtest/gtest.h>

#include "../base/ScratchDir.h"
#include "app/AppSettings.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "base/Observers.h"
#include "dialogs/SerialPortsModel.h"

namespace orx {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

class Recorder : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string&) override { return true; }
  std::vector<std::string> messages;
};

constexpr char kIni[] =
    "[comm_setup]\r\nPort=2\r\n"
    "[SerialDevices]\r\n; the USB adapter on the bench\r\nCOM2=/dev/ttyUSB1\r\nCOM3=/dev/ttyS2\r\n"
    "[LOG]\r\nTIMEOUT=3000\r\n";

struct PortsWorld {
  PortsWorld() : ini(dir.File("APP.INI")) {
    WriteFile(ini.Path(), kIni);
    model = std::make_unique<SerialPortsModel>(
        ini, std::vector<SerialDevice>{{"/dev/ttyUSB1", ""}, {"/dev/serial/by-id/usb-X", "/dev/ttyUSB1"}}, prompt);
  }
  ScratchDir dir;
  IniProfile ini;
  Recorder prompt;
  std::unique_ptr<SerialPortsModel> model;
};

TEST(SerialPortsModel, RowsStartFromTheStoredMapAndListTheDevicesFound) {
  PortsWorld w;
  EXPECT_EQ(w.model->Title(), "Ports");
  const std::vector<FormField> fields = w.model->Fields();
  ASSERT_EQ(fields.size(), 8u);
  EXPECT_EQ(fields[0].key, "COM1");
  EXPECT_EQ(fields[0].value, "");
  EXPECT_EQ(fields[1].value, "/dev/ttyUSB1");
  EXPECT_EQ(fields[2].value, "/dev/ttyS2");
  EXPECT_EQ(SerialPortsModel::DefaultPath(1), "/dev/ttyS0");
  EXPECT_EQ(w.model->Rows(), (std::vector<std::vector<std::string>>{
                                 {"/dev/ttyUSB1", ""}, {"/dev/serial/by-id/usb-X", "/dev/ttyUSB1"}}));
}

TEST(SerialPortsModel, OkWritesOnlyTheChangedKeysAndTheListsFollow) {
  PortsWorld w;
  EXPECT_TRUE(w.model->Set("COM1", "  /dev/pts/7 ").Applied());  // blanks around a typed path go
  EXPECT_EQ(w.model->Set("COM3", "/dev/ttyS2").status, EditStatus::kUnchanged);
  EXPECT_TRUE(w.model->Set("COM2", "").Applied());  // back to the default
  EXPECT_TRUE(w.model->Set("COM8", "/dev/serial/by-id/usb-X").Applied());
  EXPECT_TRUE(w.model->Set("COM8", "/dev/ttyS7").Applied());  // its default, but typed: stored as typed
  EXPECT_TRUE(w.model->Ok().Applied());
  EXPECT_TRUE(w.prompt.messages.empty());

  const std::string file = ReadFile(w.ini.Path());
  EXPECT_NE(file.find("; the USB adapter on the bench"), std::string::npos);
  EXPECT_NE(file.find("COM3=/dev/ttyS2"), std::string::npos);
  EXPECT_EQ(file.find("COM4"), std::string::npos);  // untouched rows write nothing
  EXPECT_EQ(SerialDevicePath(w.ini, 1), "/dev/pts/7");
  EXPECT_EQ(SerialDevicePath(w.ini, 2), "/dev/ttyS1");
  EXPECT_EQ(SerialDevicePath(w.ini, 8), "/dev/ttyS7");
  EXPECT_EQ(ComPortItemTexts(w.ini)[0], "COM1 (/dev/pts/7)");
  EXPECT_EQ(ComPortItemTexts(w.ini)[2], "COM3 (/dev/ttyS2)");
  EXPECT_EQ(ComPortItemTexts(w.ini)[3], "COM4 (/dev/ttyS3)");
}

TEST(SerialPortsModel, CancelWritesNothing) {
  PortsWorld w;
  EXPECT_TRUE(w.model->Set("COM1", "/dev/ttyACM0").Applied());
  w.model->Cancel();
  EXPECT_EQ(ReadFile(w.ini.Path()), kIni);
  // OK with nothing changed leaves the file alone as well.
  PortsWorld same;
  EXPECT_TRUE(same.model->Ok().Applied());
  EXPECT_EQ(ReadFile(same.ini.Path()), kIni);
}

TEST(SerialPortsModel, RefusesPathsThatAreNotOneAbsoluteLine) {
  struct Case {
    const char* name;
    std::string value;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"relative", "dev/ttyUSB0", text::kPortPathNotAbsolute},
      {"bare name", "ttyUSB0", text::kPortPathNotAbsolute},
      {"home shorthand", "~/pty", text::kPortPathNotAbsolute},
      {"line break", "/dev/ttyUSB0\n[Evil]\nKey=1", text::kPortPathLineBreak},
      {"carriage return", "/dev/ttyUSB0\r", text::kPortPathLineBreak},
      {"too long", "/" + std::string(SerialPortsModel::kMaxPathLength, 'x'), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PortsWorld w;
    const EditAnswer answer = w.model->Set("COM2", c.value);
    EXPECT_EQ(answer.status, EditStatus::kRefused);
    ASSERT_EQ(w.prompt.messages.size(), 1u);
    if (c.message != nullptr) {
      EXPECT_EQ(w.prompt.messages[0], c.message);
    }
    EXPECT_EQ(w.model->Path(2), "/dev/ttyUSB1");
    EXPECT_TRUE(w.model->Ok().Applied());
    EXPECT_EQ(ReadFile(w.ini.Path()), kIni);
  }
  // The longest path APP.INI reads back whole is taken.
  PortsWorld w;
  const std::string longest = "/" + std::string(SerialPortsModel::kMaxPathLength - 1, 'y');
  EXPECT_TRUE(w.model->Set("COM2", longest).Applied());
  EXPECT_TRUE(w.model->Ok().Applied());
  EXPECT_EQ(SerialDevicePath(w.ini, 2), longest);
}

TEST(SerialPortsModel, AFailedWriteKeepsTheDialogOpenWithTheReason) {
  PortsWorld w;
  // A folder where the file should be: IniProfile never writes over it.
  IniProfile folder(w.dir.Path());
  SerialPortsModel model(folder, {}, w.prompt);
  EXPECT_TRUE(model.Set("COM1", "/dev/ttyUSB0").Applied());
  EXPECT_EQ(model.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(w.prompt.messages.size(), 1u);
}

}  // namespace
}  // namespace orx
