#pragma once
// Helpers of the font tests: pictures as rows of text ('#' a lit dot, '.' an
// unlit one), so that expected dots can be written down and compared, and a
// small Unifont-style fixture with glyphs copied from GNU Unifont.
#include <string>
#include <string_view>
#include <vector>

#include "base/MonoBitmap.h"

namespace orx::test {

using Art = std::vector<std::string>;

// Rendered text: 0 bits are lit dots.
inline Art ArtOf(const MonoBitmap& bitmap) {
  Art art;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) row.push_back(bitmap.Get(x, y) ? '.' : '#');
    art.push_back(row);
  }
  return art;
}

// A glyph written as hex rows (each `width` dots, whole bytes per row).
inline Art ArtOfHex(std::string_view hex, int width, int height) {
  const int stride = (width + 7) / 8;
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  Art art;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const size_t digit = static_cast<size_t>((y * stride + x / 8) * 2 + (x % 8) / 4);
      const int bit = 3 - x % 4;
      row.push_back(digit < hex.size() && ((nibble(hex[digit]) >> bit) & 1) ? '#' : '.');
    }
    art.push_back(row);
  }
  return art;
}

// Side by side, rows of equal count.
inline Art Beside(const Art& left, const Art& right) {
  Art out = left;
  for (size_t y = 0; y < out.size() && y < right.size(); ++y) out[y] += right[y];
  return out;
}

inline Art Blank(int width, int height) {
  return Art(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
}

// Every dot becomes 2 x 2 dots.
inline Art Doubled(const Art& art) {
  Art out;
  for (const std::string& row : art) {
    std::string wide;
    for (char c : row) wide.append(2, c);
    out.push_back(wide);
    out.push_back(wide);
  }
  return out;
}

// Glyphs from GNU Unifont: 'A', U+00B7 (a half-width glyph that CP949 reaches
// with a double-byte character), U+AC00 and U+0001 (a full-width glyph of a
// single-byte code).
inline constexpr char kHexA[] = "0000000018242442427E424242420000";
inline constexpr char kHexMiddleDot[] = "00000000000000001818000000000000";
inline constexpr char kHexGa[] = "00000000001000101F9000900090009E01100110021004101810001000100000";
inline constexpr char kHex0001[] = "AAAA00018000000180003993C252325F8A527193800000018000000180005555";

inline std::string UnifontFixture() {
  return std::string("0001:") + kHex0001 + "\n" + "0041:" + kHexA + "\n" + "00B7:" + kHexMiddleDot + "\n" +
         "AC00:" + kHexGa + "\n";
}

// A small face: 'A' 6 dots wide, 'i' 2 wide, 8 rows each.
inline constexpr char kSmallHexA[] = "70888888F8888800";
inline constexpr char kSmallHexI[] = "8000808080808000";

inline std::string SmallFixture() {
  return std::string("# test face\n0041:6:") + kSmallHexA + "\n0069:2:" + kSmallHexI + "\n";
}

}  // namespace orx::test
