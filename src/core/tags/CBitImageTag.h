#pragma once
// What the lamp and the button have in common: both are bound to one PLC bit,
// show one of a pair of reserved pictures (off and on) and take their size
// from the off picture and the size setting, so neither has resize handles.
// The editor always shows the off picture.
//
// Shared part of both records (big-endian):
//   0  62 bytes  address block (bit; converted with value size 1)
//  62  u16       x
//  64  u16       y
//  66  u16       double size: 1 when size is 2 (any non-zero reads as double)
//  68  u16       reserved, 0
// The kind's own fields follow from offset 70.
#include <cstdint>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx {

class CBitImageTag : public CTag {
 public:
  // The "Shape" choices of the property pages, each a pair of pictures.
  enum Shape { kShapeCircle = 0, kShapeRect = 1 };

  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }

  // 1 normal, 2 double.
  uint16_t Size() const { return m_size; }
  // Re-lays the tag out at its place; any other value is refused.
  bool SetSize(int size);

  uint16_t OffImage() const { return m_offImage; }
  uint16_t OnImage() const { return m_onImage; }
  // Repaints the tag; its size follows the new off picture only at the next
  // re-layout (a size change or a rebuild).
  void SetImages(uint16_t off, uint16_t on);
  // kShapeCircle or kShapeRect when the pictures are one of the offered
  // pairs, else -1.
  int CurrentShape() const;
  void SetShape(int shape);

  // The bit state that shows or means "on": 0 or 1.
  uint16_t OnValue() const { return m_onValue; }
  bool SetOnValue(int value);

  // The record's reserved word, kept as read.
  uint16_t RecordReserved() const { return m_recordReserved; }

  // The page's channel buttons. Panel memory gets the bit address "00"; a PLC
  // channel takes its station and the driver's default bit address.
  void SelectChannel(uint16_t channel, uint16_t station, const DriverSlots& drivers);

  // ---- CTag ----
  int GetHandleCount() const override { return 0; }
  void RecalcSize() override;
  // The editor shows the off picture.
  void Draw(Painter& painter) const override;
  // The off or the on picture stretched onto rect (the off picture sets the
  // size, so the on picture fills the same place), with the colours swapped
  // when `swapColours`. Nothing for a picture that does not exist.
  void DrawPicture(Painter& painter, bool on, bool swapColours) const;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;

 protected:
  // `category` is the catalogue category of the kind's pictures; `firstImage`
  // the number of its circle-off picture (the rect pair follows it).
  CBitImageTag(TagKind kind, int category, uint16_t firstImage, Shape defaultShape);

  // The lamp's address is only read by the panel; the button writes its bit.
  virtual bool AddressIsReadOnly() const = 0;

  // Offsets 0 to 69 of the record.
  void EncodeShared(ByteWriter& out, size_t offset, const DriverSlots& drivers) const;
  void DecodeShared(const ByteReader& in, size_t offset, const DriverSlots& drivers);
  // Every shared property but the record's reserved word, which a copy does
  // not inherit.
  void CopySharedFrom(const CBitImageTag& other);
  // A size other than 1 or 2 can only come from a damaged clipboard stream.
  void NormaliseLoadedSize();
  void DescribeShared(TagPropertySink& sink) const;

  static constexpr uint32_t kValueSize = 1;

  CTagAddress m_address{kSizeBit};
  uint16_t m_size = 1;
  uint16_t m_offImage;
  uint16_t m_onImage;
  uint16_t m_onValue = 1;
  uint16_t m_recordReserved = 0;

 private:
  int m_category;
  uint16_t m_firstImage;
};

}  // namespace orx
