#pragma once
// The bar graph (kind 7) and the trend graph (kind 8): one class, the kind
// code decides which. Both show a word or long value between the minimum and
// maximum of their data-source block; the editor draws a fixed preview, the
// live picture is the panel's.
//
// Sizes are panel dots. A bar graph's width and height always lie within the
// setters' ranges (a record with others keeps the defaults); a trend graph's
// are taken from its record as they are, since the panel may hold sizes the
// editor would not offer.
#include <cstdint>
#include <vector>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx {

class CGraphTag : public CTag {
 public:
  enum Direction : uint16_t { kUpward = 0, kDownward = 1, kLeftward = 2, kRightward = 3 };

  static constexpr int kMinWidth = 8;
  static constexpr int kMaxWidth = kPanelWidth;
  static constexpr int kMinHeight = 8;
  static constexpr int kMaxHeight = kPanelHeight;
  static constexpr int kMinSamplingNumber = 2;
  static constexpr int kMinSamplingTime = 1;
  static constexpr int kMaxSamplingTime = 65535;

  static constexpr size_t kBarRecordSize = 72;
  static constexpr size_t kTrendRecordSize = 74;

  // kind is kTagBar or kTagTrend.
  explicit CGraphTag(TagKind kind);

  bool IsBar() const { return m_kind == kTagBar; }
  bool IsTrend() const { return m_kind == kTagTrend; }

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  uint16_t GetDirection() const { return m_direction; }
  int SamplingNumber() const { return m_samplingNumber; }
  int SamplingTime() const { return m_samplingTime; }
  bool HasOutline() const { return m_outline != 0; }
  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }

  // ---- Property page setters ----
  // Each returns false and changes nothing for a value out of range;
  // otherwise the tag is laid out again at its place.
  bool SetWidth(int width);
  bool SetHeight(int height);
  // Turning a bar between vertical and horizontal swaps its width and
  // height; a side that then passes the panel is cut to it and the tag moved
  // to that edge of the panel. Accepts the four directions.
  bool SetDirection(int direction);
  // 2 to width - 2 (and no more than the record's byte holds).
  bool SetSamplingNumber(int number);
  bool SetSamplingTime(int seconds);
  void SetOutline(bool outline);

  // ---- CTag ----
  void RecalcSize() override;
  void SetEditorRect(const Rect& rect) override;
  bool IsValidRect(const Rect& rect) const override;
  // The editor's fixed preview: a bar filled to half, a trend with a sample
  // curve.
  void Draw(Painter& painter) const override;
  // A bar graph's scale with the bar filled to `level` / `range` of its
  // length in its direction (level clamped to 0..range; empty for a range
  // of 0 or less).
  void DrawBarLevel(Painter& painter, int64_t level, int64_t range) const;
  // A trend graph's axes with `levels` (each of 0..range, oldest first)
  // joined as a line: level 0 just above the time axis, `range` at the top.
  // Sample i sits at x = 1 + i * (width - 2) / (sampling number - 1) dots,
  // so the last of a full history is at the right edge; only the newest
  // sampling-number levels are drawn.
  void DrawTrendLevels(Painter& painter, const std::vector<int64_t>& levels, int64_t range) const;
  void DrawSelection(Painter& painter, int mode) const override;
  void Serialize(TagArchive& ar) override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;

  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void EncodeBar(ByteWriter& out, size_t offset, const DriverSlots& drivers) const;
  void EncodeTrend(ByteWriter& out, size_t offset, const DriverSlots& drivers) const;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  uint32_t ValueSize() const { return CTagAddress::WordValueSize(m_address.DataSize()); }
  // The sampling number may not pass width - 2 once the graph is narrowed.
  void FitSamplingNumber();
  // The bar's scale, and the bar filled `level` / `range` of the length.
  void DrawBar(Painter& painter, int64_t level, int64_t range) const;
  // The trend's axes (and outline).
  void DrawTrendAxes(Painter& painter) const;
  void DrawTrendCurve(Painter& painter) const;

  uint16_t m_height;
  uint16_t m_width;
  uint16_t m_direction = kUpward;
  uint8_t m_samplingNumber = 20;
  uint16_t m_samplingTime = 5;
  // Kept as read: the panel takes any non-zero byte as an outline.
  uint8_t m_outline = 0;
  CTagAddress m_address;
};

}  // namespace orx
