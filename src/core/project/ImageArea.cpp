#include "project/ImageArea.h"

#include <algorithm>
#include <vector>

#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "project/CImageCatalogue.h"

namespace orx {

namespace {

constexpr uint16_t kAreaVersion = 0x0100;
constexpr size_t kIndexStart = 10;
constexpr size_t kIndexEntrySize = 6;
constexpr size_t kRecordHeaderSize = 6;
// The panel tools keep the last bytes of the area free; a record must end
// at or below this offset.
constexpr size_t kRecordLimit = 65530;
// IDs from here on are the reserved pictures, which come from the PC's files.
constexpr uint16_t kFirstReservedId = 1000;
constexpr int kPanelWidth = 192;
constexpr int kPanelHeight = 64;

size_t PictureDataSize(size_t width, size_t height) { return width * ((height + 7) / 8); }

// The size of the picture as a 1-bit device-independent bitmap, rows padded to
// 32 bits. The panel tools convert through such a bitmap, so a record must
// leave room for whichever of the two is larger.
size_t DibSize(size_t width, size_t height) { return height * (((width + 31) / 32) * 4); }

}  // namespace

namespace {

// Swaps rows and columns of an 8 x 8 dot block held one row a byte (byte i
// of the word is row i, bit j its column): afterwards byte j holds what was
// column j, bit i from row i. Applied twice it gives the block back.
uint64_t TransposeBlock(uint64_t x) {
  x = (x & 0xAA55AA55AA55AA55ull) | ((x & 0x00AA00AA00AA00AAull) << 7) | ((x >> 7) & 0x00AA00AA00AA00AAull);
  x = (x & 0xCCCC3333CCCC3333ull) | ((x & 0x0000CCCC0000CCCCull) << 14) | ((x >> 14) & 0x0000CCCC0000CCCCull);
  x = (x & 0xF0F0F0F00F0F0F0Full) | ((x & 0x00000000F0F0F0F0ull) << 28) | ((x >> 28) & 0x00000000F0F0F0F0ull);
  return x;
}

}  // namespace

// The bitmap keeps rows of bytes, leftmost dot in the high bit; the panel
// keeps columns of bands. Each 8 x 8 block of dots is one transpose of a
// 64-bit word either way: row r of the block in byte r with its leftmost dot
// in bit 7 comes out as column c in byte 7 - c with row r in bit r.
std::vector<uint8_t> ToPictureData(const MonoBitmap& picture) {
  if (picture.IsEmpty()) return {};
  const int width = picture.Width();
  const int height = picture.Height();
  const size_t stride = static_cast<size_t>(picture.Stride());
  const std::vector<uint8_t>& bits = picture.Bits();
  std::vector<uint8_t> data(PictureDataSize(size_t(width), size_t(height)));
  size_t pos = 0;
  for (int band = 0; band * 8 < height; ++band) {
    const int rows = std::min(8, height - band * 8);
    for (int x0 = 0; x0 < width; x0 += 8) {
      uint64_t block = 0;
      for (int r = 0; r < 8; ++r) {
        // Rows below the picture stay 1.
        const uint8_t row = r < rows ? bits[size_t(band * 8 + r) * stride + size_t(x0 / 8)] : uint8_t{0xFF};
        block |= uint64_t{row} << (8 * r);
      }
      block = TransposeBlock(block);
      const int columns = std::min(8, width - x0);
      for (int c = 0; c < columns; ++c) data[pos++] = static_cast<uint8_t>(block >> (8 * (7 - c)));
    }
  }
  return data;
}

MonoBitmap FromPictureData(int width, int height, std::span<const uint8_t> data) {
  if (width <= 0 || height <= 0) return MonoBitmap();
  if (data.size() < PictureDataSize(size_t(width), size_t(height))) return MonoBitmap();
  const size_t stride = (size_t(width) + 7) / 8;
  std::vector<uint8_t> bits(stride * size_t(height), 0);
  size_t pos = 0;
  for (int band = 0; band * 8 < height; ++band) {
    const int rows = std::min(8, height - band * 8);
    for (int x0 = 0; x0 < width; x0 += 8) {
      const int columns = std::min(8, width - x0);
      uint64_t block = 0;
      for (int c = 0; c < columns; ++c) block |= uint64_t{data[pos++]} << (8 * (7 - c));
      block = TransposeBlock(block);
      for (int r = 0; r < rows; ++r)
        bits[size_t(band * 8 + r) * stride + size_t(x0 / 8)] = static_cast<uint8_t>(block >> (8 * r));
    }
  }
  return MonoBitmap::FromRows(width, height, std::move(bits));
}

uint32_t EncodeImageArea(std::span<uint8_t> area, const CImageCatalogue& catalogue) {
  std::fill(area.begin(), area.end(), uint8_t{0});

  std::vector<const CatalogueImage*> all;
  for (int category : CImageCatalogue::AreaOrder()) {
    for (const CatalogueImage* image : catalogue.Images(category)) all.push_back(image);
  }

  // Which images fit is decided first, against an index that holds all of
  // them. The index actually written holds only the images kept, so it can
  // only be shorter: every record then moves down and still fits, and no
  // index entry is left pointing at a record that was never written.
  std::vector<const CatalogueImage*> kept;
  size_t pos = kIndexStart + kIndexEntrySize * all.size();
  for (const CatalogueImage* image : all) {
    const bool empty = image->picture.IsEmpty();
    const size_t width = empty ? 0 : size_t(image->picture.Width());
    const size_t height = empty ? 0 : size_t(image->picture.Height());
    const size_t data = PictureDataSize(width, height);
    const size_t need = kRecordHeaderSize + std::max(data, DibSize(width, height));
    if (pos > kRecordLimit || need > kRecordLimit - pos) continue;
    kept.push_back(image);
    pos += kRecordHeaderSize + data;
  }

  ByteWriter out(area);
  size_t recordPos = kIndexStart + kIndexEntrySize * kept.size();
  size_t indexPos = kIndexStart;
  for (const CatalogueImage* image : kept) {
    const std::vector<uint8_t>& data = image->panelData;
    const bool empty = image->picture.IsEmpty();
    out.U32(indexPos, static_cast<uint32_t>(kImageAreaBase + recordPos));
    out.U16(indexPos + 4, image->id);
    indexPos += kIndexEntrySize;
    // A reserved picture whose file is missing is stored as 0 x 0.
    out.U16(recordPos, static_cast<uint16_t>(empty ? 0 : image->picture.Width()));
    out.U16(recordPos + 2, static_cast<uint16_t>(empty ? 0 : image->picture.Height()));
    out.U16(recordPos + 4, static_cast<uint16_t>(data.size()));
    out.Bytes(recordPos + kRecordHeaderSize, data);
    recordPos += kRecordHeaderSize + data.size();
  }
  out.U16(6, kAreaVersion);
  out.U16(8, static_cast<uint16_t>(kept.size()));
  if (out.Failed() || area.size() < 6) {
    // Only a buffer smaller than the area's capacity gets here.
    std::fill(area.begin(), area.end(), uint8_t{0});
    return 0;
  }
  StoreAreaPrefix(area, static_cast<uint32_t>(recordPos));
  return static_cast<uint32_t>(recordPos);
}

bool ReadImageArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<StoredPicture>* pictures) {
  pictures->clear();
  if (usedLength < kIndexStart || usedLength > area.size()) return false;

  ByteReader in(area.first(usedLength));
  const size_t count = in.U16(8);
  if (!in.InRange(kIndexStart, kIndexEntrySize * count)) return false;

  // Every user image is checked before anything is kept, so a damaged area
  // gives no half-read set of user images.
  std::vector<StoredPicture> images;
  // A picture whose ID came before is dropped by the catalogue, and pictures
  // beyond the area's room can never all be held: neither is built, so the
  // memory a decode takes stays within the area's capacity whatever the
  // table entries point at.
  std::vector<bool> seen(0x10000, false);
  uint64_t cost = kEmptyCatalogueBytes;
  for (size_t i = 0; i < count; ++i) {
    const size_t indexPos = kIndexStart + kIndexEntrySize * i;
    const uint32_t address = in.U32(indexPos);
    const uint16_t id = in.U16(indexPos + 4);
    // The reserved pictures are taken from the PC's files, not the project.
    if (id >= kFirstReservedId) continue;
    if (address < kImageAreaBase) return false;
    const size_t recordPos = address - kImageAreaBase;
    if (!in.InRange(recordPos, kRecordHeaderSize)) return false;
    const int width = in.U16(recordPos);
    const int height = in.U16(recordPos + 2);
    const size_t size = in.U16(recordPos + 4);
    if (width < 1 || width > kPanelWidth || height < 1 || height > kPanelHeight) return false;
    if (size != PictureDataSize(size_t(width), size_t(height))) return false;
    std::span<const uint8_t> data = in.Sub(recordPos + kRecordHeaderSize, size);
    if (in.Failed()) return false;
    if (seen[id]) continue;
    seen[id] = true;
    cost += size + kCatalogueImageOverhead;
    if (cost > kImageAreaCapacity) return false;
    // The bytes kept are the ones a save writes back: the rows below the
    // picture in its last band are 1 whatever the file held there.
    std::vector<uint8_t> normalised(data.begin(), data.end());
    if (height % 8 != 0) {
      const auto below = static_cast<uint8_t>(0xFF << (height % 8));
      for (size_t i = normalised.size() - size_t(width); i < normalised.size(); ++i) normalised[i] |= below;
    }
    images.push_back(StoredPicture{id, FromPictureData(width, height, data), std::move(normalised)});
  }
  *pictures = std::move(images);
  return true;
}

bool FillUserImages(std::vector<StoredPicture>&& pictures, CImageCatalogue& catalogue) {
  catalogue.Clear(kCategoryUser);
  for (StoredPicture& image : pictures) {
    // A repeated ID is dropped by the catalogue; running out of room means the
    // area does not describe a project this installation can hold.
    if (catalogue.Add(kCategoryUser, image.id, std::string(), std::move(image.picture), std::move(image.panelData)) ==
        CImageCatalogue::kFull) {
      catalogue.Clear(kCategoryUser);
      return false;
    }
  }
  pictures.clear();
  return true;
}

bool DecodeImageArea(std::span<const uint8_t> area, uint32_t usedLength, CImageCatalogue& catalogue) {
  catalogue.Clear(kCategoryUser);
  std::vector<StoredPicture> pictures;
  if (!ReadImageArea(area, usedLength, &pictures)) return false;
  return FillUserImages(std::move(pictures), catalogue);
}

}  // namespace orx
