#include "comm/CProgressDlg.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "comm/PanelTransfer.h"

namespace orx {

CProgressDlg::CProgressDlg(CPanelLink& link, std::function<std::string(const TransferItem&)> nameOf, QWidget* parent)
    : QDialog(parent), m_link(link), m_nameOf(std::move(nameOf)) {
  setWindowTitle(QString::fromUtf8(text::kProgressCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  m_label = new QLabel(this);
  m_label->setMinimumWidth(260);
  layout->addWidget(m_label);
  m_bar = new QProgressBar(this);
  m_bar->setRange(0, 100);
  m_bar->setValue(0);
  layout->addWidget(m_bar);
  m_stop = new QPushButton(QStringLiteral("Stop(&S)"), this);
  layout->addWidget(m_stop, 0, Qt::AlignHCenter);
  connect(m_stop, &QPushButton::clicked, this, &CProgressDlg::OnStop);
}

void CProgressDlg::OnLinkItem(int code, const TransferItem& item) {
  // The item is copied here, on the worker's thread; the widgets change on
  // the dialog's own thread.
  TransferItem copy = item;
  QMetaObject::invokeMethod(this, [this, code, copy] { Apply(code, copy); }, Qt::QueuedConnection);
}

void CProgressDlg::Apply(int code, const TransferItem& item) {
  m_item = item;
  m_code = code;
  // After Stop the dialog is closing: the notice only records how the
  // session ended.
  if (m_stopped) return;
  if (code == kItemMore || code == kItemStarts || code == kItemComplete) {
    m_label->setText(QString::fromStdString(m_nameOf ? m_nameOf(item) : std::string()));
    const int percent = ProgressPercent(code, item);
    if (percent >= 0) m_bar->setValue(percent);
    return;
  }
  if (code == kItemAllDone || code == kItemFailed) {
    emit sessionEnded(code);
    done(kEnded);
  }
}

void CProgressDlg::OnStop() {
  if (m_stopped) return;
  m_stopped = true;
  m_link.StopSession();
  // The worker has ended; whatever it queued before, such as the failure of
  // the exchange that was in progress, is read now so the command can tell.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  done(kStopped);
}

void CProgressDlg::reject() { OnStop(); }

int CProgressDlg::Percent() const { return m_bar->value(); }
QString CProgressDlg::ItemLabel() const { return m_label->text(); }

}  // namespace orx
