#include "tags/CGraphTag.h"

#include <algorithm>
#include <utility>

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// Record offsets after the 62-byte data-source block.
constexpr size_t kOffX = 62;
constexpr size_t kOffY = 64;
constexpr size_t kBarDirection = 66;
constexpr size_t kBarHeight = 68;
constexpr size_t kBarWidth = 70;
constexpr size_t kTrendHeight = 66;
constexpr size_t kTrendWidth = 68;
constexpr size_t kTrendOutline = 70;
constexpr size_t kTrendSamplingNumber = 71;
constexpr size_t kTrendSamplingTime = 72;

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// Directions other than the two horizontal ones (a damaged record may hold
// any number) are drawn and swapped as vertical.
bool IsHorizontal(int direction) {
  return direction == CGraphTag::kLeftward || direction == CGraphTag::kRightward;
}

}  // namespace

CGraphTag::CGraphTag(TagKind kind)
    : CTag(kind),
      m_height(kind == kTagTrend ? 35 : 48),
      m_width(kind == kTagTrend ? 75 : 16) {
  RecalcSize();
}

// ---- Setters ----

bool CGraphTag::SetWidth(int width) {
  if (!InRange(width, kMinWidth, kMaxWidth)) return false;
  m_width = static_cast<uint16_t>(width);
  FitSamplingNumber();
  Relayout();
  return true;
}

bool CGraphTag::SetHeight(int height) {
  if (!InRange(height, kMinHeight, kMaxHeight)) return false;
  m_height = static_cast<uint16_t>(height);
  Relayout();
  return true;
}

bool CGraphTag::SetDirection(int direction) {
  if (!InRange(direction, kUpward, kRightward)) return false;
  int left = m_rect.left, top = m_rect.top;
  if (IsHorizontal(m_direction) != IsHorizontal(direction)) std::swap(m_width, m_height);
  if (m_width > kMaxWidth) {
    m_width = kMaxWidth;
    left = 0;
  }
  if (m_height > kMaxHeight) {
    m_height = kMaxHeight;
    top = 0;
  }
  m_direction = static_cast<uint16_t>(direction);
  FitSamplingNumber();
  Invalidate();
  RecalcSize();
  MoveBy(left, top);
  InvalidateAllCanvas();
  // The tag may have moved to the panel's edge: the page shows the new place.
  NotifyGeometry();
  return true;
}

bool CGraphTag::SetSamplingNumber(int number) {
  // The record keeps the number in one byte.
  const int most = std::min(static_cast<int>(m_width) - 2, 255);
  if (!InRange(number, kMinSamplingNumber, most)) return false;
  m_samplingNumber = static_cast<uint8_t>(number);
  return true;
}

bool CGraphTag::SetSamplingTime(int seconds) {
  if (!InRange(seconds, kMinSamplingTime, kMaxSamplingTime)) return false;
  m_samplingTime = static_cast<uint16_t>(seconds);
  return true;
}

void CGraphTag::SetOutline(bool outline) {
  m_outline = outline ? 1 : 0;
  InvalidateAllCanvas();
}

void CGraphTag::FitSamplingNumber() {
  const int most = static_cast<int>(m_width) - 2;
  if (most >= kMinSamplingNumber && m_samplingNumber > most) m_samplingNumber = static_cast<uint8_t>(most);
}

// ---- Geometry ----

void CGraphTag::RecalcSize() { m_rect = {0, 0, m_width * kZoom, m_height * kZoom}; }

void CGraphTag::SetEditorRect(const Rect& rect) {
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  m_width = static_cast<uint16_t>((rect.right - rect.left) / kZoom);
  m_height = static_cast<uint16_t>((rect.bottom - rect.top) / kZoom);
  FitSamplingNumber();
  Invalidate();
  NotifyGeometry();
}

bool CGraphTag::IsValidRect(const Rect& rect) const {
  if (rect == m_rect) return true;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2 &&
         InRange(w, kMinWidth * kZoom, kCanvasWidth) && InRange(h, kMinHeight * kZoom, kCanvasHeight);
}

// ---- Drawing ----
// Both previews are laid out on whole panel dots (kZoom units each) so that
// the canvas shows what a dot-for-dot picture of the graph would look like.

void CGraphTag::Draw(Painter& painter) const {
  painter.FillRect(m_rect, m_env->colors.back);
  if (IsTrend()) {
    DrawTrendAxes(painter);
    DrawTrendCurve(painter);
  } else {
    DrawBar(painter, 1, 2);
  }
}

void CGraphTag::DrawBarLevel(Painter& painter, int64_t level, int64_t range) const {
  painter.FillRect(m_rect, m_env->colors.back);
  DrawBar(painter, level, range);
}

void CGraphTag::DrawTrendLevels(Painter& painter, const std::vector<int64_t>& levels, int64_t range) const {
  painter.FillRect(m_rect, m_env->colors.back);
  DrawTrendAxes(painter);
  const Rect& r = m_rect;
  const int w = r.Width() / kZoom, h = r.Height() / kZoom;
  if (w <= 2 || h <= 1 || levels.empty()) return;
  // The slots of a full history; a damaged sampling number below 2 still
  // gets a first and a last slot.
  const int slots = std::max<int>(m_samplingNumber, kMinSamplingNumber);
  const size_t shown = std::min(levels.size(), static_cast<size_t>(slots));
  const size_t first = levels.size() - shown;
  const int plot = h - 2;  // dots above the time axis, as the preview uses
  auto pointOf = [&](size_t i) {
    const int64_t level = range > 0 ? std::clamp<int64_t>(levels[first + i], 0, range) : 0;
    const int x = 1 + static_cast<int>(static_cast<int64_t>(i) * (w - 2) / (slots - 1));
    const int y = h - 2 - (range > 0 ? static_cast<int>(level * plot / range) : 0);
    return Point{r.left + x * kZoom, r.top + y * kZoom};
  };
  const Color dot = m_env->colors.dot;
  if (shown == 1) {
    // A single sample has no line yet: its dot alone.
    const Point p = pointOf(0);
    painter.FillRect({p.x, p.y, p.x + kZoom, p.y + kZoom}, dot);
    return;
  }
  painter.SetPen(Pen::Solid(dot, kZoom));
  Point previous = pointOf(0);
  for (size_t i = 1; i < shown; ++i) {
    const Point p = pointOf(i);
    painter.DrawLine(previous, p);
    previous = p;
  }
}

void CGraphTag::DrawBar(Painter& painter, int64_t level, int64_t range) const {
  const Color dot = m_env->colors.dot;
  const Rect& r = m_rect;
  const bool horizontal = IsHorizontal(m_direction);
  // Along: the axis the bar grows on; across: the other one, in dots.
  const int along = (horizontal ? r.Width() : r.Height()) / kZoom;
  const int across = (horizontal ? r.Height() : r.Width()) / kZoom;
  if (along <= 0 || across <= 0) return;
  // The range starts at the bottom (upward), top (downward), right
  // (leftward) or left (rightward) edge.
  const bool fromFar = horizontal ? m_direction == kLeftward : m_direction != kDownward;

  // A span of dots [a, b) along the axis and [c, d) across it, as a rect.
  auto span = [&](int a, int b, int c, int d) {
    if (fromFar) {
      std::swap(a, b);
      a = along - a;
      b = along - b;
    }
    return horizontal ? Rect{r.left + a * kZoom, r.top + c * kZoom, r.left + b * kZoom, r.top + d * kZoom}
                      : Rect{r.left + c * kZoom, r.top + a * kZoom, r.left + d * kZoom, r.top + b * kZoom};
  };

  // The two scale lines run along both long edges, each with ticks two dots
  // deep at 0, 1/4, 1/2, 3/4 and the end of the range.
  painter.FillRect(span(0, along, 0, 1), dot);
  painter.FillRect(span(0, along, across - 1, across), dot);
  for (int k = 0; k <= 4; ++k) {
    const int at = (along - 1) * k / 4;
    painter.FillRect(span(at, at + 1, 0, std::min(2, across)), dot);
    painter.FillRect(span(at, at + 1, std::max(0, across - 2), across), dot);
  }
  // The bar, one dot clear of the ticks, filled to its part of the range.
  const int64_t filled = range > 0 ? along * std::clamp<int64_t>(level, 0, range) / range : 0;
  if (across > 6 && filled > 0) painter.FillRect(span(0, static_cast<int>(filled), 3, across - 3), dot);
}

void CGraphTag::DrawTrendAxes(Painter& painter) const {
  const Color dot = m_env->colors.dot;
  const Rect& r = m_rect;
  const int w = r.Width() / kZoom, h = r.Height() / kZoom;
  if (w <= 0 || h <= 0) return;
  auto dots = [&](int x0, int y0, int x1, int y1) {
    return Rect{r.left + x0 * kZoom, r.top + y0 * kZoom, r.left + x1 * kZoom, r.top + y1 * kZoom};
  };

  // The value axis on the left with five ticks, the time axis at the bottom.
  painter.FillRect(dots(0, 0, 1, h), dot);
  for (int k = 0; k <= 4; ++k) {
    const int y = (h - 1) * k / 4;
    painter.FillRect(dots(0, y, std::min(3, w), y + 1), dot);
  }
  painter.FillRect(dots(0, h - 1, w, h), dot);
  if (m_outline != 0) {
    painter.FillRect(dots(0, 0, w, 1), dot);
    painter.FillRect(dots(w - 1, 0, w, h), dot);
  }
}

void CGraphTag::DrawTrendCurve(Painter& painter) const {
  const Color dot = m_env->colors.dot;
  const Rect& r = m_rect;
  const int w = r.Width() / kZoom, h = r.Height() / kZoom;
  if (w <= 0 || h <= 0) return;

  // The sample curve: fixed heights (in fifths of the plot, from the time
  // axis) at a fifth, two fifths, ... and the full width. Points sit on the
  // top-left unit of a dot, where the painter's pen square covers that dot.
  static constexpr int kHeightFifths[5] = {2, 4, 1, 3, 2};
  const int plot = std::max(h - 2, 0);  // dots above the time axis
  painter.SetPen(Pen::Solid(dot, kZoom));
  Point previous{};
  for (int k = 0; k < 5; ++k) {
    const int x = std::max((w * (k + 1)) / 5 - 1, 0);
    const int y = std::max(h - 2 - plot * kHeightFifths[k] / 5, 0);
    const Point p{r.left + x * kZoom, r.top + y * kZoom};
    if (k > 0) painter.DrawLine(previous, p);
    previous = p;
  }
}

void CGraphTag::DrawSelection(Painter& painter, int mode) const {
  if (mode == 0) {
    // A trend graph with an outline already shows its edge.
    if (IsBar() || m_outline == 0) DrawFrame(painter);
    return;
  }
  DrawBaseSelection(painter, mode);
}

// ---- Clipboard ----

void CGraphTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  int32_t height = m_height, width = m_width;
  int32_t samplingNumber = m_samplingNumber, samplingTime = m_samplingTime;
  bool outline = m_outline != 0;
  ar.Int(height);
  ar.Int(width);
  ar.Word(m_direction);
  ar.Int(samplingNumber);
  ar.Int(samplingTime);
  ar.Flag(outline);
  if (ar.IsStoring()) return;
  // A stream is foreign input: a value its record could not hold (or, for a
  // bar, one its setters refuse) leaves the tag's own value.
  const bool bar = IsBar();
  if (bar ? InRange(height, kMinHeight, kMaxHeight) : InRange(height, 0, 0xFFFF))
    m_height = static_cast<uint16_t>(height);
  if (bar ? InRange(width, kMinWidth, kMaxWidth) : InRange(width, 0, 0xFFFF))
    m_width = static_cast<uint16_t>(width);
  if (InRange(samplingNumber, 0, 0xFF)) m_samplingNumber = static_cast<uint8_t>(samplingNumber);
  if (InRange(samplingTime, 0, 0xFFFF)) m_samplingTime = static_cast<uint16_t>(samplingTime);
  m_outline = outline ? 1 : 0;
}

// ---- Data source ----

void CGraphTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  fn(m_address, ValueSize(), true);
}

void CGraphTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("width", m_width);
  sink.Int("height", m_height);
  if (IsBar()) {
    sink.Int("direction", m_direction);
  } else {
    sink.Int("sampling_number", m_samplingNumber);
    sink.Int("sampling_time", m_samplingTime);
    sink.Int("outline", m_outline);
  }
}

// ---- Record ----

void CGraphTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  if (IsTrend()) EncodeTrend(out, offset, drivers);
  else EncodeBar(out, offset, drivers);
}

void CGraphTag::EncodeBar(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, ValueSize()).Encode(out, offset);
  out.U16(offset + kOffX, static_cast<uint16_t>(m_x));
  out.U16(offset + kOffY, static_cast<uint16_t>(m_y));
  out.U16(offset + kBarDirection, m_direction);
  out.U16(offset + kBarHeight, m_height);
  out.U16(offset + kBarWidth, m_width);
}

void CGraphTag::EncodeTrend(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, ValueSize()).Encode(out, offset);
  out.U16(offset + kOffX, static_cast<uint16_t>(m_x));
  out.U16(offset + kOffY, static_cast<uint16_t>(m_y));
  out.U16(offset + kTrendHeight, m_height);
  out.U16(offset + kTrendWidth, m_width);
  out.U8(offset + kTrendOutline, m_outline);
  out.U8(offset + kTrendSamplingNumber, m_samplingNumber);
  out.U16(offset + kTrendSamplingTime, m_samplingTime);
}

void CGraphTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  const TagAddressBlock block = TagAddressBlock::Decode(in, offset);
  m_address.DecodeBlock(block, drivers, CTagAddress::WordValueSize(block.dataSize));
  if (IsTrend()) {
    m_height = in.U16(offset + kTrendHeight);
    m_width = in.U16(offset + kTrendWidth);
    m_outline = in.U8(offset + kTrendOutline);
    m_samplingNumber = in.U8(offset + kTrendSamplingNumber);
    m_samplingTime = in.U16(offset + kTrendSamplingTime);
  } else {
    m_direction = in.U16(offset + kBarDirection);
    // As SetWidth and SetHeight would: sizes out of range keep the defaults.
    const int height = in.U16(offset + kBarHeight), width = in.U16(offset + kBarWidth);
    if (InRange(height, kMinHeight, kMaxHeight)) m_height = static_cast<uint16_t>(height);
    if (InRange(width, kMinWidth, kMaxWidth)) m_width = static_cast<uint16_t>(width);
  }
  // Rebuild lays the tag out from these.
  m_x = in.U16(offset + kOffX);
  m_y = in.U16(offset + kOffY);
}

void CGraphTag::CopyPropertiesFrom(const CTag& other) {
  const auto& o = static_cast<const CGraphTag&>(other);
  m_height = o.m_height;
  m_width = o.m_width;
  m_direction = o.m_direction;
  m_samplingNumber = o.m_samplingNumber;
  m_samplingTime = o.m_samplingTime;
  m_outline = o.m_outline;
  m_address = o.m_address;
}

}  // namespace orx
