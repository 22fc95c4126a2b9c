#pragma once
// "Message Edit": a message tag's values and message IDs beside the message
// table. A thin view over MessageEditModel: every finished cell edit and
// every button goes to the model, and both grids are read back from it after
// each answer, so a refused edit shows the cell's previous text again.
#include <QDialog>
#include <cstdint>
#include <vector>

#include "app/DialogRunner.h"
#include "dialogs/MessageEditModel.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace orx {

class CMessageTable;
class CMessageTag;
class CodePage;
class GuiPrompt;

class CMessageEditDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 20;

  CMessageEditDlg(CMessageTag& tag, CMessageTable& table, const CodePage& codePage, GuiPrompt& prompt,
                  QWidget* parent = nullptr);

  // Runs Message Management (exec() when unset).
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

  // True once the message table was changed, in the message grid or in
  // Message Management; those changes stay even when the dialog is cancelled.
  bool MessagesChanged() const { return m_managementChanged || m_model.MessagesChanged(); }

  MessageEditModel& Model() { return m_model; }
  const MessageEditModel& Model() const { return m_model; }

  // The controls, for tests and callers without a mouse.
  QTableWidget* ValueTable() const { return m_values; }
  QTableWidget* MessageTable() const { return m_messages; }
  QPushButton* AddButton() const { return m_add; }
  QPushButton* SortButton() const { return m_sort; }
  QPushButton* MessageButton() const { return m_message; }
  QPushButton* OkButton() const { return m_ok; }
  QPushButton* CancelButton() const { return m_cancel; }

 public slots:
  void OnAdd();
  void OnSort();
  // Message Management on the same table, then the grids take in its changes.
  void OnMessage();
  // OK closes only when the model wrote the tag.
  void accept() override;
  void reject() override;

 private:
  void OnValueItemChanged(QTableWidgetItem* item);
  void OnMessageItemChanged(QTableWidgetItem* item);
  // Reads both grids from the model; with `selection`, also moves the
  // current cells to the model's selected rows (after a button).
  void Refresh(bool selection);
  void FillValueGrid();
  void FillMessageGrid();

  MessageEditModel m_model;
  CMessageTable& m_table;
  const CodePage& m_codePage;
  GuiPrompt& m_prompt;
  DialogRunner m_runner;
  bool m_managementChanged = false;
  // The message ID of each message-grid row, as last read.
  std::vector<uint16_t> m_messageIds;
  QTableWidget* m_values = nullptr;
  QTableWidget* m_messages = nullptr;
  QPushButton* m_add = nullptr;
  QPushButton* m_sort = nullptr;
  QPushButton* m_message = nullptr;
  QPushButton* m_ok = nullptr;
  QPushButton* m_cancel = nullptr;
};

}  // namespace orx
