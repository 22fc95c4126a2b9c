// The common resource dialogs and Parameter as models, on a project whose
// channel 1 has the NX series driver (word default "D0", bit default "M0",
// at most 64 words a transfer).
//
// Invariants: the project's lists change only on the list's OK, so Cancel
// leaves them exactly as they were; a refused property OK keeps the dialog
// open with what was entered; every stored address goes through the
// channel's driver; the row texts are the dialog's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../project/ProjectTestWorld.h"
#include "app/AppContext.h"
#include "base/Strings.h"
#include "dialogs/ParameterModel.h"
#include "dialogs/ResourceModels.h"
#include "project/COrbisDoc.h"

namespace orx {
namespace {

using test::ProjectWorld;
using Row = std::vector<std::string>;

// The path is built by string-literal concatenation, so ORX_RUNTIME_DIR must expand to a string
// literal. The driver test further down loads a shared library from this directory.
const std::string kTestLibs = ORX_RUNTIME_DIR "/../testlibs/";

// Every test gets its own ProjectWorld, so no list, setting or prompt message carries over from
// one test to the next.
class ResourceModels : public ::testing::Test {
 protected:
  // The world is started first, and only then is a fresh project created on it.
  void SetUp() override {
    world.Start();
    world.NewProject();
  }
  // Built anew on each call from the current document. After LoadChannelDrivers, a later Ctx()
  // therefore sees the reloaded drivers, as the last test checks through Ctx().drivers.
  PaneContext Ctx() { return PaneContext::Of(*world.doc); }
  // This returns a reference to the project's own lists, the ones a list dialog writes on OK and
  // compares against after Cancel.
  ResourceLists& Lists() { return world.doc->Resources(); }
  // The name selects the list dialog; the tests use "alarms", "calculations",
  // "block-communications" and "reservations". Messages the dialog shows land in world.prompt.
  std::unique_ptr<ResourceListModel> Open(const std::string& name) {
    return MakeResourceList(name, Lists(), Ctx(), world.prompt);
  }
  // A missing key yields a marker text rather than a crash, so a wrong key shows up as a failed
  // comparison naming the key.
  static std::string Value(const FormModel& m, const std::string& key) {
    const std::optional<FormField> f = m.Field(key);
    return f ? f->value : "<no field " + key + ">";
  }
  // A field that does not exist counts as hidden.
  static bool Visible(const FormModel& m, const std::string& key) {
    const std::optional<FormField> f = m.Field(key);
    return f && f->visible;
  }
  // Sets each (key, value) on the open property dialog, expecting each to
  // be taken (or to be the value already there).
  static void SetAll(FormModel& m, const std::vector<std::pair<std::string, std::string>>& edits) {
    // kUnchanged is accepted so a value that is already set passes. The read-back must match
    // exactly, so SetAll only suits values the form keeps as typed; a value the dialog clamps or
    // rewrites needs a plain Set and its own check.
    for (const auto& [key, value] : edits) {
      const EditStatus status = m.Set(key, value).status;
      EXPECT_TRUE(status == EditStatus::kApplied || status == EditStatus::kUnchanged) << key << " " << value;
      EXPECT_EQ(Value(m, key), value) << key;
    }
  }
  // The prompt records every message shown, in order. Tests clear it before a step whose message
  // they compare alone.
  std::vector<std::string>& Messages() { return world.prompt.messages; }

  ProjectWorld world;
};

// ---- the list dialogs --------------------------------------------------------

TEST_F(ResourceModels, AlarmAddUpdateDeleteAndTheRowTexts) {
  // The list model works on its own copy of the project's alarms, which stays untouched until Ok.
  auto list = Open("alarms");
  // An add with no arguments opens the property dialog on a new default record.
  ASSERT_TRUE(list->Press("add", {}).Applied());
  FormModel* p = list->Property();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Title(), "Alarm Property");
  EXPECT_EQ(Value(*p, "message"), "Alarm On");
  EXPECT_EQ(Value(*p, "trigger_state"), "1");
  // The seconds field stays hidden until buzzer_action is 1. Action 2, set on the second alarm
  // below, hides it again.
  EXPECT_FALSE(Visible(*p, "buzzer_seconds"));
  SetAll(*p, {{"buzzer_action", "1"}});
  EXPECT_TRUE(Visible(*p, "buzzer_seconds"));
  EXPECT_EQ(Value(*p, "buzzer_seconds"), "1");  // "Buzzer on" starts at one second
  SetAll(*p, {{"buzzer_seconds", "5"}, {"message", "Pump stopped"}});
  // Out of range: the previous value stays.
  for (const char* bad : {"0", "65536", "x", "-1"}) EXPECT_EQ(p->Set("buzzer_seconds", bad).status, EditStatus::kRefused);
  // Neither 0 nor 65536 is taken, and neither is a non-number. A refused Set leaves the last
  // accepted value, 5, in place.
  EXPECT_EQ(Value(*p, "buzzer_seconds"), "5");
  // Closing with true commits the edited record to the list's working rows and drops the property
  // dialog.
  ASSERT_TRUE(list->CloseProperty(true).Applied());
  EXPECT_EQ(list->Property(), nullptr);

  // The second alarm on channel 1 with a permanent buzzer.
  ASSERT_TRUE(list->Press("add", {}).Applied());
  p = list->Property();
  // Choosing channel 1 first gives the driver's address field, so "M100" is then taken as a bit
  // address there.
  SetAll(*p, {{"trigger.channel", "1"}, {"trigger.text", "M100"}, {"buzzer_action", "2"}, {"trigger_state", "0"}});
  EXPECT_FALSE(Visible(*p, "buzzer_seconds"));
  ASSERT_TRUE(list->CloseProperty(true).Applied());

  // Each row reads trigger address as channel-station-address, then the trigger state (1 is "On",
  // 0 is "Off"), then the buzzer text, then the message. The second alarm kept the default message
  // "Alarm On".
  EXPECT_EQ(list->Rows(), (std::vector<Row>{{"0-0-00", "On", "5sec buzzer on", "Pump stopped"},
                                            {"1-0-M100", "Off", "permanently buzzer on", "Alarm On"}}));
  EXPECT_TRUE(Lists().alarms.empty());  // nothing reaches the project before OK

  // Update the first row, then delete the second.
  ASSERT_TRUE(list->Press("update", {"1"}).Applied());
  EXPECT_EQ(Value(*list->Property(), "buzzer_seconds"), "5");
  // Buzzer action 0 shows as "none" in the row text.
  SetAll(*list->Property(), {{"buzzer_action", "0"}});
  ASSERT_TRUE(list->CloseProperty(true).Applied());
  ASSERT_TRUE(list->Press("delete", {"2"}).Applied());
  EXPECT_EQ(list->Rows(), (std::vector<Row>{{"0-0-00", "On", "none", "Pump stopped"}}));
  // Only here does the working copy replace the project's alarm list.
  ASSERT_TRUE(list->Ok().Applied());
  ASSERT_EQ(Lists().alarms.size(), 1u);
  // The surviving record is checked field by field: its trigger is stored as a DEC bit address,
  // and its buzzer seconds are back to 0 after the buzzer was turned off.
  EXPECT_EQ(Lists().alarms[0].mode, 0x0001);
  EXPECT_EQ(Lists().alarms[0].buzzerSeconds, 0);
  EXPECT_EQ(Lists().alarms[0].trigger.dataSize, kSizeBit);
  EXPECT_EQ(Lists().alarms[0].trigger.format, kFormatDec);
  // The whole add, edit and delete sequence showed no message.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ResourceModels, CancelLeavesTheProjectsListsExactlyAsTheyWere) {
  // Three identical defaults, with the middle one marked by its message, so any reordering or
  // overwrite shows in the comparison.
  Lists().alarms.assign(3, AlarmRecord::MakeDefault());
  Lists().alarms[1].message = "Second";
  Lists().reservations.push_back(ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, 0));
  // This is a full copy of the lists, compared with ResourceLists' operator== after each Cancel.
  const ResourceLists before = Lists();
  for (const char* name : {"alarms", "calculations", "block-communications", "reservations"}) {
    SCOPED_TRACE(name);
    // Each iteration opens a fresh list from the project, so a change leaked by an earlier list
    // would also fail the later comparisons.
    auto list = Open(name);
    ASSERT_TRUE(list->Press("add", {}).Applied());
    ASSERT_TRUE(list->CloseProperty(true).Applied());
    // After one add, only the lists that started with records hold more than one row: alarms have
    // 3+1 and reservations 1+1. Only those two also go through delete and update.
    if (list->RowCount() > 1) {
      ASSERT_TRUE(list->Press("delete", {"1"}).Applied());
      ASSERT_TRUE(list->Press("update", {"1"}).Applied());
      ASSERT_TRUE(list->CloseProperty(true).Applied());
    }
    // Cancel drops every add, delete and update made since the list was opened.
    list->Cancel();
    EXPECT_EQ(Lists(), before);
  }
}

TEST_F(ResourceModels, TheTwentyFirstRecordIsRefused) {
  for (const char* name : {"alarms", "calculations", "block-communications", "reservations"}) {
    SCOPED_TRACE(name);
    auto list = Open(name);
    // Twenty adds fill the list; each one commits its default record to the working rows.
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(list->Press("add", {}).Applied());
      ASSERT_TRUE(list->CloseProperty(true).Applied());
    }
    const auto rows = list->Rows();
    // Only the refusal's own message is compared, so messages from the twenty adds are cleared
    // first.
    world.prompt.messages.clear();
    // The twenty-first add is refused before any property dialog opens, and the rows stay exactly
    // as they were.
    EXPECT_EQ(list->Press("add", {}).status, EditStatus::kRefused);
    EXPECT_EQ(list->Property(), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot input the more. Maximum input count is up to 20."});
    EXPECT_EQ(list->Rows(), rows);
  }
}

TEST_F(ResourceModels, ListButtonsWithoutASelection) {
  Lists().alarms.assign(2, AlarmRecord::MakeDefault());
  Lists().reservations.assign(2, ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, 0));
  // With two rows and nothing selected, the alarm list and the reservation list answer the update
  // and delete buttons differently.
  auto alarms = Open("alarms");
  // The alarm list does nothing; the reservation list says so.
  EXPECT_EQ(alarms->Press("update", {}).status, EditStatus::kUnchanged);
  EXPECT_EQ(alarms->Press("delete", {}).status, EditStatus::kUnchanged);
  auto reservations = Open("reservations");
  EXPECT_EQ(reservations->Press("delete", {}).status, EditStatus::kRefused);
  EXPECT_EQ(reservations->Press("update", {}).status, EditStatus::kRefused);
  // Each of the two refused presses adds one message.
  EXPECT_EQ(Messages(), (std::vector<std::string>{text::kNoSelectedText, text::kNoSelectedText}));
  EXPECT_EQ(reservations->RowCount(), 2u);
  // A row that is not there, and the double-click: add with no selection,
  // update with one.
  EXPECT_EQ(alarms->Press("delete", {"3"}).status, EditStatus::kBadValue);
  // With no selection, "open" acts as add. Closing with false then discards the new record, so the
  // count stays at 2.
  ASSERT_TRUE(alarms->Press("open", {}).Applied());
  ASSERT_TRUE(alarms->CloseProperty(false).status == EditStatus::kUnchanged);
  EXPECT_EQ(alarms->RowCount(), 2u);
  // Once row 2 is selected, "open" edits that row in place instead of adding one.
  ASSERT_TRUE(alarms->Press("select", {"2"}).Applied());
  ASSERT_TRUE(alarms->Press("open", {}).Applied());
  // While the property dialog is in front, the list takes no button.
  EXPECT_EQ(alarms->Press("add", {}).status, EditStatus::kDisabled);
  EXPECT_EQ(alarms->Ok().status, EditStatus::kDisabled);
  SetAll(*alarms->Property(), {{"message", "Changed"}});
  ASSERT_TRUE(alarms->CloseProperty(true).Applied());
  EXPECT_EQ(alarms->RowCount(), 2u);
  // Row index 1 is the second alarm, and column 3 holds its message.
  EXPECT_EQ(alarms->Rows()[1][3], "Changed");
}

// ---- Alarm Property ----------------------------------------------------------

TEST_F(ResourceModels, AlarmMessageRules) {
  // The property model is used here without a list; Ok only checks and fills Result().
  AlarmPropertyModel p(AlarmRecord::MakeDefault(), Ctx(), world.prompt);
  // Set takes an empty message; only Ok rejects it, and it shows a message when it does.
  SetAll(p, {{"message", ""}});
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Alarm message is not input"});
  // 37 bytes fit, with the terminator inside the 38-byte field; 38 do not.
  const std::string longest(37, 'x');
  SetAll(p, {{"message", longest}});
  // A refused Set leaves the longest accepted text unchanged.
  EXPECT_EQ(p.Set("message", longest + "y").status, EditStatus::kRefused);
  EXPECT_EQ(Value(p, "message"), longest);
  ASSERT_TRUE(p.Ok().Applied());
  // Result().MessageBytes() gives the fixed-size field. The 37 characters come first, followed by
  // a zero byte.
  const auto bytes = p.Result().MessageBytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 37), longest);
  EXPECT_EQ(bytes[37], 0);
}

TEST_F(ResourceModels, ChannelButtonsFollowTheDrivers) {
  AlarmPropertyModel p(AlarmRecord::MakeDefault(), Ctx(), world.prompt);
  // Choice index 0 is the "S" entry, and indexes 1 and 2 are the channels. A channel is enabled
  // only if a driver is loaded on it.
  const FormField channel = *p.Field("trigger.channel");
  ASSERT_EQ(channel.choices.size(), 3u);
  EXPECT_TRUE(channel.choices[1].enabled);   // NX series on channel 1
  EXPECT_FALSE(channel.choices[2].enabled);  // nothing on channel 2
  // Choosing a disabled channel is answered with kDisabled, not kRefused.
  EXPECT_EQ(p.Set("trigger.channel", "2").status, EditStatus::kDisabled);
  // The station field is disabled while the "S" entry is chosen, as it is on a default record.
  EXPECT_FALSE(p.Field("trigger.station")->enabled);
  SetAll(p, {{"trigger.channel", "1"}});
  EXPECT_TRUE(p.Field("trigger.station")->enabled);
  EXPECT_EQ(Value(p, "trigger.text"), "M0");  // the driver's default bit
  // "S" gives station 0 and address "0", by its system-word name if any.
  SetAll(p, {{"trigger.station", "4"}, {"trigger.channel", "0"}});
  EXPECT_EQ(Value(p, "trigger.station"), "0");
  EXPECT_EQ(Value(p, "trigger.text"), "0");
  // On "S" the address can be typed by its system-word name.
  EXPECT_EQ(p.Set("trigger.text", "KEY_F1").status, EditStatus::kApplied);
  ASSERT_TRUE(p.Ok().Applied());
  AlarmListModel list(Lists().alarms, Ctx(), world.prompt);
  // The address text joins channel, station and address as "0-0-KEY_F1", keeping the system-word
  // name.
  EXPECT_EQ(ResourceAddressText(p.Result().trigger, Ctx(), kPlcBit), "0-0-KEY_F1");
}

// ---- Calculation -------------------------------------------------------------

struct ConstantCase {
  // This is the text handed to IsValidConstant, unchanged.
  const char* text;
  // The data size constant, kSizeWord or kSizeLong.
  uint16_t size;
  bool isSigned;
  // The format constant: kFormatDec, kFormatHex or kFormatBcd.
  uint16_t format;
  // Whether IsValidConstant is expected to accept the case.
  bool valid;
};

TEST(CalcConstant, TheConstantCheck) {
  // The cases sit on the edges of each range. Signed word is -32768..32767 and unsigned word is
  // 0..65535. A BCD word goes up to 9999 with decimal digits only, and a HEX word up to FFFF in
  // either case, with no sign. Signed long goes up to 2147483647 and unsigned long up to
  // 4294967295. An empty text or a lone "-" is never valid.
  const ConstantCase cases[] = {
      {"-32768", kSizeWord, true, kFormatDec, true},   {"32767", kSizeWord, true, kFormatDec, true},
      {"-32769", kSizeWord, true, kFormatDec, false},  {"32768", kSizeWord, true, kFormatDec, false},
      {"-", kSizeWord, true, kFormatDec, false},       {"", kSizeWord, false, kFormatDec, false},
      {"65535", kSizeWord, false, kFormatDec, true},   {"65536", kSizeWord, false, kFormatDec, false},
      {"-1", kSizeWord, false, kFormatDec, false},     {"1a", kSizeWord, false, kFormatDec, false},
      {"9999", kSizeWord, false, kFormatBcd, true},    {"99A9", kSizeWord, false, kFormatBcd, false},
      {"10000", kSizeWord, false, kFormatBcd, false},  {"FFFF", kSizeWord, false, kFormatHex, true},
      {"ffff", kSizeWord, false, kFormatHex, true},    {"10000", kSizeWord, false, kFormatHex, false},
      {"-1", kSizeWord, false, kFormatHex, false},     {"2147483647", kSizeLong, true, kFormatDec, true},
      {"2147483648", kSizeLong, true, kFormatDec, false}, {"4294967295", kSizeLong, false, kFormatDec, true},
      {"4294967296", kSizeLong, false, kFormatDec, false},
      // The whole unsigned range of a long in HEX and BCD.
      {"FFFFFFFF", kSizeLong, false, kFormatHex, true}, {"100000000", kSizeLong, false, kFormatHex, false},
      {"99999999", kSizeLong, false, kFormatBcd, true},  {"9999999A", kSizeLong, false, kFormatBcd, false},
  };
  // Every field of a failing case goes to the output, so one failure names its exact row of the
  // table.
  for (const ConstantCase& c : cases)
    EXPECT_EQ(IsValidConstant(c.text, c.size, c.isSigned, c.format), c.valid)
        << c.text << " size " << c.size << " signed " << c.isSigned << " format " << c.format;
}

TEST_F(ResourceModels, CalculationConstantsAndTheSharedFormat) {
  CalcPropertyModel p(CalcRecord::MakeDefault(), Ctx(), world.prompt);
  // Trigger condition 0 disables the trigger address and condition 1 enables it.
  EXPECT_FALSE(p.Field("trigger.channel")->enabled);  // "Always": no trigger address
  SetAll(p, {{"trigger_condition", "1"}});
  EXPECT_TRUE(p.Field("trigger.channel")->enabled);

  // Const shows a value field in place of the address, set to 0.
  SetAll(p, {{"operand2.constant", "true"}});
  // With Const checked, the operand's channel is hidden and its text is typed directly instead of
  // going through the address dialog.
  EXPECT_FALSE(Visible(p, "operand2.channel"));
  EXPECT_FALSE(p.Field("operand2.text")->viaAddressDialog);
  EXPECT_EQ(Value(p, "operand2.text"), "0");
  // Sign belongs to the format shared by all three operands, so setting it on operand1 lets
  // operand2's constant take "-5".
  SetAll(p, {{"operand1.signed", "true"}, {"operand2.text", "-5"}});
  // Under Sign, 40000 is refused with a message and "-5" stays. In the constant table, 32768 is
  // already too big for a signed word.
  EXPECT_EQ(p.Set("operand2.text", "40000").status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Value. Please check."});
  EXPECT_EQ(Value(p, "operand2.text"), "-5");

  // HEX clears and disables Sign; back to DEC, Sign is enabled and clear.
  SetAll(p, {{"operand1.format", "2"}});
  EXPECT_EQ(Value(p, "operand1.signed"), "false");
  EXPECT_FALSE(p.Field("operand1.signed")->enabled);
  // The constant typed for DEC is no longer a valid HEX constant: OK refuses.
  world.prompt.messages.clear();
  // Changing the format does not recheck the constant; Ok does, and "-5" is not a valid HEX
  // constant.
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Value. Please check."});
  SetAll(p, {{"operand1.format", "1"}});
  EXPECT_TRUE(p.Field("operand1.signed")->enabled);
  EXPECT_EQ(Value(p, "operand1.signed"), "false");
  // Back on DEC with Sign clear, "-5" would fail again, so a plain unsigned constant replaces it.
  SetAll(p, {{"operand2.text", "7"}});

  // Long: the addresses go to the driver's default double-word address.
  SetAll(p, {{"result.channel", "1"}, {"operator", "2"}});
  EXPECT_EQ(Value(p, "result.text"), "D0");
  // Changing the shared size to 3 (Long) resets every address to its default, even the "D10" typed
  // just before. Result goes back to "D0" and operand1, still on "S", to "0".
  SetAll(p, {{"result.text", "D10"}, {"operand1.size", "3"}});
  EXPECT_EQ(Value(p, "result.text"), "D0");
  EXPECT_EQ(Value(p, "operand1.text"), "0");
  ASSERT_TRUE(p.Ok().Applied());
  const CalcRecord& r = p.Result();
  // The shared size, format and sign appear in each of the three blocks, together with the
  // matching unsigned long range 0..0xFFFFFFFF.
  for (const TagAddressBlock* b : {&r.operand1, &r.operand2, &r.result}) {
    EXPECT_EQ(b->dataSize, kSizeLong);
    EXPECT_EQ(b->format, kFormatDec);
    EXPECT_EQ(b->isSigned, 0);
    EXPECT_EQ(b->minimum, 0u);
    EXPECT_EQ(b->maximum, 0xFFFFFFFFu);
  }
  // A constant operand is stored on channel 3 with its value as the address text. The reopen test
  // below relies on that same channel 3.
  EXPECT_EQ(r.operand2.channel, 3);
  EXPECT_EQ(r.operand2.AddressText(), "7");
  EXPECT_EQ(r.op, 2);
  EXPECT_EQ(r.triggerCondition, 1);

  CalcListModel list(Lists().calculations, Ctx(), world.prompt);
  Lists().calculations.push_back(r);
  // A model built after the push_back shows the stored record, whereas the one above it was built
  // on the empty list.
  CalcListModel shown(Lists().calculations, Ctx(), world.prompt);
  // Columns: trigger address, condition (1 is "On"), operator (2 is "x"), each operand as address
  // or value with Addr or Const, result, then the shared size, format and sign.
  EXPECT_EQ(shown.Rows(), (std::vector<Row>{{"0-0-00", "On", "x", "0-0-0, Addr", "7, Const", "1-0-D0, Addr",
                                             "Long, DEC, Unsigned"}}));
}

TEST_F(ResourceModels, CalculationReopensWhatItStored) {
  CalcRecord r = CalcRecord::MakeDefault();
  // Channel 3 makes the dialog open operand1 as a constant holding this value.
  r.operand1.channel = 3;
  r.operand1.SetAddressText("1234");
  r.operand1.format = r.operand2.format = r.result.format = kFormatBcd;
  r.triggerCondition = 9;  // shown as the last condition
  CalcPropertyModel p(r, Ctx(), world.prompt);
  EXPECT_EQ(Value(p, "operand1.constant"), "true");
  EXPECT_EQ(Value(p, "operand1.text"), "1234");
  EXPECT_EQ(Value(p, "operand1.format"), "3");
  // Any stored condition past the last choice is shown as choice 5.
  EXPECT_EQ(Value(p, "trigger_condition"), "5");
  // Unchecking Const starts the operand again from S, station 0, "0".
  SetAll(p, {{"operand1.constant", "false"}});
  // Clearing Const brings back the address dialog and the channel field.
  EXPECT_TRUE(p.Field("operand1.text")->viaAddressDialog);
  EXPECT_EQ(Value(p, "operand1.channel"), "0");
  EXPECT_EQ(Value(p, "operand1.text"), "0");
}

// ---- Block Communication -----------------------------------------------------

TEST_F(ResourceModels, BlockSizeCheck) {
  // NewRecord picks the first channel that has a driver, here channel 1, and gives it the driver's
  // default word address.
  BlockCommPropertyModel p(BlockCommListModel::NewRecord(Ctx()), Ctx(), world.prompt);
  EXPECT_EQ(Value(p, "plc_address.channel"), "1");
  EXPECT_EQ(Value(p, "plc_address.text"), "D0");
  // The PLC side offers only the two channels.
  EXPECT_EQ(p.Field("plc_address.channel")->choices.size(), 2u);  // no "S"
  EXPECT_EQ(Value(p, "block_size"), "2");
  struct Step {
    const char* key;
    const char* value;
    const char* size;  // the block size afterwards
  };
  // Each step sets one field and gives the block size expected after it. Steps that change the
  // direction or the panel address show that the size check is not run again when they change.
  const Step steps[] = {
      {"block_size", "0", "1"},      // 0 becomes 1
      {"block_size", "100", "64"},   // the driver moves at most 64 words
      {"block_size", "abc", "64"},   // not a number: the previous size
      {"direction", "1", "64"},      // the check runs on the size only
      {"panel_address.text", "899", "64"},
      {"block_size", "2", "2"},      // 899 + 2 = 901 stays inside all 1000 words
      {"direction", "0", "2"},
      {"block_size", "2", "1"},      // 899 + 2 reaches 901 for words the panel takes in
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + " " + s.value);
    // The status is not checked: clamped, refused and applied steps are all judged only by the
    // size that remains.
    p.Set(s.key, s.value);
    EXPECT_EQ(Value(p, "block_size"), s.size);
  }
  // The panel address is shown by its system-word name.
  SetAll(p, {{"direction", "1"}, {"panel_address.text", "914"}});
  // DisplayText shows the panel address by its system-word name, while the stored address text
  // stays "914".
  EXPECT_EQ(p.Part("panel_address")->DisplayText(), "CUR_SCR");
  ASSERT_TRUE(p.Ok().Applied());
  EXPECT_EQ(p.Result().panel.AddressText(), "914");
  EXPECT_EQ(p.Result().panel.maximum, 0xFFFFu);
  EXPECT_EQ(p.Result().direction, 1);
}

TEST_F(ResourceModels, BlockSizeOf900IsRefusedOnlyWhenTheDialogCloses) {
  CPlcDriver& ch1 = world.app.Drivers()[1];
  // With this driver the per-transfer cap no longer limits the size, so 900 stays in the field as
  // typed.
  ASSERT_TRUE(ch1.Load(kTestLibs + "hostile_driver.so"));  // reports 0xFFFFFFFF words a transfer
  // The type code is set only after the library is loaded.
  ch1.SetTypeCode(1);
  BlockCommPropertyModel p(BlockCommRecord::MakeDefault(), Ctx(), world.prompt);
  SetAll(p, {{"block_size", "900"}});
  EXPECT_EQ(Value(p, "block_size"), "900");
  // The upper bound of 899 is checked only by Ok, which refuses and shows its message.
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Please enter an integer between 1 and 899."});
  SetAll(p, {{"block_size", "899"}});
  EXPECT_TRUE(p.Ok().Applied());
}

TEST_F(ResourceModels, NewBlockCommunicationWithoutADriverOnChannel1) {
  // Channel 1 without a PLC, channel 2 with the NX series.
  ChannelBlock& ch1 = world.doc->Settings().Channel(1);
  ChannelBlock& ch2 = world.doc->Settings().Channel(2);
  // Channel 2 takes over channel 1's PLC type at slave station 6, and channel 1 is then left
  // without a PLC.
  ch2.plcType = ch1.plcType;
  ch2.slaveStation = 6;
  ch1.plcType = 0;
  // Drivers are reloaded from the changed settings so that Ctx() reflects them.
  world.doc->LoadChannelDrivers();
  const BlockCommRecord r = BlockCommListModel::NewRecord(Ctx());
  // NewRecord falls back to the first channel with a driver and uses that channel's slave station.
  EXPECT_EQ(r.plc.channel, 2);
  EXPECT_EQ(r.plc.station, 6);
  BlockCommPropertyModel p(r, Ctx(), world.prompt);
  // Choice index 0 is channel 1, which is now disabled.
  EXPECT_FALSE(p.Field("plc_address.channel")->choices[0].enabled);  // "Ch1"
  EXPECT_EQ(Value(p, "plc_address.text"), "D0");
  BlockCommListModel list(Lists().blockComms, Ctx(), world.prompt);
  ASSERT_TRUE(list.Press("add", {}).Applied());
  ASSERT_TRUE(list.CloseProperty(true).Applied());
  // Columns: trigger address, condition, direction (0 shows "HMI<-PLC"), PLC address "2-6-D0",
  // panel address, block size.
  EXPECT_EQ(list.Rows(), (std::vector<Row>{{"0-0-00", "Always", "HMI<-PLC", "2-6-D0", "0", "2"}}));
}

// ---- Reservation -------------------------------------------------------------

TEST_F(ResourceModels, ReservationRepeatKinds) {
  // Each case pairs the edits with the expected row and the raw stored date and time fields.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    Row row;
    uint16_t year, month, day, hour, minute, second;
  };
  // Stored fields hold the entered digits as BCD: 2004 becomes 0x2004 and 17 becomes 0x17. Fields
  // that a repeat kind does not use are stored as zero. The weekday set goes into day, where Mon
  // and Fri give 0x22.
  const Case cases[] = {
      {"once",
       {{"repeat_kind", "0"}, {"year", "2004"}, {"month", "7"}, {"day", "30"}, {"hour", "8"}, {"minute", "5"},
        {"second", "0"}},
       {"Always", "0-0-00", "Once 2004-07-30", "08:05:00", "0-0-00", "On"},
       0x2004, 0x0007, 0x0030, 0x0008, 0x0005, 0x0000},
      {"every week",
       {{"repeat_kind", "2"}, {"weekday.mon", "true"}, {"weekday.fri", "true"}, {"hour", "17"}, {"run_value", "0"}},
       {"Always", "0-0-00", "Every Mon,Fri", "17:00:00", "0-0-00", "Off"},
       0, 0, 0x22, 0x17, 0, 0},
      {"every month",
       {{"repeat_kind", "3"}, {"day", "31"}, {"trigger_condition", "2"}},
       {"Off", "0-0-00", "Every month 31", "00:00:00", "0-0-00", "On"},
       0, 0, 0x31, 0, 0, 0},
      {"every day", {{"repeat_kind", "1"}}, {"Always", "0-0-00", "Every day ", "00:00:00", "0-0-00", "On"},
       0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list writes into this local vector on Ok instead of into the project.
    std::vector<ReservationRecord> rows;
    // The last argument returns a fixed std::tm for 2 January 2010; tm_year counts from 1900 and
    // tm_mon from 0. The results therefore do not depend on the current date.
    ReservationListModel list(rows, Ctx(), world.prompt, [] {
      std::tm t{};
      t.tm_year = 2010 - 1900;
      t.tm_mon = 0;
      t.tm_mday = 2;
      return t;
    });
    ASSERT_TRUE(list.Press("add", {}).Applied());
    SetAll(*list.Property(), c.edits);
    ASSERT_TRUE(list.CloseProperty(true).Applied());
    // Row columns: condition, trigger address, repeat text, time, run address, run value. Note
    // that "Every day " keeps its trailing space.
    EXPECT_EQ(list.Rows(), std::vector<Row>{c.row});
    ASSERT_TRUE(list.Ok().Applied());
    ASSERT_EQ(rows.size(), 1u);
    const ReservationRecord& r = rows[0];
    EXPECT_EQ(r.year, c.year);
    EXPECT_EQ(r.month, c.month);
    EXPECT_EQ(r.day, c.day);
    EXPECT_EQ(r.hour, c.hour);
    EXPECT_EQ(r.minute, c.minute);
    EXPECT_EQ(r.second, c.second);
    // Opened again, the dialog shows what was stored.
    ReservationPropertyModel again(r, Ctx(), world.prompt);
    // Every edit reads back from a fresh dialog exactly as typed, so the BCD stored values convert
    // back to the same texts.
    for (const auto& [key, value] : c.edits) EXPECT_EQ(Value(again, key), value) << key;
  }
}

TEST_F(ResourceModels, ReservationFieldRules) {
  // The record starts on 31 January 2004, with year, month and day visible because it repeats
  // once.
  ReservationPropertyModel p(ReservationRecord::MakeDefault(2004, 1, 31, 0, 0, 0), Ctx(), world.prompt);
  EXPECT_TRUE(Visible(p, "year"));
  EXPECT_FALSE(Visible(p, "weekday.sun"));
  // The picker keeps a real date: February takes the day back to 29.
  SetAll(p, {{"month", "2"}});
  // 2004 is a leap year, so 31 becomes 29, and 30 is refused in February.
  EXPECT_EQ(Value(p, "day"), "29");
  EXPECT_EQ(p.Set("day", "30").status, EditStatus::kRefused);
  EXPECT_EQ(p.Set("hour", "24").status, EditStatus::kRefused);
  SetAll(p, {{"repeat_kind", "3"}});
  // Monthly repeat hides the year and keeps the day, which takes 1..31.
  EXPECT_FALSE(Visible(p, "year"));
  EXPECT_TRUE(Visible(p, "day"));
  for (const char* bad : {"0", "32"}) EXPECT_EQ(p.Set("day", bad).status, EditStatus::kRefused);
  // Weekly repeat shows the weekday boxes and hides the day. Ok refuses while no weekday is
  // checked.
  SetAll(p, {{"repeat_kind", "2"}});
  EXPECT_TRUE(Visible(p, "weekday.sun"));
  EXPECT_FALSE(Visible(p, "day"));
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Any weekday is not selected. Select more than one."});
  EXPECT_FALSE(p.Field("trigger.channel")->enabled);  // "Always"
  SetAll(p, {{"weekday.sun", "true"}, {"trigger_condition", "1"}, {"run_address.channel", "1"}});
  EXPECT_TRUE(p.Field("trigger.channel")->enabled);
  ASSERT_TRUE(p.Ok().Applied());
  // Sunday alone is stored as 0x01 in day.
  EXPECT_EQ(p.Result().day, 0x01);
  EXPECT_EQ(p.Result().run.channel, 1);
}

// ---- Parameter ---------------------------------------------------------------

TEST_F(ResourceModels, ParameterLatchRangeAndStore) {
  ProjectSettings& s = world.doc->Settings();
  // The model writes into the project settings only on an accepted Ok.
  ParameterModel p(s, world.app.Languages(), Ctx(), world.prompt);
  EXPECT_EQ(p.Title(), "Parameter");
  // The latch range is disabled until latch.enabled is set.
  EXPECT_FALSE(p.Field("latch.start")->enabled);
  SetAll(p, {{"latch.enabled", "true"}, {"latch.start", "10"}, {"latch.end", "5"}});
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  // An end of 999 is still inside the range; a start of 1000 is not. The two refusals leave their
  // messages in order.
  SetAll(p, {{"latch.start", "1000"}, {"latch.end", "999"}});
  EXPECT_EQ(p.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "the begin Address cannot be bigger than the end address. Please check.",
                            "Input address range is 0 ~ 999. Please check."}));
  EXPECT_EQ(s.latchEnabled, 0);  // nothing stored while refused
  // 65536 is refused for the initial screen.
  EXPECT_EQ(p.Set("initial_screen", "65536").status, EditStatus::kRefused);
  // latch.end is not set again: the 999 from the refused attempt is still in the dialog and gets
  // stored.
  SetAll(p, {{"latch.start", "100"},
             {"initial_screen", "7"},
             {"backlight", "false"},
             {"screen_saver", "true"},
             {"screen_saver_wait", "3"},
             {"screen_saver_screen", "9"},
             {"language", "1"},
             {"online_screen_change.enabled", "true"},
             {"online_screen_change.text", "D100"},
             {"online_screen_change.station", "3"}});
  ASSERT_TRUE(p.Ok().Applied());
  EXPECT_EQ(s.latchEnabled, 1);
  EXPECT_EQ(s.latchStart, 100);
  EXPECT_EQ(s.latchEnd, 999);
  EXPECT_EQ(s.initialScreen, 7);
  // With backlight off, a backlight wait of 0 is stored.
  EXPECT_EQ(s.backlightWait, 0);
  EXPECT_EQ(s.screenSaverWait, 3);
  EXPECT_EQ(s.screenSaverScreen, 9);
  EXPECT_EQ(s.language, 1);
  EXPECT_EQ(s.items[0].enabled, 1);
  // The online screen change item lands on channel 1 although its channel was never set.
  EXPECT_EQ(s.items[0].channel, 1);
  EXPECT_EQ(s.items[0].station, 3);
  EXPECT_EQ(s.items[1].enabled, 0);

  // Reopened: the stored address comes back through the driver; the
  // disabled item shows its channel's default.
  ParameterModel again(s, world.app.Languages(), Ctx(), world.prompt);
  EXPECT_EQ(Value(again, "online_screen_change.text"), "D100");
  // A disabled item shows the default word address of its channel.
  EXPECT_EQ(Value(again, "current_screen_output.text"), "D0");
  EXPECT_EQ(Value(again, "screen_saver"), "true");
  // backlight_wait stays disabled on reopen because backlight is stored as off.
  EXPECT_FALSE(again.Field("backlight_wait")->enabled);
}

TEST_F(ResourceModels, ParameterMovesAnItemToTheOnlyChannelWithAPlc) {
  ProjectSettings& s = world.doc->Settings();
  // Item 1 is enabled on channel 2, which has no PLC in this project.
  s.items[1].enabled = 1;
  s.items[1].channel = 2;  // channel 2 has no PLC in this project
  s.language = 77;          // not in the list: the first language shows
  ParameterModel p(s, world.app.Languages(), Ctx(), world.prompt);
  // On load the item moves to channel 1, the channel that has a PLC, and takes that driver's
  // default address.
  EXPECT_EQ(Value(p, "current_screen_output.channel"), "1");
  EXPECT_EQ(Value(p, "current_screen_output.text"), "D0");
  EXPECT_FALSE(p.Field("current_screen_output.channel")->choices[1].enabled);
  // An unknown language number shows the first entry, choice 0.
  EXPECT_EQ(Value(p, "language"), "0");
  EXPECT_TRUE(HasPlcChannel(Ctx().drivers));
  // Once channel 1's PLC is removed and the drivers are reloaded, no channel has a PLC.
  world.doc->Settings().Channel(1).plcType = 0;
  world.doc->LoadChannelDrivers();
  EXPECT_FALSE(HasPlcChannel(Ctx().drivers));
}

}  // namespace
}  // namespace orx
