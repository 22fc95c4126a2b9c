#pragma once
// A straight line between two end points. Unlike the other kinds its
// geometry is the pair of points, not a size at x and y: the rectangle is
// only their (possibly zero-height or zero-width) span, a drag of the
// rectangle moves both points alike, and only the two end handles (or the
// property page) change the line's length or direction.
//
// The end points are held twice: in panel dots (what the record stores) and
// in editor units (what the canvas drags and draws), kept in step. An editor
// point may sit on the odd unit of its dot after a handle drag; it is only
// re-derived from the panel value when the two disagree, so a copy of a line
// lands exactly on the original.
#include <cstdint>

#include "tags/CTag.h"

namespace orx {

class CLineTag : public CTag {
 public:
  CLineTag();

  int X1() const { return m_x1; }
  int Y1() const { return m_y1; }
  int X2() const { return m_x2; }
  int Y2() const { return m_y2; }
  Point StartPoint() const { return m_start; }
  Point EndPoint() const { return m_end; }
  uint16_t LineKind() const { return m_lineKind; }
  uint16_t Thickness() const { return m_thickness; }

  // ---- Property page ----
  // Both end points typed in panel dots. Refused (false, nothing changes)
  // when the line's span could not stand on the canvas.
  bool SetPoints(int x1, int y1, int x2, int y2);
  // 0 solid, 1 dotted, 2 dashed; false for anything else.
  bool SetLineKind(int kind);
  // 1 to 5 panel dots; false for anything else.
  bool SetThickness(int thickness);

  // ---- CTag ----
  void SetPanelPos(int x, int y) override;
  void Rebuild() override;
  int GetHandleCount() const override { return 2; }
  Point GetHandlePoint(int handle) const override;
  HandleCursor GetHandleCursor(int handle) const override;
  void MoveHandleTo(int handle, Point p) override;
  void SetEditorRect(const Rect& rect) override;
  void DrawDragOutline(Painter& painter, int dx, int dy) const override;
  void DrawResizeBand(Painter& painter, int handle, Point p) const override;
  void MoveBy(int dx, int dy) override;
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

  // Whether q is near the line from p1 to p2 with a tolerance in editor
  // units (the line's hit test).
  static bool IsNearLine(Point p1, Point p2, Point q, int tolerance);

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  // Takes both editor points, the panel values from them, and their span.
  void TakePoints(Point start, Point end);
  // The editor points from the panel values, and their span.
  void LayOutFromPanel();
  int PenWidth() const;
  // The line's pen reaches past its span: repaint all of it.
  void InvalidateDrawn() const;

  int m_x1 = 0;
  int m_y1 = 0;
  int m_x2 = 16;
  int m_y2 = 16;
  uint16_t m_lineKind = 0;
  uint16_t m_thickness = 1;
  Point m_start{0, 0};
  Point m_end{32, 32};
};

}  // namespace orx
