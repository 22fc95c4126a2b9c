/*
 * Implements the behaviour every tag kind shares: its rectangle in editor units with the panel x
 * and y derived from it, handle points, hit testing and handle drags, selection and frame drawing,
 * and address updates when a channel's driver or station changes. Geometry changes repaint the old
 * area, change the rectangle, repaint the new area, and then tell the canvas through
 * NotifyGeometry. A tag uses one shared default environment until Attach hands it the screen's.
 * Clone lets the target screen create and count the copy before filling it in.
 */
#include "tags/CTag.h"

#include <algorithm>

#include "tags/CScreenData.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/Painter.h"
#include "tags/TagArchive.h"
#include "tags/TagCanvas.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {
// A function-local static, built on first use, so m_env is never null even before a tag joins a
// screen.
const TagEnvironment& DefaultEnv() {
  static const TagEnvironment env;
  return env;
}
}  // namespace

Rect HandleMarkRect(Point p) { return {p.x - 3, p.y - 3, p.x + 3, p.y + 3}; }

CTag::CTag(TagKind kind, int32_t reserved) : m_kind(kind), m_reserved(reserved), m_env(&DefaultEnv()) {}

void CTag::Attach(TagCanvas* canvas, const TagEnvironment* env) {
  m_canvas = canvas;
  // Falling back to the default keeps the drawing code free of null checks on m_env.
  m_env = env ? env : &DefaultEnv();
}

uint32_t CTag::RecordSize() const { return TagRecordSize(m_kind); }

CTag* CTag::Clone(CScreenData& target, int* result) const {
  CTag* copy = nullptr;
  // Adding at the tail puts the copy on top of the stacking order; the screen's codes (1 memory
  // full, 3 limit) pass straight to the caller.
  int r = target.AddTag(m_kind, false, &copy);
  if (result) *result = r;
  if (r != 0 || !copy) return nullptr;
  copy->CopyPropertiesFrom(*this);
  copy->RecalcSize();
  // The source rectangle replaces whatever RecalcSize produced, so the copy keeps the source's
  // place and size; x and y are then derived from it.
  copy->m_rect = m_rect;
  copy->UpdatePanelPos();
  return copy;
}

bool CTag::IsInPanel(int x, int y) const { return x >= 0 && x < kPanelWidth && y >= 0 && y < kPanelHeight; }

void CTag::SetPanelPos(int x, int y) {
  Invalidate();
  RecalcSize();
  MoveBy(kZoom * x, kZoom * y);
  Invalidate();
}

void CTag::Rebuild() {
  // Taken before RecalcSize and MoveBy, because both rewrite m_x and m_y through UpdatePanelPos.
  const int x = m_x, y = m_y;
  RecalcSize();
  MoveBy(kZoom * x, kZoom * y);
}

Point CTag::GetHandlePoint(int handle) const {
  const Rect& r = m_rect;
  // Integer halves: left 10 and right 31 give cx = 10 / 2 + 10 = 20.
  const int cx = (r.right - r.left) / 2 + r.left;
  const int cy = (r.bottom - r.top) / 2 + r.top;
  switch (handle) {
    case 1: return {r.left, r.top};
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, cy};
    // Any handle number outside 1..8 falls back to the top-left corner.
    default: return {r.left, r.top};
  }
}

HandleCursor CTag::GetHandleCursor(int handle) const {
  switch (handle) {
    case 2: case 6: return HandleCursor::kSizeNS;
    case 3: case 7: return HandleCursor::kSizeNESW;
    case 4: case 8: return HandleCursor::kSizeWE;
    default: return HandleCursor::kSizeNWSE;
  }
}

Rect CTag::RectForHandle(int handle, Point p) const { return RectForHandleDrag(m_rect, handle, p); }

void CTag::MoveHandleTo(int handle, Point p) { SetEditorRect(RectForHandle(handle, p)); }

void CTag::SetEditorRect(const Rect& rect) {
  // An invalid rectangle is ignored without notice.
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  Invalidate();
  NotifyGeometry();
}

void CTag::DrawBaseSelection(Painter& painter, int mode) const {
  if (mode != 1 && mode != 2) return;
  const TagColors& c = m_env->colors;
  const int count = GetHandleCount();
  if (count > 0) {
    painter.SetPen(Pen::Solid(c.handleOutline, 1));
    painter.SetBrush(Brush::Solid(c.handleFill));
    for (int h = 1; h <= count; ++h) painter.DrawEllipse(HandleMarkRect(GetHandlePoint(h)));
  } else {
    // A kind with no handles gets a dotted frame one unit outside its rectangle.
    painter.SetPen(Pen{true, c.select, 1, LineStyle::kDot});
    painter.SetBrush(Brush::Hollow());
    painter.DrawRectangle(m_rect.Inflated(1));
  }
}

void CTag::DrawSelection(Painter& painter, int mode) const { DrawBaseSelection(painter, mode); }

void CTag::DrawFrame(Painter& painter) const {
  painter.SetPen(Pen::Solid(m_env->colors.frame, 1));
  painter.SetBrush(Brush::Hollow());
  painter.DrawRectangle(m_rect.Inflated(1));
}

void CTag::DrawDragOutline(Painter& painter, int dx, int dy) const { painter.DrawRectangle(m_rect.Offset(dx, dy)); }

void CTag::DrawResizeBand(Painter& painter, int handle, Point p) const {
  painter.SetBrush(Brush::Hollow());
  painter.DrawRectangle(RectForHandle(handle, p));
}

void CTag::MoveBy(int dx, int dy) {
  // A move that would put left or top below zero is refused whole, not clamped: with left 4, dx -6
  // leaves the tag where it is.
  if (m_rect.left + dx < 0 || m_rect.top + dy < 0) return;
  m_rect = m_rect.Offset(dx, dy);
  UpdatePanelPos();
}

void CTag::Serialize(TagArchive& ar) {
  // Loading and saving must visit these fields in the same order.
  ar.Int32As(m_reserved);
  ar.Int32As(m_x);
  ar.Int32As(m_y);
  if (ar.IsLoading()) {
    // A record stores positions in 16 bits; a hostile stream must not make
    // the later doubling into editor units overflow.
    m_x = std::clamp(m_x, 0, 0xFFFF);
    m_y = std::clamp(m_y, 0, 0xFFFF);
  }
}

void CTag::OnDriverChanged(bool ch1Changed, bool ch2Changed) {
  ForEachAddress([&](CTagAddress& address, uint32_t valueSize, bool) {
    const int channel = address.Channel();
    // Addresses on other channels, including constants, are left alone.
    if (!((channel == 1 && ch1Changed) || (channel == 2 && ch2Changed))) return;
    if (m_env->drivers) address.ResetAddress(DriverSlots(*m_env->drivers), valueSize);
    else address.SetAddress(std::string(), "0", "0");
  });
}

void CTag::OnStationChanged(int channel, int station) {
  ForEachAddress([&](CTagAddress& address, uint32_t, bool) {
    if (address.Channel() == channel) address.SetStation(static_cast<uint16_t>(station));
  });
}

int CTag::HitTest(Point p, bool testHandles) const {
  if (testHandles) {
    const int count = GetHandleCount();
    for (int h = 1; h <= count; ++h) {
      Point c = GetHandlePoint(h);
      // Handles are tried in number order, so the lowest wins where marks overlap: dx 2, dy 2
      // gives 8 and hits, while dx 3, dy 0 gives 9 and misses.
      const int dx = p.x - c.x, dy = p.y - c.y;
      // The mark is the circle inscribed in the 6-unit square.
      if (dx * dx + dy * dy < 9) return h;
    }
  }
  // Unlike ContainsPoint, the rectangle is not normalised here.
  return m_rect.Contains(p) ? 0 : -1;
}

bool CTag::ContainsPoint(Point p) const { return m_rect.Normalized().Contains(p); }

bool CTag::IntersectsRect(const Rect& rect) const { return m_rect.Intersects(rect); }

bool CTag::IsValidRect(const Rect& rect) const {
  // The tag's own rectangle always passes, even if it lies beyond these limits; any other needs
  // left and top inside the canvas and a width and height above 1.
  if (rect == m_rect) return true;
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2 &&
         rect.right - rect.left > 1 && rect.bottom - rect.top > 1;
}

void CTag::Relayout() {
  const int left = m_rect.left, top = m_rect.top;
  Invalidate();
  RecalcSize();
  // MoveBy is relative, so the saved editor-unit corner puts the resized tag back where it was.
  MoveBy(left, top);
  InvalidateAllCanvas();
}

void CTag::Invalidate() const {
  // Selection marks and frames reach a few units beyond the rectangle.
  if (m_canvas) m_canvas->InvalidateArea(m_rect.Normalized().Inflated(4));
}

void CTag::InvalidateAllCanvas() const {
  if (m_canvas) m_canvas->InvalidateAll();
}

void CTag::NotifyGeometry() {
  if (m_canvas) m_canvas->OnTagGeometryChanged(this);
}

bool CTag::IsSelectedOnCanvas() const { return m_canvas && m_canvas->IsTagSelected(this); }

}  // namespace orx
