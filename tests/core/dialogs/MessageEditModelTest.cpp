// The Message Edit model. Invariants: the tag's entry list changes only on an
// accepted OK, and a refused OK leaves it exactly as it was; a refused cell
// edit keeps the cell's previous text and shows its own message; the value
// grid never holds the same value twice nor an ID the table lacks (once the
// table's changes were taken in); message texts go into the table at once,
// in the panel's code page and within its 24 bytes, or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/CodePage.h"
#include "base/Observers.h"
#include "base/Strings.h"
#include "dialogs/MessageEditModel.h"
#include "resources/CMessageTable.h"
#include "tags/CMessageTag.h"
#include "tags/TagEnvironment.h"

namespace orx {
namespace {

// Records every message and question. AskYesNo always answers yes, so any confirmation goes ahead,
// and tests compare `messages` to see exactly which refusal was shown.
class PromptLog : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return true;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
};

using Entries = std::vector<MessageTagEntry>;
using Row = std::vector<std::string>;

// "가" and "나" in UTF-8 and in CP949.
const std::string kGa = "\xEA\xB0\x80";
const std::string kNa = "\xEB\x82\x98";
const std::string kGaCp949 = "\xB0\xA1";
const std::string kNaCp949 = "\xB3\xAA";

// Messages 1 "one", 2 "two", 5 "five", 10 "ten" (added out of order); a tag
// whose entries are 3 -> 1, 7 -> 5 and 20 -> 99, a message the table lacks.
class MessageEdit : public testing::Test {
 protected:
  // The table's IDs and the tag's entries are added out of order. The model still shows entries by
  // value (3, 7, 20) and messages by ID. The tag sees the table and code page only through env.
  MessageEdit() {
    table.Add(10, "ten");
    table.Add(1, "one");
    table.Add(5, "five");
    table.Add(2, "two");
    env.messages = &table;
    env.codePage = &codePage;
    tag.Attach(nullptr, &env);
    tag.AddEntry(7, 5);
    tag.AddEntry(20, 99);
    tag.AddEntry(3, 1);
  }

  MessageEditModel& Open() {
    // A new model is built from the tag and table as they are at this call, so tests that change
    // the tag first, such as ClearEntries, open on that state.
    model = std::make_unique<MessageEditModel>(tag, table, codePage, prompt);
    return *model;
  }

  // `row` is 1-based, and at() throws for anything outside 1..50. Columns are the row index
  // (0-based when opened), the value, the message ID and its text.
  Row RowAt(int row) const { return model->Rows().at(static_cast<size_t>(row - 1)); }
  std::string Text(uint16_t id) const { return table.Find(id) ? table.Find(id)->text : "<none>"; }

  CMessageTable table;
  CodePage codePage{"CP949"};
  TagEnvironment env;
  CMessageTag tag;
  PromptLog prompt;
  std::unique_ptr<MessageEditModel> model;
};

TEST_F(MessageEdit, OpensOnTheTagsEntriesBesideTheSortedTable) {
  MessageEditModel& m = Open();
  EXPECT_EQ(m.Title(), "Message Edit");
  EXPECT_TRUE(m.IsDialog());
  ASSERT_EQ(m.Rows().size(), 50u);
  EXPECT_EQ(RowAt(1), (Row{"0", "3", "1", "one"}));
  EXPECT_EQ(RowAt(2), (Row{"1", "7", "5", "five"}));
  // Entry 20 -> 99 keeps its value, but ID and text show empty because the table has no message
  // 99.
  EXPECT_EQ(RowAt(3), (Row{"2", "20", "", ""})) << "the message of 20 is not in the table";
  EXPECT_EQ(RowAt(4), (Row{"3", "", "", ""}));
  EXPECT_EQ(RowAt(50), (Row{"49", "", "", ""}));
  EXPECT_EQ(m.MessageRows(),
            (std::vector<Row>{{"    1", "one"}, {"    2", "two"}, {"    5", "five"}, {"   10", "ten"}}));
  EXPECT_EQ(m.MessageIds(), (std::vector<uint16_t>{1, 2, 5, 10}));
  EXPECT_EQ(m.Field("text.5")->value, "five");
  EXPECT_EQ(m.Field("value.2")->value, "7");
  // On open, value row 1 is selected and message row 0, which means no message is selected (Add is
  // refused while it stays 0).
  EXPECT_EQ(m.SelectedValueRow(), 1);
  EXPECT_EQ(m.SelectedMessageRow(), 0);
}

TEST_F(MessageEdit, MessageTextsAreShownInUtf8) {
  table.Add(40, kGaCp949 + kNaCp949);
  MessageEditModel& m = Open();
  // The table holds CP949 bytes; the grid shows them as UTF-8.
  EXPECT_EQ(m.MessageRows().back(), (Row{"   40", kGa + kNa}));
}

struct CellCase {
  const char* key;
  const char* typed;
  EditStatus status;
  Row row4;             // row 4 (empty when opened) afterwards
  const char* message;  // nullptr: none
};

class MessageEditCells : public MessageEdit, public testing::WithParamInterface<CellCase> {};

// Row 4 is empty when opened. Each case edits one of its cells and checks the outcome, the prompt,
// and that row 1 stays as it was.
TEST_P(MessageEditCells, EditRowFour) {
  const CellCase& c = GetParam();
  MessageEditModel& m = Open();
  const EditAnswer answer = m.Set(c.key, c.typed);
  EXPECT_EQ(answer.status, c.status);
  EXPECT_EQ(RowAt(4), c.row4);
  if (c.message) {
    EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(answer.message, c.message);
  } else {
    EXPECT_TRUE(prompt.messages.empty());
  }
  EXPECT_EQ(RowAt(1), (Row{"0", "3", "1", "one"})) << "other rows never change";
}

const Row kEmpty4{"3", "", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Values, MessageEditCells,
    testing::Values(CellCase{"value.4", "12", EditStatus::kApplied, {"3", "12", "", ""}, nullptr},
                    CellCase{"value.4", "  12\t", EditStatus::kApplied, {"3", "12", "", ""}, nullptr},
                    CellCase{"value.4", "0", EditStatus::kApplied, {"3", "0", "", ""}, nullptr},
                    CellCase{"value.4", "00065535", EditStatus::kApplied, {"3", "65535", "", ""}, nullptr},
                    CellCase{"value.4", "", EditStatus::kUnchanged, kEmpty4, nullptr},
                    CellCase{"value.4", "65536", EditStatus::kRefused, kEmpty4, text::kInvalidValue},
                    CellCase{"value.4", "99999999999999999999999", EditStatus::kRefused, kEmpty4,
                             text::kInvalidValue},
                    CellCase{"value.4", "-1", EditStatus::kRefused, kEmpty4, text::kInvalidValue},
                    CellCase{"value.4", "+5", EditStatus::kRefused, kEmpty4, text::kInvalidValue},
                    CellCase{"value.4", "1 2", EditStatus::kRefused, kEmpty4, text::kInvalidValue},
                    CellCase{"value.4", "0x10", EditStatus::kRefused, kEmpty4, text::kInvalidValue},
                    CellCase{"value.4", "7", EditStatus::kRefused, kEmpty4, text::kValueExists},
                    CellCase{"value.4", "007", EditStatus::kRefused, kEmpty4, text::kValueExists},
                    CellCase{"value.4", " 20 ", EditStatus::kRefused, kEmpty4, text::kValueExists}));

INSTANTIATE_TEST_SUITE_P(
    Ids, MessageEditCells,
    testing::Values(CellCase{"id.4", "2", EditStatus::kApplied, {"3", "", "2", "two"}, nullptr},
                    CellCase{"id.4", " 010 ", EditStatus::kApplied, {"3", "", "10", "ten"}, nullptr},
                    CellCase{"id.4", "", EditStatus::kUnchanged, kEmpty4, nullptr},
                    CellCase{"id.4", "3", EditStatus::kRefused, kEmpty4, text::kIdNotRegistered},
                    CellCase{"id.4", "99", EditStatus::kRefused, kEmpty4, text::kIdNotRegistered},
                    CellCase{"id.4", "65537", EditStatus::kRefused, kEmpty4, text::kIdNotRegistered},
                    CellCase{"id.4", "one", EditStatus::kRefused, kEmpty4, text::kIdNotRegistered},
                    CellCase{"id.4", "-1", EditStatus::kRefused, kEmpty4, text::kIdNotRegistered}));

// Row 4 first becomes 12 / 2 / two. Two refusals then leave it whole. Retyping 12 is unchanged
// because the duplicate check skips the row's own value. An ID of " " trims to empty, which clears
// the ID and its text. Clearing row 1's value frees 3 for row 4.
TEST_F(MessageEdit, AFilledCellKeepsItsTextWhenARefusalFollows) {
  MessageEditModel& m = Open();
  ASSERT_TRUE(m.Set("value.4", "12").Applied());
  ASSERT_TRUE(m.Set("id.4", "2").Applied());
  EXPECT_EQ(m.Set("value.4", "abc").status, EditStatus::kRefused);
  EXPECT_EQ(m.Set("id.4", "4").status, EditStatus::kRefused);
  EXPECT_EQ(RowAt(4), (Row{"3", "12", "2", "two"}));
  EXPECT_EQ(m.Set("value.4", "12").status, EditStatus::kUnchanged) << "its own value is no duplicate";
  EXPECT_EQ(m.Set("value.1", "").status, EditStatus::kApplied);
  EXPECT_EQ(m.Set("id.1", " ").status, EditStatus::kApplied);
  EXPECT_EQ(RowAt(1), (Row{"0", "", "", ""})) << "an empty ID clears the text too";
  EXPECT_EQ(m.Set("value.4", "3").status, EditStatus::kApplied) << "3 was freed by row 1";
}

TEST_F(MessageEdit, KeysOutsideTheGridsAreNoFields) {
  MessageEditModel& m = Open();
  for (const char* key : {"value.0", "value.51", "id.0", "id.51", "value.x", "value.", "text.3", "text.99", "row.1"})
    EXPECT_EQ(m.Set(key, "1").status, EditStatus::kUnknownField) << key;
  EXPECT_EQ(m.Set("sort", "1").status, EditStatus::kBadValue) << "a button is pressed, not set";
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MessageEdit, AMessageTextGoesIntoTheTableAndEveryRowWithItsId) {
  MessageEditModel& m = Open();
  ASSERT_TRUE(m.Set("id.4", "5").Applied());
  // An ID edit changes only the grid. Only the text edit marks the messages as changed and writes
  // the table at once, in CP949.
  EXPECT_FALSE(m.MessagesChanged());
  ASSERT_TRUE(m.Set("text.5", kGa + "5").Applied());
  EXPECT_TRUE(m.MessagesChanged());
  EXPECT_EQ(Text(5), kGaCp949 + "5") << "kept in the panel's code page";
  // Every row showing ID 5 (rows 2 and 4) and the message grid's third row follow the new text.
  EXPECT_EQ(RowAt(2)[3], kGa + "5");
  EXPECT_EQ(RowAt(4)[3], kGa + "5");
  EXPECT_EQ(m.MessageRows()[2], (Row{"    5", kGa + "5"}));
  EXPECT_EQ(RowAt(1)[3], "one");

  // Cancel drops the grid edits and leaves the tag alone, but the table has already taken the
  // text.
  m.Cancel();
  EXPECT_EQ(Text(5), kGaCp949 + "5") << "the table keeps the text after Cancel";
  EXPECT_EQ(tag.Entries(), (Entries{{3, 1}, {7, 5}, {20, 99}}));
}

struct TextCase {
  std::string typed;
  EditStatus status;
  std::string stored;  // message 2 afterwards, in CP949
  const char* message;
};

class MessageEditTexts : public MessageEdit, public testing::WithParamInterface<TextCase> {};

// Message 2 starts as "two", 3 bytes. An applied text changes ByteCount by its CP949 length minus
// 3, for example "deux" adds 1. A refusal keeps ByteCount and the shown text.
TEST_P(MessageEditTexts, EditMessageTwo) {
  const TextCase& c = GetParam();
  MessageEditModel& m = Open();
  const uint32_t bytesBefore = table.ByteCount();
  EXPECT_EQ(m.Set("text.2", c.typed).status, c.status);
  EXPECT_EQ(Text(2), c.stored);
  EXPECT_EQ(m.MessagesChanged(), c.status == EditStatus::kApplied);
  if (c.message) {
    EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(m.Field("text.2")->value, "two");
    EXPECT_EQ(table.ByteCount(), bytesBefore);
  } else {
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(table.ByteCount(), bytesBefore - 3 + c.stored.size());
  }
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageEditTexts,
    testing::Values(TextCase{"deux", EditStatus::kApplied, "deux", nullptr},
                    TextCase{" two ", EditStatus::kApplied, " two ", nullptr},
                    TextCase{std::string(24, 'x'), EditStatus::kApplied, std::string(24, 'x'), nullptr},
                    TextCase{Repeat(kGa, 12), EditStatus::kApplied, Repeat(kGaCp949, 12), nullptr},
                    TextCase{"two", EditStatus::kUnchanged, "two", nullptr},
                    TextCase{"", EditStatus::kRefused, "two", text::kTextNotInput},
                    TextCase{std::string(25, 'x'), EditStatus::kRefused, "two", text::kTextTooLong},
                    TextCase{Repeat(kGa, 12) + "x", EditStatus::kRefused, "two", text::kTextTooLong},
                    // Thai has no place in CP949.
                    TextCase{"\xE0\xB8\x81", EditStatus::kRefused, "two", text::kTextNotInCodePage},
                    TextCase{"a\xFF" "b", EditStatus::kRefused, "two", text::kTextNotInCodePage}));

TEST_F(MessageEdit, AFullTableRefusesALongerText) {
  // Fill the string area to exactly its capacity.
  uint16_t id = 100;
  // Each entry seems to cost 8 bytes plus its text. A length that would leave 1..8 bytes is
  // shortened so that at least 9 stay for one more entry. Example with 40 bytes left: 24 would
  // leave 8, so 23 is used, leaving 9; the next pass adds 1 character and leaves 0.
  while (kStringAreaCapacity - table.ByteCount() >= 9) {
    const size_t left = kStringAreaCapacity - table.ByteCount();
    size_t length = std::min<size_t>(left - 8, 24);
    // Never leave less room than the smallest entry takes.
    if (left - 8 - length > 0 && left - 8 - length < 9) length = left - 8 - 9;
    ASSERT_EQ(table.Add(id++, std::string(length, 'm')), CMessageTable::kAdded);
  }
  ASSERT_EQ(table.ByteCount(), kStringAreaCapacity);
  MessageEditModel& m = Open();
  // The area is full, so "three" (2 bytes longer than "two") is refused with the memory-full
  // message, while "owt" (same length) fits.
  EXPECT_EQ(m.Set("text.2", "three").status, EditStatus::kRefused);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{GetString(msg::kMemoryFull)});
  EXPECT_EQ(Text(2), "two");
  EXPECT_EQ(m.Field("text.2")->value, "two");
  EXPECT_TRUE(m.Set("text.2", "owt").Applied()) << "a text of the same length still fits";
}

TEST_F(MessageEdit, AddCopiesTheMessageAndStepsBothSelectionsDown) {
  MessageEditModel& m = Open();
  // Arguments are the message row, then the value row. The message's ID is copied into that value
  // row, then both selections step down one: {2, 4} puts ID 2 on row 4 and selects value row 5 and
  // message row 3.
  ASSERT_TRUE(m.Press("add", {"2", "4"}).Applied());
  EXPECT_EQ(RowAt(4), (Row{"3", "", "2", "two"}));
  EXPECT_EQ(m.SelectedValueRow(), 5);
  EXPECT_EQ(m.SelectedMessageRow(), 3);

  // With no arguments, the current selections are used: row 5 gets message 3 (ID 5) and row 6
  // message 4 (ID 10). The message selection cannot pass row 4, so the next Add copies ID 10 again
  // into row 7.
  ASSERT_TRUE(m.Press("add", {}).Applied());
  ASSERT_TRUE(m.Press("add", {}).Applied());
  EXPECT_EQ(RowAt(5), (Row{"4", "", "5", "five"}));
  EXPECT_EQ(RowAt(6), (Row{"5", "", "10", "ten"}));
  EXPECT_EQ(m.SelectedMessageRow(), 4) << "the message grid's last row stays selected";
  ASSERT_TRUE(m.Press("add", {}).Applied());
  EXPECT_EQ(RowAt(7)[2], "10");

  ASSERT_TRUE(m.Press("add", {"1", "50"}).Applied());
  EXPECT_EQ(RowAt(50), (Row{"49", "", "1", "one"}));
  EXPECT_EQ(m.SelectedValueRow(), 50) << "not past row 50";
  EXPECT_EQ(m.SelectedMessageRow(), 2);

  // Row 1 keeps its value 3, and the message it already named is simply copied again.
  ASSERT_TRUE(m.Press("add", {"1", "1"}).Applied());
  EXPECT_EQ(RowAt(1), (Row{"0", "3", "1", "one"})) << "the value stays";
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MessageEdit, AddNeedsBothSelections) {
  MessageEditModel& m = Open();
  // Message row 0 means none is selected, which is refused with kTextNotInput. Once a message is
  // chosen, value row 0 is refused with kNoValueRowSelected.
  EXPECT_EQ(m.Press("add", {}).status, EditStatus::kRefused);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{text::kTextNotInput});
  ASSERT_TRUE(m.SelectMessageRow(1));
  ASSERT_TRUE(m.SelectValueRow(0));
  EXPECT_EQ(m.Press("add", {}).status, EditStatus::kRefused);
  EXPECT_EQ(prompt.messages.back(), text::kNoValueRowSelected);
  // Value rows are accepted from 0 to 50 and message rows from 0 to the message count, 4 here. A
  // rejected selection keeps the previous one.
  EXPECT_FALSE(m.SelectValueRow(51));
  EXPECT_FALSE(m.SelectValueRow(-1));
  EXPECT_FALSE(m.SelectMessageRow(5)) << "four messages";
  EXPECT_EQ(m.SelectedMessageRow(), 1);
  // Neither refusal wrote anything: only rows 1 and 2 carry IDs (1 and 5).
  for (int r = 1; r <= 50; ++r) EXPECT_EQ(RowAt(r)[2], r <= 2 ? std::to_string(r == 1 ? 1 : 5) : "");
}

TEST_F(MessageEdit, BadButtonArgumentsChangeNothing) {
  MessageEditModel& m = Open();
  // Add takes no arguments or exactly two numbers: a message row 1..4, then a value row 1..50.
  // Sort and message take none, and "delete" is no button.
  const std::vector<std::vector<std::string>> bad = {
      {"0", "1"}, {"5", "1"}, {"1", "0"}, {"1", "51"}, {"1"}, {"a", "b"}, {"1", "2", "3"}, {"", "1"}};
  for (const auto& args : bad) EXPECT_EQ(m.Press("add", args).status, EditStatus::kBadValue) << args.size();
  EXPECT_EQ(m.Press("sort", {"1"}).status, EditStatus::kBadValue);
  EXPECT_EQ(m.Press("message", {"x"}).status, EditStatus::kBadValue);
  EXPECT_EQ(m.Press("delete", {}).status, EditStatus::kUnknownField);
  EXPECT_EQ(RowAt(1)[0], "0") << "not sorted";
  EXPECT_EQ(m.SelectedValueRow(), 1);
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MessageEdit, SortPutsRowsWithoutValueLastAndNumbersFromOne) {
  tag.ClearEntries();
  MessageEditModel& m = Open();
  // Before sorting: row 1 is 9/1, row 3 is 2/10, row 5 has ID 5 with no value, row 6 is 65535 and
  // row 7 is 40. Valued rows come first by value (2, 9, 40, 65535). The rest follow in their old
  // order: old rows 2 and 4, then old row 5 with ID 5, which ends up on row 7.
  ASSERT_TRUE(m.Set("value.1", "9").Applied());
  ASSERT_TRUE(m.Set("id.1", "1").Applied());
  ASSERT_TRUE(m.Set("value.3", "2").Applied());
  ASSERT_TRUE(m.Set("id.3", "10").Applied());
  ASSERT_TRUE(m.Set("id.5", "5").Applied());  // an ID without value
  ASSERT_TRUE(m.Set("value.6", "65535").Applied());
  ASSERT_TRUE(m.Set("value.7", "40").Applied());
  ASSERT_TRUE(m.Press("sort", {}).Applied());
  EXPECT_EQ(RowAt(1), (Row{"1", "2", "10", "ten"}));
  EXPECT_EQ(RowAt(2), (Row{"2", "9", "1", "one"}));
  EXPECT_EQ(RowAt(3), (Row{"3", "40", "", ""}));
  EXPECT_EQ(RowAt(4), (Row{"4", "65535", "", ""}));
  EXPECT_EQ(RowAt(5), (Row{"5", "", "", ""}));
  EXPECT_EQ(RowAt(6), (Row{"6", "", "", ""}));
  EXPECT_EQ(RowAt(7), (Row{"7", "", "5", "five"})) << "rows without value keep their order";
  // The index column is renumbered from 1, where it counted from 0 when opened.
  for (int r = 1; r <= 50; ++r) EXPECT_EQ(RowAt(r)[0], std::to_string(r));
  EXPECT_TRUE(tag.Entries().empty()) << "only OK writes the tag";
}

TEST_F(MessageEdit, MessageRefreshTakesInTheTablesChanges) {
  MessageEditModel& m = Open();
  ASSERT_TRUE(m.Set("id.4", "5").Applied());
  ASSERT_TRUE(m.SelectMessageRow(3));
  // What Message Management may have done meanwhile.
  table.Remove(5);
  table.SetText(1, "uno");
  table.Add(30, "thirty");
  ASSERT_TRUE(m.Press("message", {}).Applied());
  EXPECT_EQ(m.MessageIds(), (std::vector<uint16_t>{1, 2, 10, 30}));
  EXPECT_EQ(m.SelectedMessageRow(), 0);
  EXPECT_EQ(RowAt(1), (Row{"0", "3", "1", "uno"}));
  EXPECT_EQ(RowAt(2), (Row{"1", "7", "", ""})) << "the value stays";
  EXPECT_EQ(RowAt(4), (Row{"3", "", "", ""}));
  EXPECT_FALSE(m.Field("text.5").has_value());
  EXPECT_EQ(m.Field("text.30")->value, "thirty");

  // Rows left with a value and no ID refuse OK until they are given one.
  ASSERT_TRUE(m.Set("id.3", "2").Applied());
  // Row 2 now has value 7 and no ID, so OK is refused with kInvalidMessage and the tag keeps its
  // three entries.
  EXPECT_EQ(m.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{text::kInvalidMessage});
  EXPECT_EQ(tag.Entries(), (Entries{{3, 1}, {7, 5}, {20, 99}}));
  ASSERT_TRUE(m.Set("id.2", "30").Applied());
  EXPECT_EQ(m.Ok().status, EditStatus::kApplied);
  // Row 3's value 20 now names message 2, and row 2's value 7 names message 30.
  EXPECT_EQ(tag.Entries(), (Entries{{3, 1}, {7, 30}, {20, 2}}));
}

TEST_F(MessageEdit, OkWritesTheRowsByValueAndTheSampleFollows) {
  tag.ClearEntries();
  ASSERT_EQ(tag.SampleText(), "Message");
  MessageEditModel& m = Open();
  const std::vector<std::pair<std::string, std::string>> rows = {{"9", "2"}, {"2", "10"}, {"5", "1"}};
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows 1, 3 and 5 are filled. The empty rows between them are skipped, and nothing reaches the
    // tag before OK.
    const int r = static_cast<int>(i) * 2 + 1;  // rows 1, 3, 5: gaps are skipped
    ASSERT_TRUE(m.Set(MessageEditModel::ValueKey(r), rows[i].first).Applied());
    ASSERT_TRUE(m.Set(MessageEditModel::IdKey(r), rows[i].second).Applied());
  }
  EXPECT_TRUE(tag.Entries().empty());
  EXPECT_EQ(m.Ok().status, EditStatus::kApplied);
  // Entries are written in value order whatever their rows. The sample then shows "ten", the text
  // of message 10 on the entry with the smallest value, 2.
  EXPECT_EQ(tag.Entries(), (Entries{{2, 10}, {5, 1}, {9, 2}}));
  EXPECT_EQ(tag.SampleText(), "ten");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MessageEdit, OkWithNoRowsEmptiesTheTag) {
  MessageEditModel& m = Open();
  for (int r = 1; r <= 3; ++r) {
    ASSERT_TRUE(m.Set(MessageEditModel::ValueKey(r), "").Applied());
    // The ID's result is not checked because row 3's ID already shows empty, so clearing it may
    // report unchanged.
    m.Set(MessageEditModel::IdKey(r), "");
  }
  EXPECT_EQ(m.Ok().status, EditStatus::kApplied);
  EXPECT_TRUE(tag.Entries().empty());
  EXPECT_EQ(tag.SampleText(), "Message");
}

struct OkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> edits;  // key, typed
};

class MessageEditOkRefusals : public MessageEdit, public testing::WithParamInterface<OkCase> {};

TEST_P(MessageEditOkRefusals, KeepTheTagAsItWas) {
  // A full tag: values 0..49, each naming message 2.
  tag.ClearEntries();
  // 50 entries, values 0..49, all naming message 2, so every grid row is filled when the dialog
  // opens.
  for (uint16_t v = 0; v < 50; ++v) ASSERT_EQ(tag.AddEntry(v, 2), CMessageTag::kAdded);
  const Entries before = tag.Entries();
  MessageEditModel& m = Open();
  for (const auto& [key, typed] : GetParam().edits) ASSERT_TRUE(m.Set(key, typed).Applied()) << key;
  // Each case leaves one row with only a value or only an ID. OK refuses with a single
  // kInvalidMessage, and the tag and its sample stay as they were.
  EXPECT_EQ(m.Ok().status, EditStatus::kRefused);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{text::kInvalidMessage});
  EXPECT_EQ(tag.Entries(), before);
  EXPECT_EQ(tag.SampleText(), "two");

  // The dialog stays open: mending the rows lets OK through.
  m.Set("value.50", "1000");
  m.Set("id.50", "1");
  m.Set("value.1", "0");
  m.Set("id.1", "2");
  EXPECT_EQ(m.Ok().status, EditStatus::kApplied);
  EXPECT_EQ(tag.Entries().size(), 50u);
  EXPECT_EQ(tag.Entries().back(), (MessageTagEntry{1000, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    Ok, MessageEditOkRefusals,
    testing::Values(OkCase{"ValueWithoutId", {{"id.50", ""}}},
                    OkCase{"IdWithoutValue", {{"value.50", ""}}},
                    OkCase{"FirstRowHalfEmpty", {{"value.1", ""}}},
                    OkCase{"LastRowOnlyAValue", {{"value.50", "1000"}, {"id.50", ""}}}),
    [](const testing::TestParamInfo<OkCase>& info) { return info.param.name; });

// A value edit, an Add and a sort all stay inside the model; Cancel writes none of them to the
// tag.
TEST_F(MessageEdit, CancelLeavesTheTag) {
  MessageEditModel& m = Open();
  ASSERT_TRUE(m.Set("value.1", "100").Applied());
  ASSERT_TRUE(m.Press("add", {"4", "3"}).Applied());
  ASSERT_TRUE(m.Press("sort", {}).Applied());
  m.Cancel();
  EXPECT_EQ(tag.Entries(), (Entries{{3, 1}, {7, 5}, {20, 99}}));
}

}  // namespace
}  // namespace orx
