#include "tags/CPieTag.h"

#include <algorithm>
#include <cmath>

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/SquareHandleDrag.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

constexpr size_t kOffX = 62;
constexpr size_t kOffY = 64;
constexpr size_t kOffReverse = 66;
constexpr size_t kOffRadius = 68;
constexpr size_t kOffStart = 70;
constexpr size_t kOffMax = 72;
constexpr size_t kOffPattern = 74;

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr int kFullTurn = 360;
// The scale and the gauge are drawn with a pen one dot wide.
constexpr int kPenWidth = 2;

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

bool IsStartAngle(int64_t degrees) {
  return InRange(degrees, 0, kFullTurn - CPieTag::kAngleStep) && degrees % CPieTag::kAngleStep == 0;
}
bool IsMaxAngle(int64_t degrees) {
  return InRange(degrees, CPieTag::kAngleStep, kFullTurn) && degrees % CPieTag::kAngleStep == 0;
}

Point Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The preview stands for a picture of the tag's own size: a line end on the
// right or bottom edge would put its pen square just outside it, so it is
// drawn at the last place inside.
Point KeepInside(const Rect& r, Point p) {
  return {std::clamp(p.x, r.left, std::max(r.left, r.right - kPenWidth)),
          std::clamp(p.y, r.top, std::max(r.top, r.bottom - kPenWidth))};
}

}  // namespace

CPieTag::CPieTag() : CTag(kTagPie) { RecalcSize(); }

Point CPieTag::PointOnEllipse(const Rect& rect, int degrees) {
  const int a = (rect.right - rect.left) / 2;
  const int b = (rect.bottom - rect.top) / 2;
  const Point c = Centre(rect);
  const double t = degrees * kDegreesToRadians;
  return {c.x + static_cast<int>(-a * std::cos(t)), c.y + static_cast<int>(-b * std::sin(t))};
}

// ---- Setters ----

bool CPieTag::SetPattern(int pattern) {
  if (pattern != kFill && pattern != kNeedle) return false;
  m_pattern = static_cast<uint16_t>(pattern);
  InvalidateAllCanvas();
  return true;
}

bool CPieTag::SetMaxAngle(int degrees) {
  if (!IsMaxAngle(degrees)) return false;
  m_maxAngle = degrees;
  InvalidateAllCanvas();
  return true;
}

bool CPieTag::SetStartAngle(int degrees) {
  if (!IsStartAngle(degrees)) return false;
  m_startAngle = degrees;
  InvalidateAllCanvas();
  return true;
}

bool CPieTag::SetRadius(int radius) {
  if (!InRange(radius, kMinRadius, kMaxRadius)) return false;
  Invalidate();
  m_radius = static_cast<uint16_t>(radius);
  const int side = (2 * radius - 1) * kZoom;
  m_rect.right = m_rect.left + side;
  m_rect.bottom = m_rect.top + side;
  Invalidate();
  return true;
}

void CPieTag::SetReverse(bool reverse) {
  m_reverse = reverse;
  InvalidateAllCanvas();
}

// ---- Geometry ----

void CPieTag::RecalcSize() {
  const int side = 2 * m_radius * kZoom;
  m_rect = {0, 0, side, side};
}

void CPieTag::MoveHandleTo(int handle, Point p) { SetEditorRect(SquareRectForHandle(m_rect, handle, p)); }

void CPieTag::SetEditorRect(const Rect& rect) {
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  m_radius = static_cast<uint16_t>(RadiusForWidth(rect.right - rect.left));
  Invalidate();
  NotifyGeometry();
}

bool CPieTag::IsValidRect(const Rect& rect) const {
  if (rect == m_rect) return true;
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2 &&
         InRange(RadiusForWidth(rect.right - rect.left), kMinRadius, kMaxRadius);
}

// ---- Drawing ----
// The painter's arcs and pies run counter-clockwise from the start ray to the
// end ray, while a pie graph's range runs clockwise from its starting angle.
// The same sector, walked the other way, goes counter-clockwise from the end
// of the range back to its start: so every arc and sector below is given the
// range's end point first and its start point second.

void CPieTag::Draw(Painter& painter) const { DrawAtLevel(painter, 1, 3); }

void CPieTag::DrawAtLevel(Painter& painter, int64_t level, int64_t range) const {
  const TagColors& colors = m_env->colors;
  const Rect& r = m_rect;
  painter.FillRect(r, colors.back);

  // A damaged record may hold any angles; the preview shows at most one turn.
  const int start = m_startAngle;
  const int sweep = std::clamp(m_maxAngle, 0, kFullTurn);
  const int end = start + sweep;

  // Scale: the arc over the range and a tick every 45 degrees out to the
  // tag's edge.
  const Rect scale = r.Inflated(-2 * kZoom);
  painter.SetPen(Pen::Solid(colors.dot, kPenWidth));
  painter.SetBrush(Brush::Hollow());
  if (sweep > 0) painter.DrawArc(scale, PointOnEllipse(scale, end), PointOnEllipse(scale, start));
  for (int a = start; a <= end; a += kAngleStep)
    painter.DrawLine(KeepInside(r, PointOnEllipse(scale, a)), KeepInside(r, PointOnEllipse(r, a)));

  // Gauge: the sector over the whole range, lit inside when reversed.
  const Rect gauge = r.Inflated(-5 * kZoom);
  painter.SetBrush(Brush::Solid(m_reverse ? colors.dot : colors.back));
  if (sweep > 0) painter.DrawPie(gauge, PointOnEllipse(gauge, end), PointOnEllipse(gauge, start));

  // Indicator at its level (a third of the range in the editor), in the
  // colour the gauge is not filled with, so it shows against the gauge
  // either way.
  const Color ink = m_reverse ? colors.back : colors.dot;
  level = range > 0 ? std::clamp<int64_t>(level, 0, range) : 0;
  const int at = start + (range > 0 ? static_cast<int>(sweep * level / range) : 0);
  painter.SetPen(Pen::Solid(ink, kPenWidth));
  painter.SetBrush(Brush::Solid(ink));
  if (m_pattern == kNeedle) {
    const Rect needle = r.Inflated(-4 * kZoom);
    const Point c = Centre(r);
    painter.DrawLine(PointOnEllipse(needle, at), c);
    painter.DrawEllipse({c.x - 2, c.y - 2, c.x + 2, c.y + 2});
  } else if (at > start) {
    // Reversed, the dark sector reaches one unit further so that it covers
    // the lit outline of the gauge along its arc.
    const Rect sector = m_reverse ? r.Inflated(-(5 * kZoom - 1)) : gauge;
    painter.DrawPie(sector, PointOnEllipse(sector, at), PointOnEllipse(sector, start));
  }
}

void CPieTag::DrawSelection(Painter& painter, int mode) const {
  if (mode == 0) {
    DrawFrame(painter);
    return;
  }
  DrawBaseSelection(painter, mode);
}

void CPieTag::DrawResizeBand(Painter& painter, int handle, Point p) const {
  painter.SetBrush(Brush::Hollow());
  painter.DrawRectangle(SquareRectForHandle(m_rect, handle, p));
}

// ---- Clipboard ----

void CPieTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  uint16_t radius = m_radius;
  int16_t start = static_cast<int16_t>(m_startAngle), max = static_cast<int16_t>(m_maxAngle);
  ar.Word(radius);
  ar.Short(start);
  ar.Short(max);
  ar.Word(m_pattern);
  ar.Flag(m_reverse);
  if (ar.IsStoring()) return;
  // A stream is foreign input: angles the record could not hold leave the
  // tag's own values.
  m_radius = radius;
  if (start >= 0 && start % kAngleStep == 0) m_startAngle = start;
  if (max >= 0 && max % kAngleStep == 0) m_maxAngle = max;
}

// ---- Data source ----

void CPieTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  fn(m_address, ValueSize(), true);
}

void CPieTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("radius", m_radius);
  sink.Int("start_angle", m_startAngle);
  sink.Int("max_angle", m_maxAngle);
  sink.Int("pattern", m_pattern);
  sink.Bool("reverse", m_reverse);
}

// ---- Record ----

void CPieTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, ValueSize()).Encode(out, offset);
  out.U16(offset + kOffX, static_cast<uint16_t>(m_x));
  out.U16(offset + kOffY, static_cast<uint16_t>(m_y));
  out.U16(offset + kOffReverse, m_reverse ? 1 : 0);
  out.U16(offset + kOffRadius, m_radius);
  out.U16(offset + kOffStart, static_cast<uint16_t>(m_startAngle / kAngleStep));
  out.U16(offset + kOffMax, static_cast<uint16_t>(m_maxAngle / kAngleStep));
  out.U16(offset + kOffPattern, m_pattern);
}

void CPieTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  const TagAddressBlock block = TagAddressBlock::Decode(in, offset);
  m_address.DecodeBlock(block, drivers, CTagAddress::WordValueSize(block.dataSize));
  m_reverse = in.U16(offset + kOffReverse) != 0;
  m_radius = in.U16(offset + kOffRadius);
  m_startAngle = in.U16(offset + kOffStart) * kAngleStep;
  m_maxAngle = in.U16(offset + kOffMax) * kAngleStep;
  m_pattern = in.U16(offset + kOffPattern);
  // Rebuild lays the tag out from these.
  m_x = in.U16(offset + kOffX);
  m_y = in.U16(offset + kOffY);
}

void CPieTag::CopyPropertiesFrom(const CTag& other) {
  const auto& o = static_cast<const CPieTag&>(other);
  m_startAngle = o.m_startAngle;
  m_maxAngle = o.m_maxAngle;
  m_radius = o.m_radius;
  m_pattern = o.m_pattern;
  m_reverse = o.m_reverse;
  m_address = o.m_address;
}

}  // namespace orx
