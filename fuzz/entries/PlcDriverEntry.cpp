// Address texts through each driver library in Protocols/ (and through the
// panel memory rules a slot without a library uses), both as the driver's
// own functions see them and as the editor feeds them: a stored address
// block read from a record, decoded for display, entered again and encoded.
// Rules: nothing crashes or overruns, in the editor or in the library (the
// libraries are built with the same sanitizers); an address a driver
// accepts is written in its normal form, which it accepts again unchanged;
// what a driver encodes it decodes to the same area, address and bit, and
// what it decodes it encodes to the same stored form.
//
// Input: the driver (0 = no library), the data type, a bit number, then an
// area name, an address text and a stored form (each ended by a zero byte),
// then a 62-byte stored address block.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "base/ByteReader.h"
#include "plc/AddressEntry.h"
#include "plc/CPlcDriver.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"

namespace orx::fuzz {

namespace {

constexpr int32_t kBuiltinDone = 2;

// Slot 1 with each library of Protocols/ loaded (mode 3); index 0 has none.
std::vector<std::unique_ptr<CPlcDriver>>& Drivers() {
  static auto* drivers = [] {
    auto* list = new std::vector<std::unique_ptr<CPlcDriver>>();
    list->push_back(std::make_unique<CPlcDriver>(1));
    std::vector<std::filesystem::path> libraries;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(World().app.ProtocolFolder(), ec))
      if (entry.path().extension() == ".so") libraries.push_back(entry.path());
    std::sort(libraries.begin(), libraries.end());
    for (const auto& path : libraries) {
      auto driver = std::make_unique<CPlcDriver>(1);
      std::string error;
      if (!driver->Load(path.string(), &error)) Fail("a driver library loads", error);
      driver->SetTypeCode(0x0101);
      list->push_back(std::move(driver));
    }
    return list;
  }();
  return *drivers;
}

std::string Upper(std::string s) {
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return s;
}

// What the editor takes as a successful conversion (a library's status
// values are its own; only the built-in rules report success by value).
bool Encoded(const CPlcDriver& driver, int32_t result, const std::string& stored) {
  return driver.HasLibrary() ? !stored.empty() : result == kBuiltinDone;
}
bool Decoded(const CPlcDriver& driver, int32_t result, const std::string& address) {
  return driver.HasLibrary() ? result == 0 && !address.empty() : result == kBuiltinDone;
}

void CheckAddressText(const CPlcDriver& driver, uint32_t type, const std::string& area, const std::string& text) {
  std::string normal = text;
  if (driver.ValidCheck(type, area, normal) != 0) return;
  std::string again = normal;
  Check(driver.ValidCheck(type, area, again) == 0 && again == normal, "a normal address text is valid as it is",
        area + "|" + text + "|" + normal);
  uint16_t bit = 0;
  std::string stored;
  const int32_t down = driver.BuildDownAddr(type, area, normal, &bit, &stored);
  Check(Encoded(driver, down, stored), "a valid address encodes", area + "|" + normal);
  std::string upArea, upAddress;
  const int32_t up = driver.BuildUpAddr(type, stored, &upArea, &upAddress, bit);
  Check(Decoded(driver, up, upAddress), "an encoded address decodes", stored);
  // A library writes addresses without leading zeros, so its normal form is
  // exactly what it decodes; the panel memory rules keep a word's text as
  // typed, so only the stored form has to come back.
  if (driver.HasLibrary())
    Check(upAddress == normal && Upper(upArea) == Upper(area), "an encoded address decodes to itself",
          area + normal + " -> " + stored + " -> " + upArea + upAddress);
  uint16_t bitAgain = 0;
  std::string storedAgain;
  const int32_t downAgain = driver.BuildDownAddr(type, upArea, upAddress, &bitAgain, &storedAgain);
  Check(Encoded(driver, downAgain, storedAgain) && storedAgain == stored && bitAgain == bit,
        "a decoded address encodes to the same stored form", stored + " -> " + upArea + upAddress + " -> " + storedAgain);
}

void CheckStoredForm(const CPlcDriver& driver, uint32_t type, const std::string& stored, uint16_t bit) {
  std::string area, address;
  const int32_t up = driver.BuildUpAddr(type, stored, &area, &address, bit);
  // The panel memory rules only turn a word number into text; the editor
  // checks the text by encoding it again (CTagAddress::DecodeBlock), so
  // only a library's decoding has to give valid addresses.
  if (!Decoded(driver, up, address) || !driver.HasLibrary()) return;
  std::string normal = address;
  Check(driver.ValidCheck(type, area, normal) == 0, "a decoded address is valid", stored + " -> " + area + address);
  Check(normal == address, "a decoded address is in its normal form", address + " -> " + normal);
  uint16_t downBit = 0;
  std::string again;
  const int32_t down = driver.BuildDownAddr(type, area, address, &downBit, &again);
  Check(Encoded(driver, down, again), "a decoded address encodes", area + address);
  Check(Upper(again) == Upper(stored), "a decoded address encodes to its stored form",
        stored + " -> " + area + address + " -> " + again);
  if (type == kPlcBit) Check(downBit == bit, "a decoded bit address keeps its bit");
}

}  // namespace

int PlcDriver(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  const auto& drivers = Drivers();
  const CPlcDriver& driver = *drivers[in.Pick(drivers.size())];
  const uint8_t typeChoice = in.U8();
  const uint32_t type = typeChoice < 0xF0 ? (typeChoice % 3 == 0 ? kPlcBit : typeChoice % 3 == 1 ? kPlcWord : kPlcDword)
                                          : in.U32();
  const uint16_t bit = in.U8();
  const std::string area = in.Text();
  const std::string address = in.Text();
  const std::string stored = in.Text();

  for (const std::string& name : driver.GetTypeAreaList(type)) {
    bool readOnly = false;
    (void)driver.GetAreaReadOnly(type, name, &readOnly);
  }
  std::string defaultArea, defaultAddress;
  if (driver.GetDefaultAddr(type, &defaultArea, &defaultAddress) == 0 && driver.HasLibrary()) {
    std::string normal = defaultAddress;
    Check(driver.ValidCheck(type, defaultArea, normal) == 0, "a driver's default address is valid");
  }
  (void)driver.GetTransSize();

  CheckAddressText(driver, type, area, address);
  CheckStoredForm(driver, type, stored, bit);

  // The editor's own path: a stored block of channel 1 read from a record,
  // shown, entered again and encoded.
  const std::span<const uint8_t> rest = in.Rest();
  std::vector<uint8_t> blockBytes(rest.begin(), rest.end());
  blockBytes.resize(TagAddressBlock::kSize);
  TagAddressBlock block = TagAddressBlock::Decode(ByteReader(blockBytes), 0);
  block.channel = 1;
  const CPlcDriver panel(0), unused(2);
  const DriverSlots slots(panel, driver, unused);
  const uint32_t valueSize = type == kPlcBit ? kPlcBit : CTagAddress::WordValueSize(block.dataSize);
  CTagAddress decoded(block.dataSize);
  decoded.DecodeBlock(block, slots, valueSize);
  (void)decoded.DisplayText(slots);
  (void)AddressEntry::ListText(decoded, slots, valueSize);
  bool encoded = false;
  Check(decoded.EncodeBlock(slots, valueSize, &encoded) == block, "an unedited address is written back as read");
  CTagAddress entered = decoded;
  entered.SetAddress(decoded.AreaName(), decoded.AddressText(), decoded.DisplayName());
  (void)entered.EncodeBlock(slots, valueSize, &encoded);
  return 0;
}

}  // namespace orx::fuzz
