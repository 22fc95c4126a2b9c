/*
 * Holds one record of this tag's kind as a zero-filled buffer of that kind's size, writing it
 * unchanged at the given offset and copying it whole between tags.
 */
#include "tags/CRawTag.h"

#include "base/ByteReader.h"
#include "tags/CScreenData.h"

namespace orx {

CRawTag::CRawTag(TagKind kind) : CTag(kind), m_record(TagRecordSize(kind), 0) {}

void CRawTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const { out.Bytes(offset, m_record); }

void CRawTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) { in.Bytes(offset, m_record); }

void CRawTag::CopyPropertiesFrom(const CTag& other) {
  m_record = static_cast<const CRawTag&>(other).m_record;
}

}  // namespace orx
