// The panel clock's calendar: proleptic Gregorian days counted from
// 1970-01-01, so moving by seconds never needs a table of month lengths.
#include <cstdio>

#include "runtime/PanelRuntime.h"

namespace orx {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// month must be 1 to 12, since it indexes kDays. Gregorian leap rule: 1900 has 28 days in
// February, 2000 has 29.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The inverse of PanelDaysFromCivil. It counts years that begin in March, so a leap day is the
// last day of its year, and the era division rounds down for days before the epoch.
void CivilFromDays(int64_t z, int* year, int* month, int* day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
}

// Exactly width digits at pos, with no sign. On failure *out is left untouched.
bool ReadNumber(std::string_view text, size_t pos, size_t width, int* out) {
  if (pos + width > text.size()) return false;
  int n = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  *out = n;
  return true;
}

}  // namespace

int64_t PanelDaysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, matching CivilFromDays.
  // 1970-01-01 gives 0.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t mp = month > 2 ? month - 3 : month + 9;
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int PanelWeekday(const PanelClockTime& t) {
  // 1970-01-01 was a Thursday (4).
  const int64_t days = PanelDaysFromCivil(t.year, t.month, t.day);
  // C++ % keeps the sign, so the +7 brings days before 1970 into 0 to 6: days -1 gives (-1 + 7 +
  // 4) % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

PanelClockTime PanelAddSeconds(const PanelClockTime& t, int64_t seconds) {
  int64_t total = PanelDaysFromCivil(t.year, t.month, t.day) * kSecondsPerDay + t.hour * 3600LL +
                  t.minute * 60LL + t.second + seconds;
  int64_t days = total / kSecondsPerDay;
  int64_t rest = total % kSecondsPerDay;
  // Moves a negative remainder into the previous day: total -1 gives days -1 and rest 86399, that
  // is 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += kSecondsPerDay;
    --days;
  }
  PanelClockTime out;
  CivilFromDays(days, &out.year, &out.month, &out.day);
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

std::optional<PanelClockTime> ParsePanelClockTime(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS"
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  PanelClockTime t;
  if (!ReadNumber(text, 0, 4, &t.year) || !ReadNumber(text, 5, 2, &t.month) ||
      !ReadNumber(text, 8, 2, &t.day) || !ReadNumber(text, 11, 2, &t.hour) ||
      !ReadNumber(text, 14, 2, &t.minute) || !ReadNumber(text, 17, 2, &t.second)) {
    return std::nullopt;
  }
  // Years before 1970 are refused. The day is checked against its month's length, so 2023-02-29
  // fails while 2024-02-29 passes.
  if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) ||
      t.hour > 23 || t.minute > 59 || t.second > 59) {
    return std::nullopt;
  }
  return t;
}

std::string FormatPanelClockTime(const PanelClockTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return buf;
}

}  // namespace orx
