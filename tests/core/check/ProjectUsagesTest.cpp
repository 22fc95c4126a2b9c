// Where-used on a small project whose channel 1 has the NX series driver.
// One word (D100) and one bit (M10) are used by every kind of user: tags,
// function keys, alarms, calculations, block transfers, reservations and the
// Parameter address items. Each query must find every user and nothing else,
// whatever spelling the driver treats alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../project/ProjectTestWorld.h"
#include "check/ProjectCheck.h"
#include "editor/FunctionKeyEdit.h"
#include "resources/CMessageTable.h"
#include "tags/CBitmapTag.h"
#include "tags/CDigitTag.h"
#include "tags/CLampTag.h"
#include "tags/CMessageTag.h"

namespace orx {
namespace {

using test::ProjectWorld;

// Each test gets a fresh world with a new project and keeps screen 0. The helpers store addresses
// the way the resource dialogs do and turn where-used results into sorted "place: role" lines.
class ProjectUsages : public ::testing::Test {
 protected:
  // An ASSERT failing inside SetUp stops the test, so the test bodies can use screen without a
  // null check.
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = world.doc->FindScreen(0);
    ASSERT_NE(screen, nullptr);
  }
  // The channel drivers are wrapped afresh on each call. EncodeBlock needs them so the block is
  // encoded by channel 1's driver.
  DriverSlots Drivers() const { return DriverSlots(world.app.Drivers()); }
  // A stored block on channel 1, as the resource dialogs leave it.
  TagAddressBlock Block(const std::string& area, const std::string& address, uint32_t valueSize) {
    // kPlcBit gives a bit-sized address; every other value size gives a word-sized one.
    CTagAddress a(valueSize == kPlcBit ? kSizeBit : kSizeWord);
    a.SetChannel(1);
    // The full text is area plus number, so "D" and "100" give "D100".
    a.SetAddress(area, address, area + address);
    bool encoded = false;
    // The encoded flag is checked with EXPECT rather than ASSERT because the helper returns a
    // value. A failed encoding names the address and still returns the block.
    TagAddressBlock block = a.EncodeBlock(Drivers(), valueSize, &encoded);
    EXPECT_TRUE(encoded) << area << address;
    return block;
  }
  // Sorting makes the comparisons independent of the order FindUsages reports in.
  static std::vector<std::string> Lines(const std::vector<ProjectUsage>& usages) {
    std::vector<std::string> out;
    for (const ProjectUsage& u : usages) out.push_back(DescribePlace(u.where) + ": " + u.role);
    std::sort(out.begin(), out.end());
    return out;
  }
  // A query that fails to parse is reported with the parser's error text, but FindUsages still
  // runs on the query left behind.
  std::vector<std::string> Find(const std::string& query) {
    UsageQuery q;
    std::string error;
    EXPECT_TRUE(ParseAddressQuery(query, &q, &error)) << error;
    return Lines(FindUsages(*world.doc, q));
  }

  ProjectWorld world;
  CScreenData* screen = nullptr;
};

TEST_F(ProjectUsages, FindsEveryUserOfAnAddress) {
  // Tags: a digit spelled with leading zeros (the driver's normal form has
  // none), a lamp on the bit, and a digit on another station.
  CTag* tag = nullptr;
  // tag 1 is written with leading zeros, "D0100", yet the D100 query below must still list it.
  ASSERT_EQ(screen->AddTag(kTagDigit, false, &tag), CScreenData::kAdded);
  auto* digit = static_cast<CDigitTag*>(tag);
  digit->Address().SetChannel(1);
  digit->Address().SetAddress("D", "0100", "D0100");
  ASSERT_EQ(screen->AddTag(kTagLamp, false, &tag), CScreenData::kAdded);
  static_cast<CLampTag*>(tag)->Address().SetChannel(1);
  static_cast<CLampTag*>(tag)->Address().SetAddress("M", "10", "M10");
  ASSERT_EQ(screen->AddTag(kTagDigit, false, &tag), CScreenData::kAdded);
  static_cast<CDigitTag*>(tag)->Address().SetChannel(1);
  // Station 3 keeps this tag out of every station-0 query; only "1:3:D100" finds it.
  static_cast<CDigitTag*>(tag)->Address().SetStation(3);
  static_cast<CDigitTag*>(tag)->Address().SetAddress("D", "100", "D100");

  // Function keys: Drive Out on the word, Bit on the bit.
  FunctionKeyRecord& drive = screen->FunctionKeys()[1];
  // Index 1 of FunctionKeys() is reported as key F2, and index 2 as F3.
  drive.word64 = kKeyDriveOut;
  drive.address = Block("D", "100", kPlcWord);
  FunctionKeyRecord& bit = screen->FunctionKeys()[2];
  bit.word64 = kKeyBit;
  bit.address = Block("M", "10", kPlcBit);
  bit.address.dataSize = kSizeBit;

  // Every record below is stored on channel 1 through Block(), so each is matched by the driver's
  // rules and not by plain text.
  ResourceLists& lists = world.doc->Resources();
  AlarmRecord alarm = AlarmRecord::MakeDefault();
  alarm.trigger = Block("M", "10", kPlcBit);
  lists.alarms.push_back(alarm);
  CalcRecord calc = CalcRecord::MakeDefault();
  calc.result = Block("D", "100", kPlcWord);
  calc.operand1 = Block("D", "100", kPlcWord);
  // A trigger condition of 1 goes with the trigger address, which the M10 query expects to find as
  // "calculation 1 (trigger)".
  calc.triggerCondition = 1;
  calc.trigger = Block("M", "10", kPlcBit);
  lists.calculations.push_back(calc);
  BlockCommRecord transfer = BlockCommRecord::MakeDefault();
  transfer.plc = Block("D", "100", kPlcWord);
  transfer.triggerCondition = 1;
  transfer.trigger = Block("M", "10", kPlcBit);
  lists.blockComms.push_back(transfer);
  ReservationRecord reservation = ReservationRecord::MakeDefault(2024, 1, 2, 3, 4, 5);
  reservation.run = Block("M", "10", kPlcBit);
  lists.reservations.push_back(reservation);
  // The Parameter dialog's address items.
  for (int i : {0, 1}) {
    // The first two items come out as the current screen number and online screen change
    // addresses. Both are enabled on channel 1 with D100's stored text.
    AddressItem& item = world.doc->Settings().items[static_cast<size_t>(i)];
    item.enabled = 1;
    item.channel = 1;
    item.SetAddressText(Block("D", "100", kPlcWord).AddressText());
  }

  // A query is channel:station:address. D100 has seven users, including the zero-padded tag; the
  // calculation's M10 trigger and the station-3 tag are not among them.
  EXPECT_EQ(Find("1:0:D100"), (std::vector<std::string>{
                                  "block transfer 1 (PLC address): PLC address",
                                  "calculation 1 (operand 1): operand 1 address",
                                  "calculation 1 (result): result address",
                                  "screen 0 key F2: function key F2 (Drive Out)",
                                  "screen 0 tag 1 (Digit): read address",
                                  "settings: current screen number address: current screen number address",
                                  "settings: online screen change address: online screen change address",
                              }));
  // Lower case and leading zeros name the same register.
  EXPECT_EQ(Find("1:0:d0100"), Find("1:0:D100"));
  // M10 has six users, and none of them is a word user of D100.
  EXPECT_EQ(Find("1:0:M10"), (std::vector<std::string>{
                                 "alarm 1 (trigger): trigger address",
                                 "block transfer 1 (trigger): trigger address",
                                 "calculation 1 (trigger): trigger address",
                                 "reservation 1 (run address): run address",
                                 "screen 0 key F3: function key F3 (Bit)",
                                 "screen 0 tag 2 (Lamp): read address",
                             }));
  EXPECT_EQ(Find("1:3:D100"), (std::vector<std::string>{"screen 0 tag 3 (Digit): read address"}));
  // The neighbouring word D101 has no users.
  EXPECT_TRUE(Find("1:0:D101").empty());
  // The same address on channel 2 has no users either.
  EXPECT_TRUE(Find("2:0:D100").empty());
}

// Tags without SetChannel or SetStation are found by 0:0 queries, and their area is empty.
TEST_F(ProjectUsages, PanelMemoryMatchesByWordAndBit) {
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagDigit, false, &tag), CScreenData::kAdded);
  static_cast<CDigitTag*>(tag)->Address().SetAddress("", "905", "905");
  ASSERT_EQ(screen->AddTag(kTagLamp, false, &tag), CScreenData::kAdded);
  // The lower-case "12f" is matched by the upper-case query "12F".
  static_cast<CLampTag*>(tag)->Address().SetAddress("", "12f", "12f");
  // A special buffer's name is the word it stands for.
  EXPECT_EQ(Find("0:0:RTC_SEC"), (std::vector<std::string>{"screen 0 tag 1 (Digit): read address"}));
  // "0905", with its leading zero, finds the same tag as the buffer name RTC_SEC.
  EXPECT_EQ(Find("0:0:0905"), Find("0:0:RTC_SEC"));
  EXPECT_EQ(Find("0:0:12F"), (std::vector<std::string>{"screen 0 tag 2 (Lamp): read address"}));
  // Another bit of the word is another address.
  EXPECT_TRUE(Find("0:0:12E").empty());
}

TEST_F(ProjectUsages, FindsMessagesImagesAndScreens) {
  world.app.Messages().Add(12, "HELLO");
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagMessage, false, &tag), CScreenData::kAdded);
  // Entry value 5 points at message 12 and is reported as "message entry 1 (value 5)".
  static_cast<CMessageTag*>(tag)->AddEntry(5, 12);
  ASSERT_EQ(screen->AddTag(kTagImage, false, &tag), CScreenData::kAdded);
  static_cast<CBitmapTag*>(tag)->SetImage(3);
  // No image is set on this lamp, yet it is listed under image 1000 as its off image and its own
  // queries include images 1000 and 1001.
  ASSERT_EQ(screen->AddTag(kTagLamp, false, &tag), CScreenData::kAdded);
  const CTag* lamp = tag;
  screen->SetBackgroundImage(3);
  screen->SetUseBackground(1);
  // Index 4 is reported as key Up. kKeyScreen with dword66 of 0 links the key to screen 0.
  screen->FunctionKeys()[4].word64 = kKeyScreen;
  screen->FunctionKeys()[4].dword66 = 0;
  // A wait of 1 comes with screen saver screen 0, which the screen-0 query lists.
  world.doc->Settings().screenSaverWait = 1;
  world.doc->Settings().screenSaverScreen = 0;

  // Message, image and screen queries are built directly by kind and id, without the address
  // parser.
  const auto find = [&](UsageQuery::Kind kind, int id) {
    UsageQuery q;
    q.kind = kind;
    q.id = id;
    return Lines(FindUsages(*world.doc, q));
  };
  EXPECT_EQ(find(UsageQuery::kMessage, 12),
            (std::vector<std::string>{"screen 0 tag 1 (Message): message entry 1 (value 5)"}));
  EXPECT_EQ(find(UsageQuery::kImage, 3), (std::vector<std::string>{"screen 0 background image: background image",
                                                                   "screen 0 tag 2 (Image): image"}));
  EXPECT_EQ(find(UsageQuery::kImage, 1000), (std::vector<std::string>{"screen 0 tag 3 (Lamp): off image"}));
  // Screen 0's own Prev link is its default (0 - 1 stops at 0).
  EXPECT_EQ(find(UsageQuery::kScreen, 0), (std::vector<std::string>{
                                              "screen 0 Prev: Prev link",
                                              "screen 0 key Up: function key Up (Screen)",
                                              "settings: initial screen: initial screen",
                                              "settings: screen saver screen: screen saver screen",
                                          }));

  // A tag's own queries: its address, then the pictures it shows.
  const std::vector<UsageQuery> queries = UsageQueriesOfTag(*world.doc, *lamp);
  // The lamp's address was never set, so its first query is "address 0:0:0".
  ASSERT_EQ(queries.size(), 3u);
  EXPECT_EQ(DescribeQuery(queries[0]), "address 0:0:0");
  EXPECT_EQ(DescribeQuery(queries[1]), "image 1000");
  EXPECT_EQ(DescribeQuery(queries[2]), "image 1001");
}

// A query needs three colon-separated parts. Channel 3 and station 32 are refused while 31 is
// accepted. Everything after the second colon is the address, so "W1A:0" keeps its colon. An empty
// address or station, a missing part and a non-numeric channel are all refused.
TEST(ProjectUsageQuery, ParsesChannelStationAndText) {
  struct Case {
    const char* text;
    bool ok;
    int channel, station;
    const char* address;
  };
  const Case cases[] = {
      {"1:0:D100", true, 1, 0, "D100"}, {"0:31:RTC_SEC", true, 0, 31, "RTC_SEC"}, {"2:5:W1A:0", true, 2, 5, "W1A:0"},
      {"3:0:D100", false, 0, 0, ""},    {"1:32:D100", false, 0, 0, ""},          {"1:0:", false, 0, 0, ""},
      {"D100", false, 0, 0, ""},        {"x:0:D1", false, 0, 0, ""},             {"1::D1", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    UsageQuery q;
    std::string error;
    EXPECT_EQ(ParseAddressQuery(c.text, &q, &error), c.ok) << c.text;
    if (!c.ok) {
      // Every refusal must come with error text.
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(q.kind, UsageQuery::kAddress);
    EXPECT_EQ(q.channel, c.channel) << c.text;
    EXPECT_EQ(q.station, c.station) << c.text;
    EXPECT_EQ(q.text, c.address) << c.text;
    // An accepted query is described by its own text after "address ".
    EXPECT_EQ(DescribeQuery(q), std::string("address ") + c.text);
  }
}

}  // namespace
}  // namespace orx
