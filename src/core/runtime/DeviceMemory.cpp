#include "runtime/DeviceMemory.h"

#include <cctype>

#include "base/Bcd.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/TagAddressBlock.h"

namespace orx {
namespace {

constexpr uint16_t kHighestBit = 15;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A panel word number as the panel memory rules store it: 1 to 4 decimal
// digits (a long at 999 reaches word 1000).
std::optional<unsigned> PanelWordNumber(const std::string& stored) {
  if (stored.empty() || stored.size() > 4) return std::nullopt;
  unsigned n = 0;
  for (char c : stored) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

uint32_t WidthMask(uint16_t dataSize) {
  if (dataSize == kSizeBit) return 1;
  return dataSize == kSizeLong ? 0xFFFFFFFFu : 0xFFFFu;
}

bool IsDecimalFormat(uint16_t format) { return format != kFormatHex && format != kFormatBcd; }

std::optional<DeviceRef> RefFromBlock(const TagAddressBlock& block, uint32_t valueSize, bool driverForm) {
  if (block.channel > 2) return std::nullopt;
  DeviceRef ref;
  ref.type = DeviceTypeOfValueSize(valueSize);
  ref.word.channel = block.channel;
  // The panel's own area has no stations; a damaged record may still carry one.
  ref.word.station = block.channel == 0 ? 0 : block.station;
  ref.word.driverForm = block.channel != 0 && driverForm;
  const std::string stored = block.AddressText();
  if (stored.empty()) return std::nullopt;
  if (!ref.word.driverForm) {
    const auto number = PanelWordNumber(stored);
    if (!number) return std::nullopt;
    ref.word.stored = std::to_string(*number);
  } else {
    ref.word.stored = stored;
  }
  if (ref.type == DeviceType::kBit) {
    // A bit number the panel cannot hold would land on another word's bits.
    if (block.driverValue > kHighestBit) return std::nullopt;
    ref.bit = block.driverValue;
  }
  return ref;
}

}  // namespace

DeviceType DeviceTypeOfValueSize(uint32_t valueSize) {
  if (valueSize == 1) return DeviceType::kBit;
  if (valueSize == 4) return DeviceType::kLong;
  return DeviceType::kWord;
}

std::optional<DeviceRef> ResolveBlock(const TagAddressBlock& block, uint32_t valueSize) {
  // Without the slots the form is told by the text: the panel memory rules
  // store a plain word number, the drivers their own longer forms.
  const bool panelForm = PanelWordNumber(block.AddressText()).has_value();
  return RefFromBlock(block, valueSize, !panelForm);
}

std::optional<DeviceRef> ResolveBlock(const TagAddressBlock& block, uint32_t valueSize,
                                      const DriverSlots& drivers) {
  const CPlcDriver* driver = drivers.Find(block.channel);
  return RefFromBlock(block, valueSize, driver != nullptr && driver->SpeaksDriverSyntax());
}

std::optional<DeviceRef> ResolveAddress(const CTagAddress& address, uint32_t valueSize,
                                        const DriverSlots& drivers) {
  if (address.Channel() > 2) return std::nullopt;
  bool encoded = false;
  const TagAddressBlock block = address.EncodeBlock(drivers, valueSize, &encoded);
  if (!encoded) return std::nullopt;
  return ResolveBlock(block, valueSize, drivers);
}

uint16_t DeviceMemory::ReadWord(const DeviceWord& word) const {
  const auto it = m_words.find(word);
  return it == m_words.end() ? 0 : it->second;
}

void DeviceMemory::WriteWord(const DeviceWord& word, uint16_t value) { m_words[word] = value; }

uint32_t DeviceMemory::Read(const DeviceRef& ref) const {
  switch (ref.type) {
    case DeviceType::kBit:
      return (ReadWord(ref.word) >> (ref.bit & kHighestBit)) & 1u;
    case DeviceType::kLong:
      return ReadWord(ref.word) | (static_cast<uint32_t>(ReadWord(NextWord(ref.word))) << 16);
    case DeviceType::kWord:
      break;
  }
  return ReadWord(ref.word);
}

void DeviceMemory::Write(const DeviceRef& ref, uint32_t value) {
  switch (ref.type) {
    case DeviceType::kBit: {
      const uint16_t mask = static_cast<uint16_t>(1u << (ref.bit & kHighestBit));
      const uint16_t old = ReadWord(ref.word);
      WriteWord(ref.word, static_cast<uint16_t>(value != 0 ? (old | mask) : (old & ~mask)));
      return;
    }
    case DeviceType::kLong:
      WriteWord(ref.word, static_cast<uint16_t>(value & 0xFFFF));
      WriteWord(NextWord(ref.word), static_cast<uint16_t>(value >> 16));
      return;
    case DeviceType::kWord:
      break;
  }
  WriteWord(ref.word, static_cast<uint16_t>(value & 0xFFFF));
}

DeviceWord DeviceMemory::NextWord(const DeviceWord& word) {
  DeviceWord next = word;
  if (!word.driverForm) {
    const auto number = PanelWordNumber(word.stored);
    next.stored = std::to_string(number ? *number + 1 : 0);
    return next;
  }
  // The drivers keep the word offset in the trailing hexadecimal digits:
  // count them up with carry, keeping their width and case. The area part
  // before them is never touched, so a carry out of the last digit wraps.
  std::string& s = next.stored;
  size_t i = s.size();
  while (i > 0 && HexDigitValue(s[i - 1]) >= 0) {
    --i;
    char& c = s[i];
    const int v = HexDigitValue(c);
    if (v < 15) {
      const bool lower = std::islower(static_cast<unsigned char>(c)) != 0;
      const int n = v + 1;
      c = static_cast<char>(n < 10 ? '0' + n : (lower ? 'a' : 'A') + n - 10);
      return next;
    }
    c = '0';
  }
  return next;
}

int64_t DecodeDeviceValue(uint32_t raw, uint16_t dataSize, bool isSigned, uint16_t format) {
  const uint32_t v = raw & WidthMask(dataSize);
  if (dataSize == kSizeBit) return v;
  if (format == kFormatBcd) return FromBcd(v);
  if (isSigned && IsDecimalFormat(format)) {
    return dataSize == kSizeLong ? static_cast<int64_t>(static_cast<int32_t>(v))
                                 : static_cast<int64_t>(static_cast<int16_t>(v));
  }
  return v;
}

uint32_t EncodeDeviceValue(int64_t value, uint16_t dataSize, uint16_t format) {
  if (dataSize == kSizeBit) return value != 0 ? 1 : 0;
  if (format == kFormatBcd) {
    // Wrapped to the digits the width holds, as the nibbles would wrap.
    const int64_t modulus = dataSize == kSizeLong ? 100000000LL : 10000LL;
    int64_t d = value % modulus;
    if (d < 0) d += modulus;
    return ToBcd(static_cast<uint32_t>(d));
  }
  return static_cast<uint32_t>(static_cast<uint64_t>(value)) & WidthMask(dataSize);
}

}  // namespace orx
