#pragma once
// The clock tag: the panel's date or time in one of fourteen formats. The
// editor shows a fixed date and time (2004-12-31 12:59:59, a Friday) in the
// chosen format, so the tag has the size it will have on the panel.
//
// Record (10 bytes, big-endian):
//   0  u16  x          2  u16  y
//   4  u16  font: 0 large normal, 1 large double, 2 small
//   6  u8   outline    7  u8   reverse
//   8  u16  display format index
#include <cstdint>
#include <string>

#include "tags/CTextLikeTag.h"

namespace orx {

struct ClockSampleTime {
  int year = 2004;
  int month = 12;
  int day = 31;
  int hour = 12;
  int minute = 59;
  int second = 59;
};

class CClockTag : public CTextLikeTag {
 public:
  static constexpr uint32_t kRecordSize = 10;
  static constexpr int kFormatCount = 14;

  CClockTag();

  // The "Display Format" list entry ("YYYY/mm/DD HH:MM:SS", ...) and the
  // pattern the sample is drawn with ("%Y/%m/%d %H:%M:%S", ...); index 0's
  // for an index outside the list.
  static const char* FormatName(int index);
  static const char* FormatPattern(int index);
  // The pattern with the time filled in: %Y four-digit year, %m %d %H %M %S
  // two digits each, %a the English weekday abbreviation ("Fri"), %% a
  // percent sign. The weekday never depends on the desktop's language: the
  // panel shows English names.
  static std::string FormatTime(const char* pattern, const ClockSampleTime& time);

  uint16_t DisplayFormat() const { return m_format; }
  // 0 to 13; other values are ignored. Lays the tag out again.
  void SetDisplayFormat(int index);
  const ClockSampleTime& SampleTime() const { return m_sampleTime; }
  std::string Sample() const;

  // ---- CTag ----
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  // Kept as read: a record's unknown index goes back to the file unchanged
  // and is shown with the first format.
  uint16_t m_format = 0;
  ClockSampleTime m_sampleTime;
};

}  // namespace orx
