/*
 * Builds the Preview window around a PreviewModel made from the document and the PC's current
 * time, and keeps each control in step with that model. A 50 ms timer measures the real time since
 * its previous tick and, while the model runs, advances it by that time capped at the model's
 * maximum tick. The Run/Pause and Step buttons, the watch table and the panel face call into the
 * model and then Refresh, which rewrites the status line, the buttons, the watch cells and the
 * alarm list from the model and repaints the face. m_filling tells the table's own rewrites from
 * the user's edits, so only a typed value reaches SetWatchValue.
 */
#include "preview/CPreviewDlg.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"
#include "dialogs/PreviewModel.h"
#include "preview/CPanelFaceWidget.h"

namespace orx {

namespace {

// The window redraws the panel about twenty times a second: fast enough for
// the rotate tags and the clock, light on the processor.
constexpr int kTimerMs = 50;

// The column order matches the strings of each row the model returns from Rows; RefreshWatchValues
// indexes them with these values.
enum WatchColumn { kColAddress = 0, kColType, kColValue, kColHex, kColumnCount };

// The panel clock starts at the PC's time, as a panel set from the PC.
PanelClockTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  PanelClockTime t;
  t.year = now.date().year();
  t.month = now.date().month();
  t.day = now.date().day();
  t.hour = now.time().hour();
  t.minute = now.time().minute();
  t.second = now.time().second();
  return t;
}

// Shorthand for the many std::string to QString conversions below.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CPreviewDlg::CPreviewDlg(const AppContext& app, const COrbisDoc& doc, GuiPrompt& prompt, int zoom, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_model(std::make_unique<PreviewModel>(doc, Now(), prompt)) {
  setWindowTitle(QStringLiteral("Preview"));
  setObjectName(QStringLiteral("PreviewDialog"));

  m_face = new CPanelFaceWidget(app, *m_model, zoom, this);
  connect(m_face, &CPanelFaceWidget::changed, this, &CPreviewDlg::Refresh);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("status"));
  m_status->setWordWrap(true);
  m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  m_run = new QPushButton(this);
  m_run->setObjectName(QStringLiteral("run"));
  m_step = new QPushButton(tr("&Step"), this);
  m_step->setObjectName(QStringLiteral("step"));
  // The tooltip shows the model's step length, so it stays right if kStepMs changes.
  m_step->setToolTip(tr("Advance the paused panel by %1 ms").arg(PreviewModel::kStepMs));
  connect(m_run, &QPushButton::clicked, this, &CPreviewDlg::RunOrPause);
  connect(m_step, &QPushButton::clicked, this, &CPreviewDlg::StepOnce);
  auto* controls = new QHBoxLayout;
  controls->addWidget(m_run);
  controls->addWidget(m_step);
  controls->addStretch();

  m_watchInput = new QLineEdit(this);
  m_watchInput->setObjectName(QStringLiteral("watch"));
  m_watchInput->setPlaceholderText(QStringLiteral("0:0:100, 1:0:D100, 0:0:12F"));
  m_watchInput->setToolTip(tr("CH:STATION:ADDRESS: channel 0 is the panel's own area, 1 and 2 the PLC "
                              "channels; the address as typed in the editor (@bit, @word or @long names the type)"));
  auto* add = new QPushButton(tr("&Add"), this);
  add->setObjectName(QStringLiteral("add"));
  connect(add, &QPushButton::clicked, this, &CPreviewDlg::AddWatch);
  connect(m_watchInput, &QLineEdit::returnPressed, this, &CPreviewDlg::AddWatch);
  auto* watchRow = new QHBoxLayout;
  watchRow->addWidget(m_watchInput, 1);
  watchRow->addWidget(add);

  m_watches = new QTableWidget(0, kColumnCount, this);
  m_watches->setObjectName(QStringLiteral("watches"));
  m_watches->setHorizontalHeaderLabels({tr("Address"), tr("Type"), tr("Value"), tr("Hex")});
  m_watches->verticalHeader()->hide();
  m_watches->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_watches->setSelectionMode(QAbstractItemView::SingleSelection);
  // The address takes the room the other columns leave.
  m_watches->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_watches->horizontalHeader()->setSectionResizeMode(kColAddress, QHeaderView::Stretch);
  m_watches->setToolTip(tr("Type a value into the Value column; double-click a bit to toggle it"));
  // itemChanged also fires for the table's own setText calls, which WatchEdited sets apart with
  // m_filling.
  connect(m_watches, &QTableWidget::itemChanged, this, &CPreviewDlg::WatchEdited);
  connect(m_watches, &QTableWidget::cellDoubleClicked, this, &CPreviewDlg::WatchDoubleClicked);
  m_remove = new QPushButton(tr("&Remove"), this);
  m_remove->setObjectName(QStringLiteral("remove"));
  connect(m_remove, &QPushButton::clicked, this, &CPreviewDlg::RemoveWatch);

  auto* devices = new QGroupBox(tr("Devices"), this);
  auto* deviceLayout = new QVBoxLayout(devices);
  deviceLayout->addLayout(watchRow);
  deviceLayout->addWidget(m_watches, 1);
  deviceLayout->addWidget(m_remove, 0, Qt::AlignRight);

  m_alarms = new QListWidget(this);
  m_alarms->setObjectName(QStringLiteral("alarms"));
  auto* alarms = new QGroupBox(tr("Active alarms"), this);
  auto* alarmLayout = new QVBoxLayout(alarms);
  alarmLayout->addWidget(m_alarms);

  auto* sideWidget = new QWidget(this);
  // Room for the state line and the table's columns beside the panel.
  sideWidget->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
  auto* side = new QVBoxLayout(sideWidget);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(m_status);
  side->addLayout(controls);
  side->addWidget(devices, 2);
  side->addWidget(alarms, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* hint = new QLabel(tr("Click the panel's keys, or a button on its display. With the panel "
                             "focused, the keyboard works as the panel: F1 to F4, the arrows, Enter "
                             "(input: Enter starts it and writes a typed value), Escape, and digits."),
                          this);
  hint->setWordWrap(true);
  // Fixed to the face's width so the wrapped hint never widens the left column.
  hint->setFixedWidth(m_face->width());
  auto* left = new QVBoxLayout;
  left->addWidget(m_face);
  left->addWidget(hint);
  left->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(sideWidget, 1);
  auto* layout = new QVBoxLayout(this);
  // The panel is shown whole: the window never gets smaller than it.
  layout->setSizeConstraint(QLayout::SetMinimumSize);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);

  // Enter belongs to the panel and to the address field, never to a button:
  // no button of this window is pressed by Enter unless it has the focus.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  m_timer = new QTimer(this);
  m_timer->setInterval(kTimerMs);
  connect(m_timer, &QTimer::timeout, this, &CPreviewDlg::TimerTick);
  m_timer->start();
  // The clock starts with the timer, so the first tick measures from the window's opening.
  m_clock.start();
  // The face takes the focus first, so the keyboard drives the panel at once.
  m_face->setFocus();
  Refresh();
  // Sized after Refresh, when the status text and the tables hold their first contents.
  resize(sizeHint());
}

CPreviewDlg::~CPreviewDlg() = default;

// Unlike TimerTick, this advances even a paused model and does not cap ms.
void CPreviewDlg::Advance(uint32_t ms) {
  m_model->Tick(ms);
  Refresh();
}

void CPreviewDlg::TimerTick() {
  // restart is called on every tick, paused or not, so time spent paused is never counted once the
  // panel runs again.
  const qint64 ms = m_clock.restart();
  // A tick delayed to 400 ms advances the panel by at most kMaxTickMs; a zero interval advances
  // nothing.
  if (m_model->Running() && ms > 0) Advance(static_cast<uint32_t>(std::min<qint64>(ms, PreviewModel::kMaxTickMs)));
}

void CPreviewDlg::RunOrPause() {
  m_model->Press(m_model->Running() ? "pause" : "run", {});
  // Restarted so the time before Run was pressed is not added to the first tick.
  m_clock.restart();
  Refresh();
}

void CPreviewDlg::StepOnce() {
  m_model->Press("step", {});
  Refresh();
}

void CPreviewDlg::AddWatch() {
  // Blank input is ignored without a message.
  const std::string text = m_watchInput->text().trimmed().toStdString();
  if (text.empty()) return;
  // An empty error means the watch was added; on an error the input stays so the address can be
  // corrected.
  const std::string error = m_model->AddWatch(text);
  if (!error.empty()) {
    m_prompt.ShowMessage(error);
    return;
  }
  m_watchInput->clear();
  Refresh();
}

void CPreviewDlg::WatchEdited(QTableWidgetItem* item) {
  // Only the Value column is editable, and changes made while filling the table are not the
  // user's.
  if (m_filling || item == nullptr || item->column() != kColValue) return;
  const std::string error =
      m_model->SetWatchValue(static_cast<size_t>(item->row()), item->text().trimmed().toStdString());
  // Refresh puts the model's value back in the cell, so a refused entry does not stay shown.
  if (!error.empty()) m_prompt.ShowMessage(error);
  Refresh();
}

void CPreviewDlg::WatchDoubleClicked(int row, int column) {
  if (row < 0) return;
  // A bit is toggled wherever it is double-clicked; a word's value cell
  // opens for typing as usual.
  if (m_model->ToggleWatch(static_cast<size_t>(row))) {
    Refresh();
  } else if (column != kColValue) {
    // In the Value column the table's own double-click editing already opens the cell.
    m_watches->editItem(m_watches->item(row, kColValue));
  }
}

void CPreviewDlg::RemoveWatch() {
  const int row = m_watches->currentRow();
  // With no current row there is nothing to remove.
  if (row < 0) return;
  m_model->RemoveWatch(static_cast<size_t>(row));
  Refresh();
}

void CPreviewDlg::RefreshWatchValues() {
  // A cell being typed into keeps what the user typed.
  // The cell editor is a child of the table with the keyboard focus.
  const QWidget* focus = QApplication::focusWidget();
  // Focus on the table itself still allows the refresh; only a focused child, the open editor,
  // stops it.
  if (focus != nullptr && focus != m_watches && m_watches->isAncestorOf(focus)) return;
  const auto rows = m_model->Rows();
  m_filling = true;
  // Extra rows are dropped when watches were removed, and new rows start without items.
  if (m_watches->rowCount() != static_cast<int>(rows.size())) m_watches->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < kColumnCount; ++c) {
      const QString text = Q(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
      QTableWidgetItem* item = m_watches->item(r, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        // Items are made on demand; only the Value cell can be edited.
        if (c != kColValue) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_watches->setItem(r, c, item);
      }
      // Text is set only when it differs, so unchanged cells do not emit itemChanged on each 50 ms
      // refresh.
      if (item->text() != text) item->setText(text);
    }
  }
  m_filling = false;
}

void CPreviewDlg::Refresh() {
  m_status->setText(Q(m_model->StatusText()));
  const bool running = m_model->Running();
  m_run->setText(running ? tr("&Pause") : tr("R&un"));
  // Step is offered only while the panel is paused.
  m_step->setEnabled(!running);
  RefreshWatchValues();
  // Remove needs at least one watch row.
  m_remove->setEnabled(m_watches->rowCount() > 0);
  const std::vector<std::string> alarms = m_model->AlarmRows();
  // The alarm list is rebuilt only when its count or any text differs, so a selection in it
  // survives the timer's refreshes.
  bool same = m_alarms->count() == static_cast<int>(alarms.size());
  for (int i = 0; same && i < m_alarms->count(); ++i) same = m_alarms->item(i)->text() == Q(alarms[static_cast<size_t>(i)]);
  if (!same) {
    m_alarms->clear();
    for (const std::string& a : alarms) m_alarms->addItem(Q(a));
  }
  // The face repaints its live display from the model's current runtime state.
  m_face->update();
}

}  // namespace orx
