#include "canvas/CanvasWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "app/AppContext.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "editor/Arrange.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "project/COrbisDoc.h"
#include "render/QtPainter.h"
#include "tags/CTag.h"
#include "tags/ScreenRenderer.h"

namespace orx {

namespace {

// How far a tag's drawing may reach past its rectangle, in editor units:
// the handle marks and a 5-dot pen along a line's span.
constexpr int kDrawMargin = 16;

// A locked tag carries a small padlock in its top right corner: the editor's
// own mark, never part of what the panel shows. 7 x 8 editor units, drawn
// inside the tag's rectangle so the tag's own repaints cover it.
void DrawLockMark(QPainter& qp, const Rect& r) {
  const int right = std::max(r.left, r.right - 1);
  const QRect body(right - 6, r.top + 3, 7, 5);
  const QColor ink(176, 64, 0);
  qp.save();
  qp.setPen(Qt::NoPen);
  qp.fillRect(body.adjusted(-1, -4, 1, 1), Qt::white);  // keeps the mark readable on lit dots
  qp.fillRect(body, ink);
  qp.setPen(QPen(ink, 1));
  qp.drawLine(body.left() + 1, body.top() - 1, body.left() + 1, body.top() - 3);
  qp.drawLine(body.right() - 1, body.top() - 1, body.right() - 1, body.top() - 3);
  qp.drawLine(body.left() + 2, body.top() - 3, body.right() - 2, body.top() - 3);
  qp.restore();
}
// Separate rectangles the scene's dirty region keeps before it becomes one.
constexpr int kMaxDirtyRects = 32;

QRect ToQRect(const Rect& r) {
  const Rect n = r.Normalized();
  return QRect(n.left, n.top, n.Width(), n.Height());
}

// Division rounding towards minus infinity: a drag that leaves the canvas
// to the left or top keeps its place one unit at a time, as at scale 1.
int FloorDiv(int value, int divisor) {
  const int q = value / divisor;
  return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

}  // namespace

CanvasWidget::CanvasWidget(AppContext& app, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_prompt(prompt),
      m_clipboard(clipboard),
      m_screen(std::make_unique<CSCREEN>(*this, CSCREEN::ReadGridSettings(app.AppIni()))),
      m_cursors(app.ProgramDirectory()) {
  setObjectName(QStringLiteral("OPUSCREENCONTROL"));
  // Everything visible comes from the scene buffer: Qt must not clear the
  // widget first, which is what keeps repaints free of flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(ScreenRectOf(app));
  setCursor(m_cursors.Cursor(kCursorArrow));
  EnsureBuffers();
}

CanvasWidget::~CanvasWidget() {
  // Every screen shown here keeps a back-reference to the canvas logic,
  // which goes with this widget.
  if (CScreenData* shown = m_screen->GetScreen())
    if (shown->Canvas() == m_screen.get()) shown->SetCanvas(nullptr);
  DetachScreens();
}

void CanvasWidget::DetachScreens() {
  if (!m_doc) return;
  for (CScreenData* screen : m_doc->Screens())
    if (screen->Canvas() == m_screen.get()) screen->SetCanvas(nullptr);
}

QRect CanvasWidget::ScreenRectOf(const AppContext& app) {
  const DotRect& r = app.Gui().screen;
  // Worked out wide: a hand-edited GUI.INI may hold any two numbers.
  const int64_t width = int64_t{r.right} - r.left;
  const int64_t height = int64_t{r.bottom} - r.top;
  // Without a usable rectangle the canvas would be invisible (or a buffer
  // of absurd size); it then takes the display's own size so that editing
  // still works.
  constexpr int kLargest = 16 * kCanvasWidth;
  const bool placeUsable = r.left >= 0 && r.top >= 0 && r.left <= kLargest && r.top <= kLargest;
  if (width <= 0 || height <= 0 || width > kLargest || height > kLargest || !placeUsable)
    return placeUsable ? QRect(r.left, r.top, kCanvasWidth, kCanvasHeight) : QRect(0, 0, kCanvasWidth, kCanvasHeight);
  return QRect(r.left, r.top, static_cast<int>(width), static_cast<int>(height));
}

void CanvasWidget::SetViewScale(int scale, const QRect& baseGeometry) {
  scale = std::clamp(scale, 1, kMaxViewScale);
  const QRect target(baseGeometry.x() * scale, baseGeometry.y() * scale, std::max(1, baseGeometry.width()) * scale,
                     std::max(1, baseGeometry.height()) * scale);
  // The view lays itself out again while a gesture runs (a pane opening on
  // a press): nothing changes then, and the gesture goes on.
  if (scale == m_viewScale && target == geometry()) return;
  // A drag started at one scale cannot end at another: its feedback and
  // its start point are in the old pixels.
  if (m_captured && scale != m_viewScale) {
    m_screen->CancelTool();
    if (m_captured) ReleaseMouse();
    m_overlay.Clear();
  }
  m_viewScale = scale;
  setGeometry(target);
  EnsureBuffers();
  update();
}

Point CanvasWidget::EditorPointOf(QPointF widgetPos) const {
  const int x = static_cast<int>(std::floor(widgetPos.x()));
  const int y = static_cast<int>(std::floor(widgetPos.y()));
  return {FloorDiv(x, m_viewScale), FloorDiv(y, m_viewScale)};
}

QRect CanvasWidget::ToWidget(const QRect& editorRect) const {
  const int k = m_viewScale;
  return QRect(editorRect.x() * k, editorRect.y() * k, editorRect.width() * k, editorRect.height() * k);
}

QImage CanvasWidget::SceneImage() {
  EnsureBuffers();
  RenderScene();
  QImage image = m_scene.copy();
  if (m_overlay.IsTouched()) m_overlay.ApplyTo(image, QPoint(0, 0));
  return image;
}

void CanvasWidget::SetDocument(COrbisDoc* doc) {
  if (doc == m_doc) return;
  if (m_captured) m_screen->CancelTool();
  if (m_screen->GetScreen()) m_screen->ClearScreen();
  DetachScreens();
  m_doc = doc;
  InvalidateClient(false);
  emit commandStateChanged();
}

// ---- Commands ----

bool CanvasWidget::IsCanvasCommand(int commandId) const {
  return CSCREEN::ToolForCommand(commandId) >= 0 || IsArrangeCommand(commandId) || commandId == kCmdEditCopy ||
         commandId == kCmdEditCut || commandId == kCmdEditPaste;
}

bool CanvasWidget::IsCommandEnabled(int commandId) const {
  if (CSCREEN::ToolForCommand(commandId) >= 0) return m_screen->IsCommandEnabled(commandId);
  CScreenData* screen = m_screen->GetScreen();
  if (IsArrangeCommand(commandId)) return CommandEnabled(commandId, screen);
  switch (commandId) {
    case kCmdEditCopy:
    case kCmdEditCut:
      return CanCopyTags(screen);
    case kCmdEditPaste:
      return CanPasteTags(screen, m_clipboard);
    default:
      return false;
  }
}

bool CanvasWidget::IsCommandChecked(int commandId) const { return m_screen->IsToolCommandChecked(commandId); }

bool CanvasWidget::ExecuteCommand(int commandId) {
  if (!IsCanvasCommand(commandId) || !IsCommandEnabled(commandId)) return false;
  const StateSnapshot before = TakeSnapshot();
  const bool done = RunCommand(commandId);
  Announce(before);
  return done;
}

bool CanvasWidget::RunCommand(int commandId) {
  if (CSCREEN::ToolForCommand(commandId) >= 0) {
    // A gesture of the old tool must not end in the new one.
    if (m_captured) m_screen->CancelTool();
    return m_screen->OnToolCommand(commandId);
  }
  CScreenData* screen = m_screen->GetScreen();
  if (!screen) return false;
  if (commandId == kCmdDelete) {
    // The same as the Del key: the canvas shows the screen's pane afterwards.
    m_screen->DeleteSelection();
    return true;
  }
  if (IsArrangeCommand(commandId)) {
    switch (RunArrangeCommand(commandId, screen)) {
      case ArrangeResult::kNotArrangement:
      case ArrangeResult::kDisabled:
        return false;
      case ArrangeResult::kNoSpace:
        ShowMessage(text::kSpaceEvenlyNoRoom);
        return true;
      case ArrangeResult::kSelectionChanged:
        InvalidateClient(false);
        ShowPaneForSelection();
        return true;
      case ArrangeResult::kDone:
        return true;
    }
    return true;
  }
  switch (commandId) {
    case kCmdEditCopy:
      return CopyTags(*screen, m_clipboard);
    case kCmdEditCut:
      if (!CutTags(*screen, m_clipboard)) return false;
      ShowPropertyPane(kScreenPropertyPane);
      return true;
    case kCmdEditPaste: {
      // The paste repaints the whole canvas on every path itself.
      const TagPasteOutcome outcome = PasteTags(*screen, m_clipboard, &m_prompt);
      if (outcome.result == PasteResult::kPasted) {
        ShowPaneForSelection();
        TakeFocus();
      } else {
        ShowPropertyPane(kScreenPropertyPane);
      }
      return outcome.result == PasteResult::kPasted;
    }
    default:
      return false;
  }
}

void CanvasWidget::ShowPaneForSelection() {
  const CScreenData* screen = m_screen->GetScreen();
  if (!screen) return;
  const auto& selection = screen->Selection();
  ShowPropertyPane(selection.size() == 1 ? static_cast<int>(selection.front()->Kind()) : kScreenPropertyPane);
}

CanvasWidget::StateSnapshot CanvasWidget::TakeSnapshot() const {
  StateSnapshot s;
  s.screen = m_screen->GetScreen();
  s.tool = m_screen->ToolCode();
  if (s.screen) {
    s.tags.reserve(s.screen->TagCount());
    for (const CTag* tag : s.screen->Tags()) s.tags.emplace_back(tag, tag->EditorRect(), tag->IsLocked());
    s.selection = s.screen->Selection();
  }
  return s;
}

void CanvasWidget::Announce(const StateSnapshot& before) {
  const StateSnapshot after = TakeSnapshot();
  const bool sameScreen = before.screen == after.screen;
  if (sameScreen && before.tags != after.tags) {
    // What the edit was, for the name of its undo step.
    if (after.tags.size() > before.tags.size())
      m_changeName = QStringLiteral("Place");
    else if (after.tags.size() < before.tags.size())
      m_changeName = QStringLiteral("Delete");
    else {
      bool resized = false, locked = false;
      for (size_t i = 0; i < after.tags.size(); ++i) {
        const Rect& a = std::get<1>(before.tags[i]);
        const Rect& b = std::get<1>(after.tags[i]);
        resized = resized || (a.right - a.left != b.right - b.left) || (a.bottom - a.top != b.bottom - b.top);
        locked = locked || std::get<2>(before.tags[i]) != std::get<2>(after.tags[i]);
      }
      m_changeName = locked ? QStringLiteral("Lock") : resized ? QStringLiteral("Resize") : QStringLiteral("Move");
    }
    if (m_doc) m_doc->SetModified(true);
    emit screenModified();
  }
  if (!sameScreen || before.selection != after.selection || before.tool != after.tool) emit commandStateChanged();
}

void CanvasWidget::RefreshAll() {
  m_backgroundDirty = true;
  m_sceneDirty = QRegion(QRect(QPoint(0, 0), m_scene.size()));
  update();
}

// ---- Buffers and painting ----

void CanvasWidget::EnsureBuffers() {
  // The buffers hold the scene in editor units; the view scale only
  // enlarges it on the way to the screen.
  const QSize size = QSize(width() / m_viewScale, height() / m_viewScale).expandedTo(QSize(1, 1));
  if (m_scene.size() == size && !m_scene.isNull()) return;
  m_background = QImage(size, QImage::Format_RGB32);
  m_scene = QImage(size, QImage::Format_RGB32);
  m_overlay.Resize(size);
  m_backgroundDirty = true;
  m_sceneDirty = QRegion(0, 0, size.width(), size.height());
}

void CanvasWidget::RebuildBackgroundBuffer() {
  m_backgroundDirty = false;
  if (m_background.isNull()) return;
  const TagEnvironment& env = m_app.TagEnv();
  // Beyond the display (a canvas rectangle larger than 384 x 128) there is
  // nothing of the panel: plain background.
  m_background.fill(QColor(ColorRed(env.colors.back), ColorGreen(env.colors.back), ColorBlue(env.colors.back)));
  QPainter qp(&m_background);
  QtPainter painter(qp);
  ScreenPaintOptions options;
  options.grid = &m_screen->Grid();
  options.gridColor = m_app.Colors().GetColor(EditorColor::kGrid);
  options.selectionMarks = true;
  PaintScreenBackground(painter, m_screen->GetScreen(), env, options);
}

void CanvasWidget::RenderScene() {
  if (m_scene.isNull() || m_sceneDirty.isEmpty()) return;
  if (m_backgroundDirty) RebuildBackgroundBuffer();
  ++m_sceneRenders;
  QPainter qp(&m_scene);
  qp.setClipRegion(m_sceneDirty);
  qp.drawImage(0, 0, m_background);
  if (const CScreenData* screen = m_screen->GetScreen()) {
    QtPainter painter(qp, &m_paintCache);
    // Tags wholly outside the area to render are skipped (the clip would
    // discard their dots anyway); the margin covers handle marks and pens.
    const QRect dirty = m_sceneDirty.boundingRect().adjusted(-kDrawMargin, -kDrawMargin, kDrawMargin, kDrawMargin);
    for (const CTag* tag : screen->Tags()) {
      const Rect r = tag->EditorRect().Normalized();
      if (!dirty.intersects(QRect(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height())))) continue;
      tag->Draw(painter);
      tag->DrawSelection(painter, screen->IsSelected(tag) ? 1 : 0);
      if (tag->IsLocked()) DrawLockMark(qp, r);
    }
  }
  m_sceneDirty = QRegion();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  EnsureBuffers();
  RenderScene();
  QPainter painter(this);
  const int k = m_viewScale;
  // The editor units behind the pixels to paint, widened to whole units.
  const QRect asked = event->rect();
  const int left = FloorDiv(asked.left(), k);
  const int top = FloorDiv(asked.top(), k);
  const int right = FloorDiv(asked.right(), k);
  const int bottom = FloorDiv(asked.bottom(), k);
  const QRect area = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(m_scene.rect());
  if (area.isEmpty()) return;
  if (k == 1 && !m_overlay.IsTouched()) {
    painter.drawImage(area.topLeft(), m_scene, area);
    return;
  }
  QImage part = m_scene.copy(area);
  if (m_overlay.IsTouched()) m_overlay.ApplyTo(part, area.topLeft());
  // Each panel dot becomes a block of whole pixels: a fast (nearest-
  // neighbour) enlargement by a whole factor copies dots, never blends them.
  if (k > 1) part = part.scaled(part.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  painter.drawImage(area.topLeft() * k, part);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  EnsureBuffers();
  update();
}

// ---- CanvasHost ----

void CanvasWidget::InvalidateRect(const Rect& rect, bool /*erase*/) {
  // The scene is always rebuilt from the background buffer, so erasing and
  // not erasing come to the same thing here.
  const QRect area = ToQRect(rect).intersected(QRect(QPoint(0, 0), m_scene.size()));
  if (area.isEmpty()) return;
  // Merging rectangles into a region costs more with every rectangle it
  // holds; past a few the region becomes the one rectangle covering them,
  // and what falls inside that rectangle asks for nothing more.
  if (m_sceneDirty.rectCount() == 1 && m_sceneDirty.boundingRect().contains(area)) return;
  if (m_sceneDirty.rectCount() < kMaxDirtyRects) {
    m_sceneDirty += area;
    update(ToWidget(area));
    return;
  }
  m_sceneDirty = m_sceneDirty.boundingRect().united(area);
  update(ToWidget(m_sceneDirty.boundingRect()));
}

void CanvasWidget::InvalidateClient(bool /*erase*/) {
  // The canvas logic asks for a full repaint when the grid, the colours or
  // the screen's background picture may have changed, so the background is
  // rebuilt with it.
  m_backgroundDirty = true;
  m_sceneDirty = QRegion(QRect(QPoint(0, 0), m_scene.size()));
  update();
}

void CanvasWidget::CaptureMouse() {
  grabMouse();
  m_captured = true;
}

void CanvasWidget::ReleaseMouse() {
  m_captured = false;
  if (QWidget::mouseGrabber() == this) releaseMouse();
  // Every tool erases its feedback before it lets go of the mouse; what is
  // left now is a figure no tool will erase (a placing tool following an
  // old move gesture inverts outlines it never drew), so it goes.
  if (m_overlay.IsTouched()) {
    m_overlay.Clear();
    update();
  }
}

bool CanvasWidget::HasCapture() const {
  // An open popup holds the mouse even while Qt still names this widget as
  // the grabber.
  return m_captured && QWidget::mouseGrabber() == this && QApplication::activePopupWidget() == nullptr;
}

void CanvasWidget::SetCursor(CanvasCursor cursor) {
  if (cursor == m_cursor) return;
  m_cursor = cursor;
  setCursor(m_cursors.Cursor(cursor));
}

void CanvasWidget::DrawFeedback(const std::function<void(Painter&)>& draw) {
  const QRect changed = m_overlay.DrawInverted(draw);
  if (!changed.isEmpty()) update(ToWidget(changed));
}

void CanvasWidget::DrawFocusRect(const Rect& rect) {
  const QRect changed = m_overlay.DrawFocusRect(rect);
  if (!changed.isEmpty()) update(ToWidget(changed));
}

void CanvasWidget::TakeFocus() { setFocus(Qt::OtherFocusReason); }

void CanvasWidget::ShowPopupMenu(int menuId, Point point) {
  emit popupRequested(menuId, 0, mapToGlobal(QPoint(point.x * m_viewScale, point.y * m_viewScale)));
}

void CanvasWidget::ShowPropertyPane(int kind) { emit propertyPaneRequested(kind); }

void CanvasWidget::ClosePropertyPane() { emit propertyPaneClosed(); }

void CanvasWidget::ShowTagPosition(const CTag& tag) { emit tagPositionChanged(&tag); }

void CanvasWidget::ShowMessage(const std::string& text) { m_prompt.ShowMessage(text); }

// ---- Input ----

unsigned CanvasWidget::FlagsOf(Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kFlagShift;
  if (modifiers & Qt::ControlModifier) flags |= kFlagCtrl;
  return flags;
}

bool CanvasWidget::ToCanvasKey(int qtKey, CanvasKey& key) {
  switch (qtKey) {
    case Qt::Key_Left: key = CanvasKey::kLeft; return true;
    case Qt::Key_Up: key = CanvasKey::kUp; return true;
    case Qt::Key_Right: key = CanvasKey::kRight; return true;
    case Qt::Key_Down: key = CanvasKey::kDown; return true;
    case Qt::Key_Escape: key = CanvasKey::kEscape; return true;
    case Qt::Key_Delete: key = CanvasKey::kDelete; return true;
    default: return false;
  }
}

bool CanvasWidget::IsPlainCanvasKey(CanvasKey key, Qt::KeyboardModifiers modifiers) {
  // Shift+Del is Cut: only the bare Del key deletes.
  if (key == CanvasKey::kDelete) return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
  return true;
}

void CanvasWidget::ForgetLostGesture() {
  if (!m_captured || HasCapture()) return;
  m_captured = false;
  if (QWidget::mouseGrabber() == this) releaseMouse();
  m_overlay.Clear();
  update();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  ForgetLostGesture();
  // A new gesture: whatever an earlier one left in the overlay is stale.
  if (!m_captured && m_overlay.IsTouched()) {
    m_overlay.Clear();
    update();
  }
  const StateSnapshot before = TakeSnapshot();
  m_screen->OnLButtonDown(FlagsOf(event->modifiers()), EditorPointOf(event->position()));
  Announce(before);
  event->accept();
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const StateSnapshot before = TakeSnapshot();
  const Point point = EditorPointOf(event->position());
  m_screen->OnMouseMove(FlagsOf(event->modifiers()), point);
  Announce(before);
  event->accept();
  // A drag goes on past the edge; the position shown is only ever a place
  // on the display.
  if (point.x >= 0 && point.y >= 0 && point.x < m_scene.width() && point.y < m_scene.height())
    emit mousePositionChanged(point);
  else
    emit mouseLeft();
}

void CanvasWidget::leaveEvent(QEvent* event) {
  emit mouseLeft();
  QWidget::leaveEvent(event);
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const StateSnapshot before = TakeSnapshot();
  m_screen->OnLButtonUp(FlagsOf(event->modifiers()), EditorPointOf(event->position()));
  // The tools release only while they still hold the capture; one Qt took
  // away is let go of here so the next press starts clean.
  ForgetLostGesture();
  Announce(before);
  event->accept();
  if (m_focusPaneOnRelease) {
    m_focusPaneOnRelease = false;
    emit paneFocusRequested();
  }
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click works as a press; once the button is
  // up the keyboard focus goes to the pane of the tag that was clicked.
  mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const CScreenData* screen = m_screen->GetScreen();
  CTag* tag = screen ? m_screen->TagAt(EditorPointOf(event->position())) : nullptr;
  m_focusPaneOnRelease = tag && screen->Selection().size() == 1 && screen->Selection().front() == tag;
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  CanvasKey key = CanvasKey::kOther;
  if (!ToCanvasKey(event->key(), key) || !IsPlainCanvasKey(key, event->modifiers())) {
    QWidget::keyPressEvent(event);
    return;
  }
  const StateSnapshot before = TakeSnapshot();
  if (!m_screen->OnKeyPreview(key)) m_screen->OnKeyDown(key);
  Announce(before);
  event->accept();
}

void CanvasWidget::contextMenuEvent(QContextMenuEvent* event) {
  const StateSnapshot before = TakeSnapshot();
  m_screen->OnContextMenu(EditorPointOf(QPointF(event->pos())));
  Announce(before);
  // Handled here either way: the front view's own menu is for its keys.
  event->accept();
}

bool CanvasWidget::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // The canvas reads these keys before the window's shortcuts, as it did
    // before normal dispatch: the arrows move a selection, Esc ends the
    // tool, Del deletes the selection.
    auto* key = static_cast<QKeyEvent*>(event);
    CanvasKey canvasKey = CanvasKey::kOther;
    const CScreenData* screen = m_screen->GetScreen();
    const bool hasSelection = screen && !screen->Selection().empty();
    if (ToCanvasKey(key->key(), canvasKey) && IsPlainCanvasKey(canvasKey, key->modifiers()) &&
        (canvasKey == CanvasKey::kEscape || hasSelection)) {
      event->accept();
      return true;
    }
  }
  if (event->type() == QEvent::Hide && m_captured) {
    // A hidden canvas cannot finish a drag; the tool stays, its next press
    // starts a new gesture.
    m_captured = false;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    m_overlay.Clear();
  }
  return QWidget::event(event);
}

}  // namespace orx
