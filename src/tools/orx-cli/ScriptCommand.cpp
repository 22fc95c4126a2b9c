/*
 * Runs an editing script on an opened project, acting as a user driving the editor. ScriptCommand
 * registers itself as the document's view and shows the first screen on its canvas. Each line goes
 * either to ScriptForms (dialogs and `set`) or to the canvas verbs: mouse, keys, tools, menu
 * commands, focus, grid, digest and dump. After each successful line that leaves no mouse capture,
 * a history checkpoint turns that line into one undo step. Clipboard commands act on the canvas's
 * tags or on the list's marked screens, depending on focus. Script() wraps the runner with
 * application startup, load reports, an optional save and the exit status.
 */
#include "ScriptCommand.h"

#include "project/EditHistory.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliCommands.h"
#include "ProjectJson.h"
#include "app/AppContext.h"
#include "base/Strings.h"
#include "editor/Arrange.h"
#include "editor/ClipboardCommands.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"

namespace orx::cli {

namespace {

// Coordinates far outside the canvas are still a valid drag (the mouse may
// leave the window while captured) but must not overflow the tools' sums.
constexpr long kCoordinateLimit = 1000000;

struct NamedTool {
  const char* name;
  int code;
};
// These are the names the `tool` verb accepts. Each code is turned into its menu command by
// ToolCommandFor.
constexpr NamedTool kTools[] = {
    {"selection", kToolSelection}, {"digit", kTagDigit}, {"message", kTagMessage}, {"text", kTagText},
    {"lamp", kTagLamp},            {"button", kTagButton}, {"pie", kTagPie},       {"image", kTagImage},
    {"bar", kTagBar},              {"trend", kTagTrend},   {"rotate", kTagRotate}, {"move", kTagMove},
    {"rect", kTagRect},            {"line", kTagLine},     {"circle", kTagCircle}, {"clock", kTagClock},
};

struct NamedCommand {
  const char* name;
  int id;
};
// These are the names the `cmd` verb accepts. Here "left" and similar names are alignment
// commands; the same words in kKeys are arrow keys.
constexpr NamedCommand kArrangeCommands[] = {
    {"bring-to-front", kCmdBringToFront},
    {"send-to-back", kCmdSendToBack},
    {"left", kCmdAlignLeft},
    {"right", kCmdAlignRight},
    {"top", kCmdAlignTop},
    {"bottom", kCmdAlignBottom},
    {"screen-left", kCmdScreenLeft},
    {"screen-right", kCmdScreenRight},
    {"screen-top", kCmdScreenTop},
    {"screen-bottom", kCmdScreenBottom},
    {"horiz-center-in-screen", kCmdCenterHorizontally},
    {"vert-center-in-screen", kCmdCenterVertically},
    {"space-evenly-across", kCmdSpaceEvenlyAcross},
    {"space-evenly-down", kCmdSpaceEvenlyDown},
    {"select-all", kCmdSelectAll},
    {"lock-tag", kCmdLockTag},
    {"unlock-tag", kCmdUnlockTag},
};

struct NamedKey {
  const char* name;
  CanvasKey key;
};
constexpr NamedKey kKeys[] = {
    {"left", CanvasKey::kLeft}, {"right", CanvasKey::kRight}, {"up", CanvasKey::kUp},
    {"down", CanvasKey::kDown}, {"esc", CanvasKey::kEscape},  {"del", CanvasKey::kDelete},
};

// The line is split on runs of whitespace, so repeated spaces, tabs and a trailing '\r' produce no
// empty words.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One leading '+' is allowed. The whole rest must be a number within [low, high]; for example,
// "12x", "" and "+" all fail.
bool ParseLong(const std::string& text, long low, long high, long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && end == last && first != last && value >= low && value <= high;
}

// Only the exact words "on" and "off" are accepted; for any other word, `value` is left unchanged.
bool OnOff(const std::string& text, int& value) {
  if (text == "on") value = 1;
  else if (text == "off") value = 0;
  else return false;
  return true;
}

// A word of the script quoted in an error: a damaged script may hold any
// bytes, and the message must stay one readable line.
std::string Quoted(const std::string& word) {
  constexpr size_t kMaxShown = 40;
  std::string shown;
  for (size_t i = 0; i < word.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // Each byte outside printable ASCII is shown as '?'. A word of 50 bytes shows its first 40
    // followed by "...".
    shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  if (word.size() > kMaxShown) shown += "...";
  return "\"" + shown + "\"";
}

// The menu command that picks a tool: the canvas knows them by identifier.
int ToolCommandFor(int toolCode) {
  if (toolCode == kToolSelection) return kCmdSelectionTool;
  // The menu identifiers 32768 to 33023 are searched for the one that maps to this tool. The
  // result is -1 when none does.
  for (int id = 32768; id < 33024; ++id)
    if (CSCREEN::ToolForCommand(id) == toolCode) return id;
  return -1;
}

}  // namespace

ScriptCommand::ScriptCommand(COrbisDoc& doc, std::ostream& out, const GridSettings& grid)
    : m_doc(doc), m_out(out), m_host(out), m_canvas(m_host, grid), m_forms(doc, m_canvas, m_host, out) {
  // As after opening: the list shows its first screen.
  if (CScreenData* first = m_doc.ScreenAt(1)) m_canvas.SetScreen(first);
  m_host.SetCanvasFocus(true);
  // The document reports to this object from here on; the destructor clears that link.
  m_doc.SetView(this);
  // Undo goes back as far as the project the script started on.
  m_doc.History().Reset();
}

ScriptCommand::~ScriptCommand() {
  m_doc.SetView(nullptr);
  // m_canvas is a member and is destroyed with this object, so no screen may keep pointing at it.
  for (CScreenData* screen : m_doc.Screens()) screen->SetCanvas(nullptr);
}

void ScriptCommand::ShowNoScreen() {
  // A captured gesture is cancelled before the canvas loses its screen, and the list marks are
  // dropped as well.
  if (m_host.HasCapture()) m_canvas.CancelTool();
  m_canvas.ClearScreen();
  m_marked.clear();
}

// Returns -1 when the canvas shows no screen.
int ScriptCommand::ShownScreenNumber() const {
  const CScreenData* screen = m_canvas.GetScreen();
  return screen ? screen->Number() : -1;
}

void ScriptCommand::ShowRestoredScreen(int number) {
  CScreenData* screen = number >= 0 ? m_doc.FindScreen(static_cast<uint16_t>(number)) : nullptr;
  // If the number is negative or that screen no longer exists, the first screen in the list is
  // shown instead.
  if (screen == nullptr) screen = m_doc.ScreenAt(1);
  if (screen) m_canvas.SetScreen(screen);
}

bool ScriptCommand::DoUndoRedo(bool undo, const std::vector<std::string>& args, std::string& error) {
  if (!args.empty()) {
    error = std::string(undo ? "undo" : "redo") + " takes no arguments";
    return false;
  }
  // Undo and redo are refused while a dialog is open, and the line fails.
  if (m_forms.HasDialog()) {
    error = "a dialog is open: ok or cancel it first";
    return false;
  }
  EditHistory& history = m_doc.History();
  // A gesture in progress ends before the project goes back.
  if (m_host.HasCapture()) m_canvas.CancelTool();
  const bool done = undo ? history.Undo() : history.Redo();
  // Having nothing to undo is not an error: the message is shown and the line still succeeds.
  if (!done) Say(undo ? "There is nothing to undo." : "There is nothing to redo.");
  return true;
}

void ScriptCommand::Say(const std::string& message) {
  if (!message.empty()) m_host.ShowMessage(message);
}

bool ScriptCommand::Run(std::istream& script) {
  std::string line;
  // Lines are numbered from 1, and the first line that fails stops the run with its number in the
  // error.
  for (int number = 1; std::getline(script, line); ++number) {
    std::string error;
    if (!Execute(line, error)) {
      m_out << "error: line " << number << ": " << error << '\n';
      m_out.flush();
      return false;
    }
  }
  m_out.flush();
  return true;
}

bool ScriptCommand::Execute(std::string_view line, std::string& error) {
  // A `set` value is typed text and runs to the end of the line, '#' and all.
  const std::string_view whole = line;
  // `set` is recognised before '#' is stripped, and the whole line is passed on. For example, "set
  // width 10 # x" is checkpointed as "set width".
  if (std::vector<std::string> first = Words(line); !first.empty() && first.front() == "set") {
    const bool ok = m_forms.Execute("set", whole, {}, error);
    if (ok) m_doc.History().Checkpoint("set" + (first.size() > 1 ? " " + first[1] : std::string()));
    return ok;
  }
  // On every other line '#' starts a comment; for example, "tool rect # draw" gives the words
  // "tool" and "rect".
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string> words = Words(line);
  // Blank lines and comment-only lines succeed and record no undo step.
  if (words.empty()) return true;
  const std::string verb = words.front();
  const std::vector<std::string> args(words.begin() + 1, words.end());
  // Undo and redo return before the checkpoint, so they never record a step of their own.
  if (verb == "undo" || verb == "redo") return DoUndoRedo(verb == "undo", args, error);
  // While a drag holds the mouse (between `down` and `up`), no checkpoint is taken. The whole
  // gesture becomes one step once the capture ends.
  bool ok = false;
  if (ScriptForms::Handles(verb)) {
    ok = m_forms.Execute(verb, whole, args, error);
  } else {
    ok = ExecuteCanvas(verb, args, error);
  }
  // Each line is one user action: what it changed is one step.
  if (ok && !m_host.HasCapture()) m_doc.History().Checkpoint(verb + (args.empty() ? "" : " " + args.front()));
  return ok;
}

bool ScriptCommand::ExecuteCanvas(const std::string& verb, const std::vector<std::string>& args,
                                  std::string& error) {
  if (verb == "screen") return DoScreen(args, error);
  if (verb == "tool") return DoTool(args, error);
  if (verb == "down" || verb == "move" || verb == "up") return DoMouse(verb, args, error);
  if (verb == "key") return DoKey(args, error);
  if (verb == "context") return DoContext(args, error);
  if (verb == "cmd") return DoCmd(args, error);
  if (verb == "focus") return DoFocus(args, error);
  if (verb == "grid" || verb == "snap" || verb == "showgrid" || verb == "style") return DoGrid(verb, args, error);
  if (verb == "digest") {
    // The project as undo compares it: encoded areas, stacking order, locks.
    if (!args.empty()) {
      error = "digest takes no arguments";
      return false;
    }
    // The digest is printed as 16 zero-padded hex digits, which fits this buffer with its
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(m_doc.History().Snapshot().ProjectDigest()));
    m_out << "digest " << text << '\n';
    return true;
  }
  if (verb == "dump") {
    if (!args.empty()) {
      error = "dump takes no arguments";
      return false;
    }
    Dump();
    return true;
  }
  error = "unknown command " + Quoted(verb);
  return false;
}

bool ScriptCommand::DoScreen(const std::vector<std::string>& args, std::string& error) {
  long number = 0;
  // Screen numbers must be in the range 0 to 65535, and the screen must exist in the project.
  if (args.size() != 1 || !ParseLong(args[0], 0, 0xFFFF, number)) {
    error = "usage: screen N";
    return false;
  }
  CScreenData* screen = m_doc.FindScreen(static_cast<uint16_t>(number));
  if (!screen) {
    error = "the project has no screen " + args[0];
    return false;
  }
  ShowScreen(screen);
  return true;
}

void ScriptCommand::ShowScreen(CScreenData* screen) {
  // A gesture in progress belongs to the screen it started on.
  if (m_host.HasCapture()) m_canvas.CancelTool();
  m_canvas.SetScreen(screen);
}

bool ScriptCommand::DoTool(const std::vector<std::string>& args, std::string& error) {
  if (args.size() == 1) {
    for (const NamedTool& t : kTools) {
      if (args[0] != t.name) continue;
      // The tool is picked through its menu command, just as the editor's menu picks it.
      m_canvas.OnToolCommand(ToolCommandFor(t.code));
      return true;
    }
  }
  error = args.size() == 1 ? "unknown tool " + Quoted(args[0]) : "usage: tool NAME";
  return false;
}

bool ScriptCommand::DoMouse(const std::string& verb, const std::vector<std::string>& args, std::string& error) {
  long x = 0, y = 0;
  unsigned flags = 0;
  // X and Y must lie within ±kCoordinateLimit. Any number of "shift" and "ctrl" words may follow
  // in any order; for example, "down 10 20 ctrl shift".
  bool ok = args.size() >= 2 && ParseLong(args[0], -kCoordinateLimit, kCoordinateLimit, x) &&
            ParseLong(args[1], -kCoordinateLimit, kCoordinateLimit, y);
  for (size_t i = 2; ok && i < args.size(); ++i) {
    if (args[i] == "shift") flags |= kFlagShift;
    else if (args[i] == "ctrl") flags |= kFlagCtrl;
    else ok = false;
  }
  if (!ok) {
    error = "usage: " + verb + " X Y [shift] [ctrl]";
    return false;
  }
  const Point p{static_cast<int>(x), static_cast<int>(y)};
  if (verb == "down")
    m_canvas.OnLButtonDown(flags, p);
  else if (verb == "move")
    m_canvas.OnMouseMove(flags, p);
  else
    m_canvas.OnLButtonUp(flags, p);
  return true;
}

bool ScriptCommand::DoKey(const std::vector<std::string>& args, std::string& error) {
  bool ok = !args.empty();
  const NamedKey* found = nullptr;
  if (ok) {
    for (const NamedKey& k : kKeys)
      if (args[0] == k.name) found = &k;
    ok = found != nullptr;
  }
  // The canvas reacts to these keys alike with or without Shift and Ctrl.
  for (size_t i = 1; ok && i < args.size(); ++i) ok = args[i] == "shift" || args[i] == "ctrl";
  if (!ok) {
    error = "usage: key left|right|up|down|esc|del [shift] [ctrl]";
    return false;
  }
  // OnKeyPreview sees the key first, and OnKeyDown gets it only when the preview returns false.
  // The modifier words are checked but not passed on.
  if (!m_canvas.OnKeyPreview(found->key)) m_canvas.OnKeyDown(found->key);
  return true;
}

bool ScriptCommand::DoContext(const std::vector<std::string>& args, std::string& error) {
  long x = 0, y = 0;
  if (args.size() != 2 || !ParseLong(args[0], -kCoordinateLimit, kCoordinateLimit, x) ||
      !ParseLong(args[1], -kCoordinateLimit, kCoordinateLimit, y)) {
    error = "usage: context X Y";
    return false;
  }
  m_canvas.OnContextMenu({static_cast<int>(x), static_cast<int>(y)});
  return true;
}

bool ScriptCommand::DoCmd(const std::vector<std::string>& args, std::string& error) {
  if (args.size() != 1) {
    error = "usage: cmd NAME";
    return false;
  }
  const std::string& name = args[0];
  // Clipboard names act on the focused place (canvas or list); every other name is looked up among
  // the arrange commands.
  if (name == "copy" || name == "cut" || name == "paste" || name == "delete") {
    ClipboardCommand(name);
    return true;
  }
  for (const NamedCommand& c : kArrangeCommands) {
    if (name != c.name) continue;
    // A disabled command is not offered by the menus, so it does nothing.
    if (RunArrangeCommand(c.id, m_canvas.GetScreen()) == ArrangeResult::kNoSpace)
      m_host.ShowMessage(text::kSpaceEvenlyNoRoom);
    return true;
  }
  error = "unknown command name " + Quoted(name);
  return false;
}

void ScriptCommand::ClipboardCommand(const std::string& name) {
  // With the list focused, these commands act on the marked screens instead of the tags.
  if (!m_host.CanvasHasFocus()) {
    ScreenListCommand(name);
    return;
  }
  CScreenData* screen = m_canvas.GetScreen();
  if (!screen) return;
  if (name == "delete") {
    m_canvas.DeleteSelection();
  } else if (name == "copy") {
    CopyTags(*screen, m_clipboard);
  } else if (name == "cut") {
    // A successful cut, or a paste that did not fully paste, switches to the screen property pane.
    if (CutTags(*screen, m_clipboard)) m_host.ShowPropertyPane(kScreenPropertyPane);
  } else if (CanPasteTags(screen, m_clipboard)) {
    const TagPasteOutcome outcome = PasteTags(*screen, m_clipboard);
    Say(outcome.message);
    if (outcome.result != PasteResult::kPasted) m_host.ShowPropertyPane(kScreenPropertyPane);
  }
}

void ScriptCommand::ScreenListCommand(const std::string& name) {
  if (name == "copy") {
    // Copy acts only when CanCopyScreens accepts the marks.
    if (CanCopyScreens(m_marked)) CopyScreens(m_doc, m_marked, m_clipboard);
  } else if (name == "cut" || name == "delete") {
    DeleteMarkedScreens(name == "cut");
  } else if (CanPasteScreens(m_clipboard)) {
    const ScreenPasteOutcome outcome = PasteScreens(m_doc, m_clipboard);
    Say(outcome.message);
    // The list is filled again and its last pasted screen is picked.
    m_canvas.ClearScreen();
    if (outcome.lastScreen >= 0) {
      m_marked = {static_cast<uint16_t>(outcome.lastScreen)};
      ShowScreen(m_doc.FindScreen(static_cast<uint16_t>(outcome.lastScreen)));
    }
    // After a paste the focus stays on the list, so the next clipboard command acts on screens
    // again.
    m_host.SetCanvasFocus(false);
  }
}

void ScriptCommand::DeleteMarkedScreens(bool cut) {
  if (m_marked.empty()) return;
  // A cut copies before deleting; if the copy fails, nothing is deleted.
  if (cut && !CopyScreens(m_doc, m_marked, m_clipboard)) return;
  // Delete Screen is offered only while the list holds two screens or more.
  if (m_doc.ScreenCount() < 2) return;
  // The order before deletion is kept so that the next screen to show can be picked by position.
  const std::vector<CScreenData*> before = m_doc.Screens();
  const CScreenData* shown = m_canvas.GetScreen();
  if (m_host.HasCapture()) m_canvas.CancelTool();
  size_t firstPosition = before.size();
  for (uint16_t number : m_marked) {
    // The last screen is kept: a project without screens could not be
    // edited again (New Screen needs a screen to be shown).
    if (m_doc.ScreenCount() < 2) break;
    CScreenData* screen = m_doc.FindScreen(number);
    if (!screen) continue;
    // firstPosition ends up as the smallest old position among the screens actually deleted.
    const auto at = static_cast<size_t>(std::find(before.begin(), before.end(), screen) - before.begin());
    firstPosition = std::min(firstPosition, at);
    // The shown screen is removed from the canvas before it is deleted, so the canvas never points
    // at a deleted screen.
    if (screen == shown) m_canvas.ClearScreen();
    screen->SetCanvas(nullptr);
    m_doc.DeleteScreen(number);
  }
  // If none of the marked screens existed, nothing changed: the modified flag and the marks are
  // left as they were.
  if (firstPosition == before.size()) return;
  m_doc.SetModified(true);
  const std::vector<CScreenData*> after = m_doc.Screens();
  m_marked.clear();
  if (after.empty()) return;
  // The screen now at the first deleted position is shown, or the last one if deletion reached the
  // end. For example, [1,2,3,4] with 2 and 3 deleted gives position 1 in [1,4], so screen 4 is
  // shown.
  CScreenData* next = after[std::min(firstPosition, after.size() - 1)];
  m_marked.push_back(next->Number());
  ShowScreen(next);
}

bool ScriptCommand::DoFocus(const std::vector<std::string>& args, std::string& error) {
  if (args.size() == 1 && args[0] == "canvas") {
    m_host.SetCanvasFocus(true);
    return true;
  }
  if (!args.empty() && args[0] == "list") {
    std::vector<uint16_t> marked;
    for (size_t i = 1; i < args.size(); ++i) {
      long number = 0;
      // Each number must parse within 0 to 65535 and name an existing screen; repeated numbers are
      // kept once.
      if (!ParseLong(args[i], 0, 0xFFFF, number)) {
        error = "usage: focus list [N...]";
        return false;
      }
      if (!m_doc.ScreenExists(static_cast<uint16_t>(number))) {
        error = "the project has no screen " + args[i];
        return false;
      }
      if (std::find(marked.begin(), marked.end(), number) == marked.end())
        marked.push_back(static_cast<uint16_t>(number));
    }
    // The list marks its items top to bottom, whatever order they are named in.
    std::sort(marked.begin(), marked.end());
    m_marked = std::move(marked);
    // "focus list" with no numbers leaves no screen marked.
    m_host.SetCanvasFocus(false);
    return true;
  }
  error = "usage: focus canvas | focus list [N...]";
  return false;
}

bool ScriptCommand::DoGrid(const std::string& verb, const std::vector<std::string>& args, std::string& error) {
  // The command starts from the canvas's current grid, so only the named field changes.
  GridSettings grid = m_canvas.Grid();
  bool ok = false;
  if (verb == "grid") {
    long x = 0, y = 0;
    ok = args.size() == 2 && ParseLong(args[0], 1, 0xFFFF, x) && ParseLong(args[1], 1, 0xFFFF, y);
    // These fields are written even when parsing fails, but the grid is applied only when ok.
    grid.xDot = static_cast<int>(x);
    grid.yDot = static_cast<int>(y);
    if (!ok) error = "usage: grid XDOT YDOT (1 to 65535 dots)";
  } else if (verb == "style") {
    long style = 0;
    ok = args.size() == 1 && ParseLong(args[0], 0, 0xFFFF, style);
    grid.style = static_cast<int>(style);
    if (!ok) error = "usage: style N (0 to 65535)";
  } else {
    // The reference picks the field to change: "snap on" sets grid.snap to 1, and "showgrid off"
    // sets grid.showGrid to 0.
    ok = args.size() == 1 && OnOff(args[0], verb == "snap" ? grid.snap : grid.showGrid);
    if (!ok) error = "usage: " + verb + " on|off";
  }
  // The script's grid is its own: APP.INI is left as the user set it.
  if (ok) m_canvas.SetGridSettings(grid, nullptr);
  return ok;
}

void ScriptCommand::Dump() {
  nlohmann::ordered_json j;
  const CScreenData* screen = m_canvas.GetScreen();
  // "screen" is null when no screen is shown, and "tags" is then an empty array.
  j["screen"] = screen ? nlohmann::ordered_json(screen->Number()) : nlohmann::ordered_json(nullptr);
  j["tool"] = m_canvas.ToolCode();
  nlohmann::ordered_json tags = nlohmann::ordered_json::array();
  if (screen) {
    for (const CTag* tag : screen->Tags()) {
      const Rect r = tag->EditorRect();
      nlohmann::ordered_json t;
      t["kind"] = static_cast<int>(tag->Kind());
      t["x"] = tag->X();
      t["y"] = tag->Y();
      t["rect"] = {r.left, r.top, r.right, r.bottom};
      // Unlike the project JSON, each tag here also carries its selection and lock state.
      t["selected"] = screen->IsSelected(tag);
      t["locked"] = tag->IsLocked();
      tags.push_back(std::move(t));
    }
  }
  j["tags"] = std::move(tags);
  nlohmann::ordered_json screens = nlohmann::ordered_json::array();
  // Screen numbers are listed in the document's list order.
  for (const CScreenData* s : m_doc.Screens()) screens.push_back(s->Number());
  j["screens"] = std::move(screens);
  m_out << DumpJson(j) << '\n';
}

// ------------------------------------------------------------ the command

int Script(const std::string& in, const std::string& scriptPath, const std::string& out) {
  // The script is read in binary mode, so its bytes are not translated; Words still drops a
  // trailing '\r'.
  std::ifstream script(scriptPath, std::ios::binary);
  if (!script) {
    std::fprintf(stderr, "orx-cli: cannot read the script %s\n", scriptPath.c_str());
    return 1;
  }
  AppHost host;
  AppContext app;
  // The application starts before the document is created and shuts down after the document's
  // block has closed.
  app.Startup(host);
  int status = 0;
  {
    COrbisDoc doc(app);
    FileCheck check = doc.Open(in);
    // What the program had to go without (fonts, pictures, drivers).
    ReportLoadProblems(app);
    if (!check.ok()) {
      PrintRefusal(check, in, false);
      status = 1;
    } else {
      // The runner's canvas starts with the grid stored in the application's settings file; DoGrid
      // changes only the runner's copy.
      ScriptCommand runner(doc, std::cout, CSCREEN::ReadGridSettings(app.AppIni()));
      ScriptHost prompt(std::cout);
      // The prompt answers the document's questions during the run, and it is removed before the
      // document is destroyed.
      doc.SetPrompt(&prompt);
      if (!runner.Run(script)) {
        // A failing script line gives exit 2, and the project is then not saved.
        status = 2;
      } else if (!out.empty()) {
        std::string error;
        if (!doc.Save(out, &error)) {
          std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
          status = 1;
        }
      }
      doc.SetPrompt(nullptr);
    }
  }
  app.Shutdown(host);
  return status;
}

}  // namespace orx::cli
