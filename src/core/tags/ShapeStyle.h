#pragma once
// What the line, rect and circle tags share: the line kinds and thicknesses
// their pages offer, and the pen they draw with.
//
// A record or clipboard stream may carry a line kind or thickness the pages
// never offer. The value is kept as it was read, so that saving the project
// again writes the same bytes, but drawing and hit testing use the nearest
// value the panel knows: a damaged thickness must not ask for a pen
// thousands of units wide.
#include <algorithm>
#include <cstdint>

#include "tags/Painter.h"

namespace orx {

inline constexpr int kLineKindCount = 3;  // 0 solid, 1 dotted, 2 dashed
inline constexpr int kMinThickness = 1;   // panel dots
inline constexpr int kMaxThickness = 5;

inline constexpr bool IsValidLineKind(int kind) { return kind >= 0 && kind < kLineKindCount; }
inline constexpr bool IsValidThickness(int thickness) {
  return thickness >= kMinThickness && thickness <= kMaxThickness;
}

// The thickness a shape is drawn and hit-tested with.
inline constexpr int DrawnThickness(int thickness) { return std::clamp(thickness, kMinThickness, kMaxThickness); }

inline constexpr LineStyle StyleOfLineKind(int kind) {
  return IsValidLineKind(kind) ? static_cast<LineStyle>(kind) : LineStyle::kSolid;
}

// One panel dot per thickness step, in the dot colour.
inline Pen ShapePen(int lineKind, int thickness, Color dotColor) {
  return Pen{true, dotColor, DrawnThickness(thickness) * kZoom, StyleOfLineKind(lineKind)};
}

// A panel coordinate read from a clipboard stream, brought into what a record
// can hold, so that doubling it into editor units cannot overflow.
inline int ClampPanelCoordinate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 0xFFFF)); }

}  // namespace orx
