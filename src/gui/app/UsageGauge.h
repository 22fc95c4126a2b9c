#pragma once
// The status bar's memory gauges: how full each panel area is, as the
// percentage its gauge shows and the label beside it.
#include <cstdint>
#include <string>

namespace orx {

// Capacity of the area behind gauge `area` (0 screens, 1 strings,
// 2 graphics); 0 for any other number.
uint32_t UsageCapacity(int area);
// used x 100 / capacity, truncated; an estimate above the capacity still
// shows as at most 100 so the gauge stays in range.
int UsagePercent(int area, uint64_t used);
// The area's resource label ("Screens   0%").
std::string UsageBaseLabel(int area);
// The label with its last characters replaced by the percentage as "%2d%%":
// "Screens  69%", "Screens   5%", "Strings 100%".
std::string UsageLabel(const std::string& baseLabel, int percent);

}  // namespace orx
