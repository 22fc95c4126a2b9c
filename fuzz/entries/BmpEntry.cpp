// A BMP file as the editor reads a picture from the PC. Rules: nothing
// crashes or reads outside the file; an accepted picture has a size within
// the reader's limits, and the 1-bit BMP the editor exports from it reads
// back to the same dots.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "base/BmpReader.h"

namespace orx::fuzz {

int BmpFile(const uint8_t* data, size_t size) {
  std::string error;
  const std::optional<MonoBitmap> bitmap = DecodeBmp(std::span<const uint8_t>(data, size), &error);
  if (!bitmap) {
    Check(!error.empty(), "a refused picture says why");
    return 0;
  }
  Check(bitmap->Width() > 0 && bitmap->Width() <= kBmpMaxDimension && bitmap->Height() > 0 &&
            bitmap->Height() <= kBmpMaxDimension,
        "an accepted picture has a size within the limits");
  Check(bitmap->Bits().size() == static_cast<size_t>(bitmap->Stride()) * static_cast<size_t>(bitmap->Height()),
        "an accepted picture holds every row");
  const std::vector<uint8_t> exported = EncodeBmp1(*bitmap);
  const std::optional<MonoBitmap> back = DecodeBmp(exported, &error);
  Check(back.has_value(), "an exported picture reads back", error);
  Check(*back == *bitmap, "an exported picture reads back to the same dots");
  return 0;
}

}  // namespace orx::fuzz
