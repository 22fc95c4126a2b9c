/*
 * Builds the six-byte area prefix: StoreAreaPrefix writes the used length first and then the sum,
 * which starts at offset 6 so the prefix never counts itself.
 */
#include "base/Checksum.h"

#include <algorithm>

#include "base/ByteOrder.h"

namespace orx {

uint16_t AreaChecksum(std::span<const uint8_t> area, uint32_t usedLength) {
  size_t end = std::min<size_t>(usedLength, area.size());
  uint16_t sum = 0;
  for (size_t i = 6; i < end; ++i) sum = static_cast<uint16_t>(sum + area[i]);
  return sum;
}

void StoreAreaPrefix(std::span<uint8_t> area, uint32_t usedLength) {
  if (area.size() < 6) return;
  StoreBE32(area.data(), usedLength);
  StoreBE16(area.data() + 4, AreaChecksum(area, usedLength));
}

}  // namespace orx
