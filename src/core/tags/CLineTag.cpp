#include "tags/CLineTag.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/ShapeStyle.h"
#include "tags/TagArchive.h"
#include "tags/TagCanvas.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

Rect SpanOf(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.Normalized(); }

Point Shifted(Point p, int dx, int dy) { return {p.x + dx, p.y + dy}; }

// An editor point belongs to the panel dot it halves into.
bool InStep(Point editor, int panelX, int panelY) {
  return editor.x / kZoom == panelX && editor.y / kZoom == panelY;
}

}  // namespace

CLineTag::CLineTag() : CTag(kTagLine) { LayOutFromPanel(); }

// ---- Property page ----

bool CLineTag::SetPoints(int x1, int y1, int x2, int y2) {
  // Typed values beyond what a record holds cannot be a place on the panel.
  for (int v : {x1, y1, x2, y2})
    if (v < 0 || v > 0xFFFF) return false;
  const Point start{x1 * kZoom, y1 * kZoom}, end{x2 * kZoom, y2 * kZoom};
  if (!IsValidRect(SpanOf(start, end))) return false;
  InvalidateDrawn();
  TakePoints(start, end);
  InvalidateDrawn();
  return true;
}

bool CLineTag::SetLineKind(int kind) {
  if (!IsValidLineKind(kind)) return false;
  m_lineKind = static_cast<uint16_t>(kind);
  InvalidateAllCanvas();
  return true;
}

bool CLineTag::SetThickness(int thickness) {
  if (!IsValidThickness(thickness)) return false;
  m_thickness = static_cast<uint16_t>(thickness);
  InvalidateAllCanvas();
  return true;
}

// ---- Geometry ----

void CLineTag::TakePoints(Point start, Point end) {
  m_start = start;
  m_end = end;
  m_x1 = start.x / kZoom;
  m_y1 = start.y / kZoom;
  m_x2 = end.x / kZoom;
  m_y2 = end.y / kZoom;
  m_rect = SpanOf(start, end);
  UpdatePanelPos();
}

void CLineTag::LayOutFromPanel() {
  if (!InStep(m_start, m_x1, m_y1)) m_start = {m_x1 * kZoom, m_y1 * kZoom};
  if (!InStep(m_end, m_x2, m_y2)) m_end = {m_x2 * kZoom, m_y2 * kZoom};
  m_rect = SpanOf(m_start, m_end);
  UpdatePanelPos();
}

void CLineTag::RecalcSize() { LayOutFromPanel(); }

// The points are absolute already; there is nothing to move back to.
void CLineTag::Rebuild() { LayOutFromPanel(); }

// Typed X and Y place the line's span, as they place every other tag's
// rectangle; the line keeps its length and direction.
void CLineTag::SetPanelPos(int x, int y) {
  InvalidateDrawn();
  LayOutFromPanel();
  MoveBy(kZoom * x - m_rect.left, kZoom * y - m_rect.top);
  InvalidateDrawn();
}

void CLineTag::MoveBy(int dx, int dy) {
  // Both points are stored, each coordinate in 16 bits: a move that would
  // take one past what a record holds is refused like a move past 0 (a
  // paste's offset would otherwise wrap the far point to the left edge).
  constexpr int kLast = 0xFFFF * kZoom;
  if (m_rect.left + dx < 0 || m_rect.top + dy < 0 || m_rect.right + dx > kLast || m_rect.bottom + dy > kLast) return;
  TakePoints(Shifted(m_start, dx, dy), Shifted(m_end, dx, dy));
}

Point CLineTag::GetHandlePoint(int handle) const { return handle == 2 ? m_end : m_start; }

HandleCursor CLineTag::GetHandleCursor(int) const { return HandleCursor::kSizeNWSE; }

void CLineTag::MoveHandleTo(int handle, Point p) {
  const Point start = handle == 2 ? m_start : p;
  const Point end = handle == 2 ? p : m_end;
  if (!IsValidRect(SpanOf(start, end))) return;
  InvalidateDrawn();
  TakePoints(start, end);
  InvalidateDrawn();
  NotifyGeometry();
}

// Moving, aligning and arrow keys hand over a whole rectangle; the line only
// takes its new top-left corner, so its size never changes this way.
void CLineTag::SetEditorRect(const Rect& rect) {
  const int dx = rect.left - m_rect.left, dy = rect.top - m_rect.top;
  if (!IsValidRect(m_rect.Offset(dx, dy))) return;
  InvalidateDrawn();
  TakePoints(Shifted(m_start, dx, dy), Shifted(m_end, dx, dy));
  InvalidateDrawn();
  NotifyGeometry();
}

bool CLineTag::IsValidRect(const Rect& rect) const {
  if (rect == m_rect) return true;
  // No minimum size: a horizontal or vertical line spans no height or width.
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2;
}

// ---- Hit testing ----

bool CLineTag::IsNearLine(Point p1, Point p2, Point q, int tolerance) {
  const int64_t t = tolerance;
  if (q.x < std::min(p1.x, p2.x) - t || q.x > std::max(p1.x, p2.x) + t || q.y < std::min(p1.y, p2.y) - t ||
      q.y > std::max(p1.y, p2.y) + t)
    return false;
  auto length = [](double dx, double dy) { return std::hypot(dx, dy); };
  const double toEnd = length(q.x - p2.x, q.y - p2.y);
  double distance = toEnd;
  if (p1 != p2) {
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    // Twice the area of the triangle (P1, P2, Q) over the base |P2 - P1|.
    const double perpendicular = std::fabs(dx * (q.y - p1.y) - dy * (q.x - p1.x)) / length(dx, dy);
    distance = std::min({perpendicular, length(q.x - p1.x, q.y - p1.y), toEnd});
  }
  return t >= static_cast<int64_t>(distance + 0.5);
}

bool CLineTag::ContainsPoint(Point p) const {
  return IsNearLine(m_start, m_end, p, kZoom * DrawnThickness(m_thickness));
}

int CLineTag::HitTest(Point p, bool testHandles) const {
  if (testHandles) {
    const int handle = CTag::HitTest(p, true);
    if (handle > 0) return handle;
  }
  return ContainsPoint(p) ? 0 : -1;
}

bool CLineTag::IntersectsRect(const Rect& rect) const {
  const Rect r = rect.Normalized();
  return r.Contains(m_start) || r.Contains(m_end);
}

// ---- Drawing ----

int CLineTag::PenWidth() const { return kZoom * DrawnThickness(m_thickness); }

void CLineTag::InvalidateDrawn() const {
  if (m_canvas) m_canvas->InvalidateArea(m_rect.Normalized().Inflated(PenWidth() + 4));
}

void CLineTag::Draw(Painter& painter) const {
  painter.SetPen(ShapePen(m_lineKind, m_thickness, m_env->colors.dot));
  painter.DrawLine(m_start, m_end);
}

void CLineTag::DrawDragOutline(Painter& painter, int dx, int dy) const {
  painter.DrawLine(Shifted(m_start, dx, dy), Shifted(m_end, dx, dy));
}

void CLineTag::DrawResizeBand(Painter& painter, int handle, Point p) const {
  painter.DrawLine(handle == 2 ? m_start : m_end, p);
}

// ---- Record and clipboard ----

void CLineTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  out.U16(offset + 0, static_cast<uint16_t>(m_x1));
  out.U16(offset + 2, static_cast<uint16_t>(m_y1));
  out.U16(offset + 4, static_cast<uint16_t>(m_x2));
  out.U16(offset + 6, static_cast<uint16_t>(m_y2));
  out.U16(offset + 8, m_lineKind);
  out.U16(offset + 10, m_thickness);
}

void CLineTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x1 = in.U16(offset + 0);
  m_y1 = in.U16(offset + 2);
  m_x2 = in.U16(offset + 4);
  m_y2 = in.U16(offset + 6);
  m_lineKind = in.U16(offset + 8);
  m_thickness = in.U16(offset + 10);
  LayOutFromPanel();
}

void CLineTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  ar.Int32As(m_x1);
  ar.Int32As(m_y1);
  ar.Int32As(m_x2);
  ar.Int32As(m_y2);
  ar.Word(m_lineKind);
  ar.Word(m_thickness);
  if (ar.IsLoading()) {
    m_x1 = ClampPanelCoordinate(m_x1);
    m_y1 = ClampPanelCoordinate(m_y1);
    m_x2 = ClampPanelCoordinate(m_x2);
    m_y2 = ClampPanelCoordinate(m_y2);
    // The stream's x and y repeat the span's corner; the points decide.
    LayOutFromPanel();
  }
}

void CLineTag::CopyPropertiesFrom(const CTag& other) {
  const auto& o = static_cast<const CLineTag&>(other);
  m_x1 = o.m_x1;
  m_y1 = o.m_y1;
  m_x2 = o.m_x2;
  m_y2 = o.m_y2;
  m_start = o.m_start;
  m_end = o.m_end;
  m_lineKind = o.m_lineKind;
  m_thickness = o.m_thickness;
}

void CLineTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Int("x1", m_x1);
  sink.Int("y1", m_y1);
  sink.Int("x2", m_x2);
  sink.Int("y2", m_y2);
  sink.Int("line_kind", m_lineKind);
  sink.Int("thickness", m_thickness);
}

}  // namespace orx
