/*
 * Edits a CMessageTable through a two-column list of ID and text, where the text is converted from
 * the panel's code page to UTF-8 for display. The ID spin box and text field feed Add and Update.
 * Each action changes the table first and only then mirrors the change in the rows, so a refused
 * action leaves both as they were. ReadText turns typed text back into code-page bytes and refuses
 * characters the page lacks. Clicking a header flips the ID sort order, keeping the selected row,
 * and m_changed records any table change.
 */
#include "dialogs/CMessageDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/CodePage.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "resources/CMessageTable.h"

namespace orx {

namespace {

// Each row's ID is kept under this role in column 0, and RowId reads it from there instead of
// parsing the shown text.
constexpr int kIdRole = Qt::UserRole;
// The bytes one entry takes in the string area beside its text.
constexpr uint32_t kEntryOverhead = 8;

uint16_t RowId(const QTreeWidgetItem* item) { return static_cast<uint16_t>(item->data(0, kIdRole).toUInt()); }

}  // namespace

// Fills the list from the table and proposes the table's next free ID in the spin box.
CMessageDlg::CMessageDlg(CMessageTable& table, const CodePage& codePage, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_table(table), m_codePage(codePage), m_prompt(prompt) {
  setWindowTitle(QStringLiteral("Message Management"));
  auto* top = new QVBoxLayout(this);

  auto* fields = new QGridLayout;
  auto* idLabel = new QLabel(QStringLiteral("ID :"), this);
  m_id = new QSpinBox(this);
  // The spin box keeps the previous value when a number above 65535 is typed.
  m_id->setRange(0, 65535);
  idLabel->setBuddy(m_id);
  auto* textLabel = new QLabel(QStringLiteral("Message :"), this);
  m_text = new QLineEdit(this);
  // The limit counts QString characters, so the byte length after code-page conversion may differ.
  m_text->setMaxLength(kMaxTextLength);
  textLabel->setBuddy(m_text);
  fields->addWidget(idLabel, 0, 0);
  fields->addWidget(m_id, 0, 1);
  fields->addWidget(textLabel, 1, 0);
  fields->addWidget(m_text, 1, 1, 1, 3);
  top->addLayout(fields);

  auto* buttonRow = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Add(&A)"), this);
  auto* del = new QPushButton(QStringLiteral("Delete(&D)"), this);
  auto* update = new QPushButton(QStringLiteral("Update(&U)"), this);
  auto* close = new QPushButton(QStringLiteral("Close(&X)"), this);
  // With auto-default off, pressing Enter in the fields does not press a focused button.
  add->setAutoDefault(false);
  del->setAutoDefault(false);
  update->setAutoDefault(false);
  close->setAutoDefault(false);
  buttonRow->addWidget(add);
  buttonRow->addWidget(del);
  buttonRow->addWidget(update);
  buttonRow->addStretch();
  buttonRow->addWidget(close);
  top->addLayout(buttonRow);
  connect(add, &QPushButton::clicked, this, &CMessageDlg::OnAdd);
  connect(del, &QPushButton::clicked, this, &CMessageDlg::OnDelete);
  connect(update, &QPushButton::clicked, this, &CMessageDlg::OnUpdate);
  // Every change is already in the table: closing only ends the dialog.
  connect(close, &QPushButton::clicked, this, &CMessageDlg::accept);

  top->addWidget(new QLabel(QStringLiteral("Message List:"), this));
  m_list = new QTreeWidget(this);
  m_list->setColumnCount(2);
  m_list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Message")});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setColumnWidth(0, 50);
  m_list->setColumnWidth(1, 373);
  m_list->header()->setSectionsClickable(true);
  m_list->setMinimumWidth(440);
  m_list->installEventFilter(this);
  // A click on either header section toggles the order; the section index is ignored.
  connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int) { OnToggleSort(); });
  // Only mouse clicks are connected, so moving the current row with the keyboard does not copy it
  // into the fields.
  connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { OnRowClicked(item); });
  top->addWidget(m_list);

  FillList();
  m_id->setValue(m_table.NextId());
}

void CMessageDlg::SetIdField(int id) { m_id->setValue(id); }
int CMessageDlg::IdField() const { return m_id->value(); }
void CMessageDlg::SetTextField(const QString& text) { m_text->setText(text); }
QString CMessageDlg::TextField() const { return m_text->text(); }

// Adds rows in table order, then sorts them in the current direction.
void CMessageDlg::FillList() {
  m_list->clear();
  for (const MessageEntry& e : m_table.Entries()) AddRow(e.id, e.text);
  SortRows();
}

QTreeWidgetItem* CMessageDlg::AddRow(uint16_t id, const std::string& panelText) {
  auto* item = new QTreeWidgetItem(m_list);
  item->setData(0, kIdRole, static_cast<unsigned>(id));
  item->setText(0, QString::number(id));
  item->setText(1, QString::fromStdString(m_codePage.ToUtf8(panelText)));
  return item;
}

// Takes every row out, stable-sorts the rows by ID and puts them back. The items are moved, not
// deleted, so the selected item pointer stays valid and is made current and scrolled into view
// again. For example, IDs 3,1,2 become 1,2,3 ascending or 3,2,1 descending, and equal IDs keep
// their order.
void CMessageDlg::SortRows() {
  QTreeWidgetItem* current = SelectedRow();
  QList<QTreeWidgetItem*> rows;
  while (m_list->topLevelItemCount() > 0) rows.append(m_list->takeTopLevelItem(0));
  std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
    return m_ascending ? RowId(a) < RowId(b) : RowId(a) > RowId(b);
  });
  m_list->addTopLevelItems(rows);
  if (current) {
    m_list->setCurrentItem(current);
    m_list->scrollToItem(current);
  }
}

QTreeWidgetItem* CMessageDlg::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  return selected.isEmpty() ? nullptr : selected.front();
}

// Calls OnRowClicked itself because setting the current item does not emit itemClicked.
bool CMessageDlg::SelectRow(uint16_t id) {
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    if (RowId(item) != id) continue;
    m_list->setCurrentItem(item);
    item->setSelected(true);
    OnRowClicked(item);
    return true;
  }
  return false;
}

std::vector<uint16_t> CMessageDlg::RowIds() const {
  std::vector<uint16_t> ids;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) ids.push_back(RowId(m_list->topLevelItem(i)));
  return ids;
}

// Returns column 1 of the first row with `id`, which is the UTF-8 display text, or an empty string
// when no row has it.
QString CMessageDlg::RowText(uint16_t id) const {
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (RowId(m_list->topLevelItem(i)) == id) return m_list->topLevelItem(i)->text(1);
  return {};
}

void CMessageDlg::OnRowClicked(QTreeWidgetItem* item) {
  if (!item) return;
  m_id->setValue(RowId(item));
  m_text->setText(item->text(1));
}

void CMessageDlg::OnToggleSort() {
  m_ascending = !m_ascending;
  SortRows();
}

// An empty field is refused before any conversion. On success, panelText holds the code-page bytes
// that the table stores.
bool CMessageDlg::ReadText(std::string* panelText) {
  const QString text = m_text->text();
  if (text.isEmpty()) {
    m_prompt.ShowMessage(text::kTextNotInput);
    return false;
  }
  bool representable = true;
  *panelText = m_codePage.FromUtf8(text.toStdString(), &representable);
  // The table keeps the panel's code-page bytes: a character the code page
  // cannot hold is refused, not stored as a substitute.
  if (!representable) {
    m_prompt.ShowMessage(text::kTextNotInCodePage);
    return false;
  }
  return true;
}

// The table decides on duplicates and space. Any result other than kAdded or kFull is reported as
// a duplicate ID. On success the row is added and sorted into place, the next ID is proposed and
// the text field is cleared for the next entry.
void CMessageDlg::OnAdd() {
  std::string text;
  if (!ReadText(&text)) return;
  const auto id = static_cast<uint16_t>(m_id->value());
  switch (m_table.Add(id, text)) {
    case CMessageTable::kAdded: break;
    case CMessageTable::kFull: m_prompt.ShowMessage(GetString(msg::kMemoryFull)); return;
    default: m_prompt.ShowMessage(text::kSameTextId); return;
  }
  m_changed = true;
  AddRow(id, text);
  SortRows();
  m_id->setValue(m_table.NextId());
  m_text->clear();
}

// With an unchanged ID, the text is replaced in place, and any result other than kAdded is
// reported as memory full. A new ID must be free and the area must have room, and only then is the
// entry moved. In every case a selected row is required.
void CMessageDlg::OnUpdate() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) {
    m_prompt.ShowMessage(text::kNoSelectedText);
    return;
  }
  std::string text;
  if (!ReadText(&text)) return;
  const uint16_t oldId = RowId(row);
  const auto newId = static_cast<uint16_t>(m_id->value());
  const MessageEntry* old = m_table.Find(oldId);
  if (!old) return;  // the row and the table always agree; nothing to update otherwise
  if (newId == oldId) {
    if (m_table.SetText(oldId, text) != CMessageTable::kAdded) {
      m_prompt.ShowMessage(GetString(msg::kMemoryFull));
      return;
    }
  } else {
    if (m_table.Contains(newId)) {
      m_prompt.ShowMessage(text::kSameTextId);
      return;
    }
    // The old entry goes only once the new one is sure to fit, so a refused
    // update never loses the text that was there.
    const uint64_t after = uint64_t{m_table.ByteCount()} - (old->text.size() + kEntryOverhead) +
                           (text.size() + kEntryOverhead);
    // For example, with a byte count of 1000, an old 10-byte text and a new 20-byte text: 1000 -
    // 18 + 28 = 1010 is compared against the area capacity.
    if (after > kStringAreaCapacity) {
      m_prompt.ShowMessage(GetString(msg::kMemoryFull));
      return;
    }
    // Moves the entry by removing it under oldId and adding the text under newId.
    m_table.Remove(oldId);
    m_table.Add(newId, text);
  }
  m_changed = true;
  // The row is rewritten in place and then re-sorted, since a new ID can move it.
  row->setData(0, kIdRole, static_cast<unsigned>(newId));
  row->setText(0, QString::number(newId));
  row->setText(1, QString::fromStdString(m_codePage.ToUtf8(text)));
  SortRows();
}

// Removes the entry from the table first, then deletes its row and leaves no row selected.
void CMessageDlg::OnDelete() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) {
    m_prompt.ShowMessage(text::kNoSelectedText);
    return;
  }
  m_table.Remove(RowId(row));
  m_changed = true;
  delete row;
  m_list->clearSelection();
}

// A Delete key press on the list runs OnDelete and is consumed; every other event goes on to
// QDialog.
bool CMessageDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnDelete();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace orx
