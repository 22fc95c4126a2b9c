/*
 * Builds the Set Date/Time dialog, keeps the PC label ticking from a one-second timer and fills
 * the HMI label from a PanelClockWatcher whose callbacks are queued onto the dialog's thread.
 * StartReading starts the watcher. accept pauses it around SetClock and restarts it only while
 * m_reading is set. done and the destructor both go through StopReading, which finishes the
 * watcher at most once. SetClock gets no value under "PC Clock" and the picker value under "Below
 * value".
 */
#include "comm/CDateTimeDlg.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "comm/CConfirmPasswordDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CPanelServiceCommands.h"
#include "common/GuiPrompt.h"

namespace orx {

namespace {

constexpr int kPcClockRefreshMs = 1000;

}  // namespace

CDateTimeDlg::CDateTimeDlg(CPanelLink& link, GuiPrompt& prompt, const DialogRunner* runner, QWidget* parent)
    : QDialog(parent), m_link(link), m_prompt(prompt),
      m_asker(std::make_unique<DialogPasswordAsker>(prompt, this, runner)) {
  setWindowTitle(QStringLiteral("Set Date/Time"));
  auto* layout = new QVBoxLayout(this);

  auto* clocks = new QFormLayout;
  m_pcClock = new QLabel(this);
  m_hmiClock = new QLabel(this);
  clocks->addRow(QStringLiteral("PC Clock:"), m_pcClock);
  clocks->addRow(QStringLiteral("HMI Clock:"), m_hmiClock);
  layout->addLayout(clocks);

  auto* group = new QGroupBox(QStringLiteral("Set Value"), this);
  auto* groupLayout = new QVBoxLayout(group);
  m_pcChoice = new QRadioButton(QStringLiteral("PC Clock"), group);
  m_belowChoice = new QRadioButton(QStringLiteral("Below value"), group);
  groupLayout->addWidget(m_pcChoice);
  groupLayout->addWidget(m_belowChoice);
  auto* pickers = new QFormLayout;
  const QDateTime now = QDateTime::currentDateTime();
  m_date = new QDateEdit(now.date(), group);
  // The panel's clock keeps four-digit years.
  m_date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  m_date->setCalendarPopup(true);
  m_time = new QTimeEdit(now.time(), group);
  m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  auto* pickerRow = new QHBoxLayout;
  pickerRow->addWidget(m_date);
  pickerRow->addWidget(m_time);
  pickers->addRow(QStringLiteral("HMI Clock Set:"), pickerRow);
  groupLayout->addLayout(pickers);
  layout->addWidget(group);
  // With PC Clock checked, accept passes an empty optional to SetClock instead of the picker
  // value.
  m_pcChoice->setChecked(true);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDateTimeDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDateTimeDlg::reject);
  layout->addWidget(buttons);

  m_timer = new QTimer(this);
  m_timer->setInterval(kPcClockRefreshMs);
  connect(m_timer, &QTimer::timeout, this, &CDateTimeDlg::RefreshPcClock);
  // Called once directly so the label is filled at once instead of after the first 1000 ms tick.
  RefreshPcClock();
  m_timer->start();

  // The readings arrive on the link's worker thread; the label changes on
  // this dialog's thread. A reading queued while the dialog is destroyed is
  // dropped with it.
  m_watcher = std::make_unique<PanelClockWatcher>(m_link, [this](const PanelDateTime& value) {
    // The lambda captures the reading by value, so the queued call does not refer back to the
    // worker's argument.
    QMetaObject::invokeMethod(this, [this, value] { ShowPanelClock(value); }, Qt::QueuedConnection);
  });
}

CDateTimeDlg::~CDateTimeDlg() {
  // The worker must be gone before the widgets its readings reach.
  StopReading();
}

bool CDateTimeDlg::StartReading() {
  // m_reading is set even when Start fails, so StopReading still calls Finish later.
  m_reading = true;
  return m_watcher->Start();
}

void CDateTimeDlg::StopReading() {
  // done and the destructor both reach here; the flag keeps Finish to a single call.
  if (!m_reading) return;
  m_reading = false;
  m_watcher->Finish();
}

void CDateTimeDlg::SetBelowValue(bool below) { (below ? m_belowChoice : m_pcChoice)->setChecked(true); }

std::optional<PanelDateTime> CDateTimeDlg::PickedValue() const {
  const QDate date = m_date->date();
  const QTime time = m_time->time();
  // The optional is empty when MakeDateTime refuses these fields; accept then shows the
  // invalid-value message.
  return MakeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

void CDateTimeDlg::RefreshPcClock() { m_pcClock->setText(QString::fromStdString(FormatDateTime(LocalNow()))); }

void CDateTimeDlg::ShowPanelClock(const PanelDateTime& value) {
  // A reading that fails the check leaves the last shown text in place rather than blanking the
  // label.
  if (!IsValidDateTime(value)) return;
  m_hmiClock->setText(QString::fromStdString(FormatDateTime(value)));
}

void CDateTimeDlg::accept() {
  // Set before any check, so DateTime copies m_result even after an invalid-value return that left
  // it unchanged.
  m_attempted = true;
  ServicePrompt prompt(m_prompt);
  CursorFreeAsker asker(*m_asker);
  std::optional<PanelDateTime> value;
  if (m_belowChoice->isChecked()) {
    value = PickedValue();
    if (!value) {
      prompt.ShowMessage(text::kInvalidValue);
      return;
    }
  }
  // The wait cursor goes up only after the value check. ServicePrompt and CursorFreeAsker still
  // take it down for any box or password dialog SetClock shows.
  WaitCursor wait;
  // The watcher is paused for the length of SetClock and started again afterwards.
  m_watcher->Pause();
  m_result = SetClock(m_link, prompt, asker, value);
  // The reading goes on whatever the setting's outcome.
  if (m_reading) m_watcher->Start();
  if (m_result.ok()) {
    // The success box goes through m_prompt directly, with no CursorPause, so the cursor must be
    // released first.
    wait.Release();
    m_prompt.ShowBox(text::kClockSet, windowTitle().toStdString(), GuiPrompt::kIconInformation);
  }
}

void CDateTimeDlg::done(int result) {
  // The reading and the PC clock timer stop before QDialog::done, whatever the result code.
  StopReading();
  m_timer->stop();
  QDialog::done(result);
}

}  // namespace orx
