/*
 * Lamp tag on top of the shared bit-image tag: the shared part handles the address, size and
 * images, and this file adds the on value and the off and on images. Serialize, Encode and Decode
 * each run the shared part first, then the three lamp fields, which take offsets 70, 72 and 74 of
 * the record.
 */
#include "tags/CLampTag.h"

#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "tags/TagArchive.h"

namespace orx {

CLampTag::CLampTag() : CBitImageTag(kTagLamp, kCategoryLamp, kFirstImage, kShapeCircle) {}

void CLampTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  ar.Word(m_size);
  ar.Int32As(m_onValue);
  ar.Int32As(m_offImage);
  ar.Int32As(m_onImage);
  // The loaded size goes back into its allowed values before the tag is used.
  if (ar.IsLoading()) NormaliseLoadedSize();
}

void CLampTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  // A record is written whole or not at all.
  if (!out.InRange(offset, RecordSize())) {
    out.Fill(offset, RecordSize(), 0);
    return;
  }
  EncodeShared(out, offset, drivers);
  // Each of the three lamp fields is written as a u16, after the shared part.
  out.U16(offset + 70, m_offImage);
  out.U16(offset + 72, m_onImage);
  out.U16(offset + 74, m_onValue);
}

void CLampTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  // A record that does not fit in the reader leaves the tag unchanged.
  if (!in.InRange(offset, RecordSize())) return;
  DecodeShared(in, offset, drivers);
  m_offImage = in.U16(offset + 70);
  m_onImage = in.U16(offset + 72);
  m_onValue = in.U16(offset + 74);
}

void CLampTag::DescribeProperties(TagPropertySink& sink) const { DescribeShared(sink); }

void CLampTag::CopyPropertiesFrom(const CTag& other) {
  // Other must be a CLampTag.
  CopySharedFrom(static_cast<const CLampTag&>(other));
}

}  // namespace orx
