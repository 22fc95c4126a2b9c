#pragma once
// The editor view: the screen list, the panel front view with the canvas,
// and the property pane of the selected screen or tag. It shows the
// document's screens and changes them only through the document: New Screen,
// Delete Screen, renaming and renumbering in the screen pane, and cut, copy
// and paste of screens when the list has the focus. It also owns the
// auto-save timer.
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "app/DialogRunner.h"
#include "check/ProjectCheck.h"
#include "project/COrbisDoc.h"

class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace orx {

class AppContext;
class CanvasWidget;
class ClipboardHost;
class COPU;
class CScreenData;
class CScreenPropDlg;
class CFormPane;
class CTag;
class GuiPrompt;

class COrbisView : public QWidget, public DocumentView {
  Q_OBJECT

 public:
  // Which of the two editing controls the Edit commands act on.
  enum class Focus { kNone, kList, kCanvas };
  enum SortOrder { kAscending = 16, kDescending = 32 };
  // RefreshList targets besides a screen number.
  static constexpr int kFirstScreen = -1;
  static constexpr int kNoChange = -2;

  COrbisView(COrbisDoc& doc, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent = nullptr);
  ~COrbisView() override;

  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

  // At start-up and after a project was opened or created: lays the view
  // out, fills the list, shows the first screen, marks the document
  // initialised.
  void InitialUpdate();
  void RefreshList(int target);

  // ---- DocumentView ----
  void ShowNoScreen() override;
  void ClosePropertyPane() override;
  void RefreshScreen() override;
  int ShownScreenNumber() const override;
  void ShowRestoredScreen(int number) override;

  // ---- Commands routed by the main window ----
  bool HandlesCommand(int id) const;
  bool ExecuteCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;

  void NewScreen();
  // Delete Screen on the marked screens; `ask` asks first (not for Cut,
  // whose screens go to the clipboard).
  void DeleteScreen(bool ask = true);
  // Assign Key: the Function Key Property dialog for the front view's last
  // double-clicked or right-clicked key on the shown screen.
  void AssignKey();
  // The Assign Key dialog for key `key` (0-based) of the shown screen.
  void AssignKey(int key);
  // Shows screen `number` and, when `tagIndex` names one of its tags, selects
  // that tag (its pane comes up). False when there is no such screen.
  bool GoTo(int number, int tagIndex = -1);
  // The property pane of a tag kind, the screen's (kScreenPropertyPane) or
  // none (any other value).
  void ShowPropertyPane(int kind);

  // ---- State, for the main window and tests ----
  CanvasWidget* Canvas() const { return m_canvas; }
  COPU* FrontView() const { return m_opu; }
  QTreeWidget* ScreenList() const { return m_list; }
  QWidget* PropertyPane() const { return m_pane; }
  int PropertyPaneKind() const { return m_paneKind; }
  CScreenPropDlg* ScreenPane() const;
  // The open pane of a tag, or null.
  CFormPane* TagPane() const;
  // The open tag pane shows the tag's new place and size.
  void ShowTagPosition(const CTag* tag);
  // Double-click on a tag: the keyboard focus goes into its pane.
  void FocusPane();
  // The message pane's "Message Edit" button.
  void OpenMessageEdit(CFormPane* pane);
  CScreenData* ShownScreen() const;
  // Marked items from the top of the list down.
  std::vector<uint16_t> MarkedScreens() const;
  void MarkScreens(const std::vector<uint16_t>& numbers);
  std::vector<uint16_t> ListedScreens() const;
  SortOrder ListSortOrder() const { return m_sortOrder; }
  void ToggleSortOrder();
  Focus EditFocus() const { return m_focus; }
  // Gives the keyboard focus to the list or the canvas.
  void FocusList();
  void FocusCanvas();
  QRect PaneRect() const { return m_paneRect; }
  // The scrolled area at PaneRect that holds the open pane: a pane taller
  // or wider than the room the window leaves scrolls there, whole, while
  // the canvas stays in view.
  QScrollArea* PaneArea() const { return m_paneArea; }

  // ---- Zoom ----
  // The canvas view scale, 1 to CanvasWidget::kMaxViewScale; the front
  // picture and the canvas grow together and the view lays itself out again.
  int Zoom() const { return m_zoom; }
  void SetZoom(int zoom);
  // The largest whole factor at which the front view fits the area the view
  // is shown in (at least 1).
  int FitZoom() const;
  // The area the view is shown in (the scroll area's viewport); the layout
  // follows it. Empty until the view has a parent.
  QSize AvailableSize() const;

  // ---- Auto-save ----
  // Restarts the timer for a new interval (0 stops it).
  void RestartAutosave();
  QTimer& AutosaveTimer() { return m_autosave; }
  // One tick of the timer.
  bool OnAutosaveTick();

 signals:
  // The enabling of commands may have changed.
  void commandStateChanged();
  // The project changed through the view.
  void documentModified();
  // A popup menu (103 of the canvas and its keys, 210 of the list) to show.
  void popupRequested(int menuId, int submenu, QPoint globalPos);
  // An auto-save tick saved (true) or failed (false); nothing when it did
  // not try.
  void autosaved(bool ok);
  // "Find Usages" on an address of the tag pane.
  void usagesRequested(const orx::UsageQuery& query);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Layout();
  CTag* OnlySelectedTag() const;
  void ShowScreen(CScreenData* screen);
  void OnListItemActivated(QTreeWidgetItem* item);
  void OnListContextMenu(const QPoint& pos);
  void OnFocusChanged(QWidget* old, QWidget* now);
  void SortList();
  QTreeWidgetItem* ItemOf(uint16_t number) const;
  void CopyScreensCmd();
  void CutScreensCmd();
  void PasteScreensCmd();
  bool CanDeleteScreens() const;
  void Modified();

  COrbisDoc& m_doc;
  AppContext& m_app;
  GuiPrompt& m_prompt;
  ClipboardHost& m_clipboard;
  DialogRunner m_runner;
  QTreeWidget* m_list = nullptr;
  COPU* m_opu = nullptr;
  CanvasWidget* m_canvas = nullptr;
  QPointer<QWidget> m_pane;
  QScrollArea* m_paneArea = nullptr;
  int m_paneKind = -1;
  QRect m_paneRect;
  SortOrder m_sortOrder = kAscending;
  Focus m_focus = Focus::kNone;
  // The list's popup asks about the item under the mouse, not the marks.
  bool m_popupOnItem = true;
  bool m_filling = false;
  QTimer m_autosave;
  int m_zoom = 1;
  // The parent whose size the layout follows.
  QPointer<QWidget> m_host;
};

}  // namespace orx
