#pragma once
// "Processing...": the modal progress of a worker session. The worker's
// notifications arrive on its own thread and are handed to this dialog's
// thread with a queued call; the dialog copies the item at once.
#include <QDialog>
#include <functional>

#include "comm/CPanelLink.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orx {

class CProgressDlg : public QDialog, public LinkObserver {
  Q_OBJECT

 public:
  // Result codes of the dialog: the session ended (success or failure), or
  // the user stopped it.
  static constexpr int kEnded = 2;
  static constexpr int kStopped = 0;

  // `nameOf` gives the label text of an item.
  CProgressDlg(CPanelLink& link, std::function<std::string(const TransferItem&)> nameOf,
               QWidget* parent = nullptr);

  // LinkObserver, called on the worker thread.
  void OnLinkItem(int code, const TransferItem& item) override;

  int Percent() const;
  QString ItemLabel() const;
  QPushButton* StopButton() const { return m_stop; }
  // The item of the last notification and its code. Stop reads the notices
  // the worker queued before it ended, so after a Stop these still tell
  // whether the exchange in progress failed.
  const TransferItem& LastItem() const { return m_item; }
  int LastCode() const { return m_code; }
  bool StoppedByUser() const { return m_stopped; }

 signals:
  // A session end (4 all done, 5 failed) reached the dialog's thread.
  void sessionEnded(int code);

 public slots:
  void OnStop();
  // Escape and the window's close button stop the session like Stop does.
  void reject() override;

 private:
  void Apply(int code, const TransferItem& item);

  CPanelLink& m_link;
  std::function<std::string(const TransferItem&)> m_nameOf;
  QProgressBar* m_bar;
  QLabel* m_label;
  QPushButton* m_stop;
  TransferItem m_item;
  int m_code = 0;
  bool m_stopped = false;
};

}  // namespace orx
