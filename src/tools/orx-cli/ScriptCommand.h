#pragma once
// The interpreter of `orx-cli script`: drives the headless canvas of one
// project with a plain-text script, one command per line, so that editing
// scenarios can be replayed exactly and checked by their printed output.
//
// The run starts as the editor's view does after opening a project: the
// first screen is shown, the Selection tool is active and the canvas has the
// keyboard focus. Only the mouse, `focus` and Select All move the focus;
// `screen N` only changes the screen shown, as a script has no list to click.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptForms.h"
#include "ScriptHost.h"
#include "editor/CSCREEN.h"
#include "editor/ClipboardHost.h"
#include "project/COrbisDoc.h"

namespace orx {
class COrbisDoc;
}

namespace orx::cli {

// The script is the document's view: an undo or redo rebuilds the screens
// and asks it which screen to show again.
class ScriptCommand : private DocumentView {
 public:
  ScriptCommand(COrbisDoc& doc, std::ostream& out, const GridSettings& grid);
  ~ScriptCommand();
  ScriptCommand(const ScriptCommand&) = delete;
  ScriptCommand& operator=(const ScriptCommand&) = delete;

  // Runs every line. On the first bad line prints "error: line N: ..." and
  // returns false, leaving the lines before it done.
  bool Run(std::istream& script);
  // One line without its number; false with `error` set when it is bad.
  bool Execute(std::string_view line, std::string& error);

 private:
  bool DoScreen(const std::vector<std::string>& args, std::string& error);
  bool DoTool(const std::vector<std::string>& args, std::string& error);
  bool DoMouse(const std::string& verb, const std::vector<std::string>& args, std::string& error);
  bool DoKey(const std::vector<std::string>& args, std::string& error);
  bool DoContext(const std::vector<std::string>& args, std::string& error);
  bool DoCmd(const std::vector<std::string>& args, std::string& error);
  bool DoFocus(const std::vector<std::string>& args, std::string& error);
  bool DoGrid(const std::string& verb, const std::vector<std::string>& args, std::string& error);
  void Dump();

  // Cut, Copy, Paste and Delete act on the control with the focus.
  void ClipboardCommand(const std::string& name);
  void ScreenListCommand(const std::string& name);
  // Delete Screen on the marked screens; the view then shows the screen at
  // the place of the first deleted one.
  void DeleteMarkedScreens(bool cut);
  void ShowScreen(CScreenData* screen);
  void Say(const std::string& message);
  bool DoUndoRedo(bool undo, const std::vector<std::string>& args, std::string& error);
  bool ExecuteCanvas(const std::string& verb, const std::vector<std::string>& args, std::string& error);

  // ---- DocumentView ----
  void ShowNoScreen() override;
  int ShownScreenNumber() const override;
  void ShowRestoredScreen(int number) override;

  COrbisDoc& m_doc;
  std::ostream& m_out;
  ScriptHost m_host;
  CSCREEN m_canvas;
  MemoryClipboard m_clipboard;
  ScriptForms m_forms;
  std::vector<uint16_t> m_marked;
};

}  // namespace orx::cli
