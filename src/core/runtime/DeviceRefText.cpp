// The preview's way of naming a device: "CH:STATION:ADDRESS", the address
// written as the Input Address dialog takes it, and the same text back.
#include <algorithm>
#include <cctype>
#include <vector>

#include "plc/BuiltinAddressRules.h"
#include "plc/CPlcDriver.h"
#include "plc/SpecialBuffers.h"
#include "runtime/DeviceMemory.h"
#include "tags/DriverSlots.h"

namespace orx {
namespace {

// The result builtin::BuildDownAddr gives when it has built a stored form; PanelForm treats any
// other result as a refusal.
constexpr int32_t kBuiltinDone = 2;
// The highest station ParseDeviceRef accepts; its error text says "0 to 31", so the two must
// change together.
constexpr unsigned kMaxStation = 31;

// Each byte goes through unsigned char before std::toupper, because a byte above 127 passed as a
// negative char is outside what toupper accepts.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Accepts one to three decimal digits and nothing else: "007" reads 7, while "", "+1" and "1000"
// give nothing. The length cap also keeps n far from overflow. The caller checks the range.
std::optional<unsigned> SmallNumber(std::string_view text) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  unsigned n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

// The enum values are the 1, 2 and 4 data-type codes the converters take, so the cast is the
// conversion.
uint32_t DataTypeOf(DeviceType type) { return static_cast<uint32_t>(type); }

// The panel memory form: a special buffer by name (words and bit 0 of its
// word; never a long, which would span two buffers), else the panel rules.
std::optional<DeviceRef> PanelForm(const std::string& text, DeviceType type, uint16_t channel,
                                   uint16_t station) {
  DeviceRef ref;
  ref.type = type;
  ref.word.channel = channel;
  ref.word.station = station;
  // The name is upper-cased, so buffer names match in any case. A long skips the lookup and goes
  // on to the panel rules. A bit found here keeps bit 0 of the buffer's word.
  if (const SpecialBuffer* sb = SpecialBuffers::FindByName(Upper(text)); sb && type != DeviceType::kLong) {
    ref.word.stored = std::to_string(sb->word);
    return ref;
  }
  std::string address = text;
  // The panel rules first check the text, and only a text they accept is built into a stored form.
  if (builtin::ValidCheck(DataTypeOf(type), address) != 0) return std::nullopt;
  uint16_t bit = 0;
  std::string stored;
  if (builtin::BuildDownAddr(DataTypeOf(type), address, &bit, &stored) != kBuiltinDone) return std::nullopt;
  ref.word.stored = stored;
  // A word or a long keeps bit 0, because DeviceRef equality compares the bit and
  // DescribeDeviceRef's round trip depends on that.
  if (type == DeviceType::kBit) ref.bit = bit;
  return ref;
}

// A driver's form: the text starts with one of its areas for the data type
// (the longest that fits, so "TN" wins over "T") and the rest is an address
// the driver accepts in that area.
std::optional<DeviceRef> DriverForm(const CPlcDriver& driver, const std::string& text, DeviceType type,
                                    uint16_t channel, uint16_t station) {
  std::vector<std::string> areas = driver.GetTypeAreaList(DataTypeOf(type));
  // A driver with no areas for the type gets one empty area, so the whole text is passed to it as
  // the address.
  if (areas.empty()) areas.emplace_back();
  // Longest first, with equal lengths kept in the driver's order. Example: with {"T", "TN"} and
  // the text "TN5", "TN" is tried first with the address "5"; tried the other way, "T" would hand
  // "N5" to the driver.
  std::stable_sort(areas.begin(), areas.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const std::string upper = Upper(text);
  for (const std::string& area : areas) {
    // Case-insensitive prefix test. A text shorter than the area compares unequal and is skipped.
    if (upper.compare(0, area.size(), Upper(area)) != 0) continue;
    std::string address = text.substr(area.size());
    // An area name with nothing after it names no device.
    if (address.empty()) continue;
    if (driver.ValidCheck(DataTypeOf(type), area, address) != 0) continue;
    uint16_t bit = 0;
    std::string stored;
    // Its return value is not used; an empty stored form below is what counts as a refusal.
    driver.BuildDownAddr(DataTypeOf(type), area, address, &bit, &stored);
    if (stored.empty()) continue;
    // A bit number above 15 cannot lie inside one 16-bit word, so this area is skipped and the
    // next one is tried.
    if (type == DeviceType::kBit && bit > 15) continue;
    DeviceRef ref;
    ref.type = type;
    // driverForm set here makes DescribeDeviceRef read the stored form back through the driver.
    ref.word = {channel, station, stored, true};
    if (type == DeviceType::kBit) ref.bit = bit;
    return ref;
  }
  return std::nullopt;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<DeviceRef> ParseDeviceRef(std::string_view text, const DriverSlots& drivers,
                                        std::string* error) {
  // Only the first two colons split the text; any later colon stays part of the address. When
  // there is no first colon, second stays npos as well.
  const size_t first = text.find(':');
  const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  if (second == std::string_view::npos) {
    SetError(error, "expected CH:STATION:ADDRESS, got \"" + std::string(text) + "\"");
    return std::nullopt;
  }
  const auto channel = SmallNumber(text.substr(0, first));
  if (!channel || *channel > 2) {
    SetError(error, "the channel must be 0, 1 or 2");
    return std::nullopt;
  }
  const auto station = SmallNumber(text.substr(first + 1, second - first - 1));
  if (!station || *station > kMaxStation) {
    SetError(error, "the station must be 0 to 31");
    return std::nullopt;
  }
  if (*channel == 0 && *station != 0) {
    SetError(error, "the panel's own area has station 0 only");
    return std::nullopt;
  }
  std::string address(text.substr(second + 1));
  // Without a suffix, a word is tried before a bit. So on channel 0 "120" is word 120, and bit 0
  // of word 12 needs "@bit". rfind takes the last '@', so an earlier '@' stays in the address.
  std::vector<DeviceType> types = {DeviceType::kWord, DeviceType::kBit};
  if (const size_t at = address.rfind('@'); at != std::string::npos) {
    const std::string suffix = Upper(std::string_view(address).substr(at + 1));
    if (suffix == "BIT") {
      types = {DeviceType::kBit};
    } else if (suffix == "WORD") {
      types = {DeviceType::kWord};
    } else if (suffix == "LONG") {
      types = {DeviceType::kLong};
    } else {
      SetError(error, "unknown type \"@" + address.substr(at + 1) + "\" (use @bit, @word or @long)");
      return std::nullopt;
    }
    // The suffix is removed before the empty check, so "1:0:@word" fails as having no address.
    address.erase(at);
  }
  if (address.empty()) {
    SetError(error, "no address after CH:STATION:");
    return std::nullopt;
  }
  const uint16_t ch = static_cast<uint16_t>(*channel);
  const uint16_t st = static_cast<uint16_t>(*station);
  const CPlcDriver* driver = drivers.Find(ch);
  // A PLC channel without a driver, or whose driver does not speak driver syntax, falls back to
  // the panel rules. The reference keeps the channel number, with driverForm false.
  const bool driverForm = ch != 0 && driver != nullptr && driver->SpeaksDriverSyntax();
  for (DeviceType type : types) {
    // The first type that resolves wins. A suffix leaves only one type to try.
    auto ref = driverForm ? DriverForm(*driver, address, type, ch, st) : PanelForm(address, type, ch, st);
    if (ref) return ref;
  }
  SetError(error, "\"" + address + "\" is not an address of channel " + std::to_string(ch));
  return std::nullopt;
}

std::string DescribeDeviceRef(const DeviceRef& ref, const DriverSlots& drivers) {
  std::string address;
  const CPlcDriver* driver = drivers.Find(ref.word.channel);
  if (ref.word.driverForm && driver != nullptr && driver->SpeaksDriverSyntax()) {
    std::string area, text;
    // The driver turns the stored form back into area and address; when it gives no text, the raw
    // stored form is shown instead.
    driver->BuildUpAddr(DataTypeOf(ref.type), ref.word.stored, &area, &text, ref.bit);
    address = text.empty() ? ref.word.stored : area + text;
  } else {
    const SpecialBuffer* sb = nullptr;
    // Only a word whose stored form is at most four plain decimal digits is looked up as a special
    // buffer. Bits and longs always show as numbers.
    if (ref.type == DeviceType::kWord) {
      unsigned n = 0;
      bool digits = !ref.word.stored.empty();
      for (char c : ref.word.stored) {
        if (c < '0' || c > '9') digits = false;
        else n = n * 10 + static_cast<unsigned>(c - '0');
      }
      if (digits && ref.word.stored.size() <= 4) sb = SpecialBuffers::FindByWord(n);
    }
    if (sb != nullptr) {
      address = std::string(sb->name);
    } else if (ref.type == DeviceType::kBit) {
      const char* hex = "0123456789ABCDEF";
      // A panel bit is written as its word followed by one hex digit for the bit: word "12", bit
      // 15 gives "12F".
      address = ref.word.stored + hex[ref.bit & 15];
    } else {
      address = ref.word.stored;
    }
  }
  std::string text =
      std::to_string(ref.word.channel) + ":" + std::to_string(ref.word.station) + ":" + address;
  // Say the type when the text alone would be read as another one (a long,
  // or a panel bit such as bit 0 of word 12, "120", which reads as word 120).
  std::string ignored;
  const auto back = ParseDeviceRef(text, drivers, &ignored);
  // A long always gets "@long", since parsing without a suffix tries only word and bit. A text
  // that does not parse back at all also gets its suffix.
  if (!back || !(*back == ref)) {
    text += ref.type == DeviceType::kBit ? "@bit" : ref.type == DeviceType::kLong ? "@long" : "@word";
  }
  return text;
}

}  // namespace orx
