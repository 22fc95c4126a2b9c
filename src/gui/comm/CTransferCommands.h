#pragma once
// The Download and Upload commands of the editor view: the item-selection
// dialog, the session on the worker thread under the progress dialog, the
// messages afterwards, and the retry after a failure.
#include <functional>
#include <memory>

#include "app/DialogRunner.h"
#include "comm/PanelTransfer.h"

class QWidget;

namespace orx {

class COrbisDoc;
class CPanelLink;
class CTransferDlg;
class GuiPrompt;

class CTransferCommands {
 public:
  enum SessionState { kDownloading = 0, kUploading = 1, kStoppedByUser = 2, kCompleted = 3, kIdle = -1 };

  CTransferCommands(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent);
  ~CTransferCommands();

  // Tests fill in the dialogs through a runner instead of exec().
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
  // Called after an upload changed the project (the view refreshes).
  void SetUploadedHandler(std::function<void()> handler) { m_onUploaded = std::move(handler); }

  void Download();
  // `confirmReplace`: the canvas shows a screen, so ask before replacing.
  void Upload(bool confirmReplace);

  SessionState State() const { return m_state; }
  // Built the first time either command runs (the window's start-up does
  // not wait for it) and kept, with its choices, from then on.
  CTransferDlg& SelectionDialog();

 private:
  // One pass of the command; true when the command is to run again.
  bool RunOnce(bool upload, bool confirmReplace);

  COrbisDoc& m_doc;
  CPanelLink& m_link;
  GuiPrompt& m_prompt;
  QWidget* m_parent;
  DialogRunner m_runner;
  std::unique_ptr<CTransferDlg> m_selection;
  std::function<void()> m_onUploaded;
  SessionState m_state = kIdle;
};

}  // namespace orx
