#pragma once
// A monochrome picture, one bit per dot, 1 = white (lit), 0 = black, rows from
// the top, each row packed most significant bit first. Bits past the right
// edge of a row are always 0, so equal pictures have equal bytes.
#include <cstdint>
#include <vector>

namespace orx {

class MonoBitmap {
 public:
  MonoBitmap() = default;
  // A width x height picture filled with `white`.
  MonoBitmap(int width, int height, bool white = true);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
  int Stride() const { return (m_width + 7) / 8; }

  // Outside the picture Get gives false and Set does nothing.
  bool Get(int x, int y) const;
  void Set(int x, int y, bool white);

  const std::vector<uint8_t>& Bits() const { return m_bits; }
  // A picture from rows of (width + 7) / 8 bytes, leftmost dot in the high
  // bit, 1 white (dots past the right edge are cleared). No picture unless
  // `bits` holds exactly the rows of a picture of that size.
  static MonoBitmap FromRows(int width, int height, std::vector<uint8_t> bits);

  bool operator==(const MonoBitmap&) const = default;

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_bits;
};

}  // namespace orx
