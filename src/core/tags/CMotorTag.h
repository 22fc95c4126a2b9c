#pragma once
// The rotate tag (kind 9): the panel cycles through a set of motor pictures
// at a speed taken from a PLC word; the address's maximum is the speed at
// full scale ("Max RPM:") and its minimum is always 0. The editor shows the
// first picture still. No resize handles: the size follows the picture and
// the size setting.
//
// Record (90 bytes, big-endian):
//   0  62 bytes  address block (word or long; value size 2 or 4), minimum 0
//  62  u16       x
//  64  u16       y
//  66  u16       double size: 1 when size is 2 (any non-zero reads as double)
//  68  u16       reverse
//  70  u16       direction: 0 clockwise, 1 counter-clockwise
//  72  u16       number of pictures n
//  74  8 x u16   picture numbers
#include <array>
#include <cstdint>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx {

class CMotorTag : public CTag {
 public:
  static constexpr uint16_t kFirstImage = 3000;
  // The record has room for eight picture numbers.
  static constexpr uint16_t kMaxImages = 8;
  enum Direction : uint16_t { kClockwise = 0, kCounterClockwise = 1 };

  CMotorTag();

  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }
  uint16_t ImageCount() const { return m_imageCount; }
  const std::array<uint16_t, kMaxImages>& Images() const { return m_images; }
  uint16_t DirectionCode() const { return m_direction; }
  bool SetDirection(int direction);
  uint16_t Size() const { return m_size; }
  // Re-lays the tag out at its place; any value but 1 or 2 is refused.
  bool SetSize(int size);
  bool IsReverse() const { return m_reverse; }
  void SetReverse(bool reverse);

  // ---- CTag ----
  int GetHandleCount() const override { return 0; }
  void RecalcSize() override;
  // The editor shows the first picture.
  void Draw(Painter& painter) const override;
  // Picture `frame` of the list (taken modulo the number of pictures) drawn
  // as Draw draws the first: stretched onto rect, which the first picture
  // sizes.
  void DrawImageAt(Painter& painter, int frame) const;
  void Serialize(TagArchive& ar) override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  uint32_t ValueSize() const { return CTagAddress::WordValueSize(m_address.DataSize()); }
  // Size 1 or 2 as a factor (a damaged value counts as 1).
  int Scale() const { return m_size == 2 ? 2 : 1; }

  uint16_t m_imageCount = 4;
  std::array<uint16_t, kMaxImages> m_images{};
  uint16_t m_direction = kClockwise;
  uint16_t m_size = 1;
  bool m_reverse = false;
  CTagAddress m_address;
};

}  // namespace orx
