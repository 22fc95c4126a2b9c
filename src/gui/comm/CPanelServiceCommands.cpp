#include "comm/CPanelServiceCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

#include "app/AppContext.h"
#include "base/Strings.h"
#include "comm/CConfirmPasswordDlg.h"
#include "comm/CDateTimeDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CProgressDlg.h"
#include "comm/CSetPasswordDlg.h"
#include "common/GuiPrompt.h"
#include "project/COrbisDoc.h"

namespace orx {

namespace {

// The password texts are shown under "Password Input"; the two that report
// a done change with the information icon, the refusals with a warning.
bool PasswordBox(const std::string& text, GuiPrompt::Icon* icon) {
  static constexpr const char* kWarnings[] = {text::kPasswordNotInput, text::kPasswordCharacters,
                                              text::kPasswordTooLong,  text::kInvalidPassword,
                                              text::kPasswordChangeFailed, text::kPasswordClearFailed};
  static constexpr const char* kInformation[] = {text::kPasswordChanged, text::kPasswordCleared};
  for (const char* warning : kWarnings) {
    if (text == warning) {
      *icon = GuiPrompt::kIconWarning;
      return true;
    }
  }
  for (const char* information : kInformation) {
    if (text == information) {
      *icon = GuiPrompt::kIconInformation;
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- ServicePrompt ----

void ServicePrompt::ShowMessage(const std::string& text) {
  CursorPause pause;
  GuiPrompt::Icon icon = GuiPrompt::kIconNone;
  if (PasswordBox(text, &icon)) {
    m_prompt.ShowBox(text, text::kPasswordCaption, icon);
  } else {
    m_prompt.ShowMessage(text);
  }
}

bool ServicePrompt::AskYesNo(const std::string& text) {
  CursorPause pause;
  return m_prompt.AskYesNo(text);
}

// ---- Cursors ----

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { Release(); }

void WaitCursor::Release() {
  if (!m_active) return;
  m_active = false;
  QApplication::restoreOverrideCursor();
}

CursorPause::CursorPause() {
  const QCursor* cursor = QApplication::overrideCursor();
  if (cursor != nullptr && cursor->shape() == Qt::WaitCursor) {
    m_paused = true;
    QApplication::restoreOverrideCursor();
  }
}

CursorPause::~CursorPause() {
  if (m_paused) QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool CursorFreeAsker::AskPassword(std::string& password) {
  CursorPause pause;
  return m_inner.AskPassword(password);
}

// ---- The commands ----

CPanelServiceCommands::CPanelServiceCommands(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent)
    : m_doc(doc), m_link(link), m_prompt(prompt), m_parent(parent) {}

void CPanelServiceCommands::Password() {
  CSetPasswordDlg dialog(m_link, m_prompt, m_parent);
  RunDialog(m_runner, dialog);
  if (dialog.Attempted()) m_result = dialog.LastResult();
}

void CPanelServiceCommands::ClearPassword() {
  WaitCursor wait;
  ServicePrompt prompt(m_prompt);
  DialogPasswordAsker dialogAsker(m_prompt, m_parent, &m_runner);
  CursorFreeAsker asker(dialogAsker);
  m_result = orx::ClearPassword(m_link, prompt, asker);
}

void CPanelServiceCommands::DateTime() {
  CDateTimeDlg dialog(m_link, m_prompt, &m_runner, m_parent);
  dialog.StartReading();
  RunDialog(m_runner, dialog);
  if (dialog.Attempted()) m_result = dialog.LastResult();
}

QString CPanelServiceCommands::FontDirectory() const {
  return QDir(QString::fromStdString(m_doc.App().ProgramDirectory())).filePath(QStringLiteral("Fonts"));
}

QString CPanelServiceCommands::FontFilter() {
  return QStringLiteral("Font Files(*.BMA);;All Files (*.*)");
}

void CPanelServiceCommands::Font() {
  m_progressShown = false;
  const QString path = m_pathAsker ? m_pathAsker(FontDirectory(), FontFilter())
                                   : QFileDialog::getOpenFileName(m_parent, QString(), FontDirectory(), FontFilter());
  if (path.isEmpty()) return;

  WaitCursor wait;
  ServicePrompt prompt(m_prompt);
  DialogPasswordAsker dialogAsker(m_prompt, m_parent, &m_runner);
  CursorFreeAsker asker(dialogAsker);
  CProgressDlg progress(
      m_link, [](const TransferItem&) { return std::string(text::kItemFont); }, m_parent);

  // The transfer runs on the link's worker; this thread keeps the window
  // alive while it waits, so the progress dialog moves and its Stop works.
  bool shown = false;
  auto poll = [&]() {
    if (!shown) {
      shown = true;
      m_progressShown = true;
      wait.Release();
      progress.open();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Closing the dialog any other way than by the session's end counts as
    // Stop, so a transfer never goes on without its dialog.
    const bool closedByUser = !progress.isVisible() && progress.result() != CProgressDlg::kEnded;
    return progress.StoppedByUser() || closedByUser;
  };
  m_result = DownloadFont(m_link, prompt, asker, path.toStdString(), m_doc.FontBuffer(), &progress, poll);
  progress.hide();
  wait.Release();
  // A stopped transfer leaves no message of its own; a link error behind it
  // is still the user's to see. Every other ending was reported already.
  if (m_result.outcome == ServiceOutcome::kStopped && m_link.LastError() != 0) {
    prompt.ShowMessage(m_link.FormatLastError());
  }
}

}  // namespace orx
