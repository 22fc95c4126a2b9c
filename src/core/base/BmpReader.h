#pragma once
// Reads Windows BMP files (uncompressed 1, 4, 8, 24 and 32 bits per pixel,
// bottom-up or top-down) and converts them to one bit per dot. A dot is white
// when its colour's luminance is at least half. Damaged or hostile files give
// an error text, never a read outside the file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/MonoBitmap.h"

namespace orx {

// Pictures larger than this in either direction are refused as damaged.
inline constexpr int kBmpMaxDimension = 8192;

std::optional<MonoBitmap> DecodeBmp(std::span<const uint8_t> file, std::string* error = nullptr);
std::optional<MonoBitmap> LoadBmp(const std::string& path, std::string* error = nullptr);

// Writes a 1-bit BMP (palette 0 black, 1 white); used to export pictures and
// to build test fixtures. Returns the file bytes.
std::vector<uint8_t> EncodeBmp1(const MonoBitmap& bitmap);

}  // namespace orx
