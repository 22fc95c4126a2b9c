#pragma once
// The project file container: a 122-byte little-endian header, then the four
// panel memory areas in the order global, string, image, screen, each at its
// used length. The areas are the panel's own images, so the container only
// validates, reads and writes them.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orx {

inline constexpr size_t kHeaderSize = 122;
inline constexpr uint16_t kFormatVersion = 0x0100;

// Area indexes in file order.
enum AreaIndex : int { kAreaGlobal = 0, kAreaString = 1, kAreaImage = 2, kAreaScreen = 3 };
inline constexpr int kAreaCount = 4;

uint32_t AreaCapacity(int area);
uint32_t AreaBaseAddress(int area);
const char* AreaName(int area);  // "global", "string", "image", "screen"

// Largest file that can be valid: the header and four full areas.
inline constexpr size_t kMaxProjectFileSize = kHeaderSize + 0x4000 + 0x8000 + 0x10000 + 0x10000;

// The four area buffers at full capacity, and the used length of each.
struct AreaBuffers {
  AreaBuffers();
  std::array<std::vector<uint8_t>, kAreaCount> area;
  std::array<uint32_t, kAreaCount> used{};

  std::span<uint8_t> Span(int index) { return area[index]; }
  std::span<const uint8_t> Span(int index) const { return area[index]; }
  std::span<const uint8_t> Used(int index) const {
    return std::span<const uint8_t>(area[index]).first(used[index]);
  }
  void Clear();
};

struct FileCheck {
  enum Status {
    kOk = 0,
    kTooShort,      // shorter than the header: told as a damaged file (62047)
    kCannotRead,    // message 62047
    kNewerVersion,  // message 62048
    kCannotOpen,    // missing, unreadable or no regular file: the system's reason
  };
  Status status = kOk;
  uint16_t version = 0;
  std::string reason;  // a short technical reason (for logs and the CLI)

  bool ok() const { return status == kOk; }
  // The text the editor shows; empty for kOk. A file shorter than the header
  // is as damaged as any other, so it gets the same message.
  std::string Message() const;
  // Message() followed by the file's name, so the user knows which file was
  // refused (the file names a project was opened by are not always shown).
  std::string MessageFor(const std::string& path) const;
};

// Header checks in the documented order, then the area checks: each area's
// own length (its first four bytes) must lie within its capacity, within the
// bytes left in the file, be at least the six-byte prefix, and equal the
// header's length field.
FileCheck CheckProjectBytes(std::span<const uint8_t> file);

// Reads the whole file (refusing files larger than any valid project).
FileCheck ValidateProjectFile(const std::string& path);

// Validates and fills the buffers (cleared over their whole capacity only
// after validation passed). On failure the buffers are left as they were.
FileCheck ReadProjectFile(const std::string& path, AreaBuffers& buffers);
FileCheck ReadProjectBytes(std::span<const uint8_t> file, AreaBuffers& buffers);

std::array<uint8_t, kHeaderSize> BuildHeader(const std::array<uint32_t, kAreaCount>& used);

// The complete file image for the buffers' used lengths.
std::vector<uint8_t> BuildProjectBytes(const AreaBuffers& buffers);

// Writes the file through WriteFileSafely (base/SafeFile.h): a temporary
// file beside the target, renamed over it once complete, so a failed save
// never destroys the previous file. error receives the reason.
bool WriteProjectFile(const std::string& path, const AreaBuffers& buffers, std::string* error);

// WriteFileSafely and ReadRegularFile under the names the project code has
// always used: any bytes written the safe way, and a whole regular file read
// without ever blocking on a FIFO or device.
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error);
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>* out,
                   std::string* error, bool* tooLarge = nullptr);

}  // namespace orx
