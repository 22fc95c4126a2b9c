#pragma once
// The button (kind 4): a touch key that acts on a PLC bit. It takes part in
// the screen's input order with the write-enabled digits.
//
// Record (82 bytes, big-endian): the shared part (CBitImageTag), then
//  70  u16  use password
//  72  u16  off image
//  74  u16  on image
//  76  u16  on value
//  78  u16  action
//  80  u16  input order
#include "tags/CBitImageTag.h"

namespace orx {

class CButtonTag : public CBitImageTag {
 public:
  // Button pictures: circle 2000/2001, rect 2002/2003.
  static constexpr uint16_t kFirstImage = 2000;
  // What a touch does to the bit: "Off", "On", "Toggle", "Momentary On".
  enum Action : uint16_t { kActionOff = 0, kActionOn = 1, kActionToggle = 2, kActionMomentaryOn = 3 };

  CButtonTag();

  uint16_t ActionCode() const { return m_action; }
  bool SetAction(int action);
  bool UsePassword() const { return m_usePassword != 0; }
  void SetUsePassword(bool use) { m_usePassword = use ? 1 : 0; }
  uint16_t InputOrder() const { return m_inputOrder; }

  bool TakesInput() const override { return true; }
  void SetInputOrder(uint16_t order) override { m_inputOrder = order; }

  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;
  bool AddressIsReadOnly() const override { return false; }

 private:
  uint16_t m_action = kActionMomentaryOn;
  uint16_t m_usePassword = 0;
  uint16_t m_inputOrder = 0;
};

}  // namespace orx
