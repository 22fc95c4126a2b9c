#pragma once
// A circle given by its radius in panel dots, drawn as the ellipse inscribed
// in its rectangle: the square of 4 x radius editor units whose top-left
// corner is at x and y. Handle drags keep the square.
#include <cstdint>

#include "tags/CTag.h"

namespace orx {

class CCircleTag : public CTag {
 public:
  static constexpr int kMinRadius = 1;  // panel dots
  static constexpr int kMaxRadius = 32;

  CCircleTag();

  uint16_t Radius() const { return m_radius; }
  uint16_t LineKind() const { return m_lineKind; }
  uint16_t Thickness() const { return m_thickness; }
  bool IsFilled() const { return m_fill != 0; }

  // ---- Property page ----
  // 1 to 32 panel dots; the square keeps its top-left corner. Out of range:
  // false, nothing changes.
  bool SetRadius(int radius);
  bool SetLineKind(int kind);
  bool SetThickness(int thickness);
  void SetFill(bool fill);

  // ---- CTag ----
  void MoveHandleTo(int handle, Point p) override;
  void SetEditorRect(const Rect& rect) override;
  void DrawDragOutline(Painter& painter, int dx, int dy) const override;
  void DrawResizeBand(Painter& painter, int handle, Point p) const override;
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;
  int HitTest(Point p, bool testHandles) const override;
  bool ContainsPoint(Point p) const override;
  bool IntersectsRect(const Rect& rect) const override;
  bool IsValidRect(const Rect& rect) const override;

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

  // The ellipse inscribed in `box` as a set of editor units: a unit belongs
  // to it when its centre lies inside.
  static bool EllipseContains(const Rect& box, Point p);
  // Whether any unit of `rect` belongs to the ellipse inscribed in `box`.
  static bool EllipseIntersects(const Rect& box, const Rect& rect);

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  uint16_t m_radius = 8;
  uint16_t m_lineKind = 0;
  uint16_t m_thickness = 1;
  uint16_t m_fill = 0;  // as stored: 1 filled, 0 hollow
};

}  // namespace orx
