/*
 * Renders a fixed sample time through one of fourteen patterns. The sample string drives both the
 * tag's size (RecalcSize measures it in the chosen font) and its drawing. FormatTime is a small
 * formatter of its own, so digits and weekday names never depend on the desktop's locale. The
 * 10-byte record packs size and small font into one font code, while the clipboard stream keeps
 * them as separate fields.
 */
#include "tags/CClockTag.h"

#include <charconv>
#include <chrono>
#include <system_error>

#include "base/ByteReader.h"
#include "tags/TagArchive.h"

namespace orx {

namespace {

struct ClockFormat {
  const char* name;
  const char* pattern;
};

// The index is the display format number; the name is the list text, and the pattern is what
// FormatTime expands.
constexpr ClockFormat kFormats[CClockTag::kFormatCount] = {
    {"YYYY/mm/DD HH:MM:SS", "%Y/%m/%d %H:%M:%S"},
    {"HH:MM:SS", "%H:%M:%S"},
    {"YYYY/mm/DD", "%Y/%m/%d"},
    {"HH:MM", "%H:%M"},
    {"mm/DD", "%m/%d"},
    {"DD/mm/YYYY", "%d/%m/%Y"},
    {"DD/mm", "%d/%m"},
    {"YYYY", "%Y"},
    {"mm", "%m"},
    {"DD", "%d"},
    {"HH", "%H"},
    {"MM", "%M"},
    {"SS", "%S"},
    {"WWW", "%a"},
};

const ClockFormat& FormatAt(int index) {
  // An out-of-range index falls back to entry 0, so an unknown stored format still draws.
  return index >= 0 && index < CClockTag::kFormatCount ? kFormats[index] : kFormats[0];
}

const char* WeekdayName(const ClockSampleTime& t) {
  static const char* const kNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            day{static_cast<unsigned>(t.day)}};
  if (!date.ok()) return "???";
  return kNames[weekday{sys_days{date}}.c_encoding()];
}

// As printf's "%0*d": at least `width` characters, zeros after the sign.
void AppendPadded(std::string& out, int value, int width) {
  char digits[16];
  // 16 characters hold any int with its sign; on error nothing is appended.
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  if (ec != std::errc()) return;
  const char* first = digits;
  if (*first == '-') {
    out.push_back('-');
    ++first;
    // The sign counts toward the width, as in printf. For example, 7 with width 2 gives "07", and
    // -5 with width 3 gives "-05".
    --width;
  }
  for (int n = static_cast<int>(end - first); n < width; ++n) out.push_back('0');
  out.append(first, static_cast<size_t>(end - first));
}

}  // namespace

CClockTag::CClockTag() : CTextLikeTag(kTagClock, true) { RecalcSize(); }

const char* CClockTag::FormatName(int index) { return FormatAt(index).name; }

const char* CClockTag::FormatPattern(int index) { return FormatAt(index).pattern; }

std::string CClockTag::FormatTime(const char* pattern, const ClockSampleTime& t) {
  std::string out;
  for (const char* p = pattern; *p != '\0'; ++p) {
    // A plain character, or a lone '%' at the end, is copied as it is.
    if (*p != '%' || p[1] == '\0') {
      out.push_back(*p);
      continue;
    }
    switch (*++p) {
      case 'Y': AppendPadded(out, t.year, 4); break;
      case 'm': AppendPadded(out, t.month, 2); break;
      case 'd': AppendPadded(out, t.day, 2); break;
      case 'H': AppendPadded(out, t.hour, 2); break;
      case 'M': AppendPadded(out, t.minute, 2); break;
      case 'S': AppendPadded(out, t.second, 2); break;
      case 'a': out += WeekdayName(t); break;
      case '%': out.push_back('%'); break;
      default:
        // An unknown conversion is copied with its '%', so "%q" stays "%q".
        out.push_back('%');
        out.push_back(*p);
        break;
    }
  }
  return out;
}

void CClockTag::SetDisplayFormat(int index) {
  if (index < 0 || index >= kFormatCount) return;
  m_format = static_cast<uint16_t>(index);
  // The sample's length changes with the format, so the tag is laid out again.
  Relayout();
}

std::string CClockTag::Sample() const { return FormatTime(FormatPattern(m_format), m_sampleTime); }

void CClockTag::RecalcSize() {
  TextExtent extent;
  // Passes null to LayOut when the sample cannot be measured in the face.
  LayOut(MeasureInFace(Sample(), &extent) ? &extent : nullptr);
}

void CClockTag::Draw(Painter& painter) const { PaintText(painter, Sample()); }

void CClockTag::Serialize(TagArchive& ar) {
  // Save and load share this field order; after loading, the font settings are normalised.
  CTag::Serialize(ar);
  ar.Int16As(m_size);
  ar.Flag(m_reverse);
  ar.Flag(m_outline);
  ar.Flag(m_smallFont);
  ar.Word(m_format);
  if (ar.IsLoading()) NormaliseFont();
}

void CClockTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  out.U16(offset + 0, static_cast<uint16_t>(m_x));
  out.U16(offset + 2, static_cast<uint16_t>(m_y));
  // One code stands for the font: 0 large normal, 1 large double, 2 small.
  out.U16(offset + 4, FontCode());
  out.U8(offset + 6, m_outline ? 1 : 0);
  out.U8(offset + 7, m_reverse ? 1 : 0);
  out.U16(offset + 8, m_format);
}

void CClockTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x = in.U16(offset + 0);
  m_y = in.U16(offset + 2);
  // Size and small font are reset first, so that the record's font code alone decides them.
  m_size = 1;
  m_smallFont = false;
  SetFontCode(in.U16(offset + 4));
  m_outline = in.U8(offset + 6) != 0;
  m_reverse = in.U8(offset + 7) != 0;
  // The index is kept even when out of range, and is then drawn with format 0.
  m_format = in.U16(offset + 8);
}

void CClockTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Int("size", m_size);
  sink.Bool("small_font", m_smallFont);
  sink.Bool("reverse", m_reverse);
  sink.Bool("outline", m_outline);
  sink.Int("display_format", m_format);
  sink.Text("sample", Sample());
}

void CClockTag::CopyPropertiesFrom(const CTag& other) {
  const auto& o = static_cast<const CClockTag&>(other);
  CopyTextLikeFrom(o);
  m_format = o.m_format;
  // The sample time goes with the copy, so both tags show the same text and size.
  m_sampleTime = o.m_sampleTime;
}

}  // namespace orx
