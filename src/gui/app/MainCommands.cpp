/*
 * Holds the editor's command table and the orders of the menus, toolbars and popups. Each is built
 * once, on first use, into a function-local static and handed out by reference, so a pointer from
 * FindCommand stays valid for the program's life. Ids come from CommandIds.h and the arrange and
 * canvas headers. The fifteen tool ids are found by asking CSCREEN which command selects each tag
 * kind, so the table, the Tag menu and the tag toolbar share one kind order. In every id list, 0
 * is a separator.
 */
#include "app/MainCommands.h"

#include "app/CommandIds.h"
#include "editor/Arrange.h"
#include "editor/CSCREEN.h"

namespace orx {

namespace {

// Indexed by tag kind, 0 to 14, and read only by BuildCommands; the tag kinds keep this order
// wherever they are listed, so a kind's place here is its place in the Tag menu and the tag
// toolbar.
const char* const kToolNames[] = {"Digit", "Message", "Text", "Lamp", "Button", "Pie Graph", "Image", "Bar Graph",
                                  "Trend Graph", "Rotate", "Move", "Rect", "Line", "Circle", "Clock"};

// Each entry's fields follow CommandInfo's order: id, text, icon file, shortcut, checkable, tip.
// An empty tip ({}) leaves the status bar to the text. Only the selection tool and the fifteen tag
// tools are checkable.
std::vector<CommandInfo> BuildCommands() {
  using K = QKeySequence;
  // The standard QKeySequence keys (New, Open, Save, Undo, Cut, Copy, Paste, ZoomIn, ZoomOut) take
  // the platform's own binding, while Redo is fixed to Ctrl+Y.
  std::vector<CommandInfo> c = {
      {kCmdFileNew, "&New Project", "cmd_new.png", K(K::New), false, "Create a new project"},
      {kCmdFileOpen, "&Open Project...", "cmd_open.png", K(K::Open), false, "Open a project"},
      {kCmdFileSave, "&Save Project", "cmd_save.png", K(K::Save), false, "Save the project"},
      {kCmdFileSaveAs, "Save &As...", "", K(), false, "Save the project under a new name"},
      {kCmdFileExportPng, "&Export Screen as PNG...", "", K(), false,
       "Save the shown screen as a PNG picture, as the panel draws it"},
      {kCmdFileExportText, "Export as &Text...", "", K(), false,
       "Save the whole project as a text (JSON) that version control can diff"},
      {kCmdFileImportText, "&Import from Text...", "", K(), false,
       "Open a project text (JSON) as a new, unsaved project"},
      {kCmdFilePrint, "&Print...", "", K(), false, {}},
      {kCmdFilePrintPreview, "Print Pre&view", "", K(), false, {}},
      {kCmdFilePrintSetup, "P&rint Setup...", "", K(), false, {}},
      {kCmdAppExit, "E&xit", "", K(), false, "Quit the program"},
      {kCmdUndo, "&Undo", "", K(K::Undo), false, "Undo the last edit"},
      {kCmdRedo, "&Redo", "", K(Qt::CTRL | Qt::Key_Y), false, "Redo the edit undone last"},
      {kCmdEditCut, "Cut(&T)", "cmd_cut.png", K(K::Cut), false, {}},
      {kCmdEditCopy, "Copy(&C)", "cmd_copy.png", K(K::Copy), false, {}},
      {kCmdEditPaste, "Paste(&P)", "cmd_paste.png", K(K::Paste), false, {}},
      {kCmdDelete, "Delete(&D)", "", K(Qt::Key_Delete), false, {}},
      {kCmdSelectAll, "Select All(&A)", "", K(Qt::CTRL | Qt::Key_A), false, {}},
      {kCmdBringToFront, "Bring to Front(&T)", "cmd_front.png", K(), false, {}},
      {kCmdSendToBack, "Send to Back(&K)", "cmd_back.png", K(), false, {}},
      {kCmdAlignLeft, "Left(&L)", "cmd_alignleft.png", K(), false, {}},
      {kCmdAlignRight, "Right(&R)", "cmd_alignright.png", K(), false, {}},
      {kCmdAlignTop, "Top(&T)", "cmd_aligntop.png", K(), false, {}},
      {kCmdAlignBottom, "Bottom(&B)", "cmd_alignbottom.png", K(), false, {}},
      {kCmdScreenLeft, "Screen Left", "cmd_screenleft.png", K(), false, {}},
      {kCmdScreenRight, "Screen Right", "cmd_screenright.png", K(), false, {}},
      {kCmdScreenTop, "Screen Top", "cmd_screentop.png", K(), false, {}},
      {kCmdScreenBottom, "Screen Bottom", "cmd_screenbottom.png", K(), false, {}},
      {kCmdCenterHorizontally, "Horiz. Center in Screen", "cmd_centerh.png", K(), false, {}},
      {kCmdCenterVertically, "Vert. Center in Screen", "cmd_centerv.png", K(), false, {}},
      {kCmdSpaceEvenlyAcross, "Space Evenly Across", "cmd_spaceacross.png", K(), false, {}},
      {kCmdSpaceEvenlyDown, "Space Evenly Down", "cmd_spacedown.png", K(), false, {}},
      {kCmdLockTag, "Lock Tag(&L)", "", K(Qt::CTRL | Qt::Key_L), false, {}},
      {kCmdUnlockTag, "Unlock Tag", "", K(), false, {}},
      {kCmdGridSnap, "Grid and Snap(&I)...", "cmd_gridsnap.png", K(), false, {}},
      {kCmdSelectionTool, "Selection", "tool_select.png", K(), true, {}},
      {kCmdNewScreen, "New Screen(&N)", "cmd_newscreen.png", K(Qt::ALT | Qt::Key_S), false, {}},
      {kCmdDeleteScreen, "Delete Screen(&D)", "", K(), false, {}},
      {kCmdListCut, "Cut(&T)", "", K(), false, {}},
      {kCmdListCopy, "Copy(&C)", "", K(), false, {}},
      {kCmdListPaste, "Paste(&P)", "", K(), false, {}},
      {kCmdMessage, "&Message...", "cmd_message.png", K(Qt::CTRL | Qt::Key_M), false, {}},
      {kCmdImage, "&Image...", "cmd_image.png", K(), false, {}},
      {kCmdAlarm, "&Alarm...", "", K(Qt::CTRL | Qt::Key_W), false, {}},
      {kCmdCalculation, "&Calculation...", "", K(Qt::CTRL | Qt::Key_I), false, {}},
      {kCmdBlockComm, "&Block Communication...", "", K(Qt::CTRL | Qt::Key_T), false, {}},
      {kCmdReservation, "&Reservation...", "", K(Qt::CTRL | Qt::Key_R), false, {}},
      {kCmdParameter, "&Parameter...", "", K(Qt::CTRL | Qt::Key_E), false, {}},
      {kCmdDownload, "Download(&D)", "cmd_download.png", K(Qt::CTRL | Qt::Key_D), false,
       "Downloading the data to ORX Panel."},
      {kCmdUpload, "Upload(&U)", "cmd_upload.png", K(Qt::CTRL | Qt::Key_U), false, {}},
      {kCmdPassword, "Password...", "", K(), false, {}},
      {kCmdClearPassword, "Clear Password", "", K(), false, "Clear password."},
      {kCmdDateTime, "Date/Time...", "", K(), false, {}},
      {kCmdFont, "Font...", "", K(), false, {}},
      {kCmdChangePlcType, "Change PLC Type...", "", K(), false, {}},
      {kCmdChangeComPort, "Change COM Port...", "", K(), false, {}},
      {kCmdOption, "Option(&T)...", "cmd_option.png", K(), false, {}},
      {kCmdMemoryUsage, "&Memory Usage...", "cmd_memory.png", K(), false, {}},
      {kCmdCheckProject, "&Check Project", "", K(Qt::Key_F7), false,
       "List what would make the panel show wrong values or screens"},
      {kCmdFindUsages, "Find &Usages", "", K(), false,
       "List where the selected tag's addresses (or the shown screen) are used"},
      {kCmdPreview, "&Preview...", "", K(Qt::Key_F5), false,
       "Run the project as the panel would, with simulated devices"},
      {kCmdHelpContents, "Help &Contents", "", K(), false, {}},
      {kCmdAppAbout, "&About ORX-Editor...", "cmd_about.png", K(), false, {}},
      {kCmdAssignKey, "Assign Key...", "", K(), false, {}},
      {kCmdZoomIn, "Zoom &In", "", K(K::ZoomIn), false, "Show the canvas larger"},
      {kCmdZoomOut, "Zoom &Out", "", K(K::ZoomOut), false, "Show the canvas smaller"},
      {kCmdZoomActual, "&Actual Size", "", K(Qt::CTRL | Qt::Key_0), false, "Show the canvas at its own size"},
      {kCmdZoomFit, "Zoom to &Fit", "", K(), false, "Show the canvas as large as the window allows"},
  };
  // Each tool takes its id from CSCREEN and its icon from its kind number; for example, kind 3
  // gives "Lamp" with tool_3.png.
  for (int kind = 0; kind < 15; ++kind)
    c.push_back({ToolCommandOfKind(kind), kToolNames[kind], QStringLiteral("tool_%1.png").arg(kind), K(), true, {}});
  // The recent-file entries get no text, icon or shortcut here; their ids run from kCmdFileRecent1
  // to kCmdFileRecent1 + 3.
  for (int i = 0; i < kRecentFileCount; ++i) c.push_back({kCmdFileRecent1 + i, QString(), "", K(), false, {}});
  return c;
}

}  // namespace

// Scans ids 32768 to 33023 and returns the lowest one that CSCREEN maps to `kind`, or -1 when none
// does. The scan is repeated on every call, and in this file it is called only while the static
// lists are built.
int ToolCommandOfKind(int kind) {
  for (int id = 32768; id < 33024; ++id)
    if (CSCREEN::ToolForCommand(id) == kind) return id;
  return -1;
}

const std::vector<CommandInfo>& AllCommands() {
  // Built on the first call; the language makes the initialisation of a local static run once,
  // even when the first calls are concurrent.
  static const std::vector<CommandInfo> commands = BuildCommands();
  return commands;
}

// A linear search that returns the first match, or nullptr for an unknown id such as a separator's
// 0 or a negative submenu marker.
const CommandInfo* FindCommand(int id) {
  for (const CommandInfo& c : AllCommands())
    if (c.id == id) return &c;
  return nullptr;
}

const MenuLayout& MainMenuLayout() {
  static const MenuLayout layout = [] {
    MenuLayout l;
    // Submenus of the Edit menu.
    l.submenus = {
        {"Ali&gn", {kCmdAlignLeft, kCmdAlignRight, kCmdAlignTop, kCmdAlignBottom, 0, kCmdScreenLeft,
                    kCmdScreenRight, kCmdScreenTop, kCmdScreenBottom}},
        {"Cent&er", {kCmdCenterHorizontally, kCmdCenterVertically}},
        {"S&pace", {kCmdSpaceEvenlyAcross, kCmdSpaceEvenlyDown}},
    };
    std::vector<int> recent;
    for (int i = 0; i < kRecentFileCount; ++i) recent.push_back(kCmdFileRecent1 + i);
    // Project commands first, then the export and import group, then printing, with the four
    // recent files set between separators and Exit last.
    std::vector<int> file = {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdFileSaveAs, 0, kCmdFileExportPng,
                             kCmdFileExportText, kCmdFileImportText, 0,
                             kCmdFilePrint, kCmdFilePrintPreview, kCmdFilePrintSetup, 0};
    file.insert(file.end(), recent.begin(), recent.end());
    file.push_back(0);
    file.push_back(kCmdAppExit);
    // Selection, a separator, then the fifteen tools in kind order: the same order as
    // TagToolbarCommands.
    std::vector<int> tag = {kCmdSelectionTool, 0};
    for (int kind = 0; kind < 15; ++kind) tag.push_back(ToolCommandOfKind(kind));
    l.menus = {
        {"&File", file},
        {"&Edit", {kCmdUndo, kCmdRedo, 0, kCmdEditCut, kCmdEditCopy, kCmdEditPaste, kCmdDelete, kCmdSelectAll, 0, kCmdBringToFront,
                   kCmdSendToBack, -1, -2, -3, 0, kCmdLockTag, kCmdUnlockTag, 0, kCmdGridSnap}},
        {"&View", {kCmdZoomIn, kCmdZoomOut, kCmdZoomActual, kCmdZoomFit}},
        {"T&ag", tag},
        {"Scr&een", {kCmdNewScreen, kCmdDeleteScreen}},
        {"Common &Resource", {kCmdMessage, kCmdImage, 0, kCmdAlarm, kCmdCalculation, kCmdBlockComm,
                              kCmdReservation, 0, kCmdParameter}},
        {"&Communication", {kCmdDownload, kCmdUpload, 0, kCmdPassword, kCmdClearPassword, kCmdDateTime, kCmdFont,
                            0, kCmdChangePlcType, kCmdChangeComPort}},
        {"&Tools", {kCmdPreview, kCmdCheckProject, kCmdFindUsages, 0, kCmdOption, kCmdMemoryUsage}},
        {"&Help", {kCmdHelpContents, 0, kCmdAppAbout}},
    };
    return l;
  }();
  return layout;
}

const std::vector<int>& MainToolbarCommands() {
  // Undo and Redo are the only ids in this row without an icon file in the command table.
  static const std::vector<int> ids = {
      kCmdFileNew, kCmdFileOpen, kCmdFileSave, 0, kCmdUndo, kCmdRedo, 0, kCmdEditCut, kCmdEditCopy, kCmdEditPaste, 0,
      kCmdNewScreen,
      kCmdDownload, 0, kCmdGridSnap, kCmdBringToFront, kCmdSendToBack, 0, kCmdAlignLeft, kCmdAlignRight,
      kCmdAlignTop, kCmdAlignBottom, kCmdScreenLeft, kCmdScreenRight, kCmdScreenTop, kCmdScreenBottom,
      kCmdCenterHorizontally, kCmdCenterVertically, kCmdSpaceEvenlyAcross, kCmdSpaceEvenlyDown, 0, kCmdAppAbout};
  return ids;
}

const std::vector<int>& TagToolbarCommands() {
  static const std::vector<int> ids = [] {
    std::vector<int> v = {kCmdSelectionTool};
    for (int kind = 0; kind < 15; ++kind) v.push_back(ToolCommandOfKind(kind));
    return v;
  }();
  return ids;
}

const std::vector<int>& CanvasPopupCommands() {
  // Find Usages comes last and works on the selected tag; Unlock Tag is not in this popup, only in
  // the Edit menu.
  static const std::vector<int> ids = {kCmdSelectionTool, 0, kCmdEditCut, kCmdEditCopy, kCmdEditPaste,
                                       kCmdDelete, 0, kCmdBringToFront, kCmdSendToBack, 0, kCmdGridSnap,
                                       kCmdLockTag, 0, kCmdFindUsages};
  return ids;
}

const std::vector<int>& ScreenListPopupCommands() {
  // Uses the screen list's own clipboard ids (kCmdList*), not the Edit menu's kCmdEdit* ids.
  static const std::vector<int> ids = {kCmdNewScreen, kCmdDeleteScreen, 0, kCmdListCut, kCmdListCopy,
                                       kCmdListPaste};
  return ids;
}

}  // namespace orx
