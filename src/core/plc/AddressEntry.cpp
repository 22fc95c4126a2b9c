#include "plc/AddressEntry.h"

#include "base/Strings.h"
#include "plc/BuiltinAddressRules.h"

namespace orx {

namespace {

// Only a loaded library can be asked for areas and syntax; a channel whose
// library failed to load falls back to the panel memory form even though its
// PLC type says otherwise.
bool SpeaksDriverSyntax(const CPlcDriver* driver) { return driver != nullptr && driver->SpeaksDriverSyntax(); }

// A panel memory address taken apart. `valid` is false when the panel rules
// refuse the text; `text` is then the text as given, otherwise its normal form
// (upper-case bit digit).
struct PanelAddress {
  bool valid = false;
  std::string text;
  unsigned word = 0;
  unsigned bit = 0;
};

unsigned HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return static_cast<unsigned>(c - 'a' + 10);
}

PanelAddress ParsePanelAddress(uint32_t dataType, const std::string& addressText) {
  PanelAddress out;
  out.text = addressText;
  std::string normal = addressText;
  if (builtin::ValidCheck(dataType, normal) != 0) return out;
  out.valid = true;
  out.text = normal;
  // The panel rules have checked the shape: decimal digits for the word (at
  // most 999, possibly with leading zeros), then one hex digit for a bit.
  std::string_view digits = normal;
  if (dataType == kPlcBit) {
    out.bit = HexDigitValue(normal.back());
    digits.remove_suffix(1);
  }
  for (char c : digits) out.word = out.word * 10 + static_cast<unsigned>(c - '0');
  return out;
}

// The special buffer an address names, or nullptr. A bit address names a
// buffer only at bit 0: that is the address the buffer's name stands for when
// it is chosen, and naming another bit of the word after the buffer would hide
// which bit it is (and turn it into bit 0 when the name is accepted again).
const SpecialBuffer* NamedBuffer(uint32_t dataType, const PanelAddress& address) {
  if (!address.valid || dataType == kPlcDword) return nullptr;
  if (dataType == kPlcBit && address.bit != 0) return nullptr;
  return SpecialBuffers::FindByWord(address.word);
}

}  // namespace

AddressEntry::AddressEntry(const DriverSlots& drivers, AddressEntryInput input)
    : m_drivers(drivers), m_input(std::move(input)) {
  Open();
}

void AddressEntry::Open() {
  m_areas.clear();
  m_selectedArea = -1;
  m_specialEnabled = false;
  m_selectedSpecial = -1;
  m_inputText = m_input.addressText;

  const CPlcDriver* driver = m_drivers.Find(m_input.slot);
  m_usesDriver = SpeaksDriverSyntax(driver);
  if (m_usesDriver) {
    OpenDriverForm(*driver);
  } else if (driver != nullptr) {
    OpenPanelForm();
  }
  // A slot that does not exist offers nothing, and Accept refuses it.
}

void AddressEntry::OpenDriverForm(const CPlcDriver& driver) {
  for (std::string& area : driver.GetTypeAreaList(m_input.dataType)) {
    if (m_input.writable) {
      bool readOnly = false;
      // A driver that gives no answer leaves the area writable.
      if (driver.GetAreaReadOnly(m_input.dataType, area, &readOnly) != 0 && readOnly) continue;
    }
    m_areas.push_back(std::move(area));
  }
  if (m_areas.empty()) return;
  m_selectedArea = 0;
  for (size_t i = 0; i < m_areas.size(); ++i) {
    if (m_areas[i] == m_input.areaName) {
      m_selectedArea = static_cast<int>(i);
      break;
    }
  }
}

void AddressEntry::OpenPanelForm() {
  // The special buffers are the panel's own words above 899: never the
  // target of a write, and too close to the end of memory for a double word.
  if (m_input.dataType == kPlcDword || m_input.writable) return;
  m_specialEnabled = true;

  const PanelAddress address = ParsePanelAddress(m_input.dataType, m_input.addressText);
  if (!address.valid) return;
  m_selectedSpecial = SpecialBuffers::IndexOfWord(address.word);
  // Another bit of a special buffer's word stays visible as typed, with the
  // buffer still marked in the list; showing the name would make OK store
  // bit 0 instead.
  if (const SpecialBuffer* named = NamedBuffer(m_input.dataType, address))
    m_inputText = std::string(named->name);
}

std::span<const SpecialBuffer> AddressEntry::SpecialList() const {
  if (!m_specialEnabled) return {};
  return SpecialBuffers::All();
}

bool AddressEntry::ChooseSpecialBuffer(int index) {
  const std::span<const SpecialBuffer> list = SpecialList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  m_selectedSpecial = index;
  m_inputText = std::string(list[static_cast<size_t>(index)].name);
  return true;
}

AddressEntryResult AddressEntry::Refused() const {
  AddressEntryResult r;
  r.accepted = false;
  r.message = text::kInvalidAddress;
  r.displayText = m_input.displayText;
  r.addressText = m_input.addressText;
  r.areaName = m_input.areaName;
  r.writable = m_input.writable;
  return r;
}

AddressEntryResult AddressEntry::Accept(const std::string& inputText, int chosenArea) const {
  // The field cannot hold more; a longer text did not come from it.
  if (inputText.size() > kMaxInputLength) return Refused();
  const CPlcDriver* driver = m_drivers.Find(m_input.slot);
  if (driver == nullptr) return Refused();
  if (SpeaksDriverSyntax(driver)) return AcceptDriverForm(*driver, inputText, chosenArea);
  return AcceptPanelForm(inputText);
}

AddressEntryResult AddressEntry::AcceptDriverForm(const CPlcDriver& driver,
                                                  const std::string& inputText,
                                                  int chosenArea) const {
  std::string area;
  if (chosenArea >= 0 && static_cast<size_t>(chosenArea) < m_areas.size())
    area = m_areas[static_cast<size_t>(chosenArea)];

  std::string address = inputText;
  if (driver.ValidCheck(m_input.dataType, area, address) != 0) return Refused();
  // A driver that declares an address valid but rewrites it to nothing has
  // not named a device.
  if (address.empty()) return Refused();

  bool readOnly = false;
  const bool answered = driver.GetAreaReadOnly(m_input.dataType, area, &readOnly) != 0;
  const bool writable = !(answered && readOnly);
  // The list leaves read-only areas out for a writable address; a driver that
  // answers differently now must not slip one through.
  if (m_input.writable && !writable) return Refused();

  AddressEntryResult r;
  r.accepted = true;
  r.areaName = area;
  r.addressText = address;
  r.displayText = area + address;
  r.writable = writable;
  return r;
}

AddressEntryResult AddressEntry::AcceptPanelForm(const std::string& inputText) const {
  const uint32_t type = m_input.dataType;
  const SpecialBuffer* chosen = SpecialBuffers::FindByName(inputText);
  std::string text = inputText;
  if (chosen) {
    text = std::to_string(chosen->word);
    if (type == kPlcBit) text += '0';
  }

  // A name stands for a word address like any other, so the same checks
  // apply: a double word cannot start at a special buffer, and the panel may
  // not be told to write one (the name can be typed even when the list is
  // disabled).
  const PanelAddress address = ParsePanelAddress(type, text);
  if (!address.valid) return Refused();
  if (m_input.writable && address.word > kMaxWritableWord) return Refused();

  AddressEntryResult r;
  r.accepted = true;
  r.addressText = address.text;
  r.displayText = address.text;
  if (const SpecialBuffer* named = NamedBuffer(type, address))
    r.displayText = std::string(named->name);
  r.writable = m_input.writable;
  return r;
}

std::string AddressEntry::PanelAddressName(uint32_t dataType, const std::string& addressText) {
  if (const SpecialBuffer* named = NamedBuffer(dataType, ParsePanelAddress(dataType, addressText)))
    return std::string(named->name);
  return addressText;
}

std::string AddressEntry::ListText(const CTagAddress& address, const DriverSlots& drivers,
                                   uint32_t dataType) {
  const CPlcDriver* driver = drivers.Find(address.Channel());
  // Constants and driver addresses have no panel names.
  if (driver == nullptr || SpeaksDriverSyntax(driver)) return address.DisplayText(drivers);
  return std::to_string(address.Channel()) + "-" + std::to_string(address.Station()) + "-" +
         PanelAddressName(dataType, address.AddressText());
}

}  // namespace orx
