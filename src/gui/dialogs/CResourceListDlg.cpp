/*
 * Shows a resource model's rows in a single-selection list beside Add, Delete, Update, OK and
 * Cancel buttons, and passes each button to the model by name. Every button, double-click and
 * Delete key goes through Press: the model acts, any property dialog the model then opened is run
 * modally, and the list is rebuilt from the model. The selection goes back to the model as a
 * one-based row number, where 0 means none, and Refill restores it from the model. OK asks the
 * model first and stays open when the model answers disabled; Cancel tells the model before the
 * dialog closes.
 */
#include "dialogs/CResourceListDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"
#include "dialogs/CFormDialog.h"

namespace orx {

CResourceListDlg::CResourceListDlg(std::unique_ptr<ResourceListModel> model, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_model(std::move(model)), m_prompt(prompt) {
  m_model->SetPrompt(prompt);
  setWindowTitle(QString::fromStdString(m_model->Title()));
  auto* layout = new QHBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setAllColumnsShowFocus(true);
  QStringList headers;
  const std::vector<ListColumn> columns = m_model->Columns();
  for (const ListColumn& c : columns) headers << QString::fromStdString(c.header);
  m_list->setHeaderLabels(headers);
  int width = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    m_list->setColumnWidth(static_cast<int>(i), columns[i].width);
    width += columns[i].width;
  }
  // The list is at least as wide as all its columns together plus 24 pixels; for example, widths
  // 100 and 200 give a minimum of 324.
  m_list->setMinimumWidth(width + 24);
  m_list->installEventFilter(this);
  layout->addWidget(m_list, 1);

  auto* buttons = new QVBoxLayout;
  auto button = [&](const char* text, auto slot) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    // No button becomes the default when it takes the focus, so Enter goes only to OK, which is
    // made the default below.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
    return b;
  };
  button("Add(&A)", &CResourceListDlg::OnAdd);
  button("Delete(&D)", &CResourceListDlg::OnDelete);
  button("Update(&U)", &CResourceListDlg::OnUpdate);
  buttons->addStretch();
  button("OK", &CResourceListDlg::accept)->setDefault(true);
  button("Cancel", &CResourceListDlg::reject);
  layout->addLayout(buttons);

  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> items = m_list->selectedItems();
    // The model counts rows from one: the first row is 1, and an empty selection is 0.
    m_model->SelectRow(items.isEmpty() ? 0 : m_list->indexOfTopLevelItem(items.front()) + 1);
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
  Refill();
}

CResourceListDlg::~CResourceListDlg() = default;

void CResourceListDlg::Refill() {
  // Signals are blocked so that clearing and refilling the list reports no selection change to the
  // model, which would overwrite its selected row.
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (const std::vector<std::string>& row : m_model->Rows()) {
    QStringList texts;
    for (const std::string& t : row) texts << QString::fromStdString(t);
    m_list->addTopLevelItem(new QTreeWidgetItem(texts));
  }
  const int selected = m_model->SelectedRow();
  // A selected row of 0 means none, and a number beyond the rebuilt list is ignored.
  if (selected > 0 && selected <= m_list->topLevelItemCount()) {
    QTreeWidgetItem* item = m_list->topLevelItem(selected - 1);
    item->setSelected(true);
    m_list->setCurrentItem(item);
  }
}

void CResourceListDlg::Press(const char* button) {
  m_model->Press(button, {});
  RunProperty();
  Refill();
}

void CResourceListDlg::RunProperty() {
  FormModel* property = m_model->Property();
  if (property == nullptr) return;
  // The dialog closes through the model's CloseProperty, with true for OK, so the model decides
  // whether the record is taken.
  CFormDialog dialog(*property, m_prompt, this, [this](bool ok) { return m_model->CloseProperty(ok); });
  dialog.SetDialogRunner(m_runner);
  RunDialog(m_runner, dialog);
  // However the dialog went away, the list is in front again.
  if (m_model->Property() != nullptr) m_model->CloseProperty(false);
}

void CResourceListDlg::OnAdd() { Press("add"); }
void CResourceListDlg::OnUpdate() { Press("update"); }
void CResourceListDlg::OnDelete() { Press("delete"); }
void CResourceListDlg::OnDoubleClick() { Press("open"); }

bool CResourceListDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnDelete();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CResourceListDlg::accept() {
  // A disabled answer from the model keeps the dialog open.
  if (m_model->Ok().status == EditStatus::kDisabled) return;
  QDialog::accept();
}

void CResourceListDlg::reject() {
  m_model->Cancel();
  QDialog::reject();
}

}  // namespace orx
