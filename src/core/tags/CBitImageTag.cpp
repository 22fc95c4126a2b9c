/*
 * A tag that shows one of two pictures, an off image and an on image, for a one-bit device.
 * Picture numbers come in pairs from m_firstImage, one pair per default shape: shape s uses
 * firstImage + 2s for off and the next number for on. SetShape picks a pair and CurrentShape
 * recognises it again. The rectangle is the off picture's dots scaled by kZoom and the size 1 or
 * 2. The shared helpers encode, decode, copy and describe the address, position, size and image
 * fields.
 */
#include "tags/CBitImageTag.h"

#include "base/ByteReader.h"
#include "tags/Painter.h"
#include "tags/TagEnvironment.h"
#include "tags/TagPictures.h"

namespace orx {

CBitImageTag::CBitImageTag(TagKind kind, int category, uint16_t firstImage, Shape defaultShape)
    : CTag(kind),
      m_offImage(static_cast<uint16_t>(firstImage + 2 * defaultShape)),
      m_onImage(static_cast<uint16_t>(firstImage + 2 * defaultShape + 1)),
      m_category(category),
      m_firstImage(firstImage) {
  // The qualified call runs this class's RecalcSize, since a virtual call made during construction
  // does not reach derived classes.
  CBitImageTag::RecalcSize();
}

bool CBitImageTag::SetSize(int size) {
  if (size != 1 && size != 2) return false;
  // RecalcSize resets the rectangle to the origin, so the old top-left is kept and MoveBy puts it
  // back. The area is invalidated both before and after the change.
  const int left = m_rect.left, top = m_rect.top;
  Invalidate();
  m_size = static_cast<uint16_t>(size);
  RecalcSize();
  MoveBy(left, top);
  Invalidate();
  return true;
}

void CBitImageTag::SetImages(uint16_t off, uint16_t on) {
  m_offImage = off;
  m_onImage = on;
  Invalidate();
}

int CBitImageTag::CurrentShape() const {
  for (int shape : {kShapeCircle, kShapeRect}) {
    const int off = m_firstImage + 2 * shape;
    if (m_offImage == off && m_onImage == off + 1) return shape;
  }
  return -1;
}

void CBitImageTag::SetShape(int shape) {
  if (shape != kShapeCircle && shape != kShapeRect) return;
  const uint16_t off = static_cast<uint16_t>(m_firstImage + 2 * shape);
  SetImages(off, static_cast<uint16_t>(off + 1));
}

bool CBitImageTag::SetOnValue(int value) {
  if (value != 0 && value != 1) return false;
  m_onValue = static_cast<uint16_t>(value);
  return true;
}

void CBitImageTag::SelectChannel(uint16_t channel, uint16_t station, const DriverSlots& drivers) {
  if (!m_address.SelectChannel(channel, station, drivers, kValueSize)) return;
  // Panel memory bits are written as word and bit; "00" is bit 0 of word 0.
  if (channel == 0) m_address.SetAddress(std::string(), "00", "00");
}

void CBitImageTag::RecalcSize() {
  if (m_size != 1 && m_size != 2) return;
  const PictureSize dots = TagPictureSize(*m_env, m_category, m_offImage);
  m_rect = {0, 0, dots.width * kZoom * m_size, dots.height * kZoom * m_size};
}

void CBitImageTag::Draw(Painter& painter) const { DrawPicture(painter, false, false); }

void CBitImageTag::DrawPicture(Painter& painter, bool on, bool swapColours) const {
  if (m_size != 1 && m_size != 2) return;
  const MonoBitmap* picture = FindTagPicture(*m_env, m_category, on ? m_onImage : m_offImage);
  if (picture == nullptr) return;
  const TagColors& c = m_env->colors;
  // Swapping draws the picture's dots in the background colour on the dot colour.
  if (swapColours) painter.DrawMonoBitmap(*picture, m_rect, c.back, c.dot);
  else painter.DrawMonoBitmap(*picture, m_rect, c.dot, c.back);
}

void CBitImageTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  fn(m_address, kValueSize, AddressIsReadOnly());
}

void CBitImageTag::EncodeShared(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, kValueSize).Encode(out, offset);
  out.U16(offset + 62, static_cast<uint16_t>(m_x));
  out.U16(offset + 64, static_cast<uint16_t>(m_y));
  // Size is stored as a flag: 2 is written as 1 and anything else as 0; decoding turns any
  // non-zero flag back into 2.
  out.U16(offset + 66, m_size == 2 ? 1 : 0);
  out.U16(offset + 68, m_recordReserved);
}

void CBitImageTag::DecodeShared(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  m_address.DecodeBlock(TagAddressBlock::Decode(in, offset), drivers, kValueSize);
  m_x = in.U16(offset + 62);
  m_y = in.U16(offset + 64);
  m_size = in.U16(offset + 66) != 0 ? 2 : 1;
  m_recordReserved = in.U16(offset + 68);
}

void CBitImageTag::CopySharedFrom(const CBitImageTag& other) {
  m_address = other.m_address;
  m_size = other.m_size;
  m_offImage = other.m_offImage;
  m_onImage = other.m_onImage;
  m_onValue = other.m_onValue;
}

void CBitImageTag::NormaliseLoadedSize() {
  // Any loaded size other than 2 becomes 1.
  if (m_size != 2) m_size = 1;
}

void CBitImageTag::DescribeShared(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("size", m_size);
  sink.Int("off_image", m_offImage);
  sink.Int("on_image", m_onImage);
  sink.Int("on_value", m_onValue);
  // The page's "Shape" choice: 0 circle, 1 rect, -1 for another pair.
  sink.Int("shape", CurrentShape());
}

}  // namespace orx
