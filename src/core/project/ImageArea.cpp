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

std::vector<uint8_t> ToPictureData(const MonoBitmap& picture) {
  if (picture.IsEmpty()) return {};
  const int width = picture.Width();
  const int height = picture.Height();
  std::vector<uint8_t> data;
  data.reserve(PictureDataSize(size_t(width), size_t(height)));
  for (int band = 0; band * 8 < height; ++band) {
    for (int x = 0; x < width; ++x) {
      uint8_t byte = 0xFF;  // rows below the picture stay 1
      for (int k = 0; k < 8 && band * 8 + k < height; ++k) {
        if (!picture.Get(x, band * 8 + k)) byte = static_cast<uint8_t>(byte & ~(1u << k));
      }
      data.push_back(byte);
    }
  }
  return data;
}

MonoBitmap FromPictureData(int width, int height, std::span<const uint8_t> data) {
  if (width <= 0 || height <= 0) return MonoBitmap();
  if (data.size() < PictureDataSize(size_t(width), size_t(height))) return MonoBitmap();
  MonoBitmap picture(width, height, false);
  size_t pos = 0;
  for (int band = 0; band * 8 < height; ++band) {
    for (int x = 0; x < width; ++x, ++pos) {
      const uint8_t byte = data[pos];
      for (int k = 0; k < 8 && band * 8 + k < height; ++k) {
        picture.Set(x, band * 8 + k, (byte >> k) & 1u);
      }
    }
  }
  return picture;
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
    const std::vector<uint8_t> data = ToPictureData(image->picture);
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

bool DecodeImageArea(std::span<const uint8_t> area, uint32_t usedLength, CImageCatalogue& catalogue) {
  catalogue.Clear(kCategoryUser);
  if (usedLength < kIndexStart || usedLength > area.size()) return false;

  ByteReader in(area.first(usedLength));
  const size_t count = in.U16(8);
  if (!in.InRange(kIndexStart, kIndexEntrySize * count)) return false;

  struct Decoded {
    uint16_t id;
    MonoBitmap picture;
  };
  // Every user image is checked before the catalogue is touched, so a damaged
  // area leaves no half-read set of user images behind.
  std::vector<Decoded> images;
  // A picture whose ID came before is dropped by the catalogue, and pictures
  // beyond the area's room can never all be held: neither is built, so the
  // memory a decode takes stays within the area's capacity whatever the
  // table entries point at.
  std::vector<bool> seen(0x10000, false);
  uint64_t cost = 0;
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
    images.push_back(Decoded{id, FromPictureData(width, height, data)});
  }

  for (Decoded& image : images) {
    // A repeated ID is dropped by the catalogue; running out of room means the
    // area does not describe a project this installation can hold.
    if (catalogue.Add(kCategoryUser, image.id, std::string(), std::move(image.picture)) ==
        CImageCatalogue::kFull) {
      catalogue.Clear(kCategoryUser);
      return false;
    }
  }
  return true;
}

}  // namespace orx
