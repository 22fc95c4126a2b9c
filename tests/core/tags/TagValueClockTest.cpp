// The clock tag. Invariants: the sample is the fixed time 2004-12-31
// 12:59:59 (a Friday) in the chosen format, with English weekday names
// whatever the desktop's language; the tag's size is that sample's in its
// font; a canonical record decodes and encodes back to the same 10 bytes,
// an unknown format index included.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "tags/CClockTag.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

using test::ValueWorld;

// Builds a 10-byte clock record with x at offset 0, y at 2, font at 4, outline and reverse as
// single bytes at 6 and 7, and the format index at 8. The rest of the record stays zero, so a
// decode followed by an encode can be compared with it byte for byte.
std::vector<uint8_t> ClockRecord(uint16_t x, uint16_t y, uint16_t font, uint8_t outline, uint8_t reverse,
                                 uint16_t format) {
  std::vector<uint8_t> bytes(CClockTag::kRecordSize, 0);
  ByteWriter out(bytes);
  out.U16(0, x);
  out.U16(2, y);
  out.U16(4, font);
  out.U8(6, outline);
  out.U8(7, reverse);
  out.U16(8, format);
  return bytes;
}

// Each test gets a fresh ValueWorld. Tags come from world.Make, and their records are decoded and
// encoded against world.Slots().
class TagValueClock : public testing::Test {
 protected:
  ValueWorld world;
};

TEST_F(TagValueClock, EveryFormatShowsTheFixedTime) {
  struct Case {
    const char* name;
    const char* sample;
  };
  // The array is sized by kFormatCount and indexed by format number, so its entries must follow
  // the tag's own index order.
  const Case cases[CClockTag::kFormatCount] = {
      {"YYYY/mm/DD HH:MM:SS", "2004/12/31 12:59:59"},
      {"HH:MM:SS", "12:59:59"},
      {"YYYY/mm/DD", "2004/12/31"},
      {"HH:MM", "12:59"},
      {"mm/DD", "12/31"},
      {"DD/mm/YYYY", "31/12/2004"},
      {"DD/mm", "31/12"},
      {"YYYY", "2004"},
      {"mm", "12"},
      {"DD", "31"},
      {"HH", "12"},
      {"MM", "59"},
      {"SS", "59"},
      {"WWW", "Fri"},
  };
  auto tag = world.Make<CClockTag>();
  for (int i = 0; i < CClockTag::kFormatCount; ++i) {
    EXPECT_STREQ(CClockTag::FormatName(i), cases[i].name) << i;
    tag->SetDisplayFormat(i);
    EXPECT_EQ(tag->Sample(), cases[i].sample) << i;
    // Each character of the sample adds 16 to the width, and the height is 32. For example,
    // "12:59" gives a 80 by 32 rect at the origin, since this tag is never moved.
    EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, 16 * static_cast<int>(std::string(cases[i].sample).size()), 32})) << i;
  }
  // The loop ended on format 13, and the tag must still report 13 afterwards. So 14 must not move
  // it past the last format, and -1 must not clamp it to 0.
  tag->SetDisplayFormat(14);
  tag->SetDisplayFormat(-1);
  EXPECT_EQ(tag->DisplayFormat(), 13);
}

TEST_F(TagValueClock, WeekdayNamesAreEnglishWhateverTheLocale) {
  // The desktop may run in another language; the panel's names are English.
  const char* previous = std::setlocale(LC_TIME, nullptr);
  // The string returned by setlocale may be overwritten by the next setlocale call, so it is
  // copied before the locale is switched.
  const std::string saved = previous ? previous : "C";
  // The result is not checked. On a machine without this locale, the cases simply run under the
  // previous one.
  std::setlocale(LC_TIME, "de_DE.UTF-8");
  struct Case {
    ClockSampleTime time;
    const char* text;
  };
  // The cases cross a year end, include the leap day of 2000 and land on several different
  // weekdays.
  const Case cases[] = {
      {{2004, 12, 31, 0, 0, 0}, "Fri"},
      {{2005, 1, 1, 0, 0, 0}, "Sat"},
      {{2000, 2, 29, 0, 0, 0}, "Tue"},
      {{2024, 3, 3, 0, 0, 0}, "Sun"},
  };
  for (const Case& c : cases) EXPECT_EQ(CClockTag::FormatTime("%a", c.time), c.text) << c.text;
  // EXPECT failures do not leave the test, so the locale is always restored before the remaining
  // checks run.
  std::setlocale(LC_TIME, saved.c_str());
  // "%%" becomes a single percent sign, while an unknown "%Q" and a trailing lone "%" are copied
  // as they stand.
  EXPECT_EQ(CClockTag::FormatTime("%a %% %Q%", {2004, 12, 31, 1, 2, 3}), "Fri % %Q%");
  EXPECT_EQ(CClockTag::FormatTime("%H:%M:%S", {2004, 12, 31, 1, 2, 3}), "01:02:03");
  // Fields out of their range print as printf's "%0Nd" would.
  EXPECT_EQ(CClockTag::FormatTime("%Y|%m|%d|%S", {-5, 123, -1, 0, 0, -2147483647 - 1}), "-005|123|-1|-2147483648");
  // The width is only a minimum, so a five-digit year keeps all its digits.
  EXPECT_EQ(CClockTag::FormatTime("%Y", {12345, 1, 1, 0, 0, 0}), "12345");
}

TEST_F(TagValueClock, SmallFontAndOutlineSizes) {
  auto tag = world.Make<CClockTag>();
  tag->SetDisplayFormat(3);  // "12:59": 4 digits of 5 dots and a colon of 2
  tag->SetPanelPos(2, 3);
  tag->SetSmallFont(true);
  // Panel position (2,3) becomes (4,6) on the editor. The 22 dots of the small face are doubled to
  // 44 pixels, and its 8 dots of height are doubled to 16.
  EXPECT_EQ(tag->EditorRect(), (Rect{4, 6, 4 + 2 * 22, 6 + 16}));
  tag->SetOutline(true);
  // The outline adds 4 to both sides of the rect: 44 + 4 = 48 and 16 + 4 = 20.
  EXPECT_EQ(tag->EditorRect(), (Rect{4, 6, 4 + 48, 6 + 20}));
  // Choosing double size turns the small font off. The width is then five characters of 32 plus
  // the outline's 4, and the height is 64 + 4.
  tag->SetSize(2);
  EXPECT_FALSE(tag->SmallFont());
  EXPECT_EQ(tag->EditorRect(), (Rect{4, 6, 4 + 5 * 32 + 4, 6 + 68}));
}

TEST_F(TagValueClock, CanonicalRecordsComeBackByteForByte) {
  const std::vector<std::vector<uint8_t>> records = {
      ClockRecord(0, 0, 0, 0, 0, 0),
      ClockRecord(100, 40, 1, 1, 1, 13),
      ClockRecord(3, 4, 2, 0, 1, 7),
      ClockRecord(5, 6, 0, 1, 0, 40),  // an index the list does not have
  };
  for (size_t i = 0; i < records.size(); ++i) {
    auto tag = world.Make<CClockTag>();
    // Each record is decoded into a new tag and encoded straight back. The format index 40 has to
    // survive this even though no format has that number.
    test::DecodeInto(*tag, records[i], world.Slots());
    EXPECT_EQ(test::EncodeRecord(*tag, world.Slots()), records[i]) << "record " << i;
  }
  auto unknown = world.Make<CClockTag>();
  test::DecodeInto(*unknown, records[3], world.Slots());
  EXPECT_EQ(unknown->Sample(), "2004/12/31 12:59:59") << "shown with the first format";

  auto badFont = world.Make<CClockTag>();
  // This record is not round-tripped; only the decoded font code is checked, and font 9 comes back
  // as 0.
  test::DecodeInto(*badFont, ClockRecord(0, 0, 9, 0, 0, 1), world.Slots());
  EXPECT_EQ(badFont->FontCode(), 0);
}

TEST_F(TagValueClock, ClipboardRoundTrip) {
  auto source = world.Make<CClockTag>();
  source->SetDisplayFormat(5);
  source->SetSmallFont(true);
  source->SetReverse(true);
  source->SetPanelPos(9, 9);
  const std::vector<uint8_t> bytes = test::Store(*source);
  // The clipboard stream of a clock tag is expected to be 28 bytes, whatever settings the source
  // had.
  EXPECT_EQ(bytes.size(), 12u + 2 + 4 + 4 + 4 + 2);
  auto copy = world.Make<CClockTag>();
  ASSERT_TRUE(test::Load(*copy, bytes));
  // Rebuild runs after Load and before the laid-out rect and the encoded record are compared.
  copy->Rebuild();
  EXPECT_EQ(copy->DisplayFormat(), 5);
  EXPECT_TRUE(copy->SmallFont());
  EXPECT_EQ(copy->EditorRect(), source->EditorRect());
  EXPECT_EQ(test::EncodeRecord(*copy, world.Slots()), test::EncodeRecord(*source, world.Slots()));

  // Double size and small font together cannot be: the small font wins.
  std::vector<uint8_t> both = bytes;
  // Offset 12 is the first byte after the 12 base bytes. The source saved the small font, so
  // writing 2 here asks for double size as well.
  both[12] = 2;
  auto odd = world.Make<CClockTag>();
  ASSERT_TRUE(test::Load(*odd, both));
  EXPECT_EQ(odd->Size(), 1);
  EXPECT_TRUE(odd->SmallFont());
}

TEST_F(TagValueClock, WeekdayFormatDrawsTheWeekday) {
  auto tag = world.Make<CClockTag>();
  tag->SetDisplayFormat(13);
  tag->SetSmallFont(true);
  test::RecordingPainter painter;
  tag->Draw(painter);
  const test::PaintCall* call = test::OnlyBitmap(painter);
  ASSERT_NE(call, nullptr);
  // The painted picture must equal the small-face rendering of "Fri", the weekday of the fixed
  // sample date.
  EXPECT_EQ(call->bitmap, world.fonts.RenderText("Fri", PanelFace::kSmall));
  // The expected picture width is 9 dots.
  EXPECT_EQ(call->bitmap.Width(), 5 + 3 + 1);
}

}  // namespace
}  // namespace orx
