/*
 * Carries out the pane and dialog verbs of a script against the form models that the editor's
 * panes and dialogs show. Execute sends each verb to its handler. Set and press act on what
 * Topmost returns: the open dialog, or the property dialog a resource list holds in front of it,
 * or else a pane built afresh for the only selected tag or the shown screen. Only one dialog is
 * held at a time: open fills it only while it is empty, and ok or cancel empties it. Edits that
 * change the project mark the document modified, and what the editor would show is printed to the
 * output stream.
 */
#include "ScriptForms.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "ProjectJson.h"
#include "CliCommands.h"
#include "ScriptHost.h"
#include "app/AppContext.h"
#include "base/Strings.h"
#include "dialogs/MessageEditModel.h"
#include "dialogs/ParameterModel.h"
#include "dialogs/ResourceModels.h"
#include "dialogs/ScreenPaneModel.h"
#include "dialogs/PreviewModel.h"
#include "dialogs/ProblemListModel.h"
#include "dialogs/SerialPortsModel.h"
#include "comm/SerialDeviceFinder.h"
#include "dialogs/TagPaneModel.h"
#include "dialogs/TextLikePaneModels.h"
#include "editor/CSCREEN.h"
#include "project/COrbisDoc.h"
#include "tags/CMessageTag.h"

namespace orx::cli {

namespace {

// Only spaces and tabs separate the words of a set line; a trailing carriage return or newline is
// trimmed from the value separately.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The only selected tag of the shown screen, or null.
CTag* OnlySelected(const CSCREEN& canvas) {
  // No screen, no selected tag or several selected tags all give null, so callers fall back to the
  // screen's own pane.
  const CScreenData* screen = canvas.GetScreen();
  if (screen == nullptr || screen->Selection().size() != 1) return nullptr;
  return screen->Selection().front();
}

}  // namespace

ScriptForms::ScriptForms(COrbisDoc& doc, CSCREEN& canvas, ScriptHost& host, std::ostream& out)
    : m_doc(doc), m_canvas(canvas), m_host(host), m_out(out) {}

ScriptForms::~ScriptForms() = default;

bool ScriptForms::Handles(const std::string& verb) {
  return verb == "set" || verb == "open" || verb == "press" || verb == "rows" || verb == "ok" ||
         verb == "cancel" || verb == "props" || verb == "answer";
}

bool ScriptForms::Execute(const std::string& verb, std::string_view line, const std::vector<std::string>& args,
                          std::string& error) {
  // Set gets the raw line instead of the split arguments, so that its value keeps its blanks as
  // written.
  if (verb == "set") return DoSet(line, error);
  if (verb == "open") return DoOpen(args, error);
  if (verb == "press") return DoPress(args, error);
  // Answer is handled before the no-argument rule because it is the last verb here that takes an
  // argument.
  if (verb == "answer") {
    if (args.size() != 1 || (args[0] != "yes" && args[0] != "no")) {
      error = "usage: answer yes|no";
      return false;
    }
    m_host.SetAnswer(args[0] == "yes");
    return true;
  }
  // Every verb that reaches this point must have no arguments: rows, ok, cancel and props.
  if (!args.empty()) {
    error = verb + " takes no arguments";
    return false;
  }
  if (verb == "rows") return DoRows(error);
  if (verb == "ok" || verb == "cancel") return DoClose(verb == "ok", error);
  // Any verb left over at this point is treated as props.
  DoProps();
  return true;
}

std::unique_ptr<FormModel> ScriptForms::MakePane() {
  CScreenData* screen = m_canvas.GetScreen();
  // With no shown screen there is no pane, and each caller turns null into its own error or
  // output.
  if (screen == nullptr) return nullptr;
  const PaneContext ctx = PaneContext::Of(m_doc);
  if (CTag* tag = OnlySelected(m_canvas)) return MakeTagPane(*tag, ctx, m_host);
  return std::make_unique<ScreenPaneModel>(m_doc, *screen, ctx, m_host);
}

// When no dialog is open, the out-parameter owns the freshly built pane, so the returned pointer
// stays valid while the caller keeps pane alive. With a dialog open, pane stays empty.
FormModel* ScriptForms::Topmost(std::unique_ptr<FormModel>& pane) {
  if (m_dialog) {
    // A list's property dialog stands in front of it until it closes.
    if (auto* list = dynamic_cast<ResourceListModel*>(m_dialog.get()); list && list->Property())
      return list->Property();
    return m_dialog.get();
  }
  pane = MakePane();
  return pane.get();
}

bool ScriptForms::DoSet(std::string_view line, std::string& error) {
  // "set", blanks, FIELD, one blank, then the value to the end of the line.
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  // Skips the three letters of the verb itself, because Execute sends only set lines here.
  i += 3;
  while (i < line.size() && IsBlank(line[i])) ++i;
  const size_t keyStart = i;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  const std::string key(line.substr(keyStart, i - keyStart));
  if (key.empty()) {
    error = "usage: set FIELD VALUE";
    return false;
  }
  std::string value;
  // substr(i + 1) drops exactly the one blank after the key. For example, "set name  a b" gives
  // the value " a b", with its leading blank kept.
  if (i < line.size()) value = std::string(line.substr(i + 1));
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();

  std::unique_ptr<FormModel> pane;
  FormModel* form = Topmost(pane);
  if (form == nullptr) {
    error = "there is no screen, so no pane to edit";
    return false;
  }
  // Unchanged and refused edits are not errors, so a script can set a field to its current value,
  // or try a value the model turns down, without stopping the run.
  const EditAnswer answer = form->Set(key, value);
  switch (answer.status) {
    case EditStatus::kApplied:
      // A pane edits the project at once; a dialog at its OK, except for
      // the message texts Message Edit changes in the table straight away.
      if (!m_dialog || key.rfind("text.", 0) == 0) m_doc.SetModified(true);
      return true;
    case EditStatus::kUnchanged:
    case EditStatus::kRefused:
      return true;
    case EditStatus::kDisabled:
      // A disabled field is reported in the transcript but does not end the run.
      m_out << "disabled: " << key << '\n';
      return true;
    case EditStatus::kUnknownField:
      error = "the " + form->Title() + " has no field " + key;
      return false;
    case EditStatus::kBadValue:
      error = "field " + key + " cannot take the value \"" + value + "\"";
      return false;
  }
  return true;
}

bool ScriptForms::OpenMessageEdit(std::string& error) {
  CTag* tag = OnlySelected(m_canvas);
  if (tag == nullptr || tag->Kind() != kTagMessage) {
    error = "Message Edit needs one selected message tag";
    return false;
  }
  AppContext& app = m_doc.App();
  m_dialog = std::make_unique<MessageEditModel>(static_cast<CMessageTag&>(*tag), app.Messages(), app.Panel(), m_host);
  return true;
}

bool ScriptForms::DoOpen(const std::vector<std::string>& args, std::string& error) {
  // Usages has its own three-word form and is recognized only while no dialog is open, so it is
  // tested before the one-argument rule.
  if (!args.empty() && args[0] == "usages" && !m_dialog) return OpenUsages(args, error);
  if (args.size() != 1) {
    error = "usage: open NAME";
    return false;
  }
  // Only one dialog can be held at a time, so the current one must be closed with ok or cancel
  // first.
  if (m_dialog) {
    error = "the " + m_dialog->Title() + " dialog is open: ok or cancel it first";
    return false;
  }
  if (args[0] == "message-edit") return OpenMessageEdit(error);
  // The COM-to-device map is the installation's, not the project's: it opens
  // without a project.
  if (args[0] == "ports") {
    m_dialog = std::make_unique<SerialPortsModel>(m_doc.App().AppIni(), SerialDeviceFinder("/dev").Find(), m_host);
    return true;
  }
  const std::string& name = args[0];
  if (name == "check") {
    m_dialog = std::make_unique<ProblemListModel>(m_doc, m_host);
    return true;
  }
  if (name == "preview") {
    // A script's panel clock starts at a fixed time, so its output is the
    // same on every run.
    m_dialog = std::make_unique<PreviewModel>(m_doc, PanelClockTime{}, m_host);
    return true;
  }
  const bool resource = name == "alarms" || name == "calculations" || name == "block-communications" ||
                        name == "reservations";
  if (!resource && name != "parameter") {
    error = "unknown dialog \"" + name + "\"";
    return false;
  }
  // The Common Resource commands need a project on the canvas.
  if (m_canvas.GetScreen() == nullptr) {
    // A missing screen prints a disabled line and still counts as success, so the script goes on.
    m_out << "disabled: open " << name << '\n';
    return true;
  }
  const PaneContext ctx = PaneContext::Of(m_doc);
  // Parameter and block communications need a PLC channel among the drivers. Without one, the
  // message is printed, no dialog opens, and the command still succeeds.
  if ((name == "parameter" || name == "block-communications") && !HasPlcChannel(ctx.drivers)) {
    m_host.ShowMessage(text::kNoPlcForDialog);
    return true;
  }
  // Any other accepted name is one of the four resource lists, which MakeResourceList builds.
  if (name == "parameter")
    m_dialog = std::make_unique<ParameterModel>(m_doc.Settings(), m_doc.App().Languages(), ctx, m_host);
  else
    m_dialog = MakeResourceList(name, m_doc.Resources(), ctx, m_host);
  return true;
}

bool ScriptForms::DoPress(const std::vector<std::string>& args, std::string& error) {
  if (args.empty()) {
    error = "usage: press BUTTON [ARGS]";
    return false;
  }
  std::unique_ptr<FormModel> pane;
  FormModel* form = Topmost(pane);
  if (form == nullptr) {
    error = "there is no screen, so no pane";
    return false;
  }
  // The message pane's button opens its dialog, as a click does.
  if (!m_dialog && args[0] == MessagePaneModel::kMessageEditKey && args.size() == 1) {
    const std::optional<FormField> button = form->Field(args[0]);
    if (button && !button->enabled) {
      m_out << "disabled: " << args[0] << '\n';
      return true;
    }
    // If the pane has no such field, the press falls through to the model's own Press below.
    if (button) return OpenMessageEdit(error);
  }
  // The first argument names the button; the remaining ones, possibly none, are handed to it.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  const EditAnswer answer = form->Press(args[0], rest);
  if (answer.status == EditStatus::kUnknownField) {
    error = "the " + form->Title() + " has no button " + args[0];
    return false;
  }
  if (answer.status == EditStatus::kBadValue) {
    error = "bad arguments for " + args[0];
    return false;
  }
  // A disabled button is printed but still counts as success.
  if (answer.status == EditStatus::kDisabled) m_out << "disabled: " << args[0] << '\n';
  // Where a double-click on the row would lead.
  if (auto* list = dynamic_cast<ProblemListModel*>(form); list && args[0] == "go" && list->Target())
    m_out << "go: " << DescribePlace(*list->Target()) << '\n';
  return true;
}

// "open usages address CH:STATION:TEXT", "open usages message|image|screen N".
bool ScriptForms::OpenUsages(const std::vector<std::string>& args, std::string& error) {
  // The error text is filled in first, so every early false return below carries the usage text.
  error = "usage: open usages address CH:STATION:TEXT | open usages message|image|screen N";
  if (args.size() != 3) return false;
  UsageQuery query;
  if (args[1] == "address") {
    std::string why;
    if (!ParseAddressQuery(args[2], &query, &why)) {
      error = why;
      return false;
    }
  } else {
    long id = 0;
    if (args[1] == "message")
      query.kind = UsageQuery::kMessage;
    else if (args[1] == "image")
      query.kind = UsageQuery::kImage;
    else if (args[1] == "screen")
      query.kind = UsageQuery::kScreen;
    else
      return false;
    // Ids must be whole numbers from 0 to 65535; a value such as -1 or 70000 fails with the usage
    // text.
    if (!ParseWholeNumber(args[2], 0, 65535, &id)) return false;
    query.id = static_cast<int>(id);
  }
  m_dialog = std::make_unique<ProblemListModel>(m_doc, std::vector<UsageQuery>{query}, m_host);
  return true;
}

bool ScriptForms::DoRows(std::string& error) {
  if (!m_dialog) {
    error = "no dialog is open";
    return false;
  }
  std::unique_ptr<FormModel> none;
  // With a dialog open, Topmost never builds a pane, so none stays empty; the rows are printed as
  // one JSON line.
  m_out << DumpJson(nlohmann::ordered_json(Topmost(none)->Rows())) << '\n';
  return true;
}

bool ScriptForms::DoClose(bool ok, std::string& error) {
  if (!m_dialog) {
    error = "no dialog is open";
    return false;
  }
  // A property dialog in front of a list closes on its own, and the list stays open behind it.
  if (auto* list = dynamic_cast<ResourceListModel*>(m_dialog.get()); list && list->Property()) {
    // OK or Cancel of the property dialog in front of the list.
    list->CloseProperty(ok);
    return true;
  }
  if (!ok) {
    // Cancel drops the dialog without marking the document modified.
    m_dialog->Cancel();
    m_dialog.reset();
    return true;
  }
  const EditAnswer answer = m_dialog->Ok();
  // A refused OK is not an error: the dialog keeps its values, so the script can change them and
  // press ok again.
  if (answer.status == EditStatus::kRefused) return true;  // stays open
  // Only an OK that applied something marks the project modified.
  if (answer.Applied()) m_doc.SetModified(true);
  m_dialog.reset();
  return true;
}

void ScriptForms::DoProps() {
  // With Message Edit open, props prints the selected tag or the screen, just as it does when no
  // dialog is open.
  if (m_dialog && !dynamic_cast<MessageEditModel*>(m_dialog.get())) {
    // The fields of the dialog in front, as it shows them.
    std::unique_ptr<FormModel> none;
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    for (const FormField& f : Topmost(none)->Fields())
      if (f.kind != FieldKind::kButton && f.visible) fields[f.key] = f.value;
    m_out << DumpJson(fields) << '\n';
    return;
  }
  const CScreenData* screen = m_canvas.GetScreen();
  if (screen == nullptr) {
    // JSON null stands for "no screen", so every props output line is JSON.
    m_out << "null\n";
    return;
  }
  if (const CTag* tag = OnlySelected(m_canvas))
    m_out << TagJsonText(*tag, m_doc) << '\n';
  else
    m_out << ScreenJsonText(*screen, m_doc) << '\n';
}

}  // namespace orx::cli
