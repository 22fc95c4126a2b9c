#pragma once
// The simulated memory a previewed project runs against: the panel's own
// word area (channel 0) and one device memory per PLC channel and station.
//
// A device word is named by its channel, station and the stored form its
// channel's address converter makes of it (the same form the project file
// keeps), so every address that names the same word -- typed differently, a
// bit inside it, the low word of a long -- meets the same storage. A bit is a
// bit of its word (the converter's bit number); a long is two words, the low
// word at the address and the high word at the next one. The next word of a
// panel-memory form is the next word number; of a PLC driver's stored form it
// is the form whose trailing hexadecimal digits count one up (the drivers
// keep the word offset there).
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orx {

class CTagAddress;
struct DriverSlots;
struct TagAddressBlock;

struct DeviceWord {
  uint16_t channel = 0;  // 0 the panel's own area, 1 or 2 a PLC channel
  uint16_t station = 0;  // always 0 on channel 0
  std::string stored;    // the converter's stored form of the word
  bool driverForm = false;  // a PLC driver's form (else the panel-memory form)

  auto operator<=>(const DeviceWord&) const = default;
};

enum class DeviceType : uint8_t { kBit = 1, kWord = 2, kLong = 4 };

// A resolved address: the word, what is read there, and the bit for a bit.
struct DeviceRef {
  DeviceWord word;
  DeviceType type = DeviceType::kWord;
  uint16_t bit = 0;  // 0..15, bits only

  bool operator==(const DeviceRef&) const = default;
};

// The data type an address block is converted with: 1 bit, 2 word, 4 long.
DeviceType DeviceTypeOfValueSize(uint32_t valueSize);

// A tag's or key's address block as the panel reaches it: its address text
// through the channel's converter, as a record is encoded. Nothing when the
// converter refuses the text or the channel is not 0, 1 or 2 (a constant).
std::optional<DeviceRef> ResolveAddress(const CTagAddress& address, uint32_t valueSize,
                                        const DriverSlots& drivers);
// A block as stored in a record (resources, function keys): its stored form
// and converter value as they are.
std::optional<DeviceRef> ResolveBlock(const TagAddressBlock& block, uint32_t valueSize);
// The same with the slots at hand: the channel's slot tells whether the
// stored form is its driver's or the panel-memory form (the variant above
// has to tell it from the text: a plain word number is the panel form).
std::optional<DeviceRef> ResolveBlock(const TagAddressBlock& block, uint32_t valueSize,
                                      const DriverSlots& drivers);

// "CH:STATION:ADDRESS" as typed in the preview (CH 0 the panel's own area,
// 1 or 2 a channel; ADDRESS as the Input Address dialog takes it: a special
// buffer name, a panel word or bit, or a driver's "AREA" + address such as
// "D100"). A text the channel accepts as a word is a word; otherwise as a
// bit; a trailing "@bit", "@word" or "@long" names the type. On failure
// returns nothing and says why in *error.
std::optional<DeviceRef> ParseDeviceRef(std::string_view text, const DriverSlots& drivers,
                                        std::string* error);
// The reference as the preview shows it again ("0:0:RTC_SEC", "1:0:D100",
// "0:0:12F"), from the channel's converter.
std::string DescribeDeviceRef(const DeviceRef& ref, const DriverSlots& drivers);

class DeviceMemory {
 public:
  // Every word reads 0 until written.
  uint16_t ReadWord(const DeviceWord& word) const;
  void WriteWord(const DeviceWord& word, uint16_t value);

  // A bit as 0 or 1, a word, or a long (low word, then high word); the value
  // as stored, before any signed or BCD reading.
  uint32_t Read(const DeviceRef& ref) const;
  // A bit takes 0 for 0 and 1 for any other value; a word its low 16 bits.
  void Write(const DeviceRef& ref, uint32_t value);

  // The word after `word` (the high word of a long starting there).
  static DeviceWord NextWord(const DeviceWord& word);

  // The storage of a word, made (as 0) when it has none yet, for a writer
  // that comes back to the same word often (the panel's own buffers, every
  // scan). The reference lasts until Clear().
  uint16_t& WordStorage(const DeviceWord& word) { return m_words[word]; }

  // Every word written so far, for the device table.
  const std::map<DeviceWord, uint16_t>& Words() const { return m_words; }
  void Clear() { m_words.clear(); }

 private:
  std::map<DeviceWord, uint16_t> m_words;
};

// A stored value as a number: signed values of their width sign-extended,
// BCD nibbles read as decimal digits (a nibble above 9 counts as its value).
int64_t DecodeDeviceValue(uint32_t raw, uint16_t dataSize, bool isSigned, uint16_t format);
// The inverse: a number into the stored form of the width and format
// (wrapped to the width; BCD digits as nibbles).
uint32_t EncodeDeviceValue(int64_t value, uint16_t dataSize, uint16_t format);

}  // namespace orx
