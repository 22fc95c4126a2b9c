#include "tags/CTagAddress.h"

#include "tags/TagArchive.h"

#include "plc/BuiltinAddressRules.h"

namespace orx {

namespace {

constexpr int32_t kBuiltinDone = 2;  // the panel memory rules' success result

}  // namespace

CTagAddress::CTagAddress(uint16_t dataSize) {
  m_block.dataSize = dataSize;
  m_block.SetAddressText("0");
}

void CTagAddress::SetAddress(const std::string& area, const std::string& address,
                             const std::string& displayName) {
  m_area = area;
  m_address = address;
  m_displayName = displayName;
  m_storedValid = false;
}

void CTagAddress::SetConstant(const std::string& text) {
  m_block.channel = 3;
  m_block.station = 0;
  SetAddress(std::string(), text, text);
}

bool CTagAddress::SelectChannel(uint16_t channel, uint16_t station, const DriverSlots& drivers,
                                uint32_t valueSize) {
  if (channel > 2) return false;
  m_block.channel = channel;
  // The panel's own memory has no stations.
  m_block.station = channel == 0 ? 0 : station;
  ResetAddress(drivers, valueSize);
  return true;
}

void CTagAddress::ResetAddress(const DriverSlots& drivers, uint32_t valueSize) {
  const int ch = m_block.channel;
  if (drivers.HasDriver(ch)) {
    std::string area, address;
    drivers.Find(ch)->GetDefaultAddr(valueSize, &area, &address);
    // A driver that offers no default (or a slot whose library failed to
    // load) must not leave the block without an address.
    if (!address.empty()) {
      SetAddress(area, address, area + address);
      return;
    }
  }
  SetAddress(std::string(), "0", "0");
}

TagAddressBlock CTagAddress::EncodeBlock(const DriverSlots& drivers, uint32_t valueSize,
                                         bool* encoded) const {
  if (encoded) *encoded = true;
  TagAddressBlock out = m_block;
  if (m_storedValid && m_storedChannel == m_block.channel && m_storedValueSize == valueSize) {
    return out;  // unchanged since read: the stored bytes go back as they were
  }
  const CPlcDriver* driver = drivers.Find(m_block.channel);
  if (driver == nullptr) {
    out.SetAddressText(m_address);
    return out;
  }
  uint16_t bit = 0;
  std::string stored;
  // A channel whose PLC type leaves addressing to the panel takes the panel
  // memory form in the Input Address dialog and is read back as that form,
  // so it is stored by the panel's own rules even when its PLC type names a
  // library: the library would refuse the panel form.
  const bool library = driver->SpeaksDriverSyntax();
  const int32_t result = library ? driver->BuildDownAddr(valueSize, m_area, m_address, &bit, &stored)
                                 : builtin::BuildDownAddr(valueSize, m_address, &bit, &stored);
  // A library's status values are its own; only the built-in rules report a
  // refusal the editor can recognise. An empty stored form names nothing, so
  // a library that gives one back has refused the text too.
  const bool refused = library ? stored.empty() : result != kBuiltinDone;
  if (refused) {
    if (encoded) *encoded = false;
    out.SetAddressText(m_address);
    return out;
  }
  out.SetAddressText(stored);
  out.driverValue = bit;
  return out;
}

void CTagAddress::DecodeBlock(const TagAddressBlock& block, const DriverSlots& drivers,
                              uint32_t valueSize) {
  m_block = block;
  m_storedValid = true;
  m_storedChannel = block.channel;
  m_storedValueSize = valueSize;

  const std::string stored = block.AddressText();
  m_area.clear();
  m_address = stored;
  const CPlcDriver* driver = drivers.Find(block.channel);
  if (driver == nullptr) {  // constant or unknown channel: the text itself
    m_displayName = m_address;
    return;
  }

  if (driver->Mode() == kModeDriver) {
    std::string area, address;
    driver->BuildUpAddr(valueSize, stored, &area, &address, block.driverValue);
    if (!address.empty() || stored.empty()) {
      m_area = area;
      m_address = address;
    }
    m_displayName = m_area + m_address;
    return;
  }

  // Panel memory form: the stored form holds only the word number, the bit
  // is kept beside it. The rebuilt text is taken only when converting it
  // again gives the same stored form and bit, so that hand-made stored forms
  // (leading zeros, letters) stay visible as they are.
  std::string rebuilt;
  if (builtin::BuildUpAddr(valueSize, stored, &rebuilt, block.driverValue) == kBuiltinDone) {
    uint16_t bit = 0;
    std::string again;
    const int32_t result = builtin::BuildDownAddr(valueSize, rebuilt, &bit, &again);
    const bool sameBit = valueSize != kPlcBit || bit == block.driverValue;
    if (result == kBuiltinDone && again == stored && sameBit) {
      m_address = rebuilt;
    }
  }
  m_displayName = m_address;
}

std::string CTagAddress::DisplayText(const DriverSlots& drivers) const {
  std::string text = std::to_string(m_block.channel) + "-" + std::to_string(m_block.station) + "-";
  if (drivers.HasDriver(m_block.channel)) text += m_area;
  return text + m_address;
}

void CTagAddress::Serialize(TagArchive& ar) {
  ar.Word(m_block.driverValue);
  ar.Word(m_block.dataSize);
  ar.Word(m_block.format);
  ar.Word(m_block.isSigned);
  ar.Word(m_block.reserved);
  ar.UInt(m_block.minimum);
  ar.UInt(m_block.maximum);
  ar.Word(m_block.channel);
  ar.Word(m_block.station);
  ar.String(m_area);
  ar.String(m_address);
  ar.String(m_displayName);
  if (ar.IsLoading()) {
    m_block.address = {};
    m_storedValid = false;
  }
}

namespace {
// HEX and BCD show digits only; anything else is shown as DEC, as the value
// range rule does.
bool IsDecLike(uint16_t format) { return format != kFormatHex && format != kFormatBcd; }
}  // namespace

int64_t CTagAddress::LimitValue(uint32_t stored) const {
  if (IsSigned() && IsDecLike(Format())) return static_cast<int32_t>(stored);
  return stored;
}

std::string CTagAddress::LimitText(bool maximum) const {
  if (maximum) return std::to_string(Maximum());
  return std::to_string(LimitValue(Minimum()));
}

std::optional<int64_t> CTagAddress::ParseLimit(const std::string& text, uint16_t dataSize, bool isSigned,
                                               uint16_t format) {
  const bool signedDec = isSigned && IsDecLike(format);
  size_t pos = 0;
  bool negative = false;
  if (signedDec && !text.empty() && text[0] == '-') {
    negative = true;
    pos = 1;
  }
  if (pos >= text.size()) return std::nullopt;  // empty, or "-" alone
  // Eleven digits already pass every 32-bit range; stopping there keeps the
  // sum far from overflowing whatever is typed.
  if (text.size() - pos > 11) return std::nullopt;
  int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  const ValueRange range = ValueRangeFor(dataSize, isSigned, format);
  if (value < range.minimum || value > range.maximum) return std::nullopt;
  return value;
}

bool CTagAddress::SetLimitText(bool maximum, const std::string& text) {
  const std::optional<int64_t> value = ParseLimit(text, DataSize(), IsSigned(), Format());
  if (!value) return false;
  if (maximum) {
    if (*value < LimitValue(Minimum())) return false;
    SetMaximum(static_cast<uint32_t>(*value));
  } else {
    if (*value > LimitValue(Maximum())) return false;
    SetMinimum(static_cast<uint32_t>(*value));
  }
  return true;
}

}  // namespace orx
