/*
 * Runs downloads and uploads as a loop of rounds. Each round reopens the one shared CTransferDlg,
 * builds the item list, runs it as a link session under a CProgressDlg and turns the ending into a
 * report. The progress dialog is the link's notify window only for the session, and the previous
 * observer is restored on each path after it is set. A round returns true only when the report
 * asks for a retry. A cancelled selection, an empty list, a failed start or a damaged upload end
 * the loop.
 */
#include "comm/CTransferCommands.h"

#include "comm/CPanelLink.h"
#include "comm/CProgressDlg.h"
#include "comm/CTransferDlg.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "project/COrbisDoc.h"

namespace orx {

CTransferCommands::CTransferCommands(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent)
    : m_doc(doc), m_link(link), m_prompt(prompt), m_parent(parent) {}

CTransferCommands::~CTransferCommands() = default;

// Created on first use and reused for every round; Prepare is called on it each time with the
// direction and the current port.
CTransferDlg& CTransferCommands::SelectionDialog() {
  if (!m_selection) {
    m_selection = std::make_unique<CTransferDlg>(m_doc, m_link, m_prompt, m_parent);
    m_selection->SetDialogRunner(&m_runner);
  }
  return *m_selection;
}

void CTransferCommands::Download() {
  while (RunOnce(false, false)) {
  }
}

void CTransferCommands::Upload(bool confirmReplace) {
  while (RunOnce(true, confirmReplace)) {
  }
}

bool CTransferCommands::RunOnce(bool upload, bool confirmReplace) {
  SelectionDialog().Prepare(upload, m_doc.Port(), confirmReplace);
  // Cancel ends the loop without touching the link or m_state.
  if (RunDialog(m_runner, *m_selection) != QDialog::Accepted) return false;
  m_state = upload ? kUploading : kDownloading;
  // The chosen port stays with the project's settings.
  if (m_selection->Settings() != m_doc.Port()) m_doc.ChangeComPort(m_selection->Settings());

  PanelTransfer transfer;
  const std::vector<TransferItem> items =
      upload ? transfer.BuildUpload(m_selection->Choice())
             : transfer.BuildDownload(m_doc, m_selection->Choice(), m_selection->DriverFlag(), &m_prompt);
  // With nothing to send, the link is disconnected and its last error, if any, is shown.
  if (items.empty()) {
    m_link.Disconnect();
    if (m_link.LastError() != 0) m_prompt.ShowMessage(m_link.FormatLastError());
    return false;
  }

  CProgressDlg progress(m_link, [this](const TransferItem& item) { return TransferItemName(m_doc, item); },
                        m_parent);
  LinkObserver* previous = m_link.SetNotifyWindow(&progress);
  // Any value other than 1 counts as a failed start, and the observer is restored before
  // returning.
  if (m_link.StartSession(items.data(), items.size(), false, false) != 1) {
    m_link.SetNotifyWindow(previous);
    if (m_link.LastError() != 0) m_prompt.ShowMessage(m_link.FormatLastError());
    return false;
  }
  const int result = RunDialog(m_runner, progress);
  m_link.StopSession();  // the worker has ended or is stopped here; joins it
  m_link.SetNotifyWindow(previous);

  // A result other than kEnded means Stop, Escape or the close button ended the dialog.
  const bool stopped = result != CProgressDlg::kEnded || progress.StoppedByUser();
  if (stopped) m_state = kStoppedByUser;
  const SessionReport report = ReportSessionEnd(progress.LastCode(), stopped,
                                                TransferItemName(m_doc, progress.LastItem()), m_link.LastError());
  if (report.end == SessionEnd::kCompleted) {
    if (upload) {
      std::string reason;
      if (!transfer.TakeOverUpload(m_doc, m_link, &reason)) {
        // Every item arrived, so the line is not at fault: no retry, and no
        // success message for a project that did not change.
        m_state = kCompleted;
        m_prompt.ShowMessage(Format(text::kUploadDamaged, reason.c_str()));
        return false;
      }
      // Only a taken-over upload marks the project modified and calls m_onUploaded.
      m_doc.SetModified(true);
      if (m_onUploaded) m_onUploaded();
    }
    m_state = kCompleted;
  }
  if (!report.message.empty()) m_prompt.ShowMessage(report.message);
  // After a failure the selection dialog opens again so the user can retry
  // or cancel.
  return report.retry;
}

}  // namespace orx
