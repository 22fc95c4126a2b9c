#pragma once
// The main window: menus, the main and tag toolbars, the status bar with the
// memory gauges, the editor view, and the file commands. Every action's
// enabled and checked state comes from UpdateCommandStates, which asks the
// same enabling rules the commands themselves obey.
#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/DialogRunner.h"
#include "app/RecentFileList.h"
#include "base/Observers.h"
#include "check/ProjectCheck.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;

namespace orx {

class AppContext;
class ClipboardHost;
class COrbisDoc;
class COrbisView;
class CPanelLink;
class CProblemDock;
class CPanelServiceCommands;
class CTransferCommands;
class GuiPrompt;

class CMainFrame : public QMainWindow, public UsageObserver {
  Q_OBJECT

 public:
  // Asks for a file path: `save` for Save As, else Open. Empty = cancelled.
  using PathAsker = std::function<QString(bool save, const QString& start)>;

  CMainFrame(AppContext& app, COrbisDoc& doc, GuiPrompt& prompt, ClipboardHost& clipboard,
             QWidget* parent = nullptr);
  ~CMainFrame() override;

  COrbisView* View() const { return m_view; }
  COrbisDoc& Document() const { return m_doc; }
  QAction* Action(int id) const;
  QToolBar* MainToolbar() const { return m_mainToolbar; }
  QToolBar* TagToolbar() const { return m_tagToolbar; }
  RecentFileList& RecentFiles() { return m_recent; }
  // The serial link to the panel and the Download/Upload commands on it.
  CPanelLink& Link() const { return *m_link; }
  CTransferCommands& Transfers() const { return *m_transfer; }
  CPanelServiceCommands& Services() const { return *m_services; }

  // Tests and the command line replace the modal parts.
  void SetDialogRunner(DialogRunner runner);
  void SetPathAsker(PathAsker asker) { m_askPath = std::move(asker); }

  // ---- Commands ----
  bool ExecuteCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;
  void UpdateCommandStates();

  // ---- File commands ----
  // Asks to save first; a refused file leaves the shown project as it was.
  bool OpenProject(const QString& path);
  bool NewProject();
  bool SaveProject();
  bool SaveProjectAs();
  // The question before a modified project is replaced or the program ends:
  // false when the user cancels (or a chosen save fails).
  bool SaveModified();

  // ---- Start-up report ----
  // One warning box listing the files the program is going on without
  // (driver libraries, fonts, reserved pictures) that it has not told of
  // before, each with its path and reason; nothing when there are none.
  // Called once the window is shown, and after a project loaded its drivers.
  void ShowLoadProblems();

  // ---- Project check and where-used ----
  // The Problems dock, made on first use (null until then).
  CProblemDock* ProblemDock() const { return m_problemDock; }
  CProblemDock* EnsureProblemDock();
  // Goes where a problem or a use sits: the screen and its tag (with the
  // tag's pane), a function key's dialog, or the dialog of a resource list
  // on its row, of the settings, or of the memory usage.
  void GoToPlace(const ProjectPlace& place);
  // Find Usages: the addresses and numbers of the one selected tag, or the
  // shown screen when no tag is selected.
  void FindUsages();
  void ShowUsages(std::vector<UsageQuery> queries);
  // The check before a download: true to go on. When the user declines, the
  // dock lists the problems.
  bool CheckBeforeDownload();

  // ---- Status bar ----
  void OnAreaUsage(int area, unsigned bytes) override;
  int GaugeValue(int area) const;
  QString GaugeLabel(int area) const;
  // The canvas panes: the mouse position and the selected tag's place and
  // size, in panel dots; empty when there is nothing to show.
  QString MousePositionStatus() const;
  QString SelectedTagStatus() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateStatusBar();
  void UpdateSelectedTagStatus();
  void ShowPopup(int menuId, int submenu, QPoint globalPos);
  void UpdateRecentActions();
  void UpdateTitle();
  // After a user action: the project's changes become one undo step named
  // after the action, the title and the Undo/Redo commands follow.
  void RecordStep();
  // Runs RecordStep once the event being handled is done.
  void ScheduleStep();
  void Undo(bool undo);
  void UpdateUndoActions();
  // Runs what command `id` would run, as one undo step named after it (a
  // dialog opened on a problem's place).
  void RunAsStep(int id, const std::function<void()>& run);
  void ShowMemoryUsage();
  void ShowAbout();
  void RunGridSnap();
  void RunOption();
  void RunMessages();
  void RunImages();
  // "Alarm", "Calculation", "Block Communication", "Reservation" by the
  // name the models know them by, and "Parameter".
  // `row` (1-based) is selected when the list opens; 0 for none.
  void RunResourceList(const std::string& name, int row = 0);
  void RunParameter();
  void RunPreview();
  void ChangeComPort();
  void ChangePlcType();
  QString AskPath(bool save, const QString& start);
  // A file to write that is not a project (the chooser's title and filter
  // are the caller's); tests answer through the same path asker.
  QString AskSavePath(const QString& title, const QString& start, const QString& filter);
  bool ExportScreenPng();
  // File > Export as Text... and Import from Text...: the project as JSON
  // beside it, and a text opened as a new, unsaved project (its errors, the
  // first of them, in a message box).
  bool ExportText();
  bool ImportText();
  // The window's place and size in the user's settings: restored (or the
  // default size) at start, kept inside the screen's available area; saved
  // on close.
  void RestoreWindowGeometry();
  void SaveWindowGeometry();

  AppContext& m_app;
  COrbisDoc& m_doc;
  GuiPrompt& m_prompt;
  ClipboardHost& m_clipboard;
  COrbisView* m_view = nullptr;
  DialogRunner m_runner;
  PathAsker m_askPath;
  int m_exportScale = 1;  // the last scale chosen for Export Screen as PNG
  RecentFileList m_recent;
  std::map<int, QAction*> m_actions;
  QToolBar* m_mainToolbar = nullptr;
  QToolBar* m_tagToolbar = nullptr;
  std::array<QProgressBar*, 3> m_gauges{};
  std::array<QLabel*, 3> m_gaugeLabels{};   // the area's name, before its gauge
  std::array<QLabel*, 3> m_gaugePercents{};  // the percentage, after it
  QLabel* m_mouseStatus = nullptr;
  QLabel* m_tagStatus = nullptr;
  std::array<unsigned, 3> m_used{};
  QString m_imageFolder;  // where Image Management's Browse starts next time
  std::unique_ptr<CPanelLink> m_link;
  std::unique_ptr<CTransferCommands> m_transfer;
  std::unique_ptr<CPanelServiceCommands> m_services;
  // The name the next step takes (a command's); empty for a gesture.
  QString m_stepName;
  bool m_stepScheduled = false;
  CProblemDock* m_problemDock = nullptr;
};

}  // namespace orx
