#pragma once
// A rectangle, outlined with the shape pen and optionally filled with the dot
// colour. Its size is held in panel dots (what the record stores); the
// rectangle on the canvas is twice that, placed at x and y.
#include <cstdint>

#include "tags/CTag.h"

namespace orx {

class CRectTag : public CTag {
 public:
  static constexpr int kMaxWidth = 192;  // panel dots
  static constexpr int kMaxHeight = 64;

  CRectTag();

  uint16_t Width() const { return m_width; }
  uint16_t Height() const { return m_height; }
  uint16_t LineKind() const { return m_lineKind; }
  uint16_t Thickness() const { return m_thickness; }
  bool IsFilled() const { return m_fill != 0; }

  // ---- Property page ----
  // 1 to 192 (width) and 1 to 64 (height) panel dots; the rectangle keeps its
  // top-left corner. Out of range: false, nothing changes.
  bool SetWidth(int width);
  bool SetHeight(int height);
  bool SetLineKind(int kind);
  bool SetThickness(int thickness);
  void SetFill(bool fill);

  // ---- CTag ----
  void SetEditorRect(const Rect& rect) override;
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  uint16_t m_height = 16;
  uint16_t m_width = 16;
  uint16_t m_lineKind = 0;
  uint16_t m_thickness = 1;
  uint16_t m_fill = 0;  // as stored: 1 filled, 0 hollow
};

}  // namespace orx
