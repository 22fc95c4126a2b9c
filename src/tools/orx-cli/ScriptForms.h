#pragma once
// The pane and dialog commands of `orx-cli script`: `set`, `open`, `press`,
// `rows`, `ok`, `cancel`, `props` and `answer`. They drive the same models
// the editor's panes and dialogs are views of: the topmost open dialog, or
// the pane the editor would show when none is open (the only selected tag's
// page, else the screen's).
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orx {
class COrbisDoc;
class CSCREEN;
class FormModel;
}  // namespace orx

namespace orx::cli {

class ScriptHost;

class ScriptForms {
 public:
  ScriptForms(COrbisDoc& doc, CSCREEN& canvas, ScriptHost& host, std::ostream& out);
  ~ScriptForms();

  // True when the verb is one of these commands.
  static bool Handles(const std::string& verb);
  // `line` is the whole line: a `set` value runs to its end.
  bool Execute(const std::string& verb, std::string_view line, const std::vector<std::string>& args,
               std::string& error);
  // A dialog is open (a screen change or a canvas gesture closes nothing).
  bool HasDialog() const { return m_dialog != nullptr; }

 private:
  bool DoSet(std::string_view line, std::string& error);
  bool DoOpen(const std::vector<std::string>& args, std::string& error);
  bool DoPress(const std::vector<std::string>& args, std::string& error);
  bool DoRows(std::string& error);
  bool DoClose(bool ok, std::string& error);
  void DoProps();
  // The pane the editor would show now; null without a screen.
  std::unique_ptr<FormModel> MakePane();
  FormModel* Topmost(std::unique_ptr<FormModel>& pane);
  bool OpenMessageEdit(std::string& error);
  bool OpenUsages(const std::vector<std::string>& args, std::string& error);

  COrbisDoc& m_doc;
  CSCREEN& m_canvas;
  ScriptHost& m_host;
  std::ostream& m_out;
  std::unique_ptr<FormModel> m_dialog;
};

}  // namespace orx::cli
