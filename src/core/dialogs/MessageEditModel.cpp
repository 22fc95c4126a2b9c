/*
 * Edits a message tag's value-to-message list on working copies held in two grids: value rows and
 * the message table's rows. Apply routes a field key by its prefix to EditValue, EditId or
 * EditText, and Press handles the add, sort and refresh buttons. Value and ID cells change only
 * m_rows until Ok, which validates every row and only then rewrites the tag's entries. Message
 * texts, however, are written into the table at once and flag m_messagesChanged. Selections held
 * in m_valueRow and m_messageRow feed AddSelected and are moved by it.
 */
#include "dialogs/MessageEditModel.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <unordered_set>

#include "base/CodePage.h"
#include "base/Strings.h"
#include "resources/CMessageTable.h"
#include "tags/CMessageTag.h"

namespace orx {

namespace {

// Key prefixes: value and ID keys carry a 1-based value-grid row, text keys carry a message ID.
constexpr std::string_view kValuePrefix = "value.";
constexpr std::string_view kIdPrefix = "id.";
constexpr std::string_view kTextPrefix = "text.";
// "65535" is the longest number a cell takes.
constexpr int kNumberLength = 5;

// A value or ID as typed in a cell: blanks around it, then decimal digits
// only (no sign), 0 to 65535. Nothing for anything else, however long.
std::optional<uint16_t> ParseCellNumber(std::string_view text) {
  // Blanks are trimmed first, so " 12 " reads as 12.
  const std::string t = Trimmed(text);
  if (t.empty()) return std::nullopt;
  uint32_t value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // The limit is tested after every digit, so "70000" stops at 70000 > 65535, and a long run of
    // digits can never overflow the uint32_t.
    if (value > 0xFFFF) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

// The number after a key's prefix; the key came from Fields(), so it is well
// formed, but a short read is still refused rather than trusted.
std::optional<int> KeyNumber(std::string_view key, std::string_view prefix) {
  // substr clips a key shorter than the prefix, so the comparison simply fails for it.
  if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // All remaining characters must be consumed, so "value.3x" and a bare "value." are refused.
  // from_chars does accept a leading '-', which Apply's range checks then reject.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

MessageEditModel::MessageEditModel(CMessageTag& tag, CMessageTable& table, const CodePage& codePage, Prompt& prompt)
    : FormModel(prompt), m_tag(tag), m_table(table), m_codePage(codePage), m_rows(kRowCount) {
  FillMessageGrid();
  // The tag's entries, by ascending value, from the top row down. An entry
  // whose message has left the table shows its value alone.
  const std::vector<MessageTagEntry>& entries = m_tag.Entries();
  // Entries past row 50 are not shown.
  for (size_t i = 0; i < entries.size() && i < m_rows.size(); ++i) {
    ValueRow& row = m_rows[i];
    row.value = std::to_string(entries[i].value);
    if (TableText(entries[i].message, &row.text)) row.id = std::to_string(entries[i].message);
  }
}

std::string MessageEditModel::ValueKey(int row) { return std::string(kValuePrefix) + std::to_string(row); }
std::string MessageEditModel::IdKey(int row) { return std::string(kIdPrefix) + std::to_string(row); }
std::string MessageEditModel::TextKey(uint16_t id) { return std::string(kTextPrefix) + std::to_string(id); }

std::vector<FormField> MessageEditModel::Fields() const {
  std::vector<FormField> fields;
  // Two cells per value row, one per message and three buttons.
  fields.reserve(2 * m_rows.size() + m_messages.size() + 3);
  // Keys are 1-based, while m_rows is indexed from 0.
  for (int r = 1; r <= kRowCount; ++r) {
    const ValueRow& row = m_rows[static_cast<size_t>(r - 1)];
    fields.push_back(TextField(ValueKey(r), "Value", row.value, kNumberLength));
    fields.push_back(TextField(IdKey(r), "ID", row.id, kNumberLength));
  }
  for (const MessageRow& m : m_messages)
    fields.push_back(TextField(TextKey(m.id), "Message", m.text, static_cast<int>(kMaxTextBytes)));
  fields.push_back(ButtonField("add", "<-Add"));
  fields.push_back(ButtonField("sort", "Sort"));
  fields.push_back(ButtonField("message", "Message"));
  return fields;
}

std::vector<std::vector<std::string>> MessageEditModel::Rows() const {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(m_rows.size());
  // Until Sort runs, the first row is numbered 0.
  const int first = m_numberFromOne ? 1 : 0;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const ValueRow& r = m_rows[i];
    rows.push_back({std::to_string(first + static_cast<int>(i)), r.value, r.id, r.text});
  }
  return rows;
}

std::vector<std::vector<std::string>> MessageEditModel::MessageRows() const {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(m_messages.size());
  for (const MessageRow& m : m_messages) {
    char id[8];
    // "%5d" right-aligns the ID in 5 characters; 8 bytes hold the largest ID, 65535, plus the
    // terminator.
    std::snprintf(id, sizeof id, "%5d", static_cast<int>(m.id));
    rows.push_back({id, m.text});
  }
  return rows;
}

std::vector<uint16_t> MessageEditModel::MessageIds() const {
  std::vector<uint16_t> ids;
  ids.reserve(m_messages.size());
  for (const MessageRow& m : m_messages) ids.push_back(m.id);
  return ids;
}

// Row 0 is accepted and means no selection.
bool MessageEditModel::SelectValueRow(int row) {
  if (row < 0 || row > kRowCount) return false;
  m_valueRow = row;
  return true;
}

bool MessageEditModel::SelectMessageRow(int row) {
  if (row < 0 || row > static_cast<int>(m_messages.size())) return false;
  m_messageRow = row;
  return true;
}

EditAnswer MessageEditModel::Apply(const FormField& field, const std::string& value) {
  // The range checks keep the indexes into m_rows in bounds and the text ID within uint16_t before
  // the cast. A key that fails them falls through to kUnknownField.
  if (auto row = KeyNumber(field.key, kValuePrefix); row && *row >= 1 && *row <= kRowCount)
    return EditValue(*row, value);
  if (auto row = KeyNumber(field.key, kIdPrefix); row && *row >= 1 && *row <= kRowCount)
    return EditId(*row, value);
  if (auto id = KeyNumber(field.key, kTextPrefix); id && *id >= 0 && *id <= 0xFFFF)
    return EditText(static_cast<uint16_t>(*id), value);
  return {EditStatus::kUnknownField, {}};
}

EditAnswer MessageEditModel::EditValue(int row, const std::string& typed) {
  ValueRow& cell = m_rows[static_cast<size_t>(row - 1)];
  // A blank entry clears the value, and gives Same when the value was already empty.
  if (Trimmed(typed).empty()) {
    if (cell.value.empty()) return EditAnswer::Same();
    cell.value.clear();
    return EditAnswer::Done();
  }
  const std::optional<uint16_t> value = ParseCellNumber(typed);
  if (!value) return Refuse(text::kInvalidValue);
  // The value is stored in canonical form, so " 007" becomes "7" and matches a cell that already
  // holds 7.
  const std::string shown = std::to_string(*value);
  if (shown == cell.value) return EditAnswer::Same();
  // Empty or bad cells parse to nullopt, which never equals a parsed value, so only real
  // duplicates are refused.
  for (const ValueRow& other : m_rows) {
    if (&other != &cell && ParseCellNumber(other.value) == value) return Refuse(text::kValueExists);
  }
  cell.value = shown;
  return EditAnswer::Done();
}

EditAnswer MessageEditModel::EditId(int row, const std::string& typed) {
  ValueRow& cell = m_rows[static_cast<size_t>(row - 1)];
  if (Trimmed(typed).empty()) {
    // Clearing an ID also clears the text shown for it.
    if (cell.id.empty() && cell.text.empty()) return EditAnswer::Same();
    cell.id.clear();
    cell.text.clear();
    return EditAnswer::Done();
  }
  const std::optional<uint16_t> id = ParseCellNumber(typed);
  std::string text;
  // An unparseable ID and an ID the table lacks get the same refusal.
  if (!id || !TableText(*id, &text)) return Refuse(text::kIdNotRegistered);
  const std::string shown = std::to_string(*id);
  // Same is returned only when the text also matches. Re-entering an ID whose table text has
  // changed therefore refreshes the cell.
  if (shown == cell.id && text == cell.text) return EditAnswer::Same();
  cell.id = shown;
  cell.text = std::move(text);
  return EditAnswer::Done();
}

EditAnswer MessageEditModel::EditText(uint16_t id, const std::string& typed) {
  // The ID must be in the message grid; otherwise the key counts as unknown.
  auto message = std::find_if(m_messages.begin(), m_messages.end(), [id](const MessageRow& m) { return m.id == id; });
  if (message == m_messages.end()) return {EditStatus::kUnknownField, {}};
  // Only a truly empty string is refused here; blanks are not trimmed.
  if (typed.empty()) return Refuse(text::kTextNotInput);
  if (typed == message->text) return EditAnswer::Same();
  // The table holds panel bytes: a character the code page lacks would be
  // stored as '?', and the panel reads no more than 24 bytes of a message.
  bool representable = true;
  const std::string bytes = m_codePage.FromUtf8(typed, &representable);
  if (!representable) return Refuse(text::kTextNotInCodePage);
  if (bytes.size() > kMaxTextBytes) return Refuse(text::kTextTooLong);
  // Any result other than kAdded or kFull is refused as an unregistered ID.
  switch (m_table.SetText(id, bytes)) {
    case CMessageTable::kAdded: break;
    case CMessageTable::kFull: return Refuse(GetString(msg::kMemoryFull));
    default: return Refuse(text::kIdNotRegistered);
  }
  m_messagesChanged = true;
  // The grid shows the text converted back from the stored bytes, so it matches what the table
  // holds.
  message->text = m_codePage.ToUtf8(bytes);
  // Every value row showing this ID gets the new text.
  for (ValueRow& row : m_rows) {
    if (ParseCellNumber(row.id) == id) row.text = message->text;
  }
  return EditAnswer::Done();
}

EditAnswer MessageEditModel::Press(std::string_view button, const std::vector<std::string>& args) {
  if (button == "add") {
    // With two arguments the selections are replaced before adding. For example, "3" "5" puts
    // message row 3 into value row 5 and leaves the selections at 4 and 6.
    if (args.size() == 2) {
      const std::optional<long long> messageRow = ParseTypedInteger(args[0]);
      const std::optional<long long> valueRow = ParseTypedInteger(args[1]);
      if (!messageRow || !valueRow || *messageRow < 1 || *messageRow > static_cast<long long>(m_messages.size()) ||
          *valueRow < 1 || *valueRow > kRowCount)
        return {EditStatus::kBadValue, {}};
      m_messageRow = static_cast<int>(*messageRow);
      m_valueRow = static_cast<int>(*valueRow);
    } else if (!args.empty()) {
      return {EditStatus::kBadValue, {}};
    }
    return AddSelected();
  }
  if (button == "sort" || button == "message") {
    if (!args.empty()) return {EditStatus::kBadValue, {}};
    if (button == "sort")
      Sort();
    else
      RefreshFromTable();
    return EditAnswer::Done();
  }
  // Any other button goes to FormModel.
  return FormModel::Press(button, args);
}

EditAnswer MessageEditModel::AddSelected() {
  // A message selection of 0 (none) is refused.
  if (m_messageRow < 1 || m_messageRow > static_cast<int>(m_messages.size())) return Refuse(text::kTextNotInput);
  if (m_valueRow < 1 || m_valueRow > kRowCount) return Refuse(text::kNoValueRowSelected);
  const MessageRow& message = m_messages[static_cast<size_t>(m_messageRow - 1)];
  ValueRow& row = m_rows[static_cast<size_t>(m_valueRow - 1)];
  row.id = std::to_string(message.id);
  row.text = message.text;
  // Both grids step down, so consecutive messages go to consecutive rows.
  if (m_valueRow < kRowCount) ++m_valueRow;
  // The selections stop at the last row rather than wrapping to the first.
  if (m_messageRow < static_cast<int>(m_messages.size())) ++m_messageRow;
  return EditAnswer::Done();
}

void MessageEditModel::Sort() {
  // The sort is stable, so rows with equal values, and the rows without a value, keep their order.
  // A row that has an ID but no value also sinks to the bottom.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const ValueRow& a, const ValueRow& b) {
    const std::optional<uint16_t> va = ParseCellNumber(a.value);
    const std::optional<uint16_t> vb = ParseCellNumber(b.value);
    if (!va || !vb) return va.has_value() && !vb.has_value();  // rows without a value go last
    return *va < *vb;
  });
  // Once set, numbering from 1 stays on for the rest of the dialog.
  m_numberFromOne = true;
}

void MessageEditModel::RefreshFromTable() {
  FillMessageGrid();
  // The grid was rebuilt, so its old selection no longer names a message.
  m_messageRow = 0;
  // Value rows whose ID has left the table lose their ID and text but keep their value.
  for (ValueRow& row : m_rows) {
    if (row.id.empty()) continue;
    const std::optional<uint16_t> id = ParseCellNumber(row.id);
    if (!id || !TableText(*id, &row.text)) {
      row.id.clear();
      row.text.clear();
    }
  }
}

void MessageEditModel::FillMessageGrid() {
  m_messages.clear();
  // The grid is sorted by ID here, whatever order the table returns.
  for (const MessageEntry& e : m_table.Entries()) m_messages.push_back({e.id, m_codePage.ToUtf8(e.text)});
  std::stable_sort(m_messages.begin(), m_messages.end(),
                   [](const MessageRow& a, const MessageRow& b) { return a.id < b.id; });
}

bool MessageEditModel::TableText(uint16_t id, std::string* utf8) const {
  const MessageEntry* entry = m_table.Find(id);
  if (!entry) return false;
  *utf8 = m_codePage.ToUtf8(entry->text);
  return true;
}

EditAnswer MessageEditModel::Ok() {
  // Every row is checked before the tag is touched, so a refusal leaves the
  // tag's entries as they were.
  std::vector<MessageTagEntry> entries;
  std::unordered_set<uint16_t> values;
  for (const ValueRow& row : m_rows) {
    // Rows blank in both cells are skipped. A row holding only a value, or only an ID, makes the
    // whole OK fail.
    if (Trimmed(row.value).empty() && Trimmed(row.id).empty()) continue;
    const std::optional<uint16_t> value = ParseCellNumber(row.value);
    const std::optional<uint16_t> id = ParseCellNumber(row.id);
    // A repeated value would be refused by AddEntry halfway through.
    if (!value || !id || !values.insert(*value).second) return Refuse(text::kInvalidMessage);
    entries.push_back({*value, *id});
  }

  // A copy is taken before the entries are cleared, so it can be restored below.
  const std::vector<MessageTagEntry> before = m_tag.Entries();
  m_tag.ClearEntries();
  for (const MessageTagEntry& e : entries) {
    if (m_tag.AddEntry(e.value, e.message) == CMessageTag::kAdded) continue;
    // Not reachable after the checks above; should the tag ever refuse
    // more, it gets its old list back rather than half of the new one.
    m_tag.ClearEntries();
    for (const MessageTagEntry& old : before) m_tag.AddEntry(old.value, old.message);
    return Refuse(text::kInvalidMessage);
  }
  return EditAnswer::Done();
}

}  // namespace orx
