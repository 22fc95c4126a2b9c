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
// An empty picture when the size is not positive or `data` is shorter than
// width * ceil(height / 8).
MonoBitmap FromPictureData(int width, int height, std::span<const uint8_t> data);

// Lays out every catalogued picture in area order (3, 4, 9, 10, 6) and returns
// the used length. A picture whose record (6 bytes plus the larger of its data
// and its 1-bit DIB size) would not end by offset 65530 is left out, entry and
// all: which pictures fit is settled against an index of all of them before
// anything is written, so the shorter index actually stored only moves the
// records down. A reserved picture with no bitmap is stored as 0 x 0.
// Returns 0, with the area cleared, when `area` is smaller than its capacity
// needs to be for the catalogue.
uint32_t EncodeImageArea(std::span<uint8_t> area, const CImageCatalogue& catalogue);

// Clears the user images and refills them from entries with IDs below 1000
// (the reserved pictures stay those of this PC's files). Returns false (user
// images left cleared) when an entry or its picture lies outside the used
// length, when a record's size is not width * ceil(height / 8) or its picture
// is empty or larger than the panel's 192 x 64 dots, or when the pictures
// would overfill the catalogue. A repeated ID keeps its first picture.
bool DecodeImageArea(std::span<const uint8_t> area, uint32_t usedLength, CImageCatalogue& catalogue);

// The two halves of DecodeImageArea, so that a project is checked and its
// pictures decoded once before anything is replaced. ReadImageArea gives the
// user pictures in area order (false, and none, on the same faults);
// FillUserImages replaces the catalogue's user images with them.
struct StoredPicture {
  uint16_t id = 0;
  MonoBitmap picture;
  std::vector<uint8_t> panelData;  // ToPictureData(picture)
};
bool ReadImageArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<StoredPicture>* pictures);
bool FillUserImages(std::vector<StoredPicture>&& pictures, CImageCatalogue& catalogue);

}  // namespace orx
