/*
 * Builds the editor's main window around the view of the shown screen. Actions made from the
 * command table feed the menus, the toolbars and the popups. Every command goes through
 * ExecuteCommand, which checks IsCommandEnabled and then runs the frame's own file, dialog and
 * panel commands or hands the rest to the view. Undo steps are grouped by an application-wide
 * event filter: a mouse release, a key press or a closing modal dialog schedules RecordStep for
 * the next event-loop turn, and RecordStep checkpoints the document's history under the name of
 * the running command, the canvas gesture or a pane edit. The frame also keeps the three usage
 * gauges, the recent-file list, the title and one panel link for its whole life. The destructor
 * removes the listeners and observers it registers before the objects they point at go.
 */
#include "app/CMainFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/AppContext.h"
#include "app/COrbisView.h"
#include "app/CProblemDock.h"
#include "app/CanvasStatus.h"
#include "app/CommandIconReader.h"
#include "app/CommandIds.h"
#include "app/MainCommands.h"
#include "app/UsageGauge.h"
#include "app/UserSettingsFile.h"
#include "base/Strings.h"
#include "canvas/CanvasWidget.h"
#include "comm/CComPortDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CPanelServiceCommands.h"
#include "comm/CTransferCommands.h"
#include "common/GuiPrompt.h"
#include "dialogs/CChangePlcDlg.h"
#include "dialogs/CExportPngDlg.h"
#include "project/ProjectFile.h"
#include "project/ProjectText.h"
#include "dialogs/CFormDialog.h"
#include "dialogs/CResourceListDlg.h"
#include "dialogs/ParameterModel.h"
#include "dialogs/ResourceModels.h"
#include "dialogs/CGridSnapDlg.h"
#include "dialogs/CImageDlg.h"
#include "dialogs/CMemoryUsageDlg.h"
#include "dialogs/CMessageDlg.h"
#include "dialogs/CNewProjectDlg.h"
#include "dialogs/COptionDlg.h"
#include "editor/Arrange.h"
#include "panes/CFormPane.h"
#include "panes/CScreenPropDlg.h"
#include "preview/CPreviewDlg.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "tags/ScreenRenderer.h"
#include "project/EditHistory.h"
#include "resources/CMessageTable.h"

namespace orx {

namespace {

constexpr char kAppTitle[] = "ORX-Editor";
constexpr char kExportFailed[] = "The screen could not be exported.";
constexpr char kUntitled[] = "Untitled";
constexpr char kTextExportFailed[] = "The project could not be exported as text.";
constexpr char kTextImportFailed[] = "The text cannot be imported as a project.";
// The errors a box lists before it says how many more there are.
constexpr size_t kTextErrorsShown = 10;
// A text larger than this is no project (the largest project's text is a
// few megabytes).
constexpr size_t kMaxProjectTextSize = size_t{64} << 20;
// The %1 is replaced by the project's file name, or by Untitled when the project has no path.
constexpr char kSaveChanges[] = "Save changes to %1?";
constexpr char kSaveFailed[] = "Failed to save document.";
constexpr char kLoadProblemsHead[] = "ORX-Editor goes on without these files:";
constexpr char kOpenFilter[] = "ORX-Editor Project File(*.OEP) (*.OEP *.oep);;All Files (*)";
constexpr char kAboutText[] =
    "ORX-Editor\nVersion " ORX_VERSION
    "\n\nScreen editor for the ORX Panel.\nBuilds the panel's screens, messages, images and "
    "common resources.";

}  // namespace

CMainFrame::CMainFrame(AppContext& app, COrbisDoc& doc, GuiPrompt& prompt, ClipboardHost& clipboard,
                       QWidget* parent)
    : QMainWindow(parent), m_app(app), m_doc(doc), m_prompt(prompt), m_clipboard(clipboard),
      m_recent(kRecentFileCount) {
  RestoreWindowGeometry();
  setAcceptDrops(true);
  // A settings file that cannot be written is told once; the setting stays
  // in effect. The word may come from any thread that wrote.
  m_app.SettingsWrites().SetListener([this](const std::string& text) {
    // invokeMethod with AutoConnection calls directly when the frame's thread is the current one
    // and queues the call otherwise. This way the box is shown from the frame's own thread,
    // whichever thread noted the failure.
    QMetaObject::invokeMethod(
        this, [this, text] { m_prompt.ShowBox(text, kAppTitle, GuiPrompt::kIconWarning); }, Qt::AutoConnection);
  });
  // The window takes the program's icon, set on the application.

  CommandIconReader icons(m_app.ProgramDirectory() + "/images/Toolbar/");
  // The order matters. Menus and toolbars look their actions up by id, so the actions come first.
  // The status bar labels must exist before the canvas connections below write to them.
  CreateActions();
  CreateMenus();
  CreateToolbars();
  CreateStatusBar();

  // setWidget makes the scroll area the view's parent. The destructor still deletes the view
  // itself, while the document it works on is alive.
  m_view = new COrbisView(doc, prompt, clipboard);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(m_view);
  // The view keeps its own size and the scroll area scrolls over it instead of stretching it to
  // fit.
  scroll->setWidgetResizable(false);
  setCentralWidget(scroll);
  connect(m_view, &COrbisView::commandStateChanged, this, &CMainFrame::UpdateCommandStates);
  connect(m_view, &COrbisView::popupRequested, this, &CMainFrame::ShowPopup);
  connect(m_view, &COrbisView::usagesRequested, this, [this](const UsageQuery& query) { ShowUsages({query}); });
  // Without a canvas the mouse and selected-tag labels are simply never updated.
  if (CanvasWidget* canvas = m_view->Canvas()) {
    connect(canvas, &CanvasWidget::mousePositionChanged, this,
            [this](Point point) { m_mouseStatus->setText(MousePositionText(point)); });
    // Moving off the canvas empties the position label, so no stale coordinates remain.
    connect(canvas, &CanvasWidget::mouseLeft, m_mouseStatus, &QLabel::clear);
    connect(canvas, &CanvasWidget::tagPositionChanged, this, &CMainFrame::UpdateSelectedTagStatus);
    connect(canvas, &CanvasWidget::screenModified, this, &CMainFrame::UpdateSelectedTagStatus);
  }
  // A pane edit without a key or a click after it (a choice list) still
  // ends its step.
  connect(m_view, &COrbisView::documentModified, this, [this] { ScheduleStep(); });
  connect(m_view, &COrbisView::autosaved, this, [this](bool ok) {
    statusBar()->showMessage(ok ? QStringLiteral("Project saved automatically.")
                                : QStringLiteral("Automatic save failed."),
                             5000);
  });
  // Each change of the system clipboard re-evaluates the enabled state of every action.
  if (QClipboard* board = QGuiApplication::clipboard())
    connect(board, &QClipboard::dataChanged, this, &CMainFrame::UpdateCommandStates);

  // One link to the panel for the life of the window; it follows the
  // project's connection settings.
  m_link = std::make_unique<CPanelLink>(&m_app.AppIni(), m_app.ProgramDirectory());
  // The link starts from the project's current port, and the listener keeps it in step with later
  // changes. The destructor clears the listener before it resets m_link, because the lambda uses
  // m_link.
  m_link->ApplyPortSettings(m_doc.Port());
  m_doc.SetPortListener([this](const PanelPortSettings& port) { m_link->ApplyPortSettings(port); });
  // Both command objects hold the link by reference, so the destructor resets them before the
  // link.
  m_transfer = std::make_unique<CTransferCommands>(m_doc, *m_link, m_prompt, this);
  m_services = std::make_unique<CPanelServiceCommands>(m_doc, *m_link, m_prompt, this);
  m_transfer->SetUploadedHandler([this] {
    // The view is rebuilt from the uploaded project before the step is recorded and the title is
    // refreshed.
    m_view->InitialUpdate();
    // An upload that replaced the project is one step.
    m_stepName = QStringLiteral("Upload");
    RecordStep();
    UpdateTitle();
    ShowLoadProblems();  // an uploaded global area names its drivers
  });

  // Before the window is shown, so it is never shown without them.
  icons.GiveTo(m_actions);

  // The document and both resource tables report usage and ask questions through this frame. The
  // destructor unregisters each of them in reverse.
  m_doc.SetPrompt(&m_prompt);
  m_doc.SetUsageObserver(this);
  m_app.Messages().SetObserver(this);
  m_app.Images().SetObserver(this);
  // The screens gauge starts at zero; the string and image areas already
  // hold what start-up put there (the reserved pictures).
  OnAreaUsage(kUsageString, m_app.Messages().ByteCount());
  OnAreaUsage(kUsageImage, m_app.Images().MemoryCount());

  // The program starts with an empty, unnamed project.
  m_doc.OnNewDocument(nullptr);
  m_view->InitialUpdate();
  // The history is reset after the empty project is made, so it starts from that project and not
  // from an undoable step.
  m_doc.History().Reset();
  // Every mouse release and key press may end a user action: what it
  // changed becomes one undo step once the event is handled.
  qApp->installEventFilter(this);
  // The title, the recent entries and the action states are set once here; after this, the events
  // and steps keep them current.
  UpdateTitle();
  UpdateRecentActions();
  UpdateCommandStates();
}

// Listeners that capture this frame are cleared first. The services and the transfer go before the
// link they use. The observers are cleared before the view is deleted.
CMainFrame::~CMainFrame() {
  m_app.SettingsWrites().SetListener({});
  m_doc.SetPortListener({});
  m_services.reset();
  m_transfer.reset();
  m_link.reset();
  m_app.Images().SetObserver(nullptr);
  m_app.Messages().SetObserver(nullptr);
  m_doc.SetUsageObserver(nullptr);
  m_doc.SetPrompt(nullptr);
  // The view goes with the window; the document stays.
  delete m_view;
  m_view = nullptr;
}

// Each holder gets a copy of the runner, and the view takes the last one by move. m_runner keeps
// it for the dialogs the frame opens itself.
void CMainFrame::SetDialogRunner(DialogRunner runner) {
  m_runner = runner;
  m_transfer->SetDialogRunner(runner);
  m_services->SetDialogRunner(runner);
  m_view->SetDialogRunner(std::move(runner));
}

// Returns null for an id that has no action. CreateMenus skips such ids, while the toolbars pass
// them on unchecked.
QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- building

void CMainFrame::CreateActions() {
  // The group is exclusive, so checking one tool unchecks any other checkable command.
  auto* tools = new QActionGroup(this);
  tools->setExclusive(true);
  for (const CommandInfo& info : AllCommands()) {
    // The toolbar pictures come from a CommandIconReader.
    auto* action = new QAction(info.text, this);
    // A command with no shortcut in the table gets none. The calls below replace the single
    // shortcut with a list for a few clipboard, redo and zoom commands.
    if (!info.shortcut.isEmpty()) action->setShortcut(info.shortcut);
    // The older clipboard keys work as well.
    if (info.id == kCmdEditCut) action->setShortcuts({info.shortcut, QKeySequence(Qt::SHIFT | Qt::Key_Delete)});
    // setShortcuts replaces what setShortcut set just above, so the table's key stays first in the
    // list.
    if (info.id == kCmdEditCopy) action->setShortcuts({info.shortcut, QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    if (info.id == kCmdEditPaste) action->setShortcuts({info.shortcut, QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    if (info.id == kCmdRedo) action->setShortcuts({info.shortcut, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Ctrl+= is Zoom In on keyboards where + needs Shift.
    if (info.id == kCmdZoomIn) action->setShortcuts({info.shortcut, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // Undo and Redo take the desktop theme's pictures where there is one.
    if (info.id == kCmdUndo) action->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
    // If the theme has no such icon, fromTheme returns an empty icon. The reader's picture given
    // later can then fill it.
    if (info.id == kCmdRedo) action->setIcon(QIcon::fromTheme(QStringLiteral("edit-redo")));
    // Without a tip, the menu text with its mnemonic ampersands removed is used: "&Open" becomes
    // "Open".
    action->setStatusTip(info.tip.isEmpty() ? QString(info.text).remove('&') : info.tip);
    if (info.checkable) {
      action->setCheckable(true);
      tools->addAction(action);
    }
    // The id is captured by value, so each lambda runs its own command after the loop has moved
    // on.
    const int id = info.id;
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions[id] = action;
  }
}

// Item codes in a menu: 0 is a separator, a negative n opens submenu number -n-1 (so -1 is
// submenus[0]), and a positive code is a command id. Ids without an action are skipped at the top
// level only.
void CMainFrame::CreateMenus() {
  const MenuLayout& layout = MainMenuLayout();
  for (const MenuInfo& info : layout.menus) {
    QMenu* menu = menuBar()->addMenu(info.title);
    // Each menu re-evaluates every action just before it opens, so its items match the current
    // state.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (int item : info.items) {
      if (item == 0) {
        menu->addSeparator();
      } else if (item < 0) {
        // The layout must hold a submenu for every negative code; there is no bounds check.
        const MenuInfo& sub = layout.submenus[static_cast<size_t>(-item - 1)];
        QMenu* submenu = menu->addMenu(sub.title);
        for (int id : sub.items) {
          if (id == 0)
            submenu->addSeparator();
          else
            submenu->addAction(Action(id));
        }
      } else if (QAction* action = Action(item)) {
        menu->addAction(action);
      }
    }
  }
}

void CMainFrame::CreateToolbars() {
  m_mainToolbar = new QToolBar(QStringLiteral("Toolbar"), this);
  m_mainToolbar->setObjectName(QStringLiteral("MainToolbar"));
  // Main toolbar icons are 16 by 16 and tag tools 32 by 32; the tag tools get their own row below.
  m_mainToolbar->setIconSize(QSize(16, 16));
  for (int id : MainToolbarCommands()) {
    if (id == 0)
      m_mainToolbar->addSeparator();
    else
      m_mainToolbar->addAction(Action(id));
  }
  addToolBar(Qt::TopToolBarArea, m_mainToolbar);

  // The tag tools are large buttons; they get a row of their own.
  addToolBarBreak(Qt::TopToolBarArea);
  m_tagToolbar = new QToolBar(QStringLiteral("Tag"), this);
  m_tagToolbar->setObjectName(QStringLiteral("TagToolbar"));
  m_tagToolbar->setIconSize(QSize(32, 32));
  for (int id : TagToolbarCommands()) m_tagToolbar->addAction(Action(id));
  addToolBar(Qt::TopToolBarArea, m_tagToolbar);
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  m_mouseStatus = new QLabel(bar);
  m_mouseStatus->setObjectName(QStringLiteral("MousePosition"));
  m_tagStatus = new QLabel(bar);
  m_tagStatus->setObjectName(QStringLiteral("SelectedTag"));
  bar->addPermanentWidget(m_mouseStatus);
  bar->addPermanentWidget(m_tagStatus);
  bar->addPermanentWidget(new QLabel(QStringLiteral("Usage"), bar));
  // Three usage areas, numbered 0 to 2 as in OnAreaUsage. The labels are split at the first space:
  // a base label "Name 12%" would show "Name", then the gauge, then " 12%".
  for (int area = 0; area < 3; ++area) {
    // Each area reads as its label: the name, the gauge, the percentage.
    const QString base = QString::fromStdString(UsageBaseLabel(area));
    const qsizetype nameEnd = base.indexOf(QLatin1Char(' '));
    auto* name = new QLabel(base.left(nameEnd), bar);
    auto* gauge = new QProgressBar(bar);
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->setTextVisible(false);
    gauge->setFixedSize(60, 12);
    auto* percent = new QLabel(base.mid(nameEnd), bar);
    percent->setFont(QFont(QStringLiteral("Monospace")));
    bar->addPermanentWidget(name);
    bar->addPermanentWidget(gauge);
    bar->addPermanentWidget(percent);
    m_gauges[static_cast<size_t>(area)] = gauge;
    m_gaugeLabels[static_cast<size_t>(area)] = name;
    m_gaugePercents[static_cast<size_t>(area)] = percent;
  }
}

// Both status getters return an empty text before the status bar exists.
QString CMainFrame::MousePositionStatus() const { return m_mouseStatus ? m_mouseStatus->text() : QString(); }

QString CMainFrame::SelectedTagStatus() const { return m_tagStatus ? m_tagStatus->text() : QString(); }

void CMainFrame::UpdateSelectedTagStatus() {
  // Nothing is shown while there is no view. SelectedTagText receives the shown screen, which may
  // be null.
  if (m_tagStatus && m_view) m_tagStatus->setText(SelectedTagText(m_view->ShownScreen()));
}

// ---------------------------------------------------------------- gauges

void CMainFrame::OnAreaUsage(int area, unsigned bytes) {
  // Only the low 16 bits are kept, which can never be negative, so only areas 0 to 2 pass. The
  // bytes are stored even without a gauge, and the memory usage dialog reads them from m_used.
  area &= 0xFFFF;
  if (area < 0 || area > 2) return;
  const auto index = static_cast<size_t>(area);
  m_used[index] = bytes;
  if (!m_gauges[index]) return;
  const int percent = UsagePercent(area, bytes);
  m_gauges[index]->setValue(percent);
  // The resource label with the percentage in its last characters; the
  // name stands before the gauge, the rest after it.
  const QString label = QString::fromStdString(UsageLabel(UsageBaseLabel(area), percent));
  // The percent label gets everything after the name's length, the same split that CreateStatusBar
  // makes on the base label.
  const qsizetype nameLength = m_gaugeLabels[index]->text().size();
  m_gaugePercents[index]->setText(label.mid(nameLength));
}

// Returns -1 for an area outside 0 to 2.
int CMainFrame::GaugeValue(int area) const {
  return area >= 0 && area < 3 ? m_gauges[static_cast<size_t>(area)]->value() : -1;
}

// The name and the percentage are joined back into the one label text they were split from.
QString CMainFrame::GaugeLabel(int area) const {
  if (area < 0 || area >= 3) return QString();
  const auto index = static_cast<size_t>(area);
  return m_gaugeLabels[index]->text() + m_gaugePercents[index]->text();
}

// ---------------------------------------------------------------- commands

bool CMainFrame::IsCommandEnabled(int id) const {
  // "A project" here means that a screen is shown. Undo, redo and most project commands need it.
  const bool project = m_view && m_view->ShownScreen() != nullptr;
  // A recent entry is enabled only while its index is below the number of remembered files. For
  // example, the third entry needs at least three files.
  if (id >= kCmdFileRecent1 && id < kCmdFileRecent1 + kRecentFileCount)
    return id - kCmdFileRecent1 < m_recent.Files().size();
  switch (id) {
    case kCmdUndo:
      return project && m_doc.History().CanUndo();
    case kCmdRedo:
      return project && m_doc.History().CanRedo();
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdAppExit:
    case kCmdAppAbout:
    case kCmdMemoryUsage:
    case kCmdOption:
      return true;
    case kCmdFileExportPng:
      return m_view->ShownScreen() != nullptr;
    case kCmdFileImportText:
      return true;
    case kCmdCheckProject:
    case kCmdPreview:
      return project;
    case kCmdFindUsages:
      // Find Usages works on at most one selected tag; with none selected it still runs.
      return project && m_view->ShownScreen()->Selection().size() <= 1;
    case kCmdFileSave:
    case kCmdFileSaveAs:
    case kCmdFileExportText:
    case kCmdGridSnap:
    case kCmdMessage:
    case kCmdImage:
    case kCmdDownload:
    case kCmdChangePlcType:
    case kCmdAlarm:
    case kCmdCalculation:
    case kCmdBlockComm:
    case kCmdReservation:
    case kCmdParameter:
      return project;
    // The panel commands act on the panel itself, project or not.
    case kCmdChangeComPort:
    case kCmdUpload:
    case kCmdPassword:
    case kCmdClearPassword:
    case kCmdDateTime:
    case kCmdFont:
      return true;
    // Print and help commands are always disabled.
    case kCmdFilePrint:
    case kCmdFilePrintPreview:
    case kCmdFilePrintSetup:
    case kCmdHelpContents:
      return false;
    default:
      // Every command not named above is enabled by the view.
      return m_view && m_view->IsCommandEnabled(id);
  }
}

bool CMainFrame::IsCommandChecked(int id) const { return m_view && m_view->IsCommandChecked(id); }

void CMainFrame::UpdateCommandStates() {
  // Returns early while the view is not made yet, since the constructor builds the actions and
  // menus before it.
  if (!m_view) return;
  for (auto& [id, action] : m_actions) {
    action->setEnabled(IsCommandEnabled(id));
    if (action->isCheckable()) action->setChecked(IsCommandChecked(id));
  }
  UpdateUndoActions();
  UpdateSelectedTagStatus();
}

// The undo and redo texts name the step they would undo or redo, for example "&Undo Paste".
void CMainFrame::UpdateUndoActions() {
  const EditHistory& history = m_doc.History();
  if (QAction* undo = Action(kCmdUndo))
    undo->setText(history.CanUndo() ? QStringLiteral("&Undo %1").arg(QString::fromStdString(history.UndoName()))
                                    : QStringLiteral("&Undo"));
  if (QAction* redo = Action(kCmdRedo))
    redo->setText(history.CanRedo() ? QStringLiteral("&Redo %1").arg(QString::fromStdString(history.RedoName()))
                                    : QStringLiteral("&Redo"));
}

namespace {

// "Paste" of "Paste(&P)", "Align Left" ... : the text of a command without
// its mnemonic and dots.
QString StepName(const QAction* action) {
  if (action == nullptr) return QString();
  QString text = action->text();
  // The text is cut at "(&": "Paste(&P)" gives "Paste". Otherwise ampersands and dots are dropped:
  // "Save &As..." gives "Save As".
  const int paren = text.indexOf(QStringLiteral("(&"));
  if (paren >= 0) text = text.left(paren);
  text.remove(QLatin1Char('&'));
  text.remove(QStringLiteral("..."));
  return text.trimmed();
}

}  // namespace

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // The filter sees the events of every object in the application. Only widget events count, so a
  // non-widget receiving a key never schedules a step.
  if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyPress) && watched->isWidgetType()) {
    ScheduleStep();
  } else if (type == QEvent::Hide && watched->isWidgetType()) {
    // A modal dialog closing ends the action it was part of.
    auto* widget = static_cast<QWidget*>(watched);
    // Only a top-level modal window that hides ends a step. Hiding ordinary widgets does nothing.
    if (widget->isWindow() && widget->isModal()) ScheduleStep();
  }
  // The filter never consumes an event; each one goes on to its target.
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ScheduleStep() {
  // Many events in one event-loop turn share one timer, so they make at most one step.
  if (m_stepScheduled) return;
  m_stepScheduled = true;
  // The zero timer fires after the current event has been fully handled, so the document already
  // holds what the event changed.
  QTimer::singleShot(0, this, [this] { RecordStep(); });
}

void CMainFrame::RecordStep() {
  // The flag is cleared first, so an event that comes in while the step is recorded can schedule a
  // new one.
  m_stepScheduled = false;
  // Inside a modal dialog or message box the action is not over yet (a
  // dialog works on copies, a question stops an edit half-way): the step is
  // recorded once it is closed.
  if (QApplication::activeModalWidget() != nullptr) return;
  // A command running (and the dialogs it shows) names its step; otherwise
  // the canvas says what its gesture did, or the pane was edited.
  QString name = m_stepName;
  // The canvas change name is fetched before the command name is weighed, so the call runs on
  // every recorded step, whatever name wins.
  const QString canvasChange = m_view && m_view->Canvas() ? m_view->Canvas()->TakeChangeName() : QString();
  if (name.isEmpty()) name = canvasChange;
  // The fallbacks go in order: the command's name, the canvas gesture, "Property Change" when a
  // tag pane is open, and else "Edit".
  if (name.isEmpty() && m_view && m_view->TagPane()) name = QStringLiteral("Property Change");
  if (name.isEmpty()) name = QStringLiteral("Edit");
  // The title and the action states are refreshed after every checkpoint, so the modified mark and
  // the undo texts follow.
  m_doc.History().Checkpoint(name.toStdString());
  UpdateTitle();
  UpdateCommandStates();
}

void CMainFrame::Undo(bool undo) {
  // A change still on its way is a step first.
  RecordStep();
  EditHistory& history = m_doc.History();
  if (undo ? history.Undo() : history.Redo()) {
    // The tag pane is refreshed only when undo or redo succeeded, so it shows the restored values.
    if (CFormPane* pane = m_view->TagPane()) pane->Refresh();
  }
  UpdateTitle();
  UpdateCommandStates();
}

bool CMainFrame::ExecuteCommand(int id) {
  // A stale action or a popup item may still fire for a disabled command. The states are refreshed
  // and false is returned.
  if (!IsCommandEnabled(id)) {
    UpdateCommandStates();
    return false;
  }
  bool done = true;
  // What the command changes (through its dialogs too) is one step named
  // after it; a step still pending from before is recorded first.
  const bool history = id != kCmdUndo && id != kCmdRedo;
  // Undo and redo move through the history instead of making a step, so they are kept out of this
  // bracket.
  if (history) {
    RecordStep();
    // The step is named after the action's text, for example "Paste". An id with no action gives
    // an empty name, and the fallbacks apply.
    m_stepName = StepName(Action(id));
  }
  if (id >= kCmdFileRecent1 && id < kCmdFileRecent1 + kRecentFileCount) {
    // QStringList::value gives an empty string for an index out of range, and OpenProject then
    // returns false.
    done = OpenProject(m_recent.Files().value(id - kCmdFileRecent1));
  } else {
    switch (id) {
      case kCmdFileNew: done = NewProject(); break;
      case kCmdFileOpen: {
        const QString path = AskPath(false, QString::fromStdString(m_doc.PathName()));
        // A cancelled dialog returns an empty path, and the command counts as not done.
        done = !path.isEmpty() && OpenProject(path);
        break;
      }
      case kCmdUndo: Undo(true); break;
      case kCmdRedo: Undo(false); break;
      case kCmdFileSave: done = SaveProject(); break;
      case kCmdFileSaveAs: done = SaveProjectAs(); break;
      case kCmdFileExportPng: done = ExportScreenPng(); break;
      case kCmdFileExportText: done = ExportText(); break;
      case kCmdFileImportText: done = ImportText(); break;
      // close() runs closeEvent, which can refuse if the user cancels the save question.
      case kCmdAppExit: close(); break;
      case kCmdAppAbout: ShowAbout(); break;
      case kCmdMemoryUsage: ShowMemoryUsage(); break;
      case kCmdGridSnap: RunGridSnap(); break;
      case kCmdOption: RunOption(); break;
      case kCmdMessage: RunMessages(); break;
      case kCmdImage: RunImages(); break;
      case kCmdAlarm: RunResourceList("alarms"); break;
      case kCmdCalculation: RunResourceList("calculations"); break;
      case kCmdBlockComm: RunResourceList("block-communications"); break;
      case kCmdReservation: RunResourceList("reservations"); break;
      case kCmdParameter: RunParameter(); break;
      case kCmdDownload:
        // The download starts only when the pre-download check passes. Either way the command
        // counts as done.
        if (CheckBeforeDownload()) m_transfer->Download();
        break;
      case kCmdCheckProject: EnsureProblemDock()->ShowCheck(); break;
      case kCmdPreview: RunPreview(); break;
      case kCmdFindUsages: FindUsages(); break;
      // The upload is told whether a project is currently shown.
      case kCmdUpload: m_transfer->Upload(m_view->ShownScreen() != nullptr); break;
      case kCmdPassword: m_services->Password(); break;
      case kCmdClearPassword: m_services->ClearPassword(); break;
      case kCmdDateTime: m_services->DateTime(); break;
      case kCmdFont: m_services->Font(); break;
      case kCmdChangeComPort: ChangeComPort(); break;
      case kCmdChangePlcType: ChangePlcType(); break;
      // Every other id goes to the view, and its result is the command's.
      default: done = m_view->ExecuteCommand(id); break;
    }
  }
  // The second RecordStep closes everything the command changed into one step. Clearing the name
  // afterwards keeps later gestures and pane edits from taking it.
  if (history) {
    RecordStep();
    m_stepName.clear();
  }
  UpdateCommandStates();
  return done;
}

// The same step bracket as ExecuteCommand, for work started outside it. It skips the enabled
// check.
void CMainFrame::RunAsStep(int id, const std::function<void()>& run) {
  RecordStep();
  m_stepName = StepName(Action(id));
  run();
  RecordStep();
  m_stepName.clear();
  UpdateCommandStates();
}

// The dialog starts from the project's current port; a cancelled dialog changes nothing.
void CMainFrame::ChangeComPort() {
  CComPortDlg dialog(m_app, m_doc.Port(), m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  // The document writes all five keys and hands the port to the link.
  if (RunDialog(m_runner, dialog) == QDialog::Accepted) m_doc.ChangeComPort(dialog.Result());
}

void CMainFrame::ChangePlcType() {
  CChangePlcDlg dialog(m_app, m_doc.Settings().channels, m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return;
  // The document asks before a PLC changes, reloads the drivers, resets the
  // addresses of a changed channel and redraws the shown screen.
  if (m_doc.ChangePlcType(dialog.Result())) m_doc.SetModified(true);
  // Reports any load problems recorded since the last report. It runs even when the PLC type did
  // not change.
  ShowLoadProblems();
}

void CMainFrame::ShowPopup(int menuId, int submenu, QPoint globalPos) {
  std::vector<int> ids;
  // Canvas popup 0 has the canvas commands, canvas popup 1 only Assign Key, and the screen list
  // has its own list. Any other menu shows nothing.
  if (menuId == kCanvasPopupMenu && submenu == 0)
    ids = CanvasPopupCommands();
  else if (menuId == kCanvasPopupMenu && submenu == 1)
    ids = {kCmdAssignKey};
  else if (menuId == kScreenListPopupMenu)
    ids = ScreenListPopupCommands();
  else
    return;
  // The popups name a few commands differently from the menu bar.
  const std::map<int, QString> texts = {
      {kCmdLockTag, QStringLiteral("Lock(&L)")},
      {kCmdNewScreen, QStringLiteral("New Screen")},
  };
  // The popup is local and holds its own actions, which are destroyed when exec returns.
  QMenu menu(this);
  for (int id : ids) {
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    const CommandInfo* info = FindCommand(id);
    auto it = texts.find(id);
    // A popup text override wins. Otherwise the command table's text is used, or an empty text for
    // an unknown id.
    QAction* item = menu.addAction(it != texts.end() ? it->second : info ? info->text : QString());
    // The popup item copies only the icon and shortcut of the main action; its enabled and checked
    // states are evaluated here.
    if (QAction* main = Action(id)) {
      item->setIcon(main->icon());
      item->setShortcut(main->shortcut());
    }
    item->setEnabled(IsCommandEnabled(id));
    if (info && info->checkable) {
      item->setCheckable(true);
      item->setChecked(IsCommandChecked(id));
    }
    // A triggered item runs ExecuteCommand, which checks again that the command is enabled.
    connect(item, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
  }
  // exec blocks until an item is chosen or the menu is dismissed.
  menu.exec(globalPos);
}

// ---------------------------------------------------------------- dialogs

void CMainFrame::ShowMemoryUsage() {
  // m_used holds the byte counts last reported to OnAreaUsage for each area.
  CMemoryUsageDlg dialog(m_used, this);
  RunDialog(m_runner, dialog);
}

void CMainFrame::ShowAbout() {
  m_prompt.ShowBox(kAboutText, QStringLiteral("About %1").arg(kAppTitle).toStdString(), GuiPrompt::kIconInformation);
}

void CMainFrame::RunGridSnap() {
  CanvasWidget* canvas = m_view->Canvas();
  if (!canvas) return;
  // The dialog starts from the shown screen's grid, and the result is stored together with the
  // application's settings file.
  CGridSnapDlg dialog(canvas->Screen().Grid(), m_prompt, this);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return;
  canvas->Screen().SetGridSettings(dialog.Result(), &m_app.AppIni());
  canvas->RefreshAll();
}

void CMainFrame::RunOption() {
  COptionDlg dialog(m_doc.AutosaveInterval(), m_app.Colors(), m_prompt, this);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return;
  // This is read before Apply changes the document and application settings. Autosave restarts
  // only when the interval changed.
  const bool restart = dialog.IntervalChanged();
  dialog.Apply(m_doc, m_app);
  if (restart) m_view->RestartAutosave();
  if (CanvasWidget* canvas = m_view->Canvas()) canvas->RefreshAll();
}

void CMainFrame::RunMessages() {
  CMessageDlg dialog(m_app.Messages(), m_app.Panel(), m_prompt, this);
  RunDialog(m_runner, dialog);
  // Closing the dialog without a change marks nothing modified and redraws nothing.
  if (!dialog.Changed()) return;
  m_doc.SetModified(true);
  if (CanvasWidget* canvas = m_view->Canvas()) {
    // The shown screen updates its message tags before the canvas repaints everything.
    canvas->Screen().OnMessagesChanged();
    canvas->RefreshAll();
  }
  // A message tag's pane shows its new size.
  if (CFormPane* pane = m_view->TagPane()) pane->Refresh();
}

void CMainFrame::RunResourceList(const std::string& name, int row) {
  // The name must be one MakeResourceList knows: alarms, calculations, block-communications or
  // reservations.
  const PaneContext ctx = PaneContext::Of(m_doc);
  // Block transfers need a PLC to transfer with.
  if (name == "block-communications" && !HasPlcChannel(ctx.drivers)) {
    m_prompt.ShowMessage(text::kNoPlcForDialog);
    return;
  }
  std::unique_ptr<ResourceListModel> model = MakeResourceList(name, m_doc.Resources(), ctx, m_prompt);
  // A row above 0 is preselected; 0 or less keeps the model's default selection.
  if (row > 0) model->SelectRow(row);
  CResourceListDlg dialog(std::move(model), m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  if (RunDialog(m_runner, dialog) == QDialog::Accepted) m_doc.SetModified(true);
}

void CMainFrame::RunPreview() {
  // The window runs the project as it stands now; it is modal, so the
  // project cannot change under the running copy.
  CPreviewDlg dialog(m_app, m_doc, m_prompt, m_view->Zoom(), this);
  RunDialog(m_runner, dialog);
}

void CMainFrame::RunParameter() {
  const PaneContext ctx = PaneContext::Of(m_doc);
  if (!HasPlcChannel(ctx.drivers)) {
    m_prompt.ShowMessage(text::kNoPlcForDialog);
    return;
  }
  ParameterModel model(m_doc.Settings(), m_app.Languages(), ctx, m_prompt);
  CFormDialog dialog(model, m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  if (RunDialog(m_runner, dialog) == QDialog::Accepted) m_doc.SetModified(true);
}

void CMainFrame::RunImages() {
  CImageDlg dialog(m_app.Images(), m_app.ProgramDirectory(), m_prompt, this);
  // The last folder used is remembered for the session, even when the dialog is cancelled.
  if (!m_imageFolder.isEmpty()) dialog.SetLastFolder(m_imageFolder);
  RunDialog(m_runner, dialog);
  m_imageFolder = dialog.LastFolder();
  if (!dialog.Changed()) return;
  m_doc.SetModified(true);
  if (CScreenPropDlg* pane = m_view->ScreenPane()) pane->ReloadImages();
  // The image tag's list shows the pictures as they are now.
  if (CFormPane* pane = m_view->TagPane()) pane->Refresh();
  if (CanvasWidget* canvas = m_view->Canvas()) {
    canvas->Screen().OnImagesChanged();
    canvas->RefreshAll();
  }
}

// ---------------------------------------------------------------- files

QString CMainFrame::AskPath(bool save, const QString& start) {
  // When m_askPath is set, it answers in place of the file dialog.
  if (m_askPath) return m_askPath(save, start);
  const QString filter = QString::fromLatin1(kOpenFilter);
  return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), start, filter)
              : QFileDialog::getOpenFileName(this, QStringLiteral("Open"), start, filter);
}

QString CMainFrame::AskSavePath(const QString& title, const QString& start, const QString& filter) {
  // With m_askPath set, the title and the filter are not used.
  if (m_askPath) return m_askPath(true, start);
  return QFileDialog::getSaveFileName(this, title, start, filter);
}

bool CMainFrame::ExportScreenPng() {
  const CScreenData* screen = m_view->ShownScreen();
  // Without a shown screen there is nothing to export.
  if (screen == nullptr) return false;
  CExportPngDlg dialog(m_exportScale, this);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return false;
  m_exportScale = dialog.Scale();
  // Beside the project, named after it and the screen.
  const QFileInfo project(QString::fromStdString(m_doc.PathName()));
  // The default name sits beside the project. For example, project /data/plant.oep and screen 3
  // give /data/plant-3.png. Without a path the default is screen-3.png in the home folder.
  const QString base = m_doc.PathName().empty() ? QStringLiteral("screen") : project.completeBaseName();
  const QString folder = m_doc.PathName().empty() ? QDir::homePath() : project.absolutePath();
  const QString start = folder + QStringLiteral("/%1-%2.png").arg(base).arg(screen->Number());
  QString path = AskSavePath(QStringLiteral("Export Screen as PNG"), start, QStringLiteral("PNG picture (*.png)"));
  if (path.isEmpty()) return false;
  // ".png" is added only when the chosen name has no suffix at all.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");

  const TagEnvironment& env = m_app.TagEnv();
  QImage image = NewCanvasImage(m_exportScale, env.colors.back);
  // The error is preset because a null image, too big for the scale, skips SavePng, which is the
  // only other source of a message.
  std::string error = "the picture is too large";
  bool saved = false;
  if (!image.isNull()) {
    {
      QPainter qp(&image);
      // The screen is drawn in editor units and scaled up by the chosen factor.
      qp.scale(m_exportScale, m_exportScale);
      QtPainter painter(qp);
      PaintScreen(painter, *screen, env, ScreenPaintOptions{});
    }
    // A failed save shows the export failure with SavePng's message.
    saved = SavePng(image, path.toStdString(), &error);
  }
  if (!saved) {
    m_prompt.ShowBox(std::string(kExportFailed) + "\n" + error, kAppTitle, GuiPrompt::kIconWarning);
    return false;
  }
  statusBar()->showMessage(QStringLiteral("Screen %1 exported to %2").arg(screen->Number()).arg(path), 5000);
  return true;
}

bool CMainFrame::ExportText() {
  // Beside the project, named after it.
  const QFileInfo project(QString::fromStdString(m_doc.PathName()));
  // The default is project.json beside an unsaved project in the home folder; otherwise the
  // project's base name with .json.
  const QString base = m_doc.PathName().empty() ? QStringLiteral("project") : project.completeBaseName();
  const QString folder = m_doc.PathName().empty() ? QDir::homePath() : project.absolutePath();
  QString path = AskSavePath(QStringLiteral("Export as Text"), folder + QStringLiteral("/%1.json").arg(base),
                             QStringLiteral("Project text (*.json)"));
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
  // The text ends with a newline.
  const std::string text = ExportProjectText(m_doc) + "\n";
  std::string error;
  // An atomic write ensures a failed write never leaves a half-written file under the chosen name.
  if (!WriteFileAtomically(path.toStdString(),
                           std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &error)) {
    m_prompt.ShowBox(std::string(kTextExportFailed) + "\n" + error, kAppTitle, GuiPrompt::kIconWarning);
    return false;
  }
  statusBar()->showMessage(QStringLiteral("Project exported to %1").arg(path), 5000);
  return true;
}

bool CMainFrame::ImportText() {
  // Importing replaces the project, so unsaved changes are offered for saving first. A cancel
  // stops the import.
  if (!SaveModified()) return false;
  const QString folder = m_doc.PathName().empty() ? QDir::homePath()
                                                  : QFileInfo(QString::fromStdString(m_doc.PathName())).absolutePath();
  // The hook, when set, picks the path in place of the open dialog.
  const QString path = m_askPath ? m_askPath(false, folder)
                                 : QFileDialog::getOpenFileName(this, QStringLiteral("Import from Text"), folder,
                                                                QStringLiteral("Project text (*.json)"));
  if (path.isEmpty()) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  // Files over 64 MiB are refused, and the message then says the file is too large instead of
  // giving the read error.
  if (!ReadWholeFile(path.toStdString(), kMaxProjectTextSize, &bytes, &error, &tooLarge)) {
    m_prompt.ShowBox(std::string(kTextImportFailed) + "\n" + (tooLarge ? "The file is too large." : error), kAppTitle,
                     GuiPrompt::kIconWarning);
    return false;
  }
  std::vector<TextError> errors;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A refused text leaves the document as far as the import got, so the view and the title are
  // rebuilt even on failure.
  if (!ImportProjectText(text, m_doc, &errors)) {
    std::string list = kTextImportFailed;
    // At most ten errors are listed. For example, 13 errors show 10 lines and then "(3 more)".
    for (size_t i = 0; i < errors.size() && i < kTextErrorsShown; ++i) list += "\n" + errors[i].Text();
    if (errors.size() > kTextErrorsShown)
      list += "\n(" + std::to_string(errors.size() - kTextErrorsShown) + " more)";
    m_prompt.ShowBox(list, kAppTitle, GuiPrompt::kIconWarning);
    // A text refused after the project was replaced leaves the project as
    // far as it opened; the view shows what the document holds.
    m_view->InitialUpdate();
    UpdateTitle();
    return false;
  }
  // A new, unsaved project: no path, so Save asks where.
  m_view->InitialUpdate();
  UpdateTitle();
  ShowLoadProblems();
  statusBar()->showMessage(QStringLiteral("Project imported from %1").arg(path), 5000);
  return true;
}

bool CMainFrame::SaveModified() {
  // Returns true when nothing is unsaved, when the user answers No, or when Yes and the save
  // succeeds. It returns false on Cancel or on a failed save.
  if (!m_doc.IsModified()) return true;
  const QString title =
      m_doc.PathName().empty() ? QString::fromLatin1(kUntitled) : QFileInfo(QString::fromStdString(m_doc.PathName())).fileName();
  switch (m_prompt.AskYesNoCancel(QString::fromLatin1(kSaveChanges).arg(title).toStdString())) {
    case GuiPrompt::kYes: return SaveProject();
    case GuiPrompt::kNo: return true;
    case GuiPrompt::kCancel: break;
  }
  return false;
}

bool CMainFrame::OpenProject(const QString& path) {
  // An empty path, or a cancelled save question, stops the open before the document is touched.
  if (path.isEmpty() || !SaveModified()) return false;
  const FileCheck check = m_doc.Open(path.toStdString());
  if (!check.ok()) {
    // The document has shown why; a file that is gone leaves the list.
    if (!QFileInfo::exists(path)) {
      // Only a file that no longer exists leaves the recent list; a file that exists but fails to
      // open stays.
      m_recent.Remove(path);
      UpdateRecentActions();
    }
    return false;
  }
  // The successful path moves into the recent list before the view is rebuilt and problems are
  // shown.
  m_recent.Add(path);
  UpdateRecentActions();
  m_view->InitialUpdate();
  UpdateTitle();
  ShowLoadProblems();
  return true;
}

bool CMainFrame::NewProject() {
  if (!SaveModified()) return false;
  NewProjectData current;
  // The new project dialog starts with the current port and the default channels for the current
  // project's language.
  current.port = m_doc.Port();
  current.channels = ProjectSettings::Defaults(m_doc.Settings().language).channels;
  CNewProjectDlg dialog(m_app, current, m_prompt, this);
  dialog.SetDialogRunner(m_runner);
  if (RunDialog(m_runner, dialog) != QDialog::Accepted) return false;
  // A document that could not be made leaves the recent list and the view as they were.
  if (!m_doc.OnNewDocument(&dialog.Result())) return false;
  // The recent entry is the path the new document took, read back from the document.
  m_recent.Add(QString::fromStdString(m_doc.PathName()));
  UpdateRecentActions();
  m_view->InitialUpdate();
  UpdateTitle();
  ShowLoadProblems();
  return true;
}

void CMainFrame::ShowLoadProblems() {
  // Load problems are collected by the application; only the ones not yet shown are taken here.
  const std::vector<LoadProblem> problems = m_app.TakeNewLoadProblems();
  if (problems.empty()) return;
  m_prompt.ShowBox(std::string(kLoadProblemsHead) + "\n\n" + AppContext::LoadProblemLines(problems), kAppTitle,
                   GuiPrompt::kIconWarning);
}

bool CMainFrame::SaveProject() {
  // A project without a path goes to Save As.
  if (m_doc.PathName().empty()) return SaveProjectAs();
  std::string error;
  if (!m_doc.Save(m_doc.PathName(), &error)) {
    // The error detail is added on a second line only when the document gave one.
    m_prompt.ShowBox(std::string(kSaveFailed) + (error.empty() ? "" : "\n" + error), kAppTitle,
                     GuiPrompt::kIconWarning);
    return false;
  }
  return true;
}

bool CMainFrame::SaveProjectAs() {
  QString path = AskPath(true, QString::fromStdString(m_doc.PathName()));
  if (path.isEmpty()) return false;
  // The project extension is added only when the chosen name has no suffix.
  if (QFileInfo(path).suffix().isEmpty()) path += QString::fromLatin1(text::kDocExtension);
  std::string error;
  if (!m_doc.Save(path.toStdString(), &error)) {
    m_prompt.ShowBox(std::string(kSaveFailed) + (error.empty() ? "" : "\n" + error), kAppTitle,
                     GuiPrompt::kIconWarning);
    return false;
  }
  // The document takes the new path only after the save has succeeded.
  m_doc.SetPathName(path.toStdString());
  m_recent.Add(path);
  UpdateRecentActions();
  UpdateTitle();
  return true;
}

void CMainFrame::UpdateRecentActions() {
  const QStringList& files = m_recent.Files();
  for (int i = 0; i < kRecentFileCount; ++i) {
    QAction* action = Action(kCmdFileRecent1 + i);
    if (!action) continue;
    // Unused slots are hidden, not removed, so the menu keeps its layout.
    const bool used = i < files.size();
    action->setVisible(used);
    // The digit before the file name is the mnemonic, for example "&1 plant.oep"; the full path
    // goes in the status tip.
    if (used) action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
    action->setStatusTip(used ? files[i] : QString());
  }
}

void CMainFrame::UpdateTitle() {
  const QString name = m_doc.PathName().empty() ? QString::fromLatin1(kUntitled)
                                                : QFileInfo(QString::fromStdString(m_doc.PathName())).fileName();
  // Qt shows the asterisk in place of [*] while the window is modified.
  setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, QString::fromLatin1(kAppTitle)));
  // The modified mark comes from the history, so undoing back to the saved state clears it.
  setWindowModified(m_doc.History().IsModified());
  // The title follows every step, open and new project: so does the dock's
  // list while it is shown.
  if (m_problemDock && m_problemDock->isVisible()) m_problemDock->Refresh();
}

// ---------------------------------------------------------------- window

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Closing asks only when the project differs from what was saved.
  if (!SaveModified()) {
    // An ignored event keeps the window open and leaves the geometry unsaved.
    event->ignore();
    return;
  }
  // The geometry is written only when the close goes ahead.
  SaveWindowGeometry();
  event->accept();
}

namespace {
// Keys in the user settings file. The geometry is stored as a QRect.
constexpr char kGeometryKey[] = "MainFrame/Geometry";
constexpr char kMaximizedKey[] = "MainFrame/Maximized";
}  // namespace

void CMainFrame::RestoreWindowGeometry() {
  const std::unique_ptr<QSettings> settings = OpenUserSettings();
  QRect wanted = settings->value(kGeometryKey).toRect();
  // A missing or invalid entry means a new window with the default size of 790 by 590.
  const bool restored = wanted.isValid();
  if (!restored) wanted = QRect(QPoint(0, 0), QSize(790, 590));
  // A remembered window goes to the screen under its old centre. If that screen is gone, or the
  // window is new, the primary screen is used.
  QScreen* screen = restored ? QGuiApplication::screenAt(wanted.center()) : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->availableGeometry();
    // A new window is centred on the screen; a remembered one keeps its place.
    if (!restored) wanted.moveCenter(area.center());
    // The rectangle is fitted into the screen's available area, so it is not left partly
    // off-screen.
    wanted = FitIntoArea(wanted, area);
  }
  // A restored window takes its whole rectangle back; a new one takes only the fitted size.
  if (restored)
    setGeometry(wanted);
  else
    resize(wanted.size());
  // The maximized state is restored only together with a remembered geometry.
  if (restored && settings->value(kMaximizedKey).toBool()) setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SaveWindowGeometry() {
  const std::unique_ptr<QSettings> settings = OpenUserSettings();
  // While the window is maximized, the normal rectangle is stored, so un-maximizing after a
  // restart returns to it.
  settings->setValue(kGeometryKey, isMaximized() ? normalGeometry() : geometry());
  settings->setValue(kMaximizedKey, isMaximized());
  // sync writes the file now, so status reports whether the write worked.
  settings->sync();
  // A failed write is reported through the settings-write listener that the constructor set.
  if (settings->status() != QSettings::NoError)
    m_app.SettingsWrites().NoteFailure(settings->fileName().toStdString(),
                                       "cannot write " + settings->fileName().toStdString() + ": " +
                                           (settings->status() == QSettings::AccessError ? "it cannot be written"
                                                                                          : "its contents cannot be read"));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when its first URL is a local file.
  const QMimeData* data = event->mimeData();
  if (data && data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  // Only the first dropped URL is opened; any others are ignored.
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return;
  const QString path = data->urls().first().toLocalFile();
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The window is brought forward before OpenProject may ask whether to save the current project.
  activateWindow();
  OpenProject(path);
}

}  // namespace orx
