#pragma once
// The commands that act on the panel itself rather than on project areas:
// Password, Clear Password, Date/Time and Font. The main frame holds one
// object and calls the four commands; the panel work is the core's, this
// side only shows the dialogs, the wait cursor and the messages.
#include <QString>
#include <functional>
#include <string>

#include "app/DialogRunner.h"
#include "base/Observers.h"
#include "comm/PanelServices.h"
#include "comm/PanelTransfer.h"

class QWidget;

namespace orx {

class COrbisDoc;
class CPanelLink;
class CProgressDlg;
class GuiPrompt;

// The core reports through a plain Prompt; the editor shows the password
// texts with their caption and icon, and every box without the wait cursor
// over it (the user has to read and click it).
class ServicePrompt : public Prompt {
 public:
  explicit ServicePrompt(GuiPrompt& prompt) : m_prompt(prompt) {}
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;

 private:
  GuiPrompt& m_prompt;
};

// The wait cursor of a synchronous panel exchange. Boxes and dialogs shown
// meanwhile take it down for as long as they are up (CursorPause).
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  // Ends the wait cursor early (a transfer with its own progress dialog).
  void Release();

 private:
  bool m_active = true;
};

// Takes a wait cursor down while a box or dialog is up, and puts it back.
class CursorPause {
 public:
  CursorPause();
  ~CursorPause();
  CursorPause(const CursorPause&) = delete;
  CursorPause& operator=(const CursorPause&) = delete;

 private:
  bool m_paused = false;
};

// The password question without the wait cursor over it.
class CursorFreeAsker : public PasswordAsker {
 public:
  explicit CursorFreeAsker(PasswordAsker& inner) : m_inner(inner) {}
  bool AskPassword(std::string& password) override;

 private:
  PasswordAsker& m_inner;
};

class CPanelServiceCommands {
 public:
  // The font chooser: gets the starting folder and the filter, returns the
  // chosen path or an empty text when cancelled. Tests put a function here
  // instead of the file dialog.
  using PathAsker = std::function<QString(const QString& directory, const QString& filter)>;

  CPanelServiceCommands(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent);

  // Tests fill in the dialogs through a runner instead of exec().
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
  void SetPathAsker(PathAsker asker) { m_pathAsker = std::move(asker); }

  // "Password": the Set Password dialog.
  void Password();
  // "Clear Password": no dialog of its own; the password is asked for when
  // the panel has one.
  void ClearPassword();
  // "Date/Time": the Set Date/Time dialog with the live panel clock.
  void DateTime();
  // "Font": choose a font file under the program's Fonts folder and send it
  // to the panel under the progress dialog.
  void Font();

  // Where the font chooser starts, and its filter.
  QString FontDirectory() const;
  static QString FontFilter();

  // How the last command that reached the core ended.
  const ServiceResult& LastResult() const { return m_result; }
  // Whether the last Font command showed its progress dialog.
  bool ProgressShown() const { return m_progressShown; }

 private:
  COrbisDoc& m_doc;
  CPanelLink& m_link;
  GuiPrompt& m_prompt;
  QWidget* m_parent;
  DialogRunner m_runner;
  PathAsker m_pathAsker;
  ServiceResult m_result;
  bool m_progressShown = false;
};

}  // namespace orx
