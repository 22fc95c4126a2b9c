#include "tags/CMotorTag.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "tags/Painter.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"
#include "tags/TagPictures.h"

namespace orx {

CMotorTag::CMotorTag() : CTag(kTagRotate) {
  for (uint16_t i = 0; i < kMaxImages; ++i) m_images[i] = static_cast<uint16_t>(kFirstImage + i);
  CMotorTag::RecalcSize();
}

bool CMotorTag::SetDirection(int direction) {
  if (direction != kClockwise && direction != kCounterClockwise) return false;
  m_direction = static_cast<uint16_t>(direction);
  return true;
}

bool CMotorTag::SetSize(int size) {
  if (size != 1 && size != 2) return false;
  m_size = static_cast<uint16_t>(size);
  Relayout();
  return true;
}

void CMotorTag::SetReverse(bool reverse) {
  m_reverse = reverse;
  Invalidate();
}

void CMotorTag::RecalcSize() {
  const PictureSize dots = TagPictureSize(*m_env, kCategoryRotate, m_images[0]);
  m_rect = {0, 0, dots.width * kZoom * Scale(), dots.height * kZoom * Scale()};
}

void CMotorTag::Draw(Painter& painter) const { DrawImageAt(painter, 0); }

void CMotorTag::DrawImageAt(Painter& painter, int frame) const {
  if (m_size != 1 && m_size != 2) return;
  // A record may say it has no pictures; the first one is still the one
  // that sizes the tag.
  const int count = std::clamp<int>(m_imageCount, 1, kMaxImages);
  const int index = ((frame % count) + count) % count;
  const MonoBitmap* picture = FindTagPicture(*m_env, kCategoryRotate, m_images[static_cast<size_t>(index)]);
  if (picture == nullptr) return;
  const TagColors& c = m_env->colors;
  if (m_reverse) painter.DrawMonoBitmap(*picture, m_rect, c.back, c.dot);
  else painter.DrawMonoBitmap(*picture, m_rect, c.dot, c.back);
}

void CMotorTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  ar.Word(m_imageCount);
  for (uint16_t& image : m_images) ar.Word(image);
  ar.Word(m_direction);
  ar.Word(m_size);
  ar.Flag(m_reverse);
  if (ar.IsLoading()) {
    // A damaged stream must not leave a count the record cannot hold or a
    // size the layout does not know.
    m_imageCount = std::min(m_imageCount, kMaxImages);
    if (m_size != 2) m_size = 1;
    m_address.SetMinimum(0);
  }
}

void CMotorTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  // The panel only reads the speed.
  fn(m_address, ValueSize(), true);
}

void CMotorTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("image_count", m_imageCount);
  sink.IntList("images", std::vector<int64_t>(m_images.begin(), m_images.end()));
  sink.Int("direction", m_direction);
  sink.Int("size", m_size);
  sink.Bool("reverse", m_reverse);
  sink.Int("max_rpm", m_address.Maximum());
}

void CMotorTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  // A record is written whole or not at all.
  if (!out.InRange(offset, RecordSize())) {
    out.Fill(offset, RecordSize(), 0);
    return;
  }
  TagAddressBlock block = m_address.EncodeBlock(drivers, ValueSize());
  block.minimum = 0;
  block.Encode(out, offset);
  out.U16(offset + 62, static_cast<uint16_t>(m_x));
  out.U16(offset + 64, static_cast<uint16_t>(m_y));
  out.U16(offset + 66, m_size == 2 ? 1 : 0);
  out.U16(offset + 68, m_reverse ? 1 : 0);
  out.U16(offset + 70, m_direction);
  out.U16(offset + 72, m_imageCount);
  for (size_t i = 0; i < kMaxImages; ++i) out.U16(offset + 74 + 2 * i, m_images[i]);
}

void CMotorTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  if (!in.InRange(offset, RecordSize())) return;
  const TagAddressBlock block = TagAddressBlock::Decode(in, offset);
  m_address.DecodeBlock(block, drivers, CTagAddress::WordValueSize(block.dataSize));
  m_address.SetMinimum(0);
  m_x = in.U16(offset + 62);
  m_y = in.U16(offset + 64);
  m_size = in.U16(offset + 66) != 0 ? 2 : 1;
  m_reverse = in.U16(offset + 68) != 0;
  m_direction = in.U16(offset + 70);
  // The panel steps through n pictures of an eight-entry table; a larger
  // count would send it past the table, so it is held at eight.
  m_imageCount = std::min(in.U16(offset + 72), kMaxImages);
  for (size_t i = 0; i < kMaxImages; ++i) m_images[i] = in.U16(offset + 74 + 2 * i);
  // The panel has only its own motor pictures: the first n are always those.
  for (uint16_t i = 0; i < m_imageCount; ++i) m_images[i] = static_cast<uint16_t>(kFirstImage + i);
}

void CMotorTag::CopyPropertiesFrom(const CTag& other) {
  const auto& src = static_cast<const CMotorTag&>(other);
  m_imageCount = src.m_imageCount;
  m_images = src.m_images;
  m_direction = src.m_direction;
  m_size = src.m_size;
  m_reverse = src.m_reverse;
  m_address = src.m_address;
}

}  // namespace orx
