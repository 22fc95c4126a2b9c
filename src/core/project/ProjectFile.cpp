/*
 * Checks, reads and writes the project file: a 122-byte header followed by the four memory areas
 * laid end to end in index order. CheckProjectBytes runs every header and area test.
 * ReadProjectBytes and ValidateProjectFile run that check first, so a refused file never touches
 * the caller's buffers. BuildHeader and BuildProjectBytes produce the same layout the check
 * expects, and the maker image from MakerField is both written and compared. Header fields are
 * little-endian, while each area opens with its own big-endian length.
 */
#include "project/ProjectFile.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "base/Format.h"
#include "base/SafeFile.h"
#include "base/Strings.h"

namespace orx {

namespace {

constexpr char kMagic[4] = {'O', 'R', 'X', 'E'};
// Header layout: the magic at 0, the format version (LE16) at 4, the total file length (LE32) at
// 6, the maker field at 10..69, and the area directory at 74. The directory holds four 8-byte
// entries, each an offset then a length, and ends at 106; bytes up to 122 are written as zero.
constexpr size_t kMakerOffset = 10;
constexpr size_t kMakerSize = 60;
constexpr size_t kDirectoryOffset = 74;

// Indexed by AreaIndex. With the header these capacities give kMaxProjectFileSize: 122 + 0x4000 +
// 0x8000 + 0x10000 + 0x10000 = 180346 bytes.
constexpr uint32_t kCapacity[kAreaCount] = {0x4000, 0x8000, 0x10000, 0x10000};
constexpr uint32_t kBase[kAreaCount] = {0x400000, 0x408000, 0x420000, 0x410000};

// The version is passed only for kNewerVersion, so that Message() can name the newer format.
FileCheck Fail(FileCheck::Status status, std::string reason, uint16_t version = 0) {
  FileCheck c;
  c.status = status;
  c.reason = std::move(reason);
  c.version = version;
  return c;
}

// Holds the maker text without its terminating zero, zero-padded to 60 bytes; BuildHeader writes
// this same image and CheckProjectBytes compares against it.
std::array<uint8_t, kMakerSize> MakerField() {
  std::array<uint8_t, kMakerSize> m{};
  std::memcpy(m.data(), text::kMakerString, sizeof(text::kMakerString) - 1);
  return m;
}

}  // namespace

// Out-of-range indexes give 0, 0 and an empty name instead of reading past the tables.
uint32_t AreaCapacity(int area) { return area >= 0 && area < kAreaCount ? kCapacity[area] : 0; }
uint32_t AreaBaseAddress(int area) { return area >= 0 && area < kAreaCount ? kBase[area] : 0; }
const char* AreaName(int area) {
  static const char* names[kAreaCount] = {"global", "string", "image", "screen"};
  return area >= 0 && area < kAreaCount ? names[area] : "";
}

// Each vector is sized to its full capacity once, so a read can copy an area's used length
// straight in; used starts at 0.
AreaBuffers::AreaBuffers() {
  for (int i = 0; i < kAreaCount; ++i) area[i].assign(kCapacity[i], 0);
}

// Zeroes the bytes but keeps each vector's size, so Span() still covers the whole capacity after a
// clear.
void AreaBuffers::Clear() {
  for (int i = 0; i < kAreaCount; ++i) {
    std::fill(area[i].begin(), area[i].end(), uint8_t{0});
    used[i] = 0;
  }
}

std::string FileCheck::Message() const {
  switch (status) {
    case kTooShort:
    case kCannotRead: return GetString(msg::kCannotReadFile);
    case kNewerVersion:
      // The high byte is shown as the major number and the low byte as the minor: 0x0102 prints as
      // 1 and 2.
      return Format(GetString(msg::kCannotReadVersion), version >> 8, version & 0xFF);
    // Goes through MessageFor with an empty path, so the system's reason is still appended.
    case kCannotOpen: return MessageFor(std::string());
    default: return {};
  }
}

std::string FileCheck::MessageFor(const std::string& path) const {
  if (status == kCannotOpen) {
    // The system's own "cannot open the file[PATH]" names the file; the
    // reason says why (missing, no permission, not a regular file).
    std::string text = Format(GetString(msg::kCannotOpenFile), path.c_str());
    if (!reason.empty()) text.append("\n").append(reason);
    return text;
  }
  std::string text = Message();
  // For other statuses the path follows after a blank line; kOk gives empty text and stays empty.
  if (!text.empty() && !path.empty()) text.append("\n\n").append(path);
  return text;
}

FileCheck CheckProjectBytes(std::span<const uint8_t> file) {
  const size_t length = file.size();
  // Runs first, so every later fixed-offset read of the header stays inside the span.
  if (length < kHeaderSize) return Fail(FileCheck::kTooShort, "file is shorter than the project header");
  const uint8_t* h = file.data();

  // The header's total length must equal the file size exactly, and this test comes before the
  // magic.
  if (LoadLE32(h + 6) != length)
    return Fail(FileCheck::kCannotRead, Format("header length %u differs from the file length %zu",
                                               LoadLE32(h + 6), length));
  if (std::memcmp(h, kMagic, 4) != 0) return Fail(FileCheck::kCannotRead, "not a project file (magic)");
  auto maker = MakerField();
  if (std::memcmp(h + kMakerOffset, maker.data(), kMakerSize) != 0)
    return Fail(FileCheck::kCannotRead, "maker field does not match");
  uint16_t version = LoadLE16(h + 4);
  if (version > kFormatVersion)
    return Fail(FileCheck::kNewerVersion, Format("format version %u.%u is newer", version >> 8, version & 0xFF),
                version);

  std::array<uint32_t, kAreaCount> offsets{}, lengths{};
  for (int i = 0; i < kAreaCount; ++i) {
    offsets[i] = LoadLE32(h + kDirectoryOffset + 8 * i);
    lengths[i] = LoadLE32(h + kDirectoryOffset + 8 * i + 4);
  }
  for (int i = 0; i < kAreaCount; ++i)
    if (offsets[i] >= length)
      return Fail(FileCheck::kCannotRead, Format("%s area offset lies beyond the file", AreaName(i)));
  // Summed in 64 bits so four lengths near 0xFFFFFFFF cannot wrap. The loop stops as soon as the
  // areas would need more bytes than follow the header. Example: lengths 0x100, 0x20, 6 and 6 sum
  // to 300, so only a 422-byte file passes the equality test below.
  uint64_t sum = 0;
  for (int i = 0; i < kAreaCount; ++i) {
    sum += lengths[i];
    if (sum > length - kHeaderSize)
      return Fail(FileCheck::kCannotRead, "area lengths exceed the file length");
  }
  if (sum + kHeaderSize != length)
    return Fail(FileCheck::kCannotRead, "area lengths do not add up to the file length");

  // The reader takes each area's length from the area's own first four bytes;
  // a length that disagrees with the header, passes the area's capacity or
  // the bytes left in the file would read past a buffer, so refuse it here.
  size_t pos = kHeaderSize;
  // Each area begins with its own big-endian length, and that length counts its four prefix bytes,
  // so pos += own steps to the next area. The six-byte minimum and the length - pos bound keep the
  // next LoadBE32 and the copy in ReadProjectBytes inside the file.
  for (int i = 0; i < kAreaCount; ++i) {
    if (length - pos < 6)
      return Fail(FileCheck::kCannotRead, Format("%s area is cut short", AreaName(i)));
    uint32_t own = LoadBE32(h + pos);
    if (own != lengths[i])
      return Fail(FileCheck::kCannotRead,
                  Format("%s area length %u differs from the header's %u", AreaName(i), own, lengths[i]));
    if (own > kCapacity[i])
      return Fail(FileCheck::kCannotRead, Format("%s area length %u exceeds its capacity", AreaName(i), own));
    if (own < 6 || own > length - pos)
      return Fail(FileCheck::kCannotRead, Format("%s area length %u is invalid", AreaName(i), own));
    pos += own;
  }
  // The status stays kOk, and the version is returned so a caller can see which format was read.
  FileCheck ok;
  ok.version = version;
  return ok;
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out, std::string* error,
                   bool* tooLarge) {
  return ReadRegularFile(path, maxSize, out, error, tooLarge);
}

FileCheck ValidateProjectFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  // A file over the largest valid size is refused as unreadable without its bytes being checked.
  // Any other read failure becomes kCannotOpen and carries the system's reason.
  if (!ReadWholeFile(path, kMaxProjectFileSize, &bytes, &error, &tooLarge))
    return tooLarge ? Fail(FileCheck::kCannotRead, "file is larger than any project")
                    : Fail(FileCheck::kCannotOpen, error);
  return CheckProjectBytes(bytes);
}

FileCheck ReadProjectBytes(std::span<const uint8_t> file, AreaBuffers& buffers) {
  FileCheck check = CheckProjectBytes(file);
  if (!check.ok()) return check;
  // Clearing happens only after the check has passed, so each area is zero beyond its used length.
  buffers.Clear();
  size_t pos = kHeaderSize;
  for (int i = 0; i < kAreaCount; ++i) {
    uint32_t own = LoadBE32(file.data() + pos);  // checked above
    // Copies the area together with its length prefix; the check bounded own by the area's
    // capacity, so the copy fits the buffer.
    std::memcpy(buffers.area[i].data(), file.data() + pos, own);
    buffers.used[i] = own;
    pos += own;
  }
  return check;
}

FileCheck ReadProjectFile(const std::string& path, AreaBuffers& buffers) {
  std::vector<uint8_t> bytes;
  std::string error;
  bool tooLarge = false;
  if (!ReadWholeFile(path, kMaxProjectFileSize, &bytes, &error, &tooLarge))
    return tooLarge ? Fail(FileCheck::kCannotRead, "file is larger than any project")
                    : Fail(FileCheck::kCannotOpen, error);
  return ReadProjectBytes(bytes, buffers);
}

std::array<uint8_t, kHeaderSize> BuildHeader(const std::array<uint32_t, kAreaCount>& used) {
  std::array<uint8_t, kHeaderSize> h{};
  std::memcpy(h.data(), kMagic, 4);
  StoreLE16(h.data() + 4, kFormatVersion);
  auto maker = MakerField();
  std::memcpy(h.data() + kMakerOffset, maker.data(), kMakerSize);
  // Offsets run on from the header's end. Used lengths 0x100, 0x20, 6 and 6 give offsets 122, 378,
  // 410 and 416, and a total of 422 is written at offset 6.
  uint32_t offset = kHeaderSize;
  for (int i = 0; i < kAreaCount; ++i) {
    StoreLE32(h.data() + kDirectoryOffset + 8 * i, offset);
    StoreLE32(h.data() + kDirectoryOffset + 8 * i + 4, used[i]);
    offset += used[i];
  }
  StoreLE32(h.data() + 6, offset);
  return h;
}

std::vector<uint8_t> BuildProjectBytes(const AreaBuffers& buffers) {
  std::array<uint32_t, kAreaCount> used{};
  // Clamped to capacity so the insert below never reads past an area vector. The result passes
  // CheckProjectBytes only when each area's first four bytes hold its used length in big-endian
  // form and that length is at least 6.
  for (int i = 0; i < kAreaCount; ++i) used[i] = std::min(buffers.used[i], kCapacity[i]);
  auto header = BuildHeader(used);
  std::vector<uint8_t> out(header.begin(), header.end());
  for (int i = 0; i < kAreaCount; ++i)
    out.insert(out.end(), buffers.area[i].begin(), buffers.area[i].begin() + used[i]);
  return out;
}

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error) {
  return WriteFileSafely(path, bytes, error);
}

bool WriteProjectFile(const std::string& path, const AreaBuffers& buffers, std::string* error) {
  auto bytes = BuildProjectBytes(buffers);
  return WriteFileAtomically(path, bytes, error);
}

}  // namespace orx
