#include "common/PictureFile.h"

#include <QPixmap>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "base/SafeFile.h"

namespace orx {

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// The installation's large pictures (the panel's front) are plain 24-bit
// BMP files; they are copied row by row rather than through Qt's general
// reader, which works pixel by pixel. Anything else, or any header that
// does not add up, goes to Qt's reader.
QImage ReadPlainBmp24(const std::vector<uint8_t>& b) {
  constexpr size_t kHeaders = 14 + 40;
  constexpr int kLargest = 1 << 14;
  if (b.size() < kHeaders || b[0] != 'B' || b[1] != 'M') return {};
  const uint32_t offset = U32(b, 10);
  const uint32_t infoSize = U32(b, 14);
  const auto width = static_cast<int32_t>(U32(b, 18));
  const auto rawHeight = static_cast<int32_t>(U32(b, 22));
  if (infoSize != 40 || U16(b, 26) != 1 || U16(b, 28) != 24 || U32(b, 30) != 0) return {};
  if (width <= 0 || width > kLargest || rawHeight == 0 || rawHeight < -kLargest || rawHeight > kLargest) return {};
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
  if (offset < kHeaders || offset > b.size() || (b.size() - offset) / stride < size_t(height)) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (int y = 0; y < height; ++y) {
    // Rows are stored from the bottom unless the height is negative.
    const int fileRow = rawHeight > 0 ? height - 1 - y : y;
    const uint8_t* in = b.data() + offset + size_t(fileRow) * stride;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
  }
  return image;
}

// The format Qt's built-in readers know a file by from its first bytes, or
// nullptr. Named, the format goes straight to its reader; unnamed, Qt first
// loads every image plugin installed to ask each whether it knows the data,
// which costs more than decoding the toolbar's icons at start-up.
const char* BuiltInFormatOf(const std::vector<uint8_t>& b) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), b.begin())) return "PNG";
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return "BMP";
  return nullptr;
}

}  // namespace

QImage LoadPictureFile(const std::string& path, std::string* reason) {
  std::vector<uint8_t> bytes;
  std::string why;
  bool tooLarge = false;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, &bytes, &why, &tooLarge)) {
    if (reason) *reason = tooLarge ? "the file is larger than any picture" : why;
    return {};
  }
  QImage image = ReadPlainBmp24(bytes);
  if (!image.isNull()) return image;
  // A file that its first bytes misname still gets every reader's try.
  const char* format = BuiltInFormatOf(bytes);
  if (format && image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), format) && !image.isNull())
    return image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull()) {
    if (reason) *reason = "not a picture this program can read";
    return {};
  }
  return image;
}

QIcon LoadIconFile(const std::string& path) {
  const QImage image = LoadPictureFile(path);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace orx
