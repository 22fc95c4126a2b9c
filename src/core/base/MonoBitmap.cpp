#include "base/MonoBitmap.h"

#include <climits>
#include <cstddef>
#include <utility>

namespace orx {

MonoBitmap::MonoBitmap(int width, int height, bool white) {
  // An empty picture holds no dots; a width near the int limit would
  // overflow the row stride, so it is treated as no picture either.
  if (width <= 0 || height <= 0 || width > INT_MAX - 7) return;
  m_width = width;
  m_height = height;
  const size_t stride = static_cast<size_t>(Stride());
  m_bits.assign(stride * static_cast<size_t>(height), white ? 0xFF : 0x00);
  if (!white) return;
  // Bits past the right edge stay 0 so that two pictures with the same dots
  // compare equal however they were built.
  const int spare = static_cast<int>(stride * 8) - width;
  if (spare == 0) return;
  const uint8_t lastMask = static_cast<uint8_t>(0xFF << spare);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) m_bits[y * stride + stride - 1] = lastMask;
}

bool MonoBitmap::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Stride()) + static_cast<size_t>(x / 8);
  return (m_bits[index] >> (7 - x % 8)) & 1;
}

void MonoBitmap::Set(int x, int y, bool white) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Stride()) + static_cast<size_t>(x / 8);
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  if (white)
    m_bits[index] |= bit;
  else
    m_bits[index] &= static_cast<uint8_t>(~bit);
}

MonoBitmap MonoBitmap::FromRows(int width, int height, std::vector<uint8_t> bits) {
  MonoBitmap picture;
  if (width <= 0 || height <= 0 || width > INT_MAX - 7) return picture;
  const size_t stride = (static_cast<size_t>(width) + 7) / 8;
  if (bits.size() != stride * static_cast<size_t>(height)) return picture;
  picture.m_width = width;
  picture.m_height = height;
  picture.m_bits = std::move(bits);
  const int spare = static_cast<int>(stride * 8) - width;
  if (spare == 0) return picture;
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  for (size_t y = 0; y < static_cast<size_t>(height); ++y) picture.m_bits[y * stride + stride - 1] &= lastMask;
  return picture;
}

}  // namespace orx
