#include "base/BmpReader.h"

#include <array>
#include <bit>
#include <cerrno>

#include "base/ByteReader.h"
#include "base/ByteOrder.h"
#include "base/SafeFile.h"

namespace orx {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
// A picture of the largest accepted size at 32 bits per dot is 256 MiB; a
// file far beyond that is no picture we could take.
constexpr uintmax_t kMaxFileSize = uintmax_t{300} << 20;

std::optional<MonoBitmap> Fail(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
  return std::nullopt;
}

// A dot is lit when its colour is at least half as bright as white.
bool IsWhite(uint32_t r, uint32_t g, uint32_t b) { return 299 * r + 587 * g + 114 * b >= 128000; }

// One channel of a 32-bit BI_BITFIELDS dot, scaled to 0..255.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 0;

  explicit ChannelMask(uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    max = static_cast<uint64_t>(m >> shift);
  }
  uint32_t Value(uint32_t pixel) const {
    if (max == 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>((pixel & mask) >> shift) * 255 / max);
  }
};

struct Info {
  uint32_t headerSize = 0;
  int64_t width = 0;
  int64_t height = 0;  // negative: rows stored top-down
  uint32_t bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;
  uint32_t masks[3] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu};  // red, green, blue
};

}  // namespace

std::optional<MonoBitmap> DecodeBmp(std::span<const uint8_t> file, std::string* error) {
  const ByteReader in(file);
  if (!in.InRange(0, kFileHeaderSize) || in.U8(0) != 'B' || in.U8(1) != 'M') return Fail(error, "not a BMP file");
  // The size field of the file header is often wrong in files written by
  // other tools; only the real length of the data counts.
  const uint32_t pixelOffset = in.U32LE(10);

  Info info;
  if (!in.InRange(kFileHeaderSize, 4)) return Fail(error, "truncated BMP header");
  info.headerSize = in.U32LE(kFileHeaderSize);
  switch (info.headerSize) {
    case 12: case 40: case 52: case 56: case 108: case 124: break;
    default: return Fail(error, "unsupported BMP header");
  }
  if (!in.InRange(kFileHeaderSize, info.headerSize)) return Fail(error, "truncated BMP header");
  const size_t h = kFileHeaderSize;
  if (info.headerSize == 12) {
    // The old OS/2 header: 16-bit unsigned sizes, always bottom-up, and a
    // palette of 3-byte entries with one entry for every possible index.
    info.width = in.U16LE(h + 4);
    info.height = in.U16LE(h + 6);
    info.bitCount = in.U16LE(h + 10);
    info.paletteEntrySize = 3;
  } else {
    info.width = static_cast<int32_t>(in.U32LE(h + 4));
    info.height = static_cast<int32_t>(in.U32LE(h + 8));
    info.bitCount = in.U16LE(h + 14);
    info.compression = in.U32LE(h + 16);
    info.colorsUsed = in.U32LE(h + 32);
  }
  info.paletteOffset = h + info.headerSize;

  if (info.compression == kBiRle8 || info.compression == kBiRle4)
    return Fail(error, "RLE-compressed BMP files are not supported");
  if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24 && info.bitCount != 32)
    return Fail(error, "unsupported BMP colour depth");
  if (info.compression == kBiBitfields) {
    if (info.bitCount != 32) return Fail(error, "unsupported BMP compression");
    // A plain 40-byte header is followed by the three masks; the larger
    // headers carry them inside.
    const size_t maskOffset = h + 40;
    if (!in.InRange(maskOffset, 12)) return Fail(error, "truncated BMP header");
    for (size_t i = 0; i < 3; ++i) info.masks[i] = in.U32LE(maskOffset + 4 * i);
    if (info.headerSize == 40) info.paletteOffset += 12;
  } else if (info.compression != kBiRgb) {
    return Fail(error, "unsupported BMP compression");
  }

  if (info.width <= 0 || info.height == 0) return Fail(error, "BMP picture has no size");
  const bool topDown = info.height < 0;
  const int64_t rows = topDown ? -info.height : info.height;
  if (info.width > kBmpMaxDimension || rows > kBmpMaxDimension) return Fail(error, "BMP picture is too large");
  const int width = static_cast<int>(info.width);
  const int height = static_cast<int>(rows);

  // Sizes are bounded above, so 64-bit arithmetic cannot overflow here.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * info.bitCount + 31) / 32 * 4;
  const uint64_t pixelBytes = rowBytes * static_cast<uint64_t>(height);
  if (pixelOffset < info.paletteOffset || pixelOffset >= file.size())
    return Fail(error, "BMP pixel data lies outside the file");
  if (!in.InRange(pixelOffset, pixelBytes)) return Fail(error, "truncated BMP pixel data");

  // Palette pictures: work out once which palette entries are lit. Some
  // writers leave out entries the picture never uses, so the palette is read
  // only as far as the pixel data; indexes beyond it stay black.
  std::array<bool, 256> paletteWhite{};
  if (info.bitCount <= 8) {
    const uint32_t maxEntries = 1u << info.bitCount;
    uint64_t entries = (info.colorsUsed == 0 || info.colorsUsed > maxEntries) ? maxEntries : info.colorsUsed;
    const uint64_t room = (pixelOffset - info.paletteOffset) / info.paletteEntrySize;
    if (entries > room) entries = room;
    for (size_t i = 0; i < entries; ++i) {
      const size_t e = info.paletteOffset + i * info.paletteEntrySize;
      paletteWhite[i] = IsWhite(in.U8(e + 2), in.U8(e + 1), in.U8(e));
    }
  }
  const ChannelMask red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]);

  MonoBitmap out(width, height, false);
  const std::span<const uint8_t> pixels = in.Sub(pixelOffset, pixelBytes);
  for (int row = 0; row < height; ++row) {
    const std::span<const uint8_t> line = pixels.subspan(static_cast<size_t>(row) * rowBytes, rowBytes);
    const int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < width; ++x) {
      const size_t ux = static_cast<size_t>(x);
      bool white = false;
      switch (info.bitCount) {
        case 1: white = paletteWhite[(line[ux / 8] >> (7 - ux % 8)) & 1]; break;
        case 4: white = paletteWhite[(line[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0x0F]; break;
        case 8: white = paletteWhite[line[ux]]; break;
        case 24: white = IsWhite(line[ux * 3 + 2], line[ux * 3 + 1], line[ux * 3]); break;
        case 32: {
          const uint32_t pixel = LoadLE32(&line[ux * 4]);
          white = IsWhite(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
          break;
        }
      }
      if (white) out.Set(x, y, true);
    }
  }
  if (in.Failed()) return Fail(error, "truncated BMP file");
  return out;
}

std::optional<MonoBitmap> LoadBmp(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason;
  bool tooLarge = false;
  if (!ReadRegularFile(path, static_cast<size_t>(kMaxFileSize), &bytes, &reason, &tooLarge)) {
    if (error != nullptr) *error = tooLarge ? std::string("BMP file is too large") : "cannot open the file: " + reason;
    return std::nullopt;
  }
  return DecodeBmp(bytes, error);
}

std::vector<uint8_t> EncodeBmp1(const MonoBitmap& bitmap) {
  // An empty picture has no valid BMP form (a width of 0 is refused on
  // reading), so there is nothing to write.
  if (bitmap.IsEmpty()) return {};
  const size_t width = static_cast<size_t>(bitmap.Width());
  const size_t height = static_cast<size_t>(bitmap.Height());
  const size_t rowBytes = (width + 31) / 32 * 4;
  const size_t headersSize = kFileHeaderSize + 40 + 2 * 4;
  const size_t total = headersSize + rowBytes * height;
  std::vector<uint8_t> file(total, 0);
  ByteWriter out(file);
  out.U8(0, 'B');
  out.U8(1, 'M');
  out.U32LE(2, static_cast<uint32_t>(total));
  out.U32LE(10, static_cast<uint32_t>(headersSize));
  out.U32LE(14, 40);
  out.U32LE(18, static_cast<uint32_t>(width));
  out.U32LE(22, static_cast<uint32_t>(height));  // positive: bottom-up
  out.U16LE(26, 1);                              // planes
  out.U16LE(28, 1);                              // bits per dot
  out.U32LE(30, kBiRgb);
  out.U32LE(34, static_cast<uint32_t>(rowBytes * height));
  out.U32LE(38, 3780);  // 96 dots per inch
  out.U32LE(42, 3780);
  out.U32LE(46, 2);
  out.U32LE(50, 2);
  // Palette: index 0 black, index 1 white, matching the picture's bits.
  out.U32LE(54, 0x00000000u);
  out.U32LE(58, 0x00FFFFFFu);
  const size_t stride = static_cast<size_t>(bitmap.Stride());
  const std::vector<uint8_t>& bits = bitmap.Bits();
  for (size_t y = 0; y < height; ++y) {
    const size_t row = height - 1 - y;
    out.Bytes(headersSize + row * rowBytes, std::span<const uint8_t>(bits).subspan(y * stride, stride));
  }
  return file;
}

}  // namespace orx
