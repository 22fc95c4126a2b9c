#include "tags/CMobileTag.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "tags/Painter.h"
#include "tags/TagArchive.h"
#include "tags/TagCanvas.h"
#include "tags/TagEnvironment.h"
#include "tags/TagPictures.h"

namespace orx {

namespace {
// The record keeps travels as 16-bit numbers.
constexpr int kMaxTravel = 0xFFFF;
}  // namespace

CMobileTag::CMobileTag() : CTag(kTagMove) { CMobileTag::RecalcSize(); }

void CMobileTag::MeasureImage() {
  // Without a catalogue there is nothing to measure against; what the tag
  // has stays.
  if (m_env->images == nullptr) return;
  const MonoBitmap* picture = FindTagPicture(*m_env, kCategoryMove, m_image);
  m_imageWidth = picture ? picture->Width() : 0;
  m_imageHeight = picture ? picture->Height() : 0;
  if (m_travelPending) {
    m_travelWidth = m_imageWidth;
    m_travelHeight = m_imageHeight;
    m_travelPending = false;
  }
}

bool CMobileTag::SetWidth(int width) {
  if (width < 1 || m_x + width + m_imageWidth > kPanelWidth - OutlineDots()) return false;
  m_travelWidth = width;
  m_travelPending = false;
  Relayout();
  return true;
}

bool CMobileTag::SetHeight(int height) {
  if (height < 1 || m_y + height + m_imageHeight > kPanelHeight - OutlineDots()) return false;
  m_travelHeight = height;
  m_travelPending = false;
  Relayout();
  return true;
}

void CMobileTag::SetXAxis(bool on) {
  m_xAxis = on;
  Relayout();
  if (m_canvas) m_canvas->FocusCanvas();
}

void CMobileTag::SetYAxis(bool on) {
  m_yAxis = on;
  Relayout();
  if (m_canvas) m_canvas->FocusCanvas();
}

namespace {

// Fits one axis of a tag whose frame was just turned on: travel shrinks to
// what is left up to the panel's edge; when not even the picture and frame
// fit, the tag moves back by the excess. An axis in use keeps at least one
// dot of travel, moving one more dot for it.
void FitAxis(int& pos, int& travel, int image, bool axisOn, int panel) {
  if (pos + image + 2 + travel <= panel) return;
  travel = panel - (pos + image + 2);
  if (travel < 0) {
    pos += travel;
    travel = 0;
  }
  if (axisOn && travel < 1) {
    pos -= 1;
    travel = 1;
  }
  // A picture wider than the panel cannot fit at all; the tag stays at the
  // edge rather than moving past it.
  pos = std::max(pos, 0);
}

}  // namespace

void CMobileTag::SetOutline(bool on) {
  const bool turningOn = on && !m_outline;
  m_outline = on;
  Invalidate();
  if (turningOn) {
    FitAxis(m_x, m_travelWidth, m_imageWidth, m_xAxis, kPanelWidth);
    FitAxis(m_y, m_travelHeight, m_imageHeight, m_yAxis, kPanelHeight);
  }
  m_travelPending = false;
  Rebuild();
  InvalidateAllCanvas();
  NotifyGeometry();
}

void CMobileTag::SetReverse(bool reverse) {
  m_reverse = reverse;
  Invalidate();
}

bool CMobileTag::IsInPanel(int x, int y) const {
  return x >= 0 && y >= 0 && x + m_travelWidth + m_imageWidth + OutlineDots() <= kPanelWidth &&
         y + m_travelHeight + m_imageHeight + OutlineDots() <= kPanelHeight;
}

void CMobileTag::SetEditorRect(const Rect& rect) {
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  // The rect stays as dragged; a disabled axis records no travel, so its
  // side shrinks only at the next re-layout.
  const int width = rect.Width() / kZoom - m_imageWidth - OutlineDots();
  const int height = rect.Height() / kZoom - m_imageHeight - OutlineDots();
  m_travelWidth = m_xAxis ? std::clamp(width, 0, kMaxTravel) : 0;
  m_travelHeight = m_yAxis ? std::clamp(height, 0, kMaxTravel) : 0;
  m_travelPending = false;
  Invalidate();
  NotifyGeometry();
}

bool CMobileTag::IsValidRect(const Rect& rect) const {
  if (rect == m_rect) return true;
  const int frame = m_outline ? 4 : 0;
  const int minWidth = 2 * m_imageWidth + frame + (m_xAxis ? 2 : 0);
  const int minHeight = 2 * m_imageHeight + frame + (m_yAxis ? 2 : 0);
  return rect.left >= 0 && rect.top >= 0 && rect.left <= kCanvasWidth - 2 && rect.top <= kCanvasHeight - 2 &&
         rect.Width() >= minWidth && rect.Width() <= kCanvasWidth && rect.Height() >= minHeight &&
         rect.Height() <= kCanvasHeight;
}

void CMobileTag::DrawSelection(Painter& painter, int mode) const {
  if (mode == 0) {
    if (!m_outline) DrawFrame(painter);
    return;
  }
  DrawBaseSelection(painter, mode);
}

void CMobileTag::RecalcSize() {
  MeasureImage();
  const int frame = OutlineDots() * kZoom;
  m_rect = {0, 0, (m_travelWidth + m_imageWidth) * kZoom + frame, (m_travelHeight + m_imageHeight) * kZoom + frame};
}

void CMobileTag::Draw(Painter& painter) const { DrawAtOffset(painter, 0, 0); }

void CMobileTag::DrawAtOffset(Painter& painter, int dx, int dy) const {
  const TagColors& c = m_env->colors;
  painter.FillRect(m_rect, c.back);
  const int inset = m_outline ? 2 : 0;
  if (const MonoBitmap* picture = FindTagPicture(*m_env, kCategoryMove, m_image)) {
    // Offsets of zero put the picture at the bottom-left corner of its area.
    const int roomX = (m_rect.Width() - 2 * inset) / kZoom - picture->Width();
    const int roomY = (m_rect.Height() - 2 * inset) / kZoom - picture->Height();
    dx = std::clamp(dx, 0, std::max(roomX, 0));
    dy = std::clamp(dy, 0, std::max(roomY, 0));
    const int left = m_rect.left + inset + dx * kZoom;
    const int bottom = m_rect.bottom - inset - dy * kZoom;
    const Rect dest{left, bottom - picture->Height() * kZoom, left + picture->Width() * kZoom, bottom};
    if (m_reverse) painter.DrawMonoBitmap(*picture, dest, c.back, c.dot);
    else painter.DrawMonoBitmap(*picture, dest, c.dot, c.back);
  }
  if (m_outline) {
    painter.SetPen(Pen::Solid(c.dot, 2));
    painter.SetBrush(Brush::Hollow());
    painter.DrawRectangle(m_rect);
  }
}

void CMobileTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_xAddress.Serialize(ar);
  m_yAddress.Serialize(ar);
  ar.Int32As(m_travelHeight);
  ar.Int32As(m_travelWidth);
  ar.Int16As(m_outline);
  ar.Flag(m_xAxis);
  ar.Flag(m_yAxis);
  ar.Flag(m_reverse);
  ar.Word(m_image);
  ar.Int32As(m_imageWidth);
  ar.Int32As(m_imageHeight);
  if (ar.IsLoading()) {
    // A damaged stream gets sizes the record and the panel can hold.
    m_travelHeight = std::clamp(m_travelHeight, 0, kMaxTravel);
    m_travelWidth = std::clamp(m_travelWidth, 0, kMaxTravel);
    m_imageWidth = std::clamp(m_imageWidth, 0, kPanelWidth);
    m_imageHeight = std::clamp(m_imageHeight, 0, kPanelHeight);
    m_travelPending = false;
  }
}

void CMobileTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  // The panel only reads the two offsets.
  fn(m_xAddress, CTagAddress::WordValueSize(m_xAddress.DataSize()), true);
  fn(m_yAddress, CTagAddress::WordValueSize(m_yAddress.DataSize()), true);
}

void CMobileTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("x_address", m_xAddress);
  sink.Address("y_address", m_yAddress);
  sink.Bool("x_axis", m_xAxis);
  sink.Bool("y_axis", m_yAxis);
  sink.Int("travel_width", m_travelWidth);
  sink.Int("travel_height", m_travelHeight);
  sink.Int("image", m_image);
  sink.Int("image_width", m_imageWidth);
  sink.Int("image_height", m_imageHeight);
  sink.Bool("outline", m_outline);
  sink.Bool("reverse", m_reverse);
}

void CMobileTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  // A record is written whole or not at all.
  if (!out.InRange(offset, RecordSize())) {
    out.Fill(offset, RecordSize(), 0);
    return;
  }
  m_xAddress.EncodeBlock(drivers, CTagAddress::WordValueSize(m_xAddress.DataSize())).Encode(out, offset);
  m_yAddress.EncodeBlock(drivers, CTagAddress::WordValueSize(m_yAddress.DataSize())).Encode(out, offset + 62);
  out.U16(offset + 124, static_cast<uint16_t>(m_x));
  out.U16(offset + 126, static_cast<uint16_t>(m_y));
  out.U16(offset + 128, 0);
  out.U16(offset + 130, m_reverse ? 1 : 0);
  out.U16(offset + 132, static_cast<uint16_t>(m_yAxis ? std::clamp(m_travelHeight, 0, kMaxTravel) : 0));
  out.U16(offset + 134, static_cast<uint16_t>(m_xAxis ? std::clamp(m_travelWidth, 0, kMaxTravel) : 0));
  out.U8(offset + 136, static_cast<uint8_t>((m_xAxis ? kXAxisFlag : 0) | (m_yAxis ? kYAxisFlag : 0)));
  out.U8(offset + 137, m_outline ? 1 : 0);
  out.U16(offset + 138, m_image);
}

void CMobileTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  if (!in.InRange(offset, RecordSize())) return;
  const TagAddressBlock xBlock = TagAddressBlock::Decode(in, offset);
  const TagAddressBlock yBlock = TagAddressBlock::Decode(in, offset + 62);
  m_xAddress.DecodeBlock(xBlock, drivers, CTagAddress::WordValueSize(xBlock.dataSize));
  m_yAddress.DecodeBlock(yBlock, drivers, CTagAddress::WordValueSize(yBlock.dataSize));
  m_x = in.U16(offset + 124);
  m_y = in.U16(offset + 126);
  m_reverse = in.U16(offset + 130) != 0;
  m_travelHeight = in.U16(offset + 132);
  m_travelWidth = in.U16(offset + 134);
  const uint8_t axes = in.U8(offset + 136);
  m_xAxis = (axes & kXAxisFlag) != 0;
  m_yAxis = (axes & kYAxisFlag) != 0;
  m_outline = in.U8(offset + 137) != 0;
  // The panel has only its one mobile picture.
  m_image = kImage;
  m_travelPending = false;
}

void CMobileTag::CopyPropertiesFrom(const CTag& other) {
  const auto& src = static_cast<const CMobileTag&>(other);
  m_travelHeight = src.m_travelHeight;
  m_travelWidth = src.m_travelWidth;
  m_imageHeight = src.m_imageHeight;
  m_imageWidth = src.m_imageWidth;
  m_outline = src.m_outline;
  m_xAxis = src.m_xAxis;
  m_yAxis = src.m_yAxis;
  m_xAddress = src.m_xAddress;
  m_yAddress = src.m_yAddress;
  m_reverse = src.m_reverse;
  m_image = src.m_image;
  m_travelPending = false;
}

}  // namespace orx
