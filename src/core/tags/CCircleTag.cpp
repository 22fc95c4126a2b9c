/*
 * Keeps a circle as a square rect of 2 x kZoom editor units per dot of radius, with the radius and
 * the rect in step. SetRadius grows or shrinks the square from its top-left corner, while
 * SetEditorRect derives the radius from the new width. Hit tests treat the inscribed ellipse as
 * the set of editor units whose centres lie inside it. Handle drags and the resize band both use
 * SquareRectForHandle, so the band matches the square the drag gives.
 */
#include "tags/CCircleTag.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/ShapeStyle.h"
#include "tags/SquareHandleDrag.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// Editor units per radius step along a side of the square.
constexpr int kUnitsPerRadius = 2 * kZoom;

// Integer division rounds down; for example, a square 2 x kZoom x 8 units wide gives radius 8, and
// a slightly wider square still gives 8.
int RadiusOf(const Rect& r) { return (r.right - r.left) / kUnitsPerRadius; }

// The unit centre nearest to c among the units [from, to), on one axis.
double NearestCentre(double c, int from, int to) {
  // floor(c) + 0.5 is the centre of the unit holding c, clamped to the first and last unit
  // centres. For example, c = 10.0 with units [12, 20) gives 12.5, and c = 15.3 gives 15.5.
  return std::clamp(std::floor(c) + 0.5, from + 0.5, to - 0.5);
}

}  // namespace

CCircleTag::CCircleTag() : CTag(kTagCircle) { RecalcSize(); }

bool CCircleTag::SetRadius(int radius) {
  if (radius < kMinRadius || radius > kMaxRadius) return false;
  // Invalidating before and after repaints both the old square and the new one.
  Invalidate();
  m_radius = static_cast<uint16_t>(radius);
  m_rect.right = m_rect.left + kUnitsPerRadius * radius;
  m_rect.bottom = m_rect.top + kUnitsPerRadius * radius;
  Invalidate();
  return true;
}

bool CCircleTag::SetLineKind(int kind) {
  if (!IsValidLineKind(kind)) return false;
  m_lineKind = static_cast<uint16_t>(kind);
  InvalidateAllCanvas();
  return true;
}

bool CCircleTag::SetThickness(int thickness) {
  if (!IsValidThickness(thickness)) return false;
  m_thickness = static_cast<uint16_t>(thickness);
  InvalidateAllCanvas();
  return true;
}

void CCircleTag::SetFill(bool fill) {
  m_fill = fill ? 1 : 0;
  InvalidateAllCanvas();
}

// ---- Geometry ----

void CCircleTag::MoveHandleTo(int handle, Point p) { SetEditorRect(SquareRectForHandle(m_rect, handle, p)); }

void CCircleTag::SetEditorRect(const Rect& rect) {
  // A rect that fails the check is ignored without a sign; nothing moves.
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  // The current rect is always accepted, even one from a damaged record.
  m_radius = static_cast<uint16_t>(std::clamp(RadiusOf(m_rect), 0, 0xFFFF));
  Invalidate();
  NotifyGeometry();
}

bool CCircleTag::IsValidRect(const Rect& rect) const {
  // The current rect always passes, so setting it again never fails, even after a damaged record.
  if (rect == m_rect) return true;
  const int radius = RadiusOf(rect);
  // The top-left corner must leave at least 2 units inside the canvas, and the radius must be 1 to
  // 32 dots.
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2 &&
         radius >= kMinRadius && radius <= kMaxRadius;
}

// Places the square at the origin with a side of 2 x kZoom x radius units.
void CCircleTag::RecalcSize() { m_rect = {0, 0, kUnitsPerRadius * m_radius, kUnitsPerRadius * m_radius}; }

// ---- Hit testing ----

bool CCircleTag::EllipseContains(const Rect& box, Point p) {
  // Normalising accepts boxes with swapped corners; an empty box contains nothing.
  const Rect b = box.Normalized();
  if (b.IsEmpty() || !b.Contains(p)) return false;
  const double a = b.Width() / 2.0, h = b.Height() / 2.0;
  // The unit's centre is scaled by the half-axes. For example, in an 8 x 8 box (a = 4), unit (0,3)
  // gives u = -0.875 and v = -0.125, a sum of about 0.78, so it is inside. Unit (0,0) gives about
  // 1.53, so the box's corner is a miss.
  const double u = (p.x + 0.5 - (b.left + a)) / a;
  const double v = (p.y + 0.5 - (b.top + h)) / h;
  return u * u + v * v <= 1.0;
}

bool CCircleTag::EllipseIntersects(const Rect& box, const Rect& rect) {
  const Rect b = box.Normalized();
  const Rect r = rect.Normalized();
  if (b.IsEmpty() || r.IsEmpty() || !b.Intersects(r)) return false;
  // The ellipse's measure splits by axis, so the unit of r closest to the
  // centre on each axis on its own gives the unit closest overall.
  const double a = b.Width() / 2.0, h = b.Height() / 2.0;
  const double cx = b.left + a, cy = b.top + h;
  const double u = (NearestCentre(cx, r.left, r.right) - cx) / a;
  const double v = (NearestCentre(cy, r.top, r.bottom) - cy) / h;
  return u * u + v * v <= 1.0;
}

int CCircleTag::HitTest(Point p, bool testHandles) const {
  if (testHandles) {
    const int handle = CTag::HitTest(p, true);
    // Handle numbers are positive. After them the body counts only inside the ellipse, so a click
    // in a corner of the square returns -1.
    if (handle > 0) return handle;
  }
  return ContainsPoint(p) ? 0 : -1;
}

bool CCircleTag::ContainsPoint(Point p) const { return EllipseContains(m_rect, p); }

bool CCircleTag::IntersectsRect(const Rect& rect) const { return EllipseIntersects(m_rect, rect); }

// ---- Drawing ----

void CCircleTag::Draw(Painter& painter) const {
  const TagColors& c = m_env->colors;
  // The pen comes from the line kind, thickness and dot colour; a filled circle gets a solid dot
  // brush.
  painter.SetPen(ShapePen(m_lineKind, m_thickness, c.dot));
  painter.SetBrush(m_fill != 0 ? Brush::Solid(c.dot) : Brush::Hollow());
  painter.DrawEllipse(m_rect);
}

void CCircleTag::DrawDragOutline(Painter& painter, int dx, int dy) const {
  // Only the outline at the offset; the caller's pen and brush are used.
  painter.DrawEllipse(m_rect.Offset(dx, dy));
}

// The band shows the square the drag will really give.
void CCircleTag::DrawResizeBand(Painter& painter, int handle, Point p) const {
  // A hollow brush keeps the band from covering what lies under it.
  painter.SetBrush(Brush::Hollow());
  painter.DrawRectangle(SquareRectForHandle(m_rect, handle, p));
}

// ---- Record and clipboard ----

void CCircleTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  // The record holds x, y, radius, line kind, thickness and fill at offsets 0 to 10.
  out.U16(offset + 0, static_cast<uint16_t>(m_x));
  out.U16(offset + 2, static_cast<uint16_t>(m_y));
  out.U16(offset + 4, m_radius);
  out.U16(offset + 6, m_lineKind);
  out.U16(offset + 8, m_thickness);
  out.U16(offset + 10, m_fill);
}

void CCircleTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x = in.U16(offset + 0);
  m_y = in.U16(offset + 2);
  // Values are taken as stored; the rect is not rebuilt here.
  m_radius = in.U16(offset + 4);
  m_lineKind = in.U16(offset + 6);
  m_thickness = in.U16(offset + 8);
  m_fill = in.U16(offset + 10);
}

void CCircleTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  // The circle's own copy of x and y follows the base's.
  ar.Int32As(m_x);
  ar.Int32As(m_y);
  // These four words follow x and y in this order for both save and load.
  ar.Word(m_fill);
  ar.Word(m_lineKind);
  ar.Word(m_thickness);
  ar.Word(m_radius);
  if (ar.IsLoading()) {
    // Loaded coordinates are clamped to the panel.
    m_x = ClampPanelCoordinate(m_x);
    m_y = ClampPanelCoordinate(m_y);
  }
}

void CCircleTag::CopyPropertiesFrom(const CTag& other) {
  // Copies the radius and the style only; the position and the rect stay as they are.
  const auto& o = static_cast<const CCircleTag&>(other);
  m_radius = o.m_radius;
  m_lineKind = o.m_lineKind;
  m_thickness = o.m_thickness;
  m_fill = o.m_fill;
}

void CCircleTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Int("radius", m_radius);
  sink.Int("line_kind", m_lineKind);
  sink.Int("thickness", m_thickness);
  sink.Bool("fill", m_fill != 0);
}

}  // namespace orx
