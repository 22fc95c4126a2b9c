// The document: screens and their usage counter, open/save round trips,
// refusals that leave the project untouched, autosave, Change PLC Type and
// the download images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProjectTestWorld.h"
#include "base/ByteOrder.h"
#include "base/IniProfile.h"
#include "project/CImageCatalogue.h"
#include "project/StringArea.h"
#include "resources/CMessageTable.h"
#include "tags/ScreenArea.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/TagKind.h"

namespace orx {
namespace {

using test::ProjectWorld;

// Reads the whole file as raw bytes so that saved projects can be compared byte for byte. An
// unopenable path gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps only the latest byte count reported for the screen area and ignores every other area.
// Tests can then read the screen usage the document reports after each add, delete or reset.
class RecordingUsage : public UsageObserver {
 public:
  void OnAreaUsage(int area, unsigned bytes) override {
    if (area == kUsageScreen) last = bytes;
  }
  unsigned last = 0;
};

TEST(Document, StartsEmptyAndUnnamed) {
  ProjectWorld w;
  w.Start();
  EXPECT_TRUE(w.doc->OnNewDocument(nullptr));
  EXPECT_FALSE(w.doc->IsModified());
  EXPECT_EQ(w.doc->ScreenCount(), 0u);
  EXPECT_TRUE(w.doc->PathName().empty());
  // Ten bytes is the empty screen area: its fixed prefix and no screen records.
  // EmptyProjectAreaSizes finds the same 10 in the encoded buffer.
  EXPECT_EQ(w.doc->ScreenUsage(), 10u);
  // Autosave does nothing while no path is known.
  w.doc->SetInitialised(true);
  // Even once the document is initialised, the tick returns false because PathName is empty.
  EXPECT_FALSE(w.doc->OnAutosaveTick());
}

TEST(Document, NewProjectHasScreenZero) {
  ProjectWorld w;
  w.Start();
  w.NewProject();
  ASSERT_EQ(w.doc->ScreenCount(), 1u);
  CScreenData* s = w.doc->FindScreen(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "Screen0");
  EXPECT_EQ(s->Previous(), 0);
  EXPECT_EQ(s->Next(), 1);
  EXPECT_EQ(s->BackgroundImage(), -1);
  // Nothing was edited yet: the modified state follows the edit history.
  EXPECT_FALSE(w.doc->IsModified());
  // Screen 0 adds 704 bytes to the 10-byte empty area, giving 714.
  EXPECT_EQ(w.doc->ScreenUsage(), 10u + 704);
  // A cancelled dialog changes nothing.
  EXPECT_FALSE(w.doc->OnNewDocument(nullptr));
  EXPECT_EQ(w.doc->ScreenCount(), 1u);
}

TEST(Document, ScreenNumbersAndNeighbours) {
  ProjectWorld w;
  w.Start();
  EXPECT_EQ(w.doc->NextFreeScreenNumber(), 0);
  // Screens are added out of order, and 1 to 4 stay free. NextFreeScreenNumber still answers 999,
  // one past the highest number (998), rather than the lowest gap. Once 999 exists it stays at
  // 999.
  for (uint16_t n : {998, 0, 5}) EXPECT_EQ(w.doc->AddScreen(n), COrbisDoc::kScreenAdded);
  EXPECT_EQ(w.doc->NextFreeScreenNumber(), 999);
  EXPECT_EQ(w.doc->AddScreen(999), COrbisDoc::kScreenAdded);
  EXPECT_EQ(w.doc->NextFreeScreenNumber(), 999);
  // Previous and Next are the number minus and plus one, clamped at 999. They are not the adjacent
  // entries in the list: screen 5 gets Previous 4 though no screen 4 exists, and 999 points to
  // itself.
  EXPECT_EQ(w.doc->FindScreen(999)->Next(), 999);
  EXPECT_EQ(w.doc->FindScreen(998)->Next(), 999);
  EXPECT_EQ(w.doc->FindScreen(5)->Previous(), 4);
  CScreenData* existing = nullptr;
  // A duplicate number is refused with kScreenExists. The out-parameter receives the screen that
  // already holds it.
  EXPECT_EQ(w.doc->AddScreen(5, &existing), COrbisDoc::kScreenExists);
  EXPECT_EQ(existing, w.doc->FindScreen(5));
  // The list stays in ascending order.
  EXPECT_EQ(w.doc->ScreenAt(1)->Number(), 0);
  EXPECT_EQ(w.doc->ScreenAt(2)->Number(), 5);
  EXPECT_EQ(w.doc->ScreenAt(4)->Number(), 999);
  EXPECT_EQ(w.doc->ScreenAt(5), nullptr);
  EXPECT_EQ(w.doc->ScreenAt(0), nullptr);
  // Renumbering keeps the order and refuses a taken number.
  EXPECT_FALSE(w.doc->RenumberScreen(w.doc->FindScreen(5), 998));
  EXPECT_TRUE(w.doc->RenumberScreen(w.doc->FindScreen(5), 7));
  EXPECT_FALSE(w.doc->ScreenExists(5));
  EXPECT_EQ(w.doc->ScreenAt(2)->Number(), 7);
  // Renumbering moves the screen to its sorted place but keeps its old name, "Screen5".
  EXPECT_EQ(w.doc->ScreenAt(2)->Name(), "Screen5");
}

TEST(Document, ScreenAreaLimit) {
  ProjectWorld w;
  w.Start();
  RecordingUsage usage;
  w.doc->SetUsageObserver(&usage);
  // With the 10-byte base this leaves exactly 704 bytes of room. One new screen then brings the
  // total to 0x10000, which is still accepted.
  w.doc->AddScreenUsage(0x10000 - 704 - 10);
  EXPECT_EQ(w.doc->AddScreen(1), COrbisDoc::kScreenAdded);
  EXPECT_EQ(usage.last, 0x10000u);
  w.doc->DeleteScreen(1);
  EXPECT_EQ(usage.last, 0x10000u - 704);
  // One more byte means the next screen would need 0x10000 + 1. It is refused, and no screen is
  // created.
  w.doc->AddScreenUsage(1);
  EXPECT_EQ(w.doc->AddScreen(1), COrbisDoc::kScreenAreaFull);
  EXPECT_FALSE(w.doc->ScreenExists(1));
  // Removing all screens brings the counter back to the empty 10 bytes. This also drops the extra
  // usage added through AddScreenUsage.
  w.doc->RemoveAllScreens();
  EXPECT_EQ(usage.last, 10u);
}

// A project with something in every area.
void FillProject(ProjectWorld& w) {
  w.NewProject();
  ProjectSettings& s = w.doc->Settings();
  s.initialScreen = 3;
  s.latchEnabled = 1;
  s.latchStart = 10;
  s.latchEnd = 20;
  s.channels[1].plcType = 2;
  s.channels[1].configuration = 3;
  s.channels[1].masterCount = 2;
  s.channels[1].masters[0] = 4;
  s.channels[1].masters[1] = 9;
  w.doc->Resources().alarms.push_back(AlarmRecord::MakeDefault());
  w.doc->Resources().calculations.push_back(CalcRecord::MakeDefault());
  w.doc->Resources().blockComms.push_back(BlockCommRecord::MakeDefault());
  w.doc->Resources().reservations.push_back(ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, 0));
  w.app.Messages().Add(5, "AB");
  w.app.Messages().Add(1, "C");
  MonoBitmap pic(10, 9, false);
  pic.Set(3, 8, true);
  // Image 7 in the user category is the picture screen 4 uses as its background below.
  // RefusedFileLeavesProjectUntouched checks that it survives a refused open.
  w.app.Images().Add(kCategoryUser, 7, "", pic);
  w.doc->AddScreen(4);
  CScreenData* s4 = w.doc->FindScreen(4);
  s4->SetName("Main");
  s4->SetBackgroundImage(7);
  s4->SetUseBackground(1);
  // Two text tags and a line.
  ASSERT_EQ(s4->AddTag(kTagText, false), CScreenData::kAdded);
  ASSERT_EQ(s4->AddTag(kTagLine, false), CScreenData::kAdded);
  ASSERT_EQ(s4->AddTag(kTagText, false), CScreenData::kAdded);
}

TEST(Document, SaveOpenSaveIsByteIdentical) {
  ProjectWorld w;
  w.Start();
  FillProject(w);
  const std::string a = w.File("a.oep"), b = w.File("b.oep"), c = w.File("c.oep");
  ASSERT_TRUE(w.doc->Save(a));
  ASSERT_TRUE(w.doc->Save(b));
  EXPECT_EQ(ReadBytes(a), ReadBytes(b));  // saving twice gives identical files
  EXPECT_FALSE(w.doc->IsModified());       // what was saved is the clean state

  ProjectWorld w2;
  w2.Start();
  // w2 is a separate world, so everything checked below comes from file a alone.
  ASSERT_TRUE(w2.doc->Open(a).ok());
  EXPECT_EQ(w2.doc->ScreenCount(), 2u);
  CScreenData* s4 = w2.doc->FindScreen(4);
  ASSERT_NE(s4, nullptr);
  EXPECT_EQ(s4->Name(), "Main");
  EXPECT_EQ(s4->BackgroundImage(), 7);
  EXPECT_EQ(s4->CountOfKind(kTagText), 2u);
  EXPECT_EQ(s4->CountOfKind(kTagLine), 1u);
  // The two screens (0 and 4) cost 2 * 704. Three lines in DecodeAppliesTagLimits cost 3 * 12, so
  // 12 here is the one line and 64 is the two text tags. The total is 10 + 1408 + 76 = 1494.
  EXPECT_EQ(w2.doc->ScreenUsage(), 10u + 2 * 704 + 64 + 12);
  EXPECT_EQ(w2.app.Messages().Count(), 2u);
  EXPECT_EQ(w2.doc->Settings().initialScreen, 3);
  EXPECT_EQ(w2.doc->Resources().reservations.size(), 1u);
  ASSERT_TRUE(w2.doc->Save(c));
  // Saving the reopened project reproduces file a exactly, so open followed by save loses nothing.
  EXPECT_EQ(ReadBytes(a), ReadBytes(c));
}

TEST(Document, EmptyProjectAreaSizes) {
  ProjectWorld w;
  w.Start();
  w.doc->EncodeAreas();
  const AreaBuffers& b = w.doc->Buffers();
  EXPECT_EQ(b.used[kAreaGlobal], 352u);
  EXPECT_EQ(b.used[kAreaString], 10u);
  EXPECT_EQ(b.used[kAreaScreen], 10u);
  // 17 reserved pictures are always there.
  EXPECT_EQ(LoadBE16(&b.area[kAreaImage][8]), 17);
  // Screen area: format mark 01 00, count 0, checksum 1.
  EXPECT_EQ(LoadBE16(&b.area[kAreaScreen][4]), 1);
}

TEST(Document, RefusedFileLeavesProjectUntouched) {
  ProjectWorld w;
  w.Start();
  FillProject(w);
  const std::string good = w.File("good.oep");
  ASSERT_TRUE(w.doc->Save(good));
  auto bytes = ReadBytes(good);

  // A screen section that points past the area: the container is fine but
  // the content is not, and the open is refused before anything changes.
  auto damaged = bytes;
  // The screen area follows the 122-byte header and the global, string and image areas. Their
  // little-endian lengths sit at header offsets 78, 86 and 94.
  const size_t screenArea = 122 + LoadLE32(&bytes[78]) + LoadLE32(&bytes[86]) + LoadLE32(&bytes[94]);
  // Screen-table entries start at area offset 10 and are 8 bytes each: pointer, number, length.
  // Adding 8 picks the second entry, screen 4, after screen 0. Its pointer is an address based at
  // kScreenAreaBase, so the base is subtracted to get an offset into the area.
  const uint32_t firstRecord = LoadBE32(&damaged[screenArea + 10 + 8]) - kScreenAreaBase;  // screen 4
  // Points the record's text section 0xFFF0 bytes past the area base, beyond the bytes the area
  // holds. The container checks still pass.
  StoreBE32(&damaged[screenArea + firstRecord + 62], kScreenAreaBase + 0xFFF0);  // text section
  const std::string bad = w.File("bad.oep");
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                             static_cast<std::streamsize>(damaged.size()));

  // A path that differs from the opened file shows whether a refused open would replace it.
  w.doc->SetPathName("keep.oep");
  FileCheck c = w.doc->Open(bad);
  EXPECT_EQ(c.status, FileCheck::kCannotRead);
  ASSERT_EQ(w.prompt.messages.size(), 1u);
  EXPECT_EQ(w.prompt.messages[0],
            "Cannot read this file.\nPlease check if the file is compatible with this program.\n\n" + bad);
  EXPECT_EQ(w.doc->PathName(), "keep.oep");
  EXPECT_EQ(w.doc->ScreenCount(), 2u);
  // Messages and images live in the application, not the document, so they are checked separately
  // to show the refusal did not reach them either.
  EXPECT_EQ(w.app.Messages().Count(), 2u);
  EXPECT_TRUE(w.app.Images().Contains(kCategoryUser, 7));
}

TEST(Document, DecodeAppliesTagLimits) {
  // An uploaded screen with 60 digit records, 5 lamps and 3 lines: the
  // screen takes 50 digits, as adding them by hand would, and the lamps find
  // the 50 data-bound tags used up.
  ProjectWorld w;
  w.Start();
  w.NewProject();
  std::vector<uint8_t>& area = w.doc->Buffers().area[kAreaScreen];
  std::fill(area.begin(), area.end(), uint8_t{0});
  // Eighteen bytes: the 10-byte area prefix plus one 8-byte table entry, whose record begins right
  // after it.
  const uint32_t header = 18;
  // The record's fixed part is 696 bytes, so digits start at 714. Sixty 80-byte digits end at
  // 5514, where five 76-byte lamps begin. Lines start at 5894, and three 12-byte lines make used =
  // 5930.
  const uint32_t digits = header + 696, lamps = digits + 60 * 80, lines = lamps + 5 * 76;
  const uint32_t used = lines + 3 * 12;
  StoreBE16(&area[6], 0x0100);
  StoreBE16(&area[8], 1);
  StoreBE32(&area[10], kScreenAreaBase + header);
  // The table entry gives screen number 7 and a record length of used - 18 = 5912.
  StoreBE16(&area[14], 7);
  StoreBE16(&area[16], static_cast<uint16_t>(used - header));
  StoreBE16(&area[header + 44], 68);
  StoreBE32(&area[header + 46], kScreenAreaBase + digits);  // digit section
  StoreBE16(&area[header + 106], 60);
  StoreBE32(&area[header + 50], kScreenAreaBase + lamps);  // lamp section
  StoreBE16(&area[header + 108], 5);
  StoreBE32(&area[header + 94], kScreenAreaBase + lines);  // line section
  StoreBE16(&area[header + 130], 3);
  StoreBE32(&area[0], used);
  ASSERT_TRUE(w.doc->TakeOverUploadedArea(kAreaScreen, used));
  ASSERT_EQ(w.doc->ScreenCount(), 1u);
  CScreenData* r = w.doc->FindScreen(7);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->CountOfKind(kTagDigit), 50u);
  EXPECT_EQ(r->CountOfKind(kTagLamp), 0u);
  EXPECT_EQ(r->CountOfKind(kTagLine), 3u);
  // Only the 50 kept digits are counted: 10 + 704 + 4000 + 36 = 4750. The ten dropped digits and
  // all the lamps add nothing.
  EXPECT_EQ(w.doc->ScreenUsage(), 10u + 704 + 50 * 80 + 36);
}

TEST(Document, AutosaveIntervalAndTick) {
  ProjectWorld w;
  // The installation profile is written before Start so that startup reads it. The value 500 comes
  // back as 120, which is 7,200,000 ms.
  IniProfile(w.File("APP.INI")).WriteString("AutoSave", "Interval", "500");
  w.Start();
  EXPECT_EQ(w.doc->AutosaveInterval(), 120);
  EXPECT_EQ(w.doc->AutosavePeriodMs(), 120u * 60000);
  w.NewProject();
  const std::string path = w.File("auto.oep");
  w.doc->SetPathName(path);
  // With a path set, the tick writes a file that passes ValidateProjectFile and clears the
  // modified state.
  ASSERT_TRUE(w.doc->OnAutosaveTick());
  EXPECT_TRUE(ValidateProjectFile(path).ok());
  EXPECT_FALSE(w.doc->IsModified());  // the project's own file holds it now
  EXPECT_TRUE(w.prompt.messages.empty());
  EXPECT_TRUE(w.doc->SetAutosaveInterval(15));
  // The user's settings take it; the installation's value stays as it was.
  EXPECT_EQ(IniProfile(w.UserFile("APP.INI")).GetInt("AutoSave", "Interval", 0), 15);
  EXPECT_EQ(IniProfile(w.File("APP.INI")).GetInt("AutoSave", "Interval", 0), 500);
}

TEST(Document, UploadOfStringAreaOnlyReplacesMessages) {
  ProjectWorld w;
  w.Start();
  FillProject(w);
  // The "panel" holds one message.
  CMessageTable panel;
  panel.Add(42, "PANEL");
  AreaBuffers& b = w.doc->Buffers();
  // The panel's table is encoded straight into the document's string buffer, as an upload would
  // leave it.
  b.used[kAreaString] = EncodeStringArea(b.Span(kAreaString), panel);
  ASSERT_TRUE(w.doc->TakeOverUploadedArea(kAreaString, b.used[kAreaString]));
  EXPECT_EQ(w.app.Messages().Count(), 1u);
  EXPECT_TRUE(w.app.Messages().Contains(42));
  EXPECT_EQ(w.doc->ScreenCount(), 2u);
  EXPECT_TRUE(w.app.Images().Contains(kCategoryUser, 7));
  EXPECT_EQ(w.doc->Settings().initialScreen, 3);
  // A damaged upload changes nothing.
  StoreBE16(&b.area[kAreaString][8], 500);
  EXPECT_FALSE(w.doc->TakeOverUploadedArea(kAreaString, b.used[kAreaString]));
  EXPECT_TRUE(w.app.Messages().Contains(42));
}

TEST(Document, ChangePlcTypeResetsChangedChannelAddresses) {
  ProjectWorld w;
  w.Start();
  w.NewProject();
  ASSERT_EQ(w.app.Driver(1).Mode(), kModeDriver);  // channel 1 starts as PLC type 1
  AlarmRecord onCh1 = AlarmRecord::MakeDefault();
  onCh1.trigger.channel = 1;
  onCh1.trigger.station = 9;
  onCh1.trigger.SetAddressText("stale");
  AlarmRecord onPanel = AlarmRecord::MakeDefault();
  w.doc->Resources().alarms = {onCh1, onPanel};
  // The test edits a copy of the channel blocks. blocks[0] is channel 1, the channel behind
  // Driver(1) and the alarm on channel 1.
  auto blocks = w.doc->Settings().channels;
  blocks[0].plcType = 2;
  blocks[0].slaveStation = 3;

  // Declining the question changes nothing.
  w.prompt.answer = false;
  // A declined question returns false and leaves both the PLC type and the stale address in place.
  EXPECT_FALSE(w.doc->ChangePlcType(blocks));
  EXPECT_EQ(w.doc->Settings().channels[0].plcType, 1);
  EXPECT_EQ(w.doc->Resources().alarms[0].trigger.AddressText(), "stale");
  ASSERT_EQ(w.prompt.questions.size(), 1u);
  EXPECT_EQ(w.prompt.questions[0],
            "The selected PLC is different from the current PLC type.\n\nAre you sure to change?");

  w.prompt.answer = true;
  EXPECT_TRUE(w.doc->ChangePlcType(blocks));
  EXPECT_EQ(w.app.Driver(1).TypeCode(), 2);
  const TagAddressBlock& reset = w.doc->Resources().alarms[0].trigger;
  // The new driver's default bit address in its stored form.
  std::string area, text, stored;
  uint16_t bit = 0;
  w.app.Driver(1).GetDefaultAddr(kPlcBit, &area, &text);
  w.app.Driver(1).BuildDownAddr(kPlcBit, area, text, &bit, &stored);
  EXPECT_EQ(reset.AddressText(), stored);
  EXPECT_EQ(reset.station, 3);  // takes channel 1's slave station
  // onPanel keeps the default trigger channel and was never put on channel 1, so its block must
  // compare equal to the original.
  EXPECT_EQ(w.doc->Resources().alarms[1].trigger, onPanel.trigger);  // panel memory untouched

  // Unchanged types: no question, stations still follow the slave station.
  w.prompt.questions.clear();
  blocks[0].slaveStation = 5;
  // The type is already 2, so no question is asked. The new slave station 5 is still copied into
  // the alarm's station.
  EXPECT_TRUE(w.doc->ChangePlcType(blocks));
  EXPECT_TRUE(w.prompt.questions.empty());
  EXPECT_EQ(w.doc->Resources().alarms[0].trigger.station, 5);
  EXPECT_EQ(w.doc->Resources().alarms[0].trigger.AddressText(), stored);
}

TEST(Document, DownloadImages) {
  ProjectWorld w;
  w.Start();
  w.NewProject();
  ASSERT_TRUE(w.doc->BuildConstantImage());
  const auto& c = w.doc->ConstantImage();
  const uint32_t length = LoadBE32(c.data());
  EXPECT_EQ(length, w.doc->ConstantImageLength());
  EXPECT_GT(length, 6u);
  ASSERT_TRUE(w.doc->BuildDriverImage());
  const auto& d = w.doc->DriverImage();
  // The driver image always has the fixed length 40960. Its big-endian checksum at offset 4 is the
  // 16-bit wrapping sum of bytes 6 to 40959.
  EXPECT_EQ(LoadBE32(d.data()), 40960u);
  uint16_t sum = 0;
  for (size_t i = 6; i < 40960; ++i) sum = static_cast<uint16_t>(sum + d[i]);
  EXPECT_EQ(LoadBE16(d.data() + 4), sum);

  // A channel 2 driver file larger than its room is refused, not cut.
  const std::string ch2 = w.File("Protocols/ch2_nouse.drv");
  // 0x7001 bytes is one byte more than channel 2's 0x7000 room.
  std::ofstream(ch2, std::ios::binary | std::ios::trunc) << std::string(0x7001, 'x');
  std::string message;
  EXPECT_FALSE(w.doc->BuildDriverImage(&message));
  // The refusal message names the oversize driver file.
  EXPECT_NE(message.find("cannot open the file[Driver File: "), std::string::npos) << message;
  EXPECT_NE(message.find("ch2_nouse.drv"), std::string::npos);
  // Exactly the room fits.
  std::ofstream(ch2, std::ios::binary | std::ios::trunc) << std::string(0x7000, 'x');
  EXPECT_TRUE(w.doc->BuildDriverImage());

  // A missing constant file.
  std::filesystem::remove(w.File("Protocols/" + w.app.Languages().ConstFileOf(w.doc->Settings().language)));
  EXPECT_FALSE(w.doc->BuildConstantImage(&message));
  // rfind with position 0 tests for a prefix: the message must start with the constant-file text.
  EXPECT_EQ(message.rfind("cannot open the file[Const File: ", 0), 0u) << message;
  EXPECT_FALSE(w.prompt.messages.empty());
}

}  // namespace
}  // namespace orx

namespace orx {
namespace {

TEST(Document, ChangePlcTypeWalksTheTagsOfEveryScreen) {
  test::ProjectWorld w;
  w.Start();
  w.NewProject();
  ASSERT_EQ(w.doc->AddScreen(3), COrbisDoc::kScreenAdded);
  CTag* digit = nullptr;
  ASSERT_EQ(w.doc->FindScreen(3)->AddTag(kTagDigit, false, &digit), CScreenData::kAdded);
  CTagAddress* address = nullptr;
  // The callback keeps the last address it visits. The assertion below needs the digit tag to have
  // at least one.
  digit->ForEachAddress([&](CTagAddress& a, uint32_t, bool) { address = &a; });
  ASSERT_NE(address, nullptr);
  const DriverSlots drivers(w.app.Drivers());
  ASSERT_TRUE(address->SelectChannel(1, 0, drivers, kPlcWord));
  address->SetAddress("D", "120", "D120");
  address->SetStation(7);

  auto blocks = w.doc->Settings().channels;
  blocks[0].plcType = 2;
  blocks[0].slaveStation = 4;
  // Screen 3 is not screen 0. The reset below shows that tags are walked on every screen, not only
  // the first.
  ASSERT_TRUE(w.doc->ChangePlcType(blocks));
  std::string area, text;
  w.app.Driver(1).GetDefaultAddr(kPlcWord, &area, &text);
  // The word address is reset to the new driver's default word area and text. The station takes
  // channel 1's new slave station 4 in place of 7.
  EXPECT_EQ(address->AreaName(), area);
  EXPECT_EQ(address->AddressText(), text);
  EXPECT_EQ(address->Station(), 4);
}

}  // namespace
}  // namespace orx
