#pragma once
// The 62-byte data-source block carried by every data-bound tag, every
// function key and every resource record, in host order. Stored big-endian:
//   0  40 bytes  device address in its stored form (zero padded)
//  40  u16       data size: 1 bit, 2 word, 3 long
//  42  u16       value the address converter returned with the stored form
//                (the bit number for panel memory)
//  44  u16       display format: 1 DEC, 2 HEX, 3 BCD
//  46  u16       signed flag
//  48  u16       reserved, written back as read
//  50  u32       minimum for operator input
//  54  u32       maximum for operator input
//  58  u16       channel: 0 "S", 1 "Ch1", 2 "Ch2" (3 marks a constant operand)
//  60  u16       station 0..31
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orx {

class ByteReader;
class ByteWriter;

enum DataSize : uint16_t { kSizeBit = 1, kSizeWord = 2, kSizeLong = 3 };
enum DisplayFormat : uint16_t { kFormatDec = 1, kFormatHex = 2, kFormatBcd = 3 };

struct TagAddressBlock {
  static constexpr size_t kSize = 62;
  static constexpr size_t kAddressSize = 40;

  std::array<uint8_t, kAddressSize> address{};
  uint16_t dataSize = kSizeWord;
  uint16_t driverValue = 0;
  uint16_t format = kFormatDec;
  uint16_t isSigned = 0;
  uint16_t reserved = 0;
  uint32_t minimum = 0;
  uint32_t maximum = 65535;
  uint16_t channel = 0;
  uint16_t station = 0;

  // The stored form as text (up to the first zero byte).
  std::string AddressText() const;
  // Sets the stored form from text, cut to 40 bytes and zero padded.
  void SetAddressText(const std::string& text);

  void Encode(ByteWriter& out, size_t offset) const;
  static TagAddressBlock Decode(const ByteReader& in, size_t offset);

  bool operator==(const TagAddressBlock&) const = default;
};

// The full range of a data-bound value for its data size, signed flag and
// display format (minimum and maximum as the block stores them).
struct ValueRange {
  int64_t minimum;
  int64_t maximum;
};
ValueRange ValueRangeFor(uint16_t dataSize, bool isSigned, uint16_t format);
// Sets the block's minimum and maximum to the full range of its combination
// (two's complement for a signed minimum).
void ResetToFullRange(TagAddressBlock& block);

}  // namespace orx
