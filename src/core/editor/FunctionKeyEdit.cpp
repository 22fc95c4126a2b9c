/*
 * Holds one function-key record while the dialog edits it. The constructor copies the record and
 * decodes its address block into an editable CTagAddress through the channel's driver at
 * ValueSize(). The setters change the function, channel, data size, format, sign and address, and
 * most of them call Recompute(), because the range and the display name depend on those choices.
 * CheckValue() and SetValueText() read the value field by the current format and test it against
 * the address's minimum and maximum. Record() rebuilds the record from the original copy and
 * re-encodes the address. SetFunction() replaces the whole address, so channel and format choices
 * have to follow it.
 */
#include "editor/FunctionKeyEdit.h"

#include <cstdio>

#include "plc/AddressEntry.h"

namespace orx {

namespace {

// More digits than any 32-bit value needs; longer texts are refused before
// they are added up, so the sum cannot overflow.
constexpr size_t kMaxDecDigits = 11;
// Eight hex digits reach at most 0xFFFFFFFF, which an int64_t holds without overflow.
constexpr size_t kMaxHexDigits = 8;

// Strips only spaces and tabs from both ends, so " 12\t" becomes "12". A text that is all blanks
// becomes empty, and both parsers refuse an empty text.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A decimal number with an optional sign when `allowMinus`; false for
// anything else, including an empty text.
bool ParseDec(const std::string& text, bool allowMinus, int64_t* out) {
  size_t pos = 0;
  bool negative = false;
  // A '+' is accepted even when a minus is not allowed. The sign is consumed before the digits are
  // counted.
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    if (negative && !allowMinus) return false;
    ++pos;
  }
  // Digits are counted after the sign, so "-" alone has zero digits and is refused. Eleven digits
  // give at most 99,999,999,999, which still fits an int64_t.
  const size_t digits = text.size() - pos;
  if (digits == 0 || digits > kMaxDecDigits) return false;
  int64_t v = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = negative ? -v : v;
  return true;
}

// Takes no sign and no prefix, and either letter case: "1f" and "1F" both give 31.
bool ParseHex(const std::string& text, int64_t* out) {
  if (text.empty() || text.size() > kMaxHexDigits) return false;
  int64_t v = 0;
  for (const char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return false;
    v = v * 16 + d;
  }
  *out = v;
  return true;
}

// These functions edit a number bounded by the address range. Screen has its own check in
// CheckValue.
bool TakesValue(uint16_t function) {
  return function == kKeyDriveOut || function == kKeyIncrement || function == kKeyDecrement;
}

}  // namespace

// DecodeBlock runs in the body, so ValueSize() sees m_function and the data size already set. The
// function word is copied unchecked, so a damaged record can hold a code outside KeyFunction.
FunctionKeyEdit::FunctionKeyEdit(const FunctionKeyRecord& record, const DriverSlots& drivers)
    : m_drivers(drivers),
      m_original(record),
      m_address(record.address.dataSize),
      m_function(record.word64),
      m_password(record.word62 != 0),
      m_value(record.dword66) {
  m_address.DecodeBlock(record.address, m_drivers, ValueSize());
}

// The order must match the KeyFunction codes, since callers index this array by code.
const std::array<const char*, kKeyFunctionCount>& FunctionKeyEdit::FunctionNames() {
  static const std::array<const char*, kKeyFunctionCount> names = {"None",      "Bit",       "Drive Out",
                                                                   "Increment", "Decrement", "Screen"};
  return names;
}

const std::array<const char*, 4>& FunctionKeyEdit::BitActionNames() {
  static const std::array<const char*, 4> names = {"Off", "On", "Toggle", "Momentary On"};
  return names;
}

// For example, 0 gives "[ Function Key F1 ]" and 5 gives "[ Function Key Downward ]".
std::string FunctionKeyEdit::Title(int keyIndex) {
  static const char* const kArrows[] = {"Upward", "Downward", "Leftward", "Rightward"};
  char buf[64];
  if (keyIndex >= 0 && keyIndex <= 3) {
    std::snprintf(buf, sizeof buf, "[ %s F%d ]", "Function Key", keyIndex + 1);
    return buf;
  }
  if (keyIndex >= 4 && keyIndex <= 7) {
    std::snprintf(buf, sizeof buf, "[ %s %s ]", "Function Key", kArrows[keyIndex - 4]);
    return buf;
  }
  return std::string();
}

// Only Drive Out offers the sign, and Screen has no address.
KeyGroups FunctionKeyEdit::GroupsFor(uint16_t function) {
  KeyGroups g;
  switch (function) {
    case kKeyBit:
      g.address = g.data = g.input = g.bitActions = true;
      break;
    case kKeyDriveOut:
      g.address = g.data = g.dataSize = g.sign = g.format = g.input = g.valueField = true;
      g.valueCaption = "Value input";
      break;
    case kKeyIncrement:
    case kKeyDecrement:
      g.address = g.data = g.dataSize = g.format = g.input = g.valueField = true;
      g.valueCaption = "Value input";
      break;
    case kKeyScreen:
      g.data = g.input = g.valueField = true;
      g.valueCaption = "Screen number";
      break;
    default:  // None, and a code a damaged record may hold: nothing to edit
      break;
  }
  return g;
}

// A code out of range is refused before any member changes. The address is rebuilt at bit size for
// Bit and word size for every other function.
bool FunctionKeyEdit::SetFunction(uint16_t function) {
  if (function >= kKeyFunctionCount) return false;
  if (function == m_function) return true;
  m_function = function;
  m_address = CTagAddress(function == kKeyBit ? kSizeBit : kSizeWord);
  m_password = false;
  m_value = function == kKeyBit ? static_cast<uint32_t>(kBitMomentaryOn) : 0u;
  return true;
}

// Values above Momentary On (3) are ignored. The current function is not checked.
void FunctionKeyEdit::SetBitAction(uint32_t action) {
  if (action <= kBitMomentaryOn) m_value = action;
}

// For a Bit key the data size is ignored. Any size other than Long maps to word.
uint32_t FunctionKeyEdit::ValueSize() const {
  if (m_function == kKeyBit) return kPlcBit;
  return m_address.DataSize() == kSizeLong ? kPlcDword : kPlcWord;
}

// Recompute runs only after the address has taken the channel, so a refusal leaves the range and
// the display as they were.
bool FunctionKeyEdit::SelectChannel(uint16_t channel, uint16_t station) {
  if (!m_address.SelectChannel(channel, station, m_drivers, ValueSize())) return false;
  Recompute();
  return true;
}

void FunctionKeyEdit::SetStation(uint16_t station) {
  // The panel's own memory has no stations; the list is disabled for "S".
  if (m_address.Channel() != 0) m_address.SetStation(station);
}

// The full range depends on the size, and so does a special buffer's name.
void FunctionKeyEdit::SetDataSize(uint16_t dataSize) {
  if (dataSize != kSizeWord && dataSize != kSizeLong) return;
  m_address.SetDataSize(dataSize);
  Recompute();
}

// The sign is cleared before Recompute, so the range is reset as unsigned.
void FunctionKeyEdit::SetFormat(uint16_t format) {
  if (format != kFormatDec && format != kFormatHex) return;
  m_address.SetFormat(format);
  if (format == kFormatHex) m_address.SetSigned(false);
  Recompute();
}

// Turning the sign off is always allowed.
void FunctionKeyEdit::SetSigned(bool on) {
  if (on && !SignEnabled()) return;
  m_address.SetSigned(on);
  Recompute();
}

// No Recompute: the display text from the Input Address dialog is kept as given.
void FunctionKeyEdit::SetAddress(const std::string& area, const std::string& address,
                                 const std::string& display) {
  m_address.SetAddress(area, address, display);
}

// In the panel form the name follows the value size. Word 905 as a word shows its buffer's name,
// but as a long it shows "905".
void FunctionKeyEdit::Recompute() {
  m_address.ResetRange();
  // A panel word shows as its special buffer's name only as a word or a bit,
  // so the name follows the value size. Left alone when it already fits, so
  // an address read from a file keeps its stored bytes.
  const CPlcDriver* driver = m_drivers.Find(m_address.Channel());
  const bool driverSyntax = driver != nullptr && driver->SpeaksDriverSyntax();
  const std::string name = driverSyntax ? m_address.AreaName() + m_address.AddressText()
                                        : AddressEntry::PanelAddressName(ValueSize(), m_address.AddressText());
  if (name != m_address.DisplayName()) m_address.SetAddress(m_address.AreaName(), m_address.AddressText(), name);
}

// A signed value is the stored 32-bit pattern read as int32, so 0xFFFFFFFF shows "-1". Screen, Bit
// and None print unsigned decimal.
std::string FunctionKeyEdit::ValueText() const {
  char buf[32];
  if (TakesValue(m_function)) {
    if (m_address.Format() == kFormatHex)
      std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(m_value));
    else if (m_address.IsSigned() && m_address.Format() == kFormatDec)  // sign is a DEC property, as the check reads it
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(static_cast<int32_t>(m_value)));
    else
      std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(m_value));
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(m_value));
  return buf;
}

// The text is trimmed first. A screen number takes no minus sign and may be from 0 to 999.
bool FunctionKeyEdit::CheckValue(const std::string& rawText, uint32_t* value) const {
  const std::string text = Trimmed(rawText);
  if (m_function == kKeyScreen) {
    int64_t v = 0;
    if (!ParseDec(text, false, &v) || v > kMaxScreenValue) return false;
    if (value) *value = static_cast<uint32_t>(v);
    return true;
  }
  if (!TakesValue(m_function)) return true;

  const bool signedDec = m_address.IsSigned() && m_address.Format() == kFormatDec;
  int64_t v = 0;
  // HEX never takes a sign. DEC allows a minus only when the address is signed.
  const bool parsed = m_address.Format() == kFormatHex ? ParseHex(text, &v) : ParseDec(text, signedDec, &v);
  if (!parsed) return false;
  int64_t lo, hi;
  // The bounds are read as int32, so a minimum whose pattern is 0xFFFF8000 counts as -32768.
  if (signedDec) {
    lo = static_cast<int32_t>(m_address.Minimum());
    hi = static_cast<int32_t>(m_address.Maximum());
  } else {
    lo = m_address.Minimum();
    hi = m_address.Maximum();
  }
  if (v < lo || v > hi) return false;
  // Stored as two's complement, so -5 becomes 0xFFFFFFFB, which ValueText turns back into -5.
  if (value) *value = static_cast<uint32_t>(static_cast<int32_t>(v));
  return true;
}

bool FunctionKeyEdit::SetValueText(const std::string& text) {
  // None and Bit report success without touching the value; a Bit key's value comes from
  // SetBitAction.
  if (!TakesValue(m_function) && m_function != kKeyScreen) return true;
  uint32_t v = 0;
  if (!CheckValue(text, &v)) return false;
  m_value = v;
  return true;
}

// `encoded` starts true and only EncodeBlock can clear it. The copy of the original keeps every
// field the dialog does not edit.
FunctionKeyRecord FunctionKeyEdit::Record(bool* encoded) const {
  if (encoded) *encoded = true;
  FunctionKeyRecord out = m_original;
  out.word62 = m_password ? 1 : 0;
  out.word64 = m_function;
  out.dword66 = m_value;
  if (m_function == kKeyNone) {
    // Nothing to convert: the block is the one read or the fresh one the
    // function change made (address "0").
    out.address = m_address.Block();
  } else if (m_function < kKeyFunctionCount) {
    // A code outside the list, such as one from a damaged record, keeps the original address
    // block.
    out.address = m_address.EncodeBlock(m_drivers, ValueSize(), encoded);
  }
  return out;
}

}  // namespace orx
