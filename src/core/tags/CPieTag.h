#pragma once
// The pie graph (kind 5): a circular gauge whose sector shows a word or long
// value between the minimum and maximum of its data-source block. The range
// starts at the starting angle and runs clockwise over the maximum angle;
// angles are degrees measured clockwise on the screen from 9 o'clock, so 90
// points up. The editor draws a fixed preview with the indicator at a third
// of the range.
#include <cstdint>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx {

class CPieTag : public CTag {
 public:
  enum Pattern : uint16_t { kFill = 0, kNeedle = 1 };

  static constexpr int kMinRadius = 8;
  static constexpr int kMaxRadius = 32;
  static constexpr int kAngleStep = 45;
  static constexpr size_t kRecordSize = 76;

  CPieTag();

  int StartAngle() const { return m_startAngle; }
  int MaxAngle() const { return m_maxAngle; }
  int Radius() const { return m_radius; }
  uint16_t GetPattern() const { return m_pattern; }
  bool IsReversed() const { return m_reverse; }
  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }

  // ---- Property page setters ----
  // The record keeps angles in steps of 45 degrees, so only the page's list
  // values are taken (0..315 for the start, 45..360 for the range); others
  // return false and change nothing.
  bool SetPattern(int pattern);
  bool SetMaxAngle(int degrees);
  bool SetStartAngle(int degrees);
  // 8 to 32 dots. The box becomes (2r - 1) dots on a side, one dot less than
  // RecalcSize makes it; both boxes read back as radius r.
  bool SetRadius(int radius);
  void SetReverse(bool reverse);

  // ---- CTag ----
  void RecalcSize() override;
  void MoveHandleTo(int handle, Point p) override;
  void SetEditorRect(const Rect& rect) override;
  bool IsValidRect(const Rect& rect) const override;
  // The editor shows the indicator at a third of the range.
  void Draw(Painter& painter) const override;
  // The scale and the gauge as Draw shows them, with the indicator at
  // `level` / `range` of the maximum angle (level clamped to 0..range; a
  // range of 0 or less puts it at the start). A filled sector at the start
  // angle shows nothing.
  void DrawAtLevel(Painter& painter, int64_t level, int64_t range) const;
  void DrawSelection(Painter& painter, int mode) const override;
  void DrawResizeBand(Painter& painter, int handle, Point p) const override;
  void Serialize(TagArchive& ar) override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;

  // The point at `degrees` on the ellipse inscribed in rect (integer centre
  // and half sizes, offsets truncated toward the centre).
  static Point PointOnEllipse(const Rect& rect, int degrees);
  // The radius a box `width` editor units wide stands for.
  static int RadiusForWidth(int width) { return (width / 2 + 1) / 2; }

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  uint32_t ValueSize() const { return CTagAddress::WordValueSize(m_address.DataSize()); }

  int m_startAngle = 0;
  int m_maxAngle = 180;
  uint16_t m_radius = 16;
  uint16_t m_pattern = kFill;
  bool m_reverse = false;
  CTagAddress m_address;
};

}  // namespace orx
