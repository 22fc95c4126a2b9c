#pragma once
// The area prefix shared by every panel memory area and downloaded image:
// used length (u32, big-endian) at offset 0 and the 16-bit sum of the bytes
// from offset 6 up to the used length at offset 4.
#include <cstdint>
#include <span>

namespace orx {

// Sum modulo 65536 of the bytes [6, usedLength); a used length beyond the
// buffer is cut to the buffer.
uint16_t AreaChecksum(std::span<const uint8_t> area, uint32_t usedLength);

// Stores the used length and the checksum into the first six bytes.
void StoreAreaPrefix(std::span<uint8_t> area, uint32_t usedLength);

}  // namespace orx
