/*
 * Turns an area's estimated use into what its status-bar gauge shows: UsagePercent divides by
 * UsageCapacity, and UsageLabel writes that percentage over the end of the label UsageBaseLabel
 * gives.
 */
#include "app/UsageGauge.h"

#include <algorithm>
#include <cstdio>

namespace orx {

uint32_t UsageCapacity(int area) {
  switch (area) {
    case 0: return 65536;
    case 1: return 32768;
    case 2: return 65536;
    default: return 0;
  }
}

int UsagePercent(int area, uint64_t used) {
  const uint32_t capacity = UsageCapacity(area);
  if (capacity == 0) return 0;
  return static_cast<int>(std::min<uint64_t>(used * 100 / capacity, 100));
}

std::string UsageBaseLabel(int area) {
  switch (area) {
    case 0: return "Screens   0%";
    case 1: return "Strings   0%";
    case 2: return "Graphics   0%";
    default: return {};
  }
}

std::string UsageLabel(const std::string& baseLabel, int percent) {
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%2d%%", percent);
  const std::string tail(formatted);
  // The tail replaces as many last characters as it holds: "69%" turns "Screens   0%" into
  // "Screens  69%", and the four-character "100%" gives "Strings 100%".
  const size_t keep = baseLabel.size() > tail.size() ? baseLabel.size() - tail.size() : 0;
  return baseLabel.substr(0, keep) + tail;
}

}  // namespace orx
