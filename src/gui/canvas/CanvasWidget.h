#pragma once
// The screen canvas window: the window side of CSCREEN. It forwards mouse and
// keys to the headless canvas logic and implements CanvasHost for it; it
// paints from an off-screen background buffer (background colour, background
// image, grid) and draws the tags over it into a cached scene, and inverts
// drag feedback into an overlay shown over the scene, so nothing is
// re-rendered while the mouse moves. What needs the main window (popup
// menus, property panes, the modified mark) leaves as signals.
//
// The canvas keeps plain pointers into the document: call
// SetDocument(nullptr) before the document is destroyed, and
// Screen().ClearScreen() before the shown screen is deleted or the
// document's screens are replaced (New, Open, upload).
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <utility>
#include <memory>
#include <tuple>
#include <vector>

#include "canvas/CanvasCursors.h"
#include "canvas/FeedbackOverlay.h"
#include "editor/CSCREEN.h"
#include "editor/CanvasHost.h"
#include "render/QtPaintCache.h"

namespace orx {

class AppContext;
class COrbisDoc;
class ClipboardHost;
class GuiPrompt;

class CanvasWidget : public QWidget, public CanvasHost {
  Q_OBJECT

 public:
  CanvasWidget(AppContext& app, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent = nullptr);
  ~CanvasWidget() override;

  CSCREEN& Screen() { return *m_screen; }
  const CSCREEN& Screen() const { return *m_screen; }

  // The document whose screens are shown (tags pasted or added change its
  // usage); null before a project exists.
  void SetDocument(COrbisDoc* doc);
  COrbisDoc* Document() const { return m_doc; }

  // Canvas commands: the tool commands, Selection, the arrangement commands,
  // Select All, Delete, Lock/Unlock, and Cut/Copy/Paste of tags. False when
  // the id is not a canvas command or is disabled now.
  bool ExecuteCommand(int commandId);
  bool IsCanvasCommand(int commandId) const;
  bool IsCommandEnabled(int commandId) const;
  bool IsCommandChecked(int commandId) const;

  // After the colours, the grid or the images changed: rebuild the drawing
  // objects and the background buffer, repaint.
  void RefreshAll();

  // For tests: the feedback overlay, how often the tags were rendered into
  // the cached scene, and the cursor last asked for.
  const FeedbackOverlay& Overlay() const { return m_overlay; }
  int SceneRenderCount() const { return m_sceneRenders; }
  CanvasCursor CurrentCursor() const { return m_cursor; }
  // The canvas rectangle in its parent: the "SCREEN" rectangle of GUI.INI,
  // or the display's own size at that place when the file gives none.
  static QRect ScreenRectOf(const AppContext& app);

  // The view scale: whole screen pixels per editor unit (1 to kMaxViewScale).
  // The scene stays in editor units; it is shown enlarged with
  // nearest-neighbour copies and mouse positions are divided back, so
  // every gesture lands on the same editor units at every scale.
  // `baseGeometry` is the canvas rectangle in its parent at scale 1; place
  // and size are both enlarged. A gesture in progress is cancelled.
  static constexpr int kMaxViewScale = 8;
  void SetViewScale(int scale, const QRect& baseGeometry);
  int ViewScale() const { return m_viewScale; }
  // The editor point under a widget position (floor division, so positions
  // left of or above the canvas during a drag stay outside it).
  Point EditorPointOf(QPointF widgetPos) const;
  // The scene as shown at scale 1 (background, tags, feedback), for tests
  // and the pixel check of the enlarged picture.
  QImage SceneImage();

  // CanvasHost
  void InvalidateRect(const Rect& rect, bool erase) override;
  void InvalidateClient(bool erase) override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  bool HasCapture() const override;
  void SetCursor(CanvasCursor cursor) override;
  void DrawFeedback(const std::function<void(Painter&)>& draw) override;
  void DrawFocusRect(const Rect& rect) override;
  void TakeFocus() override;
  void ShowPopupMenu(int menuId, Point point) override;
  void ShowPropertyPane(int kind) override;
  void ClosePropertyPane() override;
  void ShowTagPosition(const CTag& tag) override;
  void ShowMessage(const std::string& text) override;

  // The kind of the last change of the tags ("Move", "Resize", "Place",
  // "Delete", "Lock"), taken once; empty when there was none.
  QString TakeChangeName() { return std::exchange(m_changeName, QString()); }

 signals:
  // The main window shows submenu `submenu` of popup menu `menuId` at a
  // global position; its commands come back through ExecuteCommand.
  void popupRequested(int menuId, int submenu, QPoint globalPos);
  // A TagKind, kScreenPropertyPane, or -1 for no pane.
  void propertyPaneRequested(int kind);
  void propertyPaneClosed();
  // The open pane should show this tag's new position.
  void tagPositionChanged(const orx::CTag* tag);
  // The shown screen or its tags changed (the document is modified).
  void screenModified();
  // The selection or the tool changed: toolbar and menu states may change.
  void commandStateChanged();
  // A tag was double-clicked: its pane takes the keyboard focus.
  void paneFocusRequested();
  // The mouse is over the canvas at this editor point, or has left it.
  void mousePositionChanged(orx::Point editorPoint);
  void mouseLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // What the main window needs to hear about after an input event or a
  // command: compared before and after, it says whether the screen's
  // content, the selection or the tool changed.
  QString m_changeName;
  struct StateSnapshot {
    const CScreenData* screen = nullptr;
    std::vector<std::tuple<const CTag*, Rect, bool>> tags;
    std::vector<CTag*> selection;
    int tool = kToolSelection;
  };
  StateSnapshot TakeSnapshot() const;
  void Announce(const StateSnapshot& before);

  bool RunCommand(int commandId);
  void ShowPaneForSelection();
  // Drops the back-reference of every screen of the document to this canvas.
  void DetachScreens();
  void EnsureBuffers();
  void RebuildBackgroundBuffer();
  void RenderScene();
  // Drops a gesture Qt has ended behind the tools' back (the grab went to
  // another window): its feedback is stale and the capture is gone.
  void ForgetLostGesture();
  // An editor-unit rectangle as widget pixels at the view scale.
  QRect ToWidget(const QRect& editorRect) const;
  static unsigned FlagsOf(Qt::KeyboardModifiers modifiers);
  static bool ToCanvasKey(int qtKey, CanvasKey& key);
  static bool IsPlainCanvasKey(CanvasKey key, Qt::KeyboardModifiers modifiers);

  AppContext& m_app;
  GuiPrompt& m_prompt;
  ClipboardHost& m_clipboard;
  COrbisDoc* m_doc = nullptr;
  std::unique_ptr<CSCREEN> m_screen;
  QImage m_background;
  bool m_captured = false;
  // A double click on a tag: focus its pane once the button is released.
  bool m_focusPaneOnRelease = false;
  QImage m_scene;           // background + tags + selection marks
  QRegion m_sceneDirty;     // parts of m_scene to render again
  QtPaintCache m_paintCache;  // figures drawn alike for many tags, kept between renders
  bool m_backgroundDirty = true;
  FeedbackOverlay m_overlay;
  CanvasCursors m_cursors;
  CanvasCursor m_cursor = kCursorArrow;
  int m_sceneRenders = 0;
  int m_viewScale = 1;
};

}  // namespace orx
