/*
 * Shows, in a dockable panel, either the project check's problems or the usages of addresses, as
 * rows taken from a ProblemListModel. ShowCheck and ShowUsages replace the model and refill the
 * list; Refresh has the current model work its rows out again and refills. Fill rebuilds the
 * title, summary, headers and rows from the model each time, so a model must exist before it runs.
 * Activating a row asks the model where that row's place is and emits placeActivated with it.
 */
#include "app/CProblemDock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/ProblemListModel.h"

namespace orx {

// The document and prompt are kept by reference for the models built later, so both must outlive
// the dock.
CProblemDock::CProblemDock(const COrbisDoc& doc, Prompt& prompt, QWidget* parent)
    : QDockWidget(QStringLiteral("Problems"), parent), m_doc(doc), m_prompt(prompt) {
  setObjectName(QStringLiteral("ProblemsDock"));
  setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea | Qt::LeftDockWidgetArea |
                  Qt::RightDockWidgetArea);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 2, 4, 4);
  auto* top = new QHBoxLayout;
  m_summary = new QLabel(body);
  m_refresh = new QPushButton(QStringLiteral("&Refresh"), body);
  m_refresh->setToolTip(QStringLiteral("Work the list out again on the project as it stands"));
  top->addWidget(m_summary, 1);
  top->addWidget(m_refresh);
  layout->addLayout(top);
  m_list = new QTreeWidget(body);
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAlternatingRowColors(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(m_list, 1);
  setWidget(body);

  connect(m_refresh, &QPushButton::clicked, this, &CProblemDock::Refresh);
  // The top-level index is the model's row, since Fill adds the rows in the model's order and the
  // list is not sorted.
  connect(m_list, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ActivateRow(m_list->indexOfTopLevelItem(item)); });
}

CProblemDock::~CProblemDock() = default;

void CProblemDock::ShowCheck() {
  m_model = std::make_unique<ProblemListModel>(m_doc, m_prompt);
  Fill();
  show();
  raise();
}

void CProblemDock::ShowUsages(std::vector<UsageQuery> queries) {
  m_model = std::make_unique<ProblemListModel>(m_doc, std::move(queries), m_prompt);
  Fill();
  show();
  raise();
}

void CProblemDock::Refresh() {
  // Before the first ShowCheck or ShowUsages there is no model, so the button does nothing.
  if (!m_model) return;
  m_model->Refresh();
  Fill();
}

void CProblemDock::ActivateRow(int row) {
  if (!m_model || row < 0) return;
  // A row that has no place emits nothing.
  if (const std::optional<ProjectPlace> place = m_model->PlaceOfRow(static_cast<size_t>(row)))
    emit placeActivated(*place);
}

void CProblemDock::Fill() {
  const bool check = m_model->IsCheck();
  setWindowTitle(QString::fromStdString(m_model->Title()));
  m_summary->setText(QString::fromStdString(m_model->Summary()));
  m_list->clear();
  m_list->setHeaderLabels(check ? QStringList{QStringLiteral("Severity"), QStringLiteral("Code"),
                                              QStringLiteral("Place"), QStringLiteral("Problem")}
                                : QStringList{QStringLiteral("Place"), QStringLiteral("Use")});
  const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  QList<QTreeWidgetItem*> items;
  for (const std::vector<std::string>& row : m_model->Rows()) {
    auto* item = new QTreeWidgetItem;
    for (size_t c = 0; c < row.size(); ++c) item->setText(static_cast<int>(c), QString::fromStdString(row[c]));
    // In check mode the first column holds the severity; any text other than "Error" gets the
    // warning icon.
    if (check) item->setIcon(0, row[0] == "Error" ? error : warning);
    items.push_back(item);
  }
  m_list->addTopLevelItems(items);
  // With four columns c runs 0 to 2; the last column keeps the header's own width handling.
  for (int c = 0; c + 1 < m_list->columnCount(); ++c) m_list->resizeColumnToContents(c);
}

}  // namespace orx
