#pragma once
// A tag whose kind the editor carries as the record it read, byte for byte.
// Used for a kind until its own class takes over: the record survives open
// and save unchanged, though the tag neither draws nor moves.
#include <vector>

#include "tags/CTag.h"

namespace orx {

class CRawTag : public CTag {
 public:
  explicit CRawTag(TagKind kind);

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  const std::vector<uint8_t>& RecordBytes() const { return m_record; }

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  std::vector<uint8_t> m_record;
};

}  // namespace orx
