#pragma once
// "Message Management": adds, updates and deletes the project's numbered
// texts. Every change goes straight into the message table; there is no
// cancel. Texts are typed in Unicode and kept in the panel's code page.
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace orx {

class CMessageTable;
class CodePage;
class GuiPrompt;

class CMessageDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxTextLength = 24;

  CMessageDlg(CMessageTable& table, const CodePage& codePage, GuiPrompt& prompt, QWidget* parent = nullptr);

  // True once the table was changed (the caller lays out Text tags again).
  bool Changed() const { return m_changed; }

  // The fields, for tests and keyboard-free callers.
  void SetIdField(int id);
  int IdField() const;
  void SetTextField(const QString& text);
  QString TextField() const;
  // Selects the row of `id` as a click would (copies it into the fields).
  // False when no row shows it.
  bool SelectRow(uint16_t id);
  // The IDs of the rows from top to bottom.
  std::vector<uint16_t> RowIds() const;
  QString RowText(uint16_t id) const;
  bool SortAscending() const { return m_ascending; }

 public slots:
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  // A click on a column header.
  void OnToggleSort();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void OnRowClicked(QTreeWidgetItem* item);

 private:
  void FillList();
  void SortRows();
  QTreeWidgetItem* AddRow(uint16_t id, const std::string& panelText);
  QTreeWidgetItem* SelectedRow() const;
  bool ReadText(std::string* panelText);

  CMessageTable& m_table;
  const CodePage& m_codePage;
  GuiPrompt& m_prompt;
  bool m_changed = false;
  bool m_ascending = true;
  QSpinBox* m_id = nullptr;
  QLineEdit* m_text = nullptr;
  QTreeWidget* m_list = nullptr;
};

}  // namespace orx
