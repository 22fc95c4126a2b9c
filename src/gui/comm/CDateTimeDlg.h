#pragma once
// "Set Date/Time": the PC clock and the panel clock side by side, both live,
// and the setting of the panel clock from the PC clock or a chosen value.
// While the dialog is open the link's worker reads the panel clock over and
// over; the dialog stops it around its own setting and when it closes.
#include <QDialog>
#include <memory>
#include <optional>

#include "app/DialogRunner.h"
#include "comm/PanelServices.h"

class QDateEdit;
class QLabel;
class QRadioButton;
class QTimeEdit;
class QTimer;

namespace orx {

class CPanelLink;
class DialogPasswordAsker;
class GuiPrompt;

class CDateTimeDlg : public QDialog {
  Q_OBJECT

 public:
  // `runner` shows the "Confirm Password" dialog (null: exec()).
  CDateTimeDlg(CPanelLink& link, GuiPrompt& prompt, const DialogRunner* runner, QWidget* parent = nullptr);
  ~CDateTimeDlg() override;

  // Starts the repeating read of the panel clock (the dialog's opening).
  // False when the worker could not start; the label then stays empty.
  bool StartReading();

  // "Below value" (true) or "PC Clock" (false).
  void SetBelowValue(bool below);
  // The value the pickers hold, with its weekday; nothing for a value the
  // panel cannot hold.
  std::optional<PanelDateTime> PickedValue() const;

  QLabel* PcClockLabel() const { return m_pcClock; }
  QLabel* HmiClockLabel() const { return m_hmiClock; }
  QRadioButton* PcClockChoice() const { return m_pcChoice; }
  QRadioButton* BelowValueChoice() const { return m_belowChoice; }
  QDateEdit* DateEdit() const { return m_date; }
  QTimeEdit* TimeEdit() const { return m_time; }

  bool Attempted() const { return m_attempted; }
  const ServiceResult& LastResult() const { return m_result; }

 public slots:
  // Sets the panel clock and restarts the reading; the dialog stays open.
  void accept() override;
  // Every way of closing stops the reading and disconnects first.
  void done(int result) override;

 private slots:
  void RefreshPcClock();

 private:
  void ShowPanelClock(const PanelDateTime& value);
  void StopReading();

  CPanelLink& m_link;
  GuiPrompt& m_prompt;
  std::unique_ptr<DialogPasswordAsker> m_asker;
  std::unique_ptr<PanelClockWatcher> m_watcher;
  QLabel* m_pcClock;
  QLabel* m_hmiClock;
  QRadioButton* m_pcChoice;
  QRadioButton* m_belowChoice;
  QDateEdit* m_date;
  QTimeEdit* m_time;
  QTimer* m_timer;
  ServiceResult m_result;
  bool m_attempted = false;
  bool m_reading = false;
};

}  // namespace orx
