#pragma once
// The image area (capacity 0x10000, panel address 0x420000): every catalogued
// picture in the panel's band format, reserved pictures first.
#include <cstdint>
#include <span>
#include <vector>

#include "base/MonoBitmap.h"

namespace orx {

class CImageCatalogue;

inline constexpr uint32_t kImageAreaBase = 0x420000;

// Panel picture data: bands of 8 rows from the top; per band, per column left
// to right, one byte whose bit k is the dot in row band*8+k (1 white). Rows
// below the picture in the last band are 1.
std::vector<uint8_t> ToPictureData(const MonoBitmap& picture);
MonoBitmap FromPictureData(int width, int height, std::span<const uint8_t> data);

uint32_t EncodeImageArea(std::span<uint8_t> area, const CImageCatalogue& catalogue);

// Clears the user images and refills them from entries with IDs below 1000.
// Returns false (user images left cleared) when an entry or its picture lies
// outside the used length.
bool DecodeImageArea(std::span<const uint8_t> area, uint32_t usedLength, CImageCatalogue& catalogue);

}  // namespace orx
