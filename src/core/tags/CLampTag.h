#pragma once
// The lamp (kind 3): shows its off or on picture according to a PLC bit.
//
// Record (76 bytes, big-endian): the shared part (CBitImageTag), then
//  70  u16  off image
//  72  u16  on image
//  74  u16  on value
#include "tags/CBitImageTag.h"

namespace orx {

class CLampTag : public CBitImageTag {
 public:
  // Lamp pictures: circle 1000/1001, rect 1002/1003.
  static constexpr uint16_t kFirstImage = 1000;

  CLampTag();

  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;
  bool AddressIsReadOnly() const override { return true; }
};

}  // namespace orx
