/*
 * Puts grids over a MessageEditModel built from a message tag and the message table. The left grid
 * shows the model's kRowCount rows of number, value, ID and message text, and the right grid lists
 * the messages. Cell edits go to the model as keyed Set calls and buttons as Press, Ok or Cancel.
 * Refresh then redraws both grids from the model, so the grids show the model's data rather than
 * holding their own. The Message button runs CMessageDlg on the same table and then presses
 * "message" on the model.
 */
#include "dialogs/CMessageEditDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"
#include "dialogs/CMessageDlg.h"

namespace orx {

namespace {

// The enum values are the grids' column indexes.
enum ValueColumn { kNoColumn = 0, kValueColumn = 1, kIdColumn = 2, kTextColumn = 3 };
enum MessageColumn { kMessageIdColumn = 0, kMessageTextColumn = 1 };

// Rows have a fixed height of kRowHeight with the row header hidden, and the last column
// stretches. Editing starts on a double click, the edit key or any typed key.
QTableWidget* MakeGrid(const QStringList& headers, QWidget* parent) {
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setDefaultSectionSize(CMessageEditDlg::kRowHeight);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  return grid;
}

// The item of a cell, made on first use; read-only cells lose the editable flag.
QTableWidgetItem* Cell(QTableWidget* grid, int row, int column, bool editable) {
  // Flags are set only when the item is first made; an existing item keeps its own flags.
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid->setItem(row, column, item);
  }
  return item;
}

// The text is written only when it differs from what the cell already shows.
void SetCellText(QTableWidgetItem* item, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (item->text() != shown) item->setText(shown);
}

}  // namespace

// The first Refresh(true) runs before any signal is connected, so filling and selecting the grids
// cannot feed back into the model.
CMessageEditDlg::CMessageEditDlg(CMessageTag& tag, CMessageTable& table, const CodePage& codePage,
                                 GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_model(tag, table, codePage, prompt), m_table(table), m_codePage(codePage), m_prompt(prompt) {
  setWindowTitle(QString::fromStdString(m_model.Title()));
  auto* top = new QVBoxLayout(this);
  auto* grids = new QHBoxLayout;
  top->addLayout(grids, 1);

  m_values = MakeGrid({QStringLiteral("No."), QStringLiteral("Value"), QStringLiteral("ID"), QStringLiteral("Message")},
                      this);
  // The left grid has the model's fixed row count, and FillValueGrid never changes it.
  m_values->setRowCount(MessageEditModel::kRowCount);
  m_values->setColumnWidth(kNoColumn, 27);
  m_values->setColumnWidth(kValueColumn, 40);
  m_values->setColumnWidth(kIdColumn, 40);
  m_values->setMinimumWidth(340);
  grids->addWidget(m_values, 3);

  m_add = new QPushButton(QStringLiteral("<-Add"), this);
  m_add->setAutoDefault(false);
  grids->addWidget(m_add, 0, Qt::AlignVCenter);

  m_messages = MakeGrid({QStringLiteral("ID"), QStringLiteral("Message")}, this);
  m_messages->setColumnWidth(kMessageIdColumn, 40);
  m_messages->setMinimumWidth(260);
  grids->addWidget(m_messages, 2);

  auto* buttons = new QHBoxLayout;
  m_sort = new QPushButton(QStringLiteral("Sort"), this);
  m_message = new QPushButton(QStringLiteral("Message"), this);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_sort->setAutoDefault(false);
  m_message->setAutoDefault(false);
  m_cancel->setAutoDefault(false);
  m_ok->setDefault(true);
  buttons->addWidget(m_sort);
  buttons->addWidget(m_message);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  top->addLayout(buttons);

  Refresh(true);

  connect(m_values, &QTableWidget::itemChanged, this, &CMessageEditDlg::OnValueItemChanged);
  connect(m_messages, &QTableWidget::itemChanged, this, &CMessageEditDlg::OnMessageItemChanged);
  connect(m_values, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { m_model.SelectValueRow(row + 1); });
  connect(m_messages, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { m_model.SelectMessageRow(row + 1); });
  connect(m_add, &QPushButton::clicked, this, &CMessageEditDlg::OnAdd);
  connect(m_sort, &QPushButton::clicked, this, &CMessageEditDlg::OnSort);
  connect(m_message, &QPushButton::clicked, this, &CMessageEditDlg::OnMessage);
  connect(m_ok, &QPushButton::clicked, this, &CMessageEditDlg::accept);
  connect(m_cancel, &QPushButton::clicked, this, &CMessageEditDlg::reject);
  resize(720, 560);
}

// Signals are blocked so that writing cells does not re-enter OnValueItemChanged. Only rows below
// both the model's row count and the grid's row count are written. The message column gets the
// tooltip-base brush and is not editable.
void CMessageEditDlg::FillValueGrid() {
  const QSignalBlocker block(m_values);
  const QBrush messageBack = palette().toolTipBase();
  const std::vector<std::vector<std::string>> rows = m_model.Rows();
  for (int r = 0; r < static_cast<int>(rows.size()) && r < m_values->rowCount(); ++r) {
    const std::vector<std::string>& row = rows[static_cast<size_t>(r)];
    SetCellText(Cell(m_values, r, kNoColumn, false), row.at(0));
    SetCellText(Cell(m_values, r, kValueColumn, true), row.at(1));
    SetCellText(Cell(m_values, r, kIdColumn, true), row.at(2));
    QTableWidgetItem* text = Cell(m_values, r, kTextColumn, false);
    SetCellText(text, row.at(3));
    text->setBackground(messageBack);
  }
}

// Resizes the grid to the model's message count. m_messageIds is kept in the same order, so
// OnMessageItemChanged can map a grid row back to a message ID.
void CMessageEditDlg::FillMessageGrid() {
  const QSignalBlocker block(m_messages);
  const std::vector<std::vector<std::string>> rows = m_model.MessageRows();
  m_messageIds = m_model.MessageIds();
  m_messages->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const std::vector<std::string>& row = rows[static_cast<size_t>(r)];
    SetCellText(Cell(m_messages, r, kMessageIdColumn, false), row.at(0));
    SetCellText(Cell(m_messages, r, kMessageTextColumn, true), row.at(1));
  }
}

// Refresh(false) follows cell edits and leaves the current cells where they are. Refresh(true)
// follows buttons and reapplies the model's 1-based selections, where 0 clears the current cell.
// The value grid keeps its current column and falls back to the Value column when none is set.
void CMessageEditDlg::Refresh(bool selection) {
  FillValueGrid();
  FillMessageGrid();
  if (!selection) return;
  // The model owns the selections; the grids only show them.
  const QSignalBlocker blockValues(m_values);
  const QSignalBlocker blockMessages(m_messages);
  const int valueColumn = m_values->currentColumn() < 0 ? kValueColumn : m_values->currentColumn();
  if (m_model.SelectedValueRow() > 0)
    m_values->setCurrentCell(m_model.SelectedValueRow() - 1, valueColumn);
  else
    m_values->setCurrentCell(-1, -1);
  if (m_model.SelectedMessageRow() > 0)
    m_messages->setCurrentCell(m_model.SelectedMessageRow() - 1, kMessageTextColumn);
  else
    m_messages->setCurrentCell(-1, -1);
}

// Only the Value and ID columns are forwarded, keyed by the 1-based row. Refresh then rewrites the
// cells from the model, so the cell ends up showing what the model kept rather than exactly what
// was typed.
void CMessageEditDlg::OnValueItemChanged(QTableWidgetItem* item) {
  const int row = item->row() + 1;
  const std::string typed = item->text().toStdString();
  if (item->column() == kValueColumn)
    m_model.Set(MessageEditModel::ValueKey(row), typed);
  else if (item->column() == kIdColumn)
    m_model.Set(MessageEditModel::IdKey(row), typed);
  Refresh(false);
}

// The model is keyed by message ID, not grid row; a row outside m_messageIds is not forwarded.
void CMessageEditDlg::OnMessageItemChanged(QTableWidgetItem* item) {
  const int row = item->row();
  if (item->column() == kMessageTextColumn && row >= 0 && row < static_cast<int>(m_messageIds.size()))
    m_model.Set(MessageEditModel::TextKey(m_messageIds[static_cast<size_t>(row)]), item->text().toStdString());
  Refresh(false);
}

void CMessageEditDlg::OnAdd() {
  m_model.Press("add", {});
  Refresh(true);
}

void CMessageEditDlg::OnSort() {
  m_model.Press("sort", {});
  Refresh(true);
}

// Runs the message management dialog through m_runner on the same table. m_managementChanged
// records whether that dialog changed the table, and the model is then pressed with "message" and
// both grids are redrawn.
void CMessageEditDlg::OnMessage() {
  CMessageDlg dialog(m_table, m_codePage, m_prompt, this);
  RunDialog(m_runner, dialog);
  if (dialog.Changed()) m_managementChanged = true;
  m_model.Press("message", {});
  Refresh(true);
}

// The dialog stays open when the model's Ok does not report the change applied.
void CMessageEditDlg::accept() {
  if (m_model.Ok().Applied()) QDialog::accept();
}

// The model's Cancel runs before the dialog closes.
void CMessageEditDlg::reject() {
  m_model.Cancel();
  QDialog::reject();
}

}  // namespace orx
