/*
 * The button tag binds the shared bit-image fields to an action, a password flag and an input
 * order. Encode and Decode go through the shared part (offsets 0 to 69) and then the button's
 * words at offsets 70 to 80. Serialize writes the clipboard stream in its own field order, which
 * differs from the record's order.
 */
#include "tags/CButtonTag.h"

#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "tags/TagArchive.h"

namespace orx {

CButtonTag::CButtonTag() : CBitImageTag(kTagButton, kCategoryButton, kFirstImage, kShapeRect) {}

bool CButtonTag::SetAction(int action) {
  // Only the four actions 0 to 3 are accepted; for example, 4 returns false and leaves the action
  // unchanged.
  if (action < kActionOff || action > kActionMomentaryOn) return false;
  m_action = static_cast<uint16_t>(action);
  return true;
}

void CButtonTag::Serialize(TagArchive& ar) {
  // Save and load share this sequence, so the order is the stream format. Loading then normalises
  // the size, because a stream can carry values other than 1 or 2.
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  ar.Int32As(m_usePassword);
  ar.Int32As(m_action);
  ar.Int32As(m_inputOrder);
  ar.Word(m_size);
  ar.Int32As(m_onValue);
  ar.Int32As(m_offImage);
  ar.Int32As(m_onImage);
  if (ar.IsLoading()) NormaliseLoadedSize();
}

void CButtonTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  // A record is written whole or not at all.
  if (!out.InRange(offset, RecordSize())) {
    out.Fill(offset, RecordSize(), 0);
    return;
  }
  EncodeShared(out, offset, drivers);
  out.U16(offset + 70, m_usePassword);
  out.U16(offset + 72, m_offImage);
  out.U16(offset + 74, m_onImage);
  out.U16(offset + 76, m_onValue);
  out.U16(offset + 78, m_action);
  out.U16(offset + 80, m_inputOrder);
}

void CButtonTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  // A record that does not fit leaves every field as it was.
  if (!in.InRange(offset, RecordSize())) return;
  DecodeShared(in, offset, drivers);
  m_usePassword = in.U16(offset + 70);
  m_offImage = in.U16(offset + 72);
  m_onImage = in.U16(offset + 74);
  m_onValue = in.U16(offset + 76);
  m_action = in.U16(offset + 78);
  m_inputOrder = in.U16(offset + 80);
}

void CButtonTag::DescribeProperties(TagPropertySink& sink) const {
  DescribeShared(sink);
  sink.Int("action", m_action);
  sink.Bool("use_password", m_usePassword != 0);
  sink.Int("input_order", m_inputOrder);
}

void CButtonTag::CopyPropertiesFrom(const CTag& other) {
  // This assumes that `other` is a CButtonTag. The shared copy leaves out the record's reserved
  // word.
  const auto& src = static_cast<const CButtonTag&>(other);
  CopySharedFrom(src);
  m_action = src.m_action;
  m_usePassword = src.m_usePassword;
  m_inputOrder = src.m_inputOrder;
}

}  // namespace orx
