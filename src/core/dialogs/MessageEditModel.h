#pragma once
// "Message Edit": a message tag's values and message IDs, beside the message
// table. The dialog works on its own two grids: the value grid (50 rows of
// value, message ID and the message text shown for that ID) and the message
// grid (one row per message of the table, by ascending ID). The tag's entry
// list is written only on OK; texts edited in the message grid go into the
// message table at once, as Message Management does, and stay there on
// Cancel.
//
// Fields: "value.ROW" and "id.ROW" (ROW 1..50) are the cells of the value
// grid; "text.ID" is the text of message ID in the message grid. Buttons:
// "add" ([MSGROW ROW], both 1-based; without them the current selections),
// "sort" and "message" (the message table changed in Message Management).
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/FormModel.h"

namespace orx {

class CMessageTag;
class CMessageTable;
class CodePage;

class MessageEditModel : public FormModel {
 public:
  static constexpr int kRowCount = 50;
  // The panel keeps a message in 24 bytes of its code page.
  static constexpr size_t kMaxTextBytes = 24;

  MessageEditModel(CMessageTag& tag, CMessageTable& table, const CodePage& codePage, Prompt& prompt);

  std::string Title() const override { return "Message Edit"; }
  std::vector<FormField> Fields() const override;
  EditAnswer Press(std::string_view button, const std::vector<std::string>& args) override;
  bool IsDialog() const override { return true; }
  EditAnswer Ok() override;
  // The tag keeps its entries; message texts already changed stay changed.
  void Cancel() override {}

  // The value grid: 50 rows of [No., value, ID, message text].
  std::vector<std::vector<std::string>> Rows() const override;
  // The message grid: one row per message, [ID as "%5d", text], by ID.
  std::vector<std::vector<std::string>> MessageRows() const;
  // The message ID of each message-grid row, top to bottom.
  std::vector<uint16_t> MessageIds() const;

  // The current cells of both grids: a value row 1..50 and a message row
  // 1..MessageRows().size(), 0 for none. Out of range: false, unchanged.
  bool SelectValueRow(int row);
  bool SelectMessageRow(int row);
  int SelectedValueRow() const { return m_valueRow; }
  int SelectedMessageRow() const { return m_messageRow; }

  // True once a text edited in the message grid went into the table (the
  // project is then modified even if the dialog is cancelled).
  bool MessagesChanged() const { return m_messagesChanged; }

  // The field keys of the cells.
  static std::string ValueKey(int row);
  static std::string IdKey(int row);
  static std::string TextKey(uint16_t id);

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  struct ValueRow {
    std::string value;  // decimal, or empty
    std::string id;     // decimal, or empty
    std::string text;   // UTF-8 text shown for the ID
  };
  struct MessageRow {
    uint16_t id = 0;
    std::string text;  // UTF-8
  };

  EditAnswer EditValue(int row, const std::string& typed);
  EditAnswer EditId(int row, const std::string& typed);
  EditAnswer EditText(uint16_t id, const std::string& typed);
  EditAnswer AddSelected();
  void Sort();
  void RefreshFromTable();
  void FillMessageGrid();
  // The table's text of `id` in UTF-8, or false when the table lacks it.
  bool TableText(uint16_t id, std::string* utf8) const;

  CMessageTag& m_tag;
  CMessageTable& m_table;
  const CodePage& m_codePage;
  std::vector<ValueRow> m_rows;
  std::vector<MessageRow> m_messages;
  int m_valueRow = 1;
  int m_messageRow = 0;
  // The No. column counts from 0 when the dialog opens and from 1 once the
  // rows were sorted.
  bool m_numberFromOne = false;
  bool m_messagesChanged = false;
};

}  // namespace orx
