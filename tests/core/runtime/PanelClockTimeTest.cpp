// The panel clock's calendar and the texts the preview takes for the clock
// and the keys.
#include <gtest/gtest.h>

#include "runtime/PanelRuntime.h"

namespace orx {
namespace {

// Each case adds seconds to a calendar time: the year end rolls into January, 2024 and 2000 get a
// 29 February while 2100 does not, and a negative count steps back from 1 March into 28 February
// of the non-leap 2026.
TEST(PanelClock, AddingSecondsCrossesDaysMonthsAndLeapYears) {
  const struct {
    PanelClockTime from;
    int64_t seconds;
    PanelClockTime to;
  } cases[] = {
      {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 0, 0, 0}},
      {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
      {{2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
      {{2000, 2, 28, 0, 0, 0}, 86400, {2000, 2, 29, 0, 0, 0}},
      {{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 23, 59, 59}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PanelAddSeconds(c.from, c.seconds), c.to) << FormatPanelClockTime(c.from) << " + " << c.seconds;
}

// Weekdays run from 0 for Sunday to 6 for Saturday, so 1 January 1970, a Thursday, gives 4.
TEST(PanelClock, WeekdaysCountFromSunday) {
  EXPECT_EQ(PanelWeekday({1970, 1, 1, 0, 0, 0}), 4);
  EXPECT_EQ(PanelWeekday({2026, 3, 15, 0, 0, 0}), 0);
  EXPECT_EQ(PanelWeekday({2026, 3, 14, 23, 59, 59}), 6);
  EXPECT_EQ(PanelWeekday({2000, 2, 29, 0, 0, 0}), 2);
}

TEST(PanelClock, TextsAreReadOnlyWhenTheyAreRealDatesAndTimes) {
  const auto t = ParsePanelClockTime("2024-02-29 23:05:09");
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, (PanelClockTime{2024, 2, 29, 23, 5, 9}));
  EXPECT_EQ(FormatPanelClockTime(*t), "2024-02-29 23:05:09");
  // Each refused text breaks one rule: a day that year lacks, a field past its range, a one-digit
  // field, a 'T' separator, a non-digit, or nothing at all.
  for (const char* bad : {"2023-02-29 00:00:00", "2026-13-01 00:00:00", "2026-04-31 00:00:00",
                          "2026-01-01 24:00:00", "2026-01-01 00:60:00", "2026-01-01 00:00:60",
                          "2026-1-01 00:00:00", "2026-01-01T00:00:00", "2026-01-01 00:00:0x", ""})
    EXPECT_FALSE(ParsePanelClockTime(bad)) << bad;
}

// Every name PanelKeyName gives reads back to its key, letter case is ignored, and F5 or an empty
// text gives no key.
TEST(PanelKeys, NamesReadInAnyCaseAndBack) {
  for (PanelKey key : {PanelKey::kF1, PanelKey::kF4, PanelKey::kUp, PanelKey::kRight, PanelKey::kEnter,
                       PanelKey::kEsc}) {
    EXPECT_EQ(ParsePanelKey(PanelKeyName(key)), key);
  }
  EXPECT_EQ(ParsePanelKey("down"), PanelKey::kDown);
  EXPECT_EQ(ParsePanelKey("Left"), PanelKey::kLeft);
  EXPECT_FALSE(ParsePanelKey("F5"));
  EXPECT_FALSE(ParsePanelKey(""));
}

}  // namespace
}  // namespace orx
