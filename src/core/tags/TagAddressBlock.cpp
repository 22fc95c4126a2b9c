#include "tags/TagAddressBlock.h"

#include "base/ByteReader.h"

namespace orx {

std::string TagAddressBlock::AddressText() const {
  size_t n = 0;
  while (n < address.size() && address[n] != 0) ++n;
  return std::string(address.begin(), address.begin() + n);
}

void TagAddressBlock::SetAddressText(const std::string& text) {
  address.fill(0);
  const size_t n = text.size() < address.size() ? text.size() : address.size();
  for (size_t i = 0; i < n; ++i) address[i] = static_cast<uint8_t>(text[i]);
}

void TagAddressBlock::Encode(ByteWriter& out, size_t offset) const {
  // Range checked once so a block is either written whole or not at all.
  if (!out.InRange(offset, kSize)) {
    out.Fill(offset, kSize, 0);  // marks the writer failed, writes nothing
    return;
  }
  out.Bytes(offset, address);
  out.U16(offset + 40, dataSize);
  out.U16(offset + 42, driverValue);
  out.U16(offset + 44, format);
  out.U16(offset + 46, isSigned);
  out.U16(offset + 48, reserved);
  out.U32(offset + 50, minimum);
  out.U32(offset + 54, maximum);
  out.U16(offset + 58, channel);
  out.U16(offset + 60, station);
}

TagAddressBlock TagAddressBlock::Decode(const ByteReader& in, size_t offset) {
  TagAddressBlock b;
  in.Bytes(offset, b.address);
  b.dataSize = in.U16(offset + 40);
  b.driverValue = in.U16(offset + 42);
  b.format = in.U16(offset + 44);
  b.isSigned = in.U16(offset + 46);
  b.reserved = in.U16(offset + 48);
  b.minimum = in.U32(offset + 50);
  b.maximum = in.U32(offset + 54);
  b.channel = in.U16(offset + 58);
  b.station = in.U16(offset + 60);
  return b;
}

ValueRange ValueRangeFor(uint16_t dataSize, bool isSigned, uint16_t format) {
  // Only data size 3 is a long; bit blocks and unknown sizes count as a word
  // so a damaged record still gets a range the panel can hold.
  const bool isLong = dataSize == kSizeLong;
  switch (format) {
    case kFormatHex:
      return {0, isLong ? 0xFFFFFFFFLL : 0xFFFFLL};
    case kFormatBcd:
      return {0, isLong ? 0x99999999LL : 0x9999LL};
    default:  // DEC, and any unknown format shown as DEC
      if (isSigned) {
        return isLong ? ValueRange{-2147483648LL, 2147483647LL} : ValueRange{-32768, 32767};
      }
      return {0, isLong ? 4294967295LL : 65535LL};
  }
}

void ResetToFullRange(TagAddressBlock& block) {
  const ValueRange r = ValueRangeFor(block.dataSize, block.isSigned != 0, block.format);
  // A negative minimum is kept in two's complement, as the panel compares it.
  block.minimum = static_cast<uint32_t>(static_cast<int32_t>(r.minimum));
  block.maximum = static_cast<uint32_t>(r.maximum);
}

}  // namespace orx
