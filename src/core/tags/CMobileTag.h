#pragma once
// The move tag (kind 10): the panel moves a picture over a rectangular area,
// its horizontal and vertical offsets taken from up to two PLC words. The
// tag's area is the picture plus its travel on each axis (plus a 2-dot frame
// with outline); the editor draws the picture still at the bottom-left
// corner, where an offset of zero puts it.
//
// Record (140 bytes, big-endian):
//   0  62 bytes  X-axis address block (its minimum and maximum are the X range)
//  62  62 bytes  Y-axis address block
// 124  u16       x
// 126  u16       y
// 128  u16       zero
// 130  u16       reverse
// 132  u16       travel height (0 when the Y axis is off)
// 134  u16       travel width (0 when the X axis is off)
// 136  u8        axis flags: 0x10 X axis on, 0x01 Y axis on
// 137  u8        outline
// 138  u16       picture number
#include <cstdint>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx {

class CMobileTag : public CTag {
 public:
  // The panel has one mobile picture.
  static constexpr uint16_t kImage = 4000;
  static constexpr uint8_t kXAxisFlag = 0x10;
  static constexpr uint8_t kYAxisFlag = 0x01;

  CMobileTag();

  CTagAddress& XAddress() { return m_xAddress; }
  const CTagAddress& XAddress() const { return m_xAddress; }
  CTagAddress& YAddress() { return m_yAddress; }
  const CTagAddress& YAddress() const { return m_yAddress; }
  int TravelWidth() const { return m_travelWidth; }
  int TravelHeight() const { return m_travelHeight; }
  int ImageWidth() const { return m_imageWidth; }
  int ImageHeight() const { return m_imageHeight; }
  bool HasOutline() const { return m_outline; }
  bool XAxis() const { return m_xAxis; }
  bool YAxis() const { return m_yAxis; }
  bool IsReverse() const { return m_reverse; }
  uint16_t Image() const { return m_image; }

  // Travel in panel dots. Refused (false, nothing changes) unless at least 1
  // and the tag still ends inside the panel at its place.
  bool SetWidth(int width);
  bool SetHeight(int height);
  void SetXAxis(bool on);
  void SetYAxis(bool on);
  // Turning the frame on makes the tag 2 dots larger each way; where it
  // would then leave the panel the travel shrinks, and the tag moves when
  // even no travel does not fit.
  void SetOutline(bool on);
  void SetReverse(bool reverse);

  // ---- CTag ----
  bool IsInPanel(int x, int y) const override;
  void SetEditorRect(const Rect& rect) override;
  void DrawSelection(Painter& painter, int mode) const override;
  void RecalcSize() override;
  // The editor shows the picture at no offset: the bottom-left corner.
  void Draw(Painter& painter) const override;
  // As Draw, with the picture `dx` dots right and `dy` dots up from there.
  // The offsets are kept within the area the rect leaves for the picture,
  // so a value can never draw it outside the tag.
  void DrawAtOffset(Painter& painter, int dx, int dy) const;
  void Serialize(TagArchive& ar) override;
  bool IsValidRect(const Rect& rect) const override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  // What the frame adds to each dimension, in dots (one on each side).
  int OutlineDots() const { return m_outline ? 2 : 0; }
  // Takes the picture's size from the catalogue. A new tag's travel starts
  // equal to the picture.
  void MeasureImage();

  int m_travelHeight = 0;
  int m_travelWidth = 0;
  int m_imageHeight = 0;
  int m_imageWidth = 0;
  bool m_outline = true;
  bool m_xAxis = true;
  bool m_yAxis = true;
  CTagAddress m_xAddress;
  CTagAddress m_yAddress;
  bool m_reverse = false;
  uint16_t m_image = kImage;
  // Set until the picture has been measured once for a new tag (tags are
  // made before they know the catalogue). Anything that gives the tag its
  // travel (a record, the clipboard, a copy, a setter) clears it.
  bool m_travelPending = true;
};

}  // namespace orx
