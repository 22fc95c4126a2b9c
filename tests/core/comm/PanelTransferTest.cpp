// Download and Upload without windows: the item order the panel expects, the
// rules of the selection dialog's OK (areas, driver check, password gate),
// and that an upload reaches the project only when every item arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeSerialPort.h"
#include "FramesPanelModel.h"
#include "base/ProgramDir.h"
#include "comm/PanelTransfer.h"
#include "resources/CMessageTable.h"
#include "../project/ProjectTestWorld.h"
#include "tags/CScreenData.h"

namespace orx {
namespace {

using test::FakeSerialPort;
using Chunks = std::vector<std::vector<uint8_t>>;

// Takes the password dialog's place: counts each call, reports a cancel when give is false, and
// otherwise hands back value.
struct FixedAsker : PasswordAsker {
  bool AskPassword(std::string& password) override {
    ++asked;
    if (!give) return false;
    password = value;
    return true;
  }
  bool give = true;
  std::string value = "abc123";
  int asked = 0;
};

struct TransferWorld {
  // Builds a started project, a fake port whose replies come from Respond, and a link that owns
  // the port while port keeps a raw pointer to it. The short timeout makes an unanswered request
  // fail quickly in the silent-panel test.
  TransferWorld() {
    world.Start();
    world.NewProject();
    // The lambda captures this, so a TransferWorld must stay where it was built while the link
    // lives; copying or moving it would leave the port calling into the old object.
    auto owned = std::make_unique<FakeSerialPort>([this](const std::vector<uint8_t>& r) { return Respond(r); });
    port = owned.get();
    link = std::make_unique<CPanelLink>(std::move(owned), nullptr, "");
    link->SetDeviceOverride("/dev/fake");
    link->SetTimeoutMs(300);
  }

  // Every request is logged first so tests can inspect what was sent. Password checks ('y' 'A')
  // get a reply carrying passwordAnswer; everything else goes to the panel model.
  Chunks Respond(const std::vector<uint8_t>& r) {
    std::vector<uint8_t> copy = r;
    requests.push_back(copy);
    // With silentAfter above zero, every request past that count except 'y' ones gets no reply, as
    // if the panel stopped mid-transfer; 0 keeps the panel answering.
    if (silentAfter > 0 && static_cast<int>(requests.size()) > silentAfter && r[1] != 'y') return {};
    if (r[1] == 'y' && r[2] == 'A') return {MakeReply(0x06, r[1], r[2], std::vector<uint8_t>{passwordAnswer})};
    return {panel.Answer(r)};
  }

  // Reads a file from the program's protocol folder; a missing file yields an empty vector.
  std::vector<uint8_t> FileBytes(const std::string& name) {
    std::ifstream in(JoinProgramPath(world.app.ProtocolFolder(), name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // The panel holds the same driver files as the project names.
  void PanelHasProjectDrivers() {
    // A channel with no driver named falls back to the file the program keeps for an unused
    // channel.
    auto name = [&](int ch, const char* unused) {
      const std::string& given = world.app.Driver(ch).DriverFileName();
      return given.empty() ? std::string(unused) : given;
    };
    auto ch1 = FileBytes(name(1, "ch1_nouse.drv")), ch2 = FileBytes(name(2, "ch2_nouse.drv"));
    // Channel 1's file must exist, or the copy below would change nothing and the match would go
    // unchecked.
    EXPECT_FALSE(ch1.empty());
    // Channel 1's driver sits at the start of area 'Z', channel 2's at offset 0x3000.
    std::copy(ch1.begin(), ch1.end(), panel.Area('Z').begin());
    std::copy(ch2.begin(), ch2.end(), panel.Area('Z').begin() + 0x3000);
  }

  test::ProjectWorld world;
  FramesPanelModel panel;
  FakeSerialPort* port = nullptr;
  std::unique_ptr<CPanelLink> link;
  std::vector<std::vector<uint8_t>> requests;
  uint8_t passwordAnswer = 1;
  int silentAfter = 0;
  FixedAsker asker;
};

// Joins the items' sub codes so an item order can be compared as one string.
std::string Subs(const std::vector<TransferItem>& items) {
  std::string s;
  for (const auto& i : items) s += i.sub;
  return s;
}

TEST(PanelTransfer, DownloadItemsFollowThePanelsOrder) {
  TransferWorld w;
  TransferChoice all;
  all.SetAll(true);
  PanelTransfer transfer;
  auto items = transfer.BuildDownload(*w.world.doc, all, false, nullptr);
  // With everything chosen the items follow the order R, S, P, G, C, each a write of more than six
  // bytes.
  EXPECT_EQ(Subs(items), "RSPGC");
  for (const auto& item : items) {
    EXPECT_EQ(item.main, frame::kWrite);
    EXPECT_GT(item.size, 6u);
  }
  // Item 2 carries the constant file LANG_ENG.CST, so its size is that file's size.
  EXPECT_EQ(items[2].size, w.FileBytes("LANG_ENG.CST").size());
  // The third argument set to true appends a 'Z' item of 40960 bytes after the rest.
  items = transfer.BuildDownload(*w.world.doc, all, true, nullptr);
  EXPECT_EQ(Subs(items), "RSPGCZ");
  EXPECT_EQ(items.back().size, 40960u);

  TransferChoice screenOnly;
  screenOnly.screen = true;
  // The screen box alone yields just the 'C' item.
  EXPECT_EQ(Subs(transfer.BuildDownload(*w.world.doc, screenOnly, false, nullptr)), "C");
}

TEST(PanelTransfer, MissingConstantFileLeavesTheItemOutWithItsMessage) {
  TransferWorld w;
  // Without the constant file its item is dropped with a message naming the file, so a choice of
  // constant alone builds nothing.
  std::filesystem::remove(JoinProgramPath(w.world.app.ProtocolFolder(), "LANG_ENG.CST"));
  TransferChoice choice;
  choice.constant = true;
  PanelTransfer transfer;
  EXPECT_TRUE(transfer.BuildDownload(*w.world.doc, choice, false, nullptr).empty());
  ASSERT_FALSE(w.world.prompt.messages.empty());
  EXPECT_NE(w.world.prompt.messages.back().find("cannot open the file[Const File: "), std::string::npos);
}

TEST(PanelTransfer, SelectionOkRulesForDownload) {
  struct Case {
    const char* name;
    bool anyBox, global, panelMatches, driverFilesMissing;
    bool closes;
    const char* message;
    bool driverFlag;
  };
  // Each case sets the ticked boxes, whether the panel holds the project's drivers and whether
  // channel 1's file is gone, then gives whether OK closes the dialog, the message shown, and
  // whether driverFlag reports a driver download.
  const Case cases[] = {
      {"nothing chosen", false, false, true, false, false, "There is no selected area.Select area.", false},
      {"equal drivers", true, false, true, false, true, nullptr, false},
      {"other drivers need global", true, false, false, false, false,
       "If you download a driver file, you must select global area. \nPlease check the global area is selected.",
       true},
      {"other drivers with global", true, true, false, false, true, nullptr, true},
      {"no driver files, global chosen", true, true, true, true, false,
       "because a driver file is not found, you cannot download global  area.", false},
      {"no driver files, no global still connects", true, false, true, true, true, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TransferWorld w;
    // Only matching cases copy the project's drivers into the panel; the others leave area 'Z' as
    // the model has it.
    if (c.panelMatches) w.PanelHasProjectDrivers();
    if (c.driverFilesMissing) {
      const std::string& ch1 = w.world.app.Driver(1).DriverFileName();
      std::filesystem::remove(JoinProgramPath(w.world.app.ProtocolFolder(), ch1.empty() ? "ch1_nouse.drv" : ch1));
    }
    TransferChoice choice;
    choice.screen = c.anyBox;
    choice.global = c.global;
    bool driverFlag = false;
    // A zero password flag means the panel asks for no password, so the asker must stay unused in
    // every case.
    w.panel.passwordFlag = 0;
    const bool closed =
        AcceptTransferChoice(false, choice, false, *w.link, *w.world.doc, w.world.prompt, w.asker, driverFlag);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(driverFlag, c.driverFlag);
    if (c.message) {
      ASSERT_FALSE(w.world.prompt.messages.empty());
      EXPECT_EQ(w.world.prompt.messages.back(), c.message);
    } else {
      EXPECT_TRUE(w.world.prompt.messages.empty());
    }
    // The link stays connected exactly when OK closes the dialog; a refusal leaves no port open.
    EXPECT_EQ(w.link->IsPortOpen(), closed);
    EXPECT_EQ(w.asker.asked, 0);
    w.link->Disconnect();
  }
}

// With the password flag set the asker is called once; a zero answer byte keeps the dialog with
// "Invalid password", a cancel keeps it without a message, and only an accepted password leaves
// the port open.
TEST(PanelTransfer, PasswordGateKeepsTheDialogOnAWrongPasswordOrCancel) {
  struct Case {
    bool give;
    uint8_t answer;
    bool closes;
    const char* message;
  };
  const Case cases[] = {
      {true, 1, true, nullptr},
      {true, 0, false, "Invalid password"},
      {false, 1, false, nullptr},
  };
  for (const auto& c : cases) {
    TransferWorld w;
    // Matching drivers take the driver check out of the way, so only the password gate decides.
    w.PanelHasProjectDrivers();
    w.panel.passwordFlag = 1;
    w.passwordAnswer = c.answer;
    w.asker.give = c.give;
    TransferChoice choice;
    choice.screen = true;
    bool driverFlag = false;
    const bool closed =
        AcceptTransferChoice(false, choice, false, *w.link, *w.world.doc, w.world.prompt, w.asker, driverFlag);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(w.asker.asked, 1);
    EXPECT_EQ(w.link->IsPortOpen(), c.closes);
    if (c.message) {
      ASSERT_EQ(w.world.prompt.messages.size(), 1u);
      EXPECT_EQ(w.world.prompt.messages[0], c.message);
    }
    if (c.give) {
      // The check sends the password zero padded to ten bytes.
      auto check = std::find_if(w.requests.begin(), w.requests.end(),
                                [](const auto& r) { return r[1] == 'y' && r[2] == 'A'; });
      ASSERT_NE(check, w.requests.end());
      // The check request is 16 bytes; the ten-byte field starts at byte 3, so "abc123" fills
      // bytes 3..8 and byte 12 is padding.
      EXPECT_EQ(check->size(), 16u);
      EXPECT_EQ(std::string(check->begin() + 3, check->begin() + 9), "abc123");
      EXPECT_EQ((*check)[12], 0);
    }
    w.link->Disconnect();
  }
}

// Uploading onto a shown project first asks whether to replace it.
TEST(PanelTransfer, UploadAsksBeforeReplacingAShownProject) {
  TransferWorld w;
  TransferChoice choice;
  choice.screen = true;
  bool driverFlag = false;
  // The user declines, so OK fails and no request at all reaches the panel.
  w.world.prompt.answer = false;
  EXPECT_FALSE(AcceptTransferChoice(true, choice, true, *w.link, *w.world.doc, w.world.prompt, w.asker, driverFlag));
  ASSERT_EQ(w.world.prompt.questions.size(), 1u);
  EXPECT_EQ(w.world.prompt.questions[0], "Replaces current project with the upload data.\nDo you continue?");
  EXPECT_TRUE(w.requests.empty());
  // The constant box alone is no upload choice.
  TransferChoice constantOnly;
  constantOnly.constant = true;
  EXPECT_FALSE(AcceptTransferChoice(true, constantOnly, false, *w.link, *w.world.doc, w.world.prompt, w.asker,
                                    driverFlag));
  EXPECT_EQ(w.world.prompt.messages.back(), "There is no selected area.Select area.");
}

TEST(PanelTransfer, DownloadThenUploadGivesTheSameProject) {
  TransferWorld w;
  COrbisDoc& doc = *w.world.doc;
  CScreenData* screen = nullptr;
  // AddScreen returns 0 on success; screen 7 named Seven is what must survive the round trip.
  ASSERT_EQ(doc.AddScreen(7, &screen), 0);
  screen->SetName("Seven");
  TransferChoice choice;
  choice.screen = choice.image = choice.string = choice.global = true;
  PanelTransfer down;
  auto items = down.BuildDownload(doc, choice, false, nullptr);
  // Connect returns 1 once the port is open.
  ASSERT_EQ(w.link->Connect(), 1);
  EXPECT_EQ(RunSessionToEnd(*w.link, items, nullptr), SessionEnd::kCompleted);

  // A fresh project takes the panel's areas over.
  test::ProjectWorld other;
  other.Start();
  other.NewProject();
  // The same fake panel now holds the downloaded areas and serves them to the upload.
  ASSERT_EQ(w.link->Connect(), 1);
  PanelTransfer up;
  auto upItems = up.BuildUpload(choice);
  // The upload items for this choice come in the order R, S, G, C.
  EXPECT_EQ(Subs(upItems), "RSGC");
  EXPECT_EQ(RunSessionToEnd(*w.link, upItems, nullptr), SessionEnd::kCompleted);
  // TakeOverUpload puts the received areas into the fresh project and reports whether it took
  // them.
  ASSERT_TRUE(up.TakeOverUpload(*other.doc, *w.link));
  ASSERT_NE(other.doc->FindScreen(7), nullptr);
  EXPECT_EQ(other.doc->FindScreen(7)->Name(), "Seven");
  // Every area's used bytes must equal those of the project that was downloaded.
  for (int area = 0; area < kAreaCount; ++area)
    EXPECT_TRUE(std::equal(doc.Buffers().Used(area).begin(), doc.Buffers().Used(area).end(),
                           other.doc->Buffers().Used(area).begin(), other.doc->Buffers().Used(area).end()))
        << area;
}

TEST(PanelTransfer, FailedUploadLeavesTheProjectAsItWas) {
  TransferWorld w;
  // The panel holds a screen area that says it is 3000 bytes long, then goes
  // silent in the middle of it.
  auto& area = w.panel.Area('C');
  // Bytes 2 and 3 of the area hold its length high byte first, here 3000 = 0x0BB8.
  area[2] = 3000 >> 8;
  area[3] = 3000 & 0xFF;
  // From the third request on the panel stays silent, so the screen item stops partway and times
  // out.
  w.silentAfter = 2;
  const size_t screensBefore = w.world.doc->ScreenCount();
  const std::vector<uint8_t> before(w.world.doc->Buffers().Used(kAreaScreen).begin(),
                                    w.world.doc->Buffers().Used(kAreaScreen).end());
  TransferChoice choice;
  choice.screen = true;
  ASSERT_EQ(w.link->Connect(), 1);
  PanelTransfer up;
  EXPECT_EQ(RunSessionToEnd(*w.link, up.BuildUpload(choice), nullptr), SessionEnd::kFailed);
  // The failure text names the first item, Screen, and the link's timeout error.
  EXPECT_EQ(FailureText(TransferItemName(*w.world.doc, w.link->Item(0)), false, w.link->LastError()),
            "Screen Timeout error");
  // Screen count and the screen area's bytes stay as they were before the upload.
  EXPECT_EQ(w.world.doc->ScreenCount(), screensBefore);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), w.world.doc->Buffers().Used(kAreaScreen).begin(),
                         w.world.doc->Buffers().Used(kAreaScreen).end()));
}

TEST(PanelTransfer, UploadWithADamagedAreaTakesNothing) {
  // The panel's string area is sound, its screen area is not: the table
  // claims more screens than the area holds. Both items arrive whole, so the
  // session completes, but the project must not end up half replaced.
  TransferWorld w;
  COrbisDoc& panelSide = *w.world.doc;
  // Message 40 exists only on the panel side, so finding it later shows the string area was taken.
  ASSERT_EQ(w.world.app.Messages().Add(40, "From the panel"), 0);
  TransferChoice choice;
  choice.screen = choice.string = true;
  PanelTransfer down;
  auto items = down.BuildDownload(panelSide, choice, false, nullptr);
  ASSERT_EQ(w.link->Connect(), 1);
  // The download puts this project's screen and string areas on the fake panel.
  ASSERT_EQ(RunSessionToEnd(*w.link, items, nullptr), SessionEnd::kCompleted);
  auto& screens = w.panel.Area('C');
  screens[8] = 0x7F;  // screen count: the table would run far past the area

  test::ProjectWorld other;
  other.Start();
  other.NewProject();
  CScreenData* screen = nullptr;
  ASSERT_EQ(other.doc->AddScreen(3, &screen), 0);
  ASSERT_EQ(other.app.Messages().Add(5, "Kept"), 0);
  // Encoding first makes the snapshot hold screen 3 and message 5 in the area buffers.
  other.doc->EncodeAreas();
  const AreaBuffers before = other.doc->Buffers();

  ASSERT_EQ(w.link->Connect(), 1);
  PanelTransfer up;
  ASSERT_EQ(RunSessionToEnd(*w.link, up.BuildUpload(choice), nullptr), SessionEnd::kCompleted);
  std::string reason;
  // The whole take-over is refused, and the reason names the screen table.
  EXPECT_FALSE(up.TakeOverUpload(*other.doc, *w.link, &reason));
  EXPECT_EQ(reason, "screen table lies outside the area");
  // The sound string area was not taken either.
  EXPECT_NE(other.app.Messages().Find(5), nullptr);
  EXPECT_EQ(other.app.Messages().Find(40), nullptr);
  EXPECT_NE(other.doc->FindScreen(3), nullptr);
  for (int area = 0; area < kAreaCount; ++area) {
    // Both the used sizes and the full area contents must match the snapshot.
    EXPECT_EQ(other.doc->Buffers().used[area], before.used[area]) << area;
    EXPECT_EQ(other.doc->Buffers().area[area], before.area[area]) << area;
  }

  // Once the panel's area is sound again the same upload is taken whole.
  screens[8] = 0;
  ASSERT_EQ(w.link->Connect(), 1);
  PanelTransfer again;
  ASSERT_EQ(RunSessionToEnd(*w.link, again.BuildUpload(choice), nullptr), SessionEnd::kCompleted);
  EXPECT_TRUE(again.TakeOverUpload(*other.doc, *w.link, &reason));
  EXPECT_NE(other.app.Messages().Find(40), nullptr);
  // Taken whole, the upload replaces the project, so screen 3 is gone and message 40 arrived.
  EXPECT_EQ(other.doc->FindScreen(3), nullptr);
}

TEST(PanelTransfer, TextsAndProgress) {
  // Without an error code the text is the generic failure; a stopped session gets the stopped text
  // instead.
  EXPECT_EQ(FailureText("Screen", false, 0), "Communication fail\r\n\r\nScreen Communication is failed");
  EXPECT_EQ(FailureText("Global", true, 0), "Communication is stopped.\r\n\r\nFails to send/receive Global");
  // After a Stop the item's name goes into the stopped text even though the
  // exchange that was cut short left its error behind.
  EXPECT_EQ(FailureText("Screen", true, MakeLinkError(LinkError::Nak, 4)),
            "Communication is stopped.\r\n\r\nFails to send/receive Screen");
  // Without a stop, an error code gives the item name followed by the error's own text.
  EXPECT_EQ(FailureText("Screen", false, MakeLinkError(LinkError::Nak, 4)), "Screen NAK receive : Address error");
  EXPECT_EQ(SuccessText(), "Communication success\r\n\r\nCommnunication is completed successfully");

  std::vector<uint8_t> buffer(2000);
  // The item is 2000 bytes with 1024 moved so far.
  TransferItem item{frame::kWrite, frame::kScreen, buffer, 2000, 1024, 0};
  // 1024 * 100 / 2000 = 51.2, cut to 51.
  EXPECT_EQ(ProgressPercent(kItemMore, item), 51);
  EXPECT_EQ(ProgressPercent(kItemStarts, item), 0);
  item.current = 2000;
  EXPECT_EQ(ProgressPercent(kItemComplete, item), 100);
  // A zero size gives -1, as does the all-done code whatever the item.
  item.size = 0;
  EXPECT_EQ(ProgressPercent(kItemMore, item), -1);
  EXPECT_EQ(ProgressPercent(kItemAllDone, item), -1);
}

// In every case a stop gives kStopped; after a stop a text appears only when a failure was on its
// way, and only unstopped failures offer a retry. An unstopped session ending on kItemMore counts
// as failed.
TEST(PanelTransfer, WhatFollowsTheEndOfASession) {
  const uint32_t timeout = MakeLinkError(LinkError::Timeout);
  struct Case {
    const char* what;
    int lastCode;
    bool stopped;
    uint32_t error;
    SessionEnd end;
    std::string message;
    bool retry;
  };
  const Case cases[] = {
      {"completed", kItemAllDone, false, 0, SessionEnd::kCompleted, SuccessText(), false},
      {"failed with its error", kItemFailed, false, timeout, SessionEnd::kFailed, "Screen Timeout error", true},
      {"failed without an error", kItemFailed, false, 0, SessionEnd::kFailed,
       "Communication fail\r\n\r\nScreen Communication is failed", true},
      {"ended with no end notice", kItemMore, false, 0, SessionEnd::kFailed,
       "Communication fail\r\n\r\nScreen Communication is failed", true},
      {"stopped between chunks", kItemMore, true, 0, SessionEnd::kStopped, "", false},
      {"stopped before any notice", 0, true, 0, SessionEnd::kStopped, "", false},
      {"stopped with a failure on its way", kItemFailed, true, timeout, SessionEnd::kStopped,
       "Communication is stopped.\r\n\r\nFails to send/receive Screen", false},
      {"stopped with a completion on its way", kItemAllDone, true, 0, SessionEnd::kStopped, "", false},
  };
  for (const Case& c : cases) {
    // "Screen" is the item name each failure text carries.
    const SessionReport report = ReportSessionEnd(c.lastCode, c.stopped, "Screen", c.error);
    EXPECT_EQ(report.end, c.end) << c.what;
    EXPECT_EQ(report.message, c.message) << c.what;
    EXPECT_EQ(report.retry, c.retry) << c.what;
  }
}

TEST(PanelTransfer, PasswordFieldRules) {
  // Empty text and a hyphen give fixed messages; ten letters and digits pass, and eleven give some
  // error.
  EXPECT_EQ(PasswordFieldError(""), "Password is not input");
  EXPECT_EQ(PasswordFieldError("ab-cd"), "Password A-Z, a-z, or 0-9 only can be input.");
  EXPECT_EQ(PasswordFieldError("Abc019XYZz"), "");
  EXPECT_NE(PasswordFieldError("Abc019XYZzq"), "");
}

}  // namespace
}  // namespace orx
