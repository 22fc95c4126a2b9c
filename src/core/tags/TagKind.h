#pragma once
// The fifteen tag kinds. The screen area groups its records by these codes
// and the clipboard writes the code before each tag, so the values are fixed.
#include <cstdint>

namespace orx {

enum TagKind : uint16_t {
  kTagDigit = 0,
  kTagMessage = 1,
  kTagText = 2,
  kTagLamp = 3,
  kTagButton = 4,
  kTagPie = 5,
  kTagImage = 6,
  kTagBar = 7,
  kTagTrend = 8,
  kTagRotate = 9,
  kTagMove = 10,
  kTagRect = 11,
  kTagLine = 12,
  kTagCircle = 13,
  kTagClock = 14,
};

inline constexpr bool IsValidTagKind(int kind) { return kind >= 0 && kind <= 14; }

// The cursor shown over a resize handle.
enum class HandleCursor { kSizeNWSE, kSizeNS, kSizeNESW, kSizeWE };

}  // namespace orx
