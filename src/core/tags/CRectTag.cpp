/*
 * Rectangle tag that keeps its size in panel dots and builds its editor rectangle from them. Edits
 * flow two ways: property setters change the dots and relayout, while SetEditorRect takes a
 * dragged rectangle and converts it back to dots. Encode and Decode map those fields to a fixed
 * 14-byte record, and Serialize round-trips them through the clipboard archive.
 */
#include "tags/CRectTag.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/ShapeStyle.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {
// Integer division truncates, so an odd editor width loses its half dot, and a negative width ends
// at 0 after the clamp.
uint16_t DotsOf(int editorUnits) { return static_cast<uint16_t>(std::clamp(editorUnits / kZoom, 0, 0xFFFF)); }
}  // namespace

CRectTag::CRectTag() : CTag(kTagRect) { RecalcSize(); }

bool CRectTag::SetWidth(int width) {
  // The range check runs before anything is touched, so a refused value leaves both the field and
  // the layout as they were.
  if (width < 1 || width > kMaxWidth) return false;
  m_width = static_cast<uint16_t>(width);
  Relayout();
  return true;
}

bool CRectTag::SetHeight(int height) {
  if (height < 1 || height > kMaxHeight) return false;
  m_height = static_cast<uint16_t>(height);
  Relayout();
  return true;
}

bool CRectTag::SetLineKind(int kind) {
  if (!IsValidLineKind(kind)) return false;
  m_lineKind = static_cast<uint16_t>(kind);
  InvalidateAllCanvas();
  return true;
}

bool CRectTag::SetThickness(int thickness) {
  if (!IsValidThickness(thickness)) return false;
  m_thickness = static_cast<uint16_t>(thickness);
  InvalidateAllCanvas();
  return true;
}

void CRectTag::SetFill(bool fill) {
  m_fill = fill ? 1 : 0;
  InvalidateAllCanvas();
}

// A handle drag or a move hands over the new rectangle; the size in dots
// follows it, so the page and the record see what the canvas shows.
void CRectTag::SetEditorRect(const Rect& rect) {
  // Invalidate is called both before and after m_rect changes, so it is given the old rectangle
  // and then the new one.
  if (!IsValidRect(rect)) return;
  Invalidate();
  m_rect = rect;
  UpdatePanelPos();
  // The dot sizes are derived from the accepted rectangle rather than set by the caller, so they
  // always match what the canvas holds.
  m_width = DotsOf(m_rect.right - m_rect.left);
  m_height = DotsOf(m_rect.bottom - m_rect.top);
  Invalidate();
  NotifyGeometry();
}

// The rectangle starts at the origin; only its extent comes from the dot sizes.
void CRectTag::RecalcSize() { m_rect = {0, 0, kZoom * m_width, kZoom * m_height}; }

void CRectTag::Draw(Painter& painter) const {
  const TagColors& c = m_env->colors;
  painter.SetPen(ShapePen(m_lineKind, m_thickness, c.dot));
  painter.SetBrush(m_fill != 0 ? Brush::Solid(c.dot) : Brush::Hollow());
  painter.DrawRectangle(m_rect);
}

// Seven u16 fields at offsets 0 to 12, which fill the 14-byte record.
void CRectTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  out.U16(offset + 0, static_cast<uint16_t>(m_x));
  out.U16(offset + 2, static_cast<uint16_t>(m_y));
  out.U16(offset + 4, m_width);
  out.U16(offset + 6, m_height);
  out.U16(offset + 8, m_lineKind);
  out.U16(offset + 10, m_thickness);
  out.U16(offset + 12, m_fill);
}

// Only the stored fields are read back; m_rect is left for RecalcSize to rebuild from width and
// height.
void CRectTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x = in.U16(offset + 0);
  m_y = in.U16(offset + 2);
  m_width = in.U16(offset + 4);
  m_height = in.U16(offset + 6);
  m_lineKind = in.U16(offset + 8);
  m_thickness = in.U16(offset + 10);
  m_fill = in.U16(offset + 12);
}

// Storing and loading walk the same sequence of fields, so the order of these calls is the stream
// format.
void CRectTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  // The rectangle's own copy of x and y follows the base's.
  ar.Int32As(m_x);
  ar.Int32As(m_y);
  ar.Word(m_fill);
  ar.Word(m_lineKind);
  ar.Word(m_thickness);
  ar.Word(m_height);
  ar.Word(m_width);
  // Loaded coordinates pass through ClampPanelCoordinate so a foreign stream cannot place the tag
  // off the panel.
  if (ar.IsLoading()) {
    m_x = ClampPanelCoordinate(m_x);
    m_y = ClampPanelCoordinate(m_y);
  }
}

void CRectTag::CopyPropertiesFrom(const CTag& other) {
  // The cast requires that other is a CRectTag. Size and style are copied, but position is not.
  const auto& o = static_cast<const CRectTag&>(other);
  m_height = o.m_height;
  m_width = o.m_width;
  m_lineKind = o.m_lineKind;
  m_thickness = o.m_thickness;
  m_fill = o.m_fill;
}

void CRectTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Int("width", m_width);
  sink.Int("height", m_height);
  sink.Int("line_kind", m_lineKind);
  sink.Int("thickness", m_thickness);
  sink.Bool("fill", m_fill != 0);
}

}  // namespace orx
