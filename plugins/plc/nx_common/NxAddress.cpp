/*
 * Checks, normalises and converts NX device addresses between the text an editor shows and an
 * eight-hex-digit stored form. Each call picks an area table by data type (1 bits, 2 words, 4
 * double words) and finds the area by its name or code. It then parses or formats the device
 * number according to the area's form and base. Parse turns text into a word offset, a bit and a
 * canonical text; ValidCheck writes that text back, and BuildDownAddr packs the offset with the
 * area code. BuildUpAddr reverses this, rebuilding the text from code, offset and a bit number
 * passed beside it. Calls share no state: every table is constant.
 */
#include "NxAddress.h"

#include <cstdio>
#include <cstring>

namespace nx {

namespace {

// The form decides how a number is split: kBitDevice packs 16 devices per word, kWordBit reads
// "word.bit", and kWord and kDword keep the number as the offset.
enum Form { kBitDevice, kWordBit, kWord, kDword };

struct Area {
  const char* name;
  uint8_t code;   // the area's number in the stored form and the panel file
  uint8_t base;   // 10 or 16: how the PLC numbers the devices of the area
  bool readOnly;  // inputs, contacts and system data are only read
  uint32_t max;   // highest device number (word number for D bits)
  Form form;
};

// The D entry here covers register bits, so its max limits the word part before the dot.
constexpr Area kBitAreas[] = {
    {"X", 0x01, 16, true, 0x7FF, kBitDevice},  {"Y", 0x02, 16, false, 0x7FF, kBitDevice},
    {"M", 0x03, 10, false, 8191, kBitDevice},  {"L", 0x04, 10, false, 8191, kBitDevice},
    {"T", 0x05, 10, true, 511, kBitDevice},    {"C", 0x06, 10, true, 511, kBitDevice},
    {"D", 0x10, 10, false, 9999, kWordBit},
};
constexpr Area kWordAreas[] = {
    {"D", 0x10, 10, false, 9999, kWord},  {"W", 0x11, 16, false, 0x1FFF, kWord},
    {"TN", 0x12, 10, false, 511, kWord},  {"CN", 0x13, 10, false, 511, kWord},
    {"SD", 0x14, 10, true, 1023, kWord},
};
// A double word takes the register and the next one, so it starts even and
// its last start leaves room for the second register.
constexpr Area kDwordAreas[] = {
    {"D", 0x10, 10, false, 9998, kDword},
    {"W", 0x11, 16, false, 0x1FFE, kDword},
};

struct AreaTable {
  const Area* areas;
  size_t count;
};

// Any data type other than 1, 2 or 4 gives an empty table, so name and code lookups find nothing
// and the area list comes back empty.
AreaTable TableOf(uint32_t dataType) {
  switch (dataType) {
    case 1: return {kBitAreas, sizeof kBitAreas / sizeof kBitAreas[0]};
    case 2: return {kWordAreas, sizeof kWordAreas / sizeof kWordAreas[0]};
    case 4: return {kDwordAreas, sizeof kDwordAreas / sizeof kDwordAreas[0]};
    default: return {nullptr, 0};
  }
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Lower-case a to f are accepted as well, so "d100.f" reads bit 15; a digit not below base gives
// -1 like any other character.
int DigitValue(char c, unsigned base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  return (v >= 0 && static_cast<unsigned>(v) < base) ? v : -1;
}

// Only the given name is upper-cased, since every table name is already upper case; a name that is
// empty or fills ORX_PLC_AREA_NAME_SIZE with no terminator is refused.
const Area* FindByName(uint32_t dataType, const char* name) {
  if (!name) return nullptr;
  size_t length = strnlen(name, ORX_PLC_AREA_NAME_SIZE);
  if (length == 0 || length == ORX_PLC_AREA_NAME_SIZE) return nullptr;
  AreaTable table = TableOf(dataType);
  for (size_t i = 0; i < table.count; ++i) {
    const char* own = table.areas[i].name;
    if (std::strlen(own) != length) continue;
    bool same = true;
    for (size_t k = 0; k < length && same; ++k) same = Upper(name[k]) == own[k];
    if (same) return &table.areas[i];
  }
  return nullptr;
}

const Area* FindByCode(uint32_t dataType, unsigned code) {
  AreaTable table = TableOf(dataType);
  for (size_t i = 0; i < table.count; ++i)
    if (table.areas[i].code == code) return &table.areas[i];
  return nullptr;
}

// Reads text[0..length) as a number in `base`. Every character must be a
// digit; the value is capped while reading so that a long text cannot wrap.
int32_t ParseNumber(const char* text, size_t length, unsigned base, uint32_t max,
                    uint32_t* value) {
  if (length == 0) return kSyntax;
  uint32_t v = 0;
  bool tooBig = false;
  for (size_t i = 0; i < length; ++i) {
    int d = DigitValue(text[i], base);
    if (d < 0) return kSyntax;
    // Past max, later characters are still checked for syntax but no longer added, so v never
    // exceeds max before a multiply and a long decimal text gives kOutOfRange instead of wrapping.
    if (!tooBig) {
      v = v * base + static_cast<uint32_t>(d);
      if (v > max) tooBig = true;
    }
  }
  if (tooBig) return kOutOfRange;
  *value = v;
  return kOk;
}

void FormatNumber(char* out, size_t size, uint32_t value, unsigned base) {
  std::snprintf(out, size, base == 16 ? "%X" : "%u", static_cast<unsigned>(value));
}

// A checked address: where the panel finds it and how it is written.
struct Parsed {
  uint32_t offset = 0;
  uint16_t bit = 0;
  char text[ORX_PLC_ADDRESS_SIZE] = {};
};

int32_t Parse(const Area& area, const char* address, Parsed* out) {
  if (!address) return kSyntax;
  size_t length = strnlen(address, ORX_PLC_ADDRESS_SIZE);
  if (length == ORX_PLC_ADDRESS_SIZE) return kSyntax;

  uint32_t value = 0;
  if (area.form == kWordBit) {
    const char* dot = static_cast<const char*>(std::memchr(address, '.', length));
    if (!dot) return kSyntax;
    // The word part is always decimal, and an empty one fails in ParseNumber; "0100.a" gives
    // offset 100, bit 10 and text "100.A".
    size_t wordLength = static_cast<size_t>(dot - address);
    if (length - wordLength != 2) return kSyntax;  // exactly one bit digit
    int bit = DigitValue(dot[1], 16);
    if (bit < 0) return kSyntax;
    int32_t err = ParseNumber(address, wordLength, 10, area.max, &value);
    if (err != kOk) return err;
    out->offset = value;
    out->bit = static_cast<uint16_t>(bit);
    std::snprintf(out->text, sizeof out->text, "%u.%X", static_cast<unsigned>(value),
                  static_cast<unsigned>(bit));
    return kOk;
  }

  int32_t err = ParseNumber(address, length, area.base, area.max, &value);
  if (err != kOk) return err;
  // D101 is within max but gives kOddStart, because a double word must start even.
  if (area.form == kDword && (value & 1u)) return kOddStart;
  if (area.form == kBitDevice) {
    // A bit device is stored as the word that holds it: X1F is device 31, so offset 1 and bit 15.
    out->offset = value >> 4;
    out->bit = static_cast<uint16_t>(value & 0xFu);
  } else {
    out->offset = value;
    out->bit = 0;
  }
  FormatNumber(out->text, sizeof out->text, value, area.base);
  return kOk;
}

// Copies at most size-1 bytes and always terminates, cutting longer text; size must not be zero.
void CopyText(char* out, size_t size, const char* text) {
  std::strncpy(out, text, size - 1);
  out[size - 1] = '\0';
}

}  // namespace

uint16_t GetTypeAreaList(uint32_t dataType, OrxPlcAreaName* list) {
  if (!list) return 0;
  AreaTable table = TableOf(dataType);
  // The count is capped at ORX_PLC_MAX_AREAS, so no more entries than that are written to the
  // list.
  size_t count = table.count < ORX_PLC_MAX_AREAS ? table.count : ORX_PLC_MAX_AREAS;
  for (size_t i = 0; i < count; ++i) CopyText(list[i], ORX_PLC_AREA_NAME_SIZE, table.areas[i].name);
  return static_cast<uint16_t>(count);
}

int32_t GetAreaReadOnly(uint32_t dataType, const char* area, int32_t* readOnly) {
  const Area* a = FindByName(dataType, area);
  // Returns 1 only for a known area with a non-null readOnly; otherwise it returns 0 and writes
  // nothing.
  if (!a || !readOnly) return 0;
  *readOnly = a->readOnly ? 1 : 0;
  return 1;
}

int32_t ValidCheck(uint32_t dataType, const char* area, char* address) {
  const Area* a = FindByName(dataType, area);
  if (!a) return kUnknownArea;
  Parsed parsed;
  int32_t err = Parse(*a, address, &parsed);
  if (err != kOk) return err;
  // On success the caller's text is replaced by the normalised one, for example "0100" in area "m"
  // becomes "100"; on any error it is left unchanged.
  CopyText(address, ORX_PLC_ADDRESS_SIZE, parsed.text);
  return kOk;
}

int32_t BuildDownAddr(uint32_t dataType, const char* area, const char* address,
                      uint16_t* bitNumber, char* stored) {
  const Area* a = FindByName(dataType, area);
  if (!a) return kUnknownArea;
  Parsed parsed;
  int32_t err = Parse(*a, address, &parsed);
  if (err != kOk) return err;
  // Two hex digits of area code, then six of offset: D100 becomes "10000064", and X1F becomes
  // "01000001" with bit 15 returned separately.
  if (stored)
    std::snprintf(stored, ORX_PLC_ADDRESS_SIZE, "%02X%06X", static_cast<unsigned>(a->code),
                  static_cast<unsigned>(parsed.offset));
  if (bitNumber) *bitNumber = parsed.bit;
  return kOk;
}

int32_t BuildUpAddr(uint32_t dataType, const char* stored, char* area, char* address,
                    uint16_t bitNumber) {
  if (!stored) return kBadStoredForm;
  // Anything but exactly eight hex digits is refused before the area is looked up.
  if (strnlen(stored, ORX_PLC_ADDRESS_SIZE) != 8) return kBadStoredForm;
  uint32_t code = 0;
  uint32_t offset = 0;
  if (ParseNumber(stored, 2, 16, 0xFF, &code) != kOk ||
      ParseNumber(stored + 2, 6, 16, 0xFFFFFF, &offset) != kOk)
    return kBadStoredForm;
  const Area* a = FindByCode(dataType, code);
  if (!a) return kUnknownArea;

  char text[ORX_PLC_ADDRESS_SIZE] = {};
  switch (a->form) {
    // Offset and bit become one device number again: offset 1 and bit 15 in X give 31, written
    // "1F".
    case kBitDevice: {
      if (bitNumber > 15) return kOutOfRange;
      uint32_t device = offset * 16u + bitNumber;  // offset < 2^24: no overflow
      if (device > a->max) return kOutOfRange;
      FormatNumber(text, sizeof text, device, a->base);
      break;
    }
    case kWordBit:
      if (bitNumber > 15 || offset > a->max) return kOutOfRange;
      std::snprintf(text, sizeof text, "%u.%X", static_cast<unsigned>(offset),
                    static_cast<unsigned>(bitNumber));
      break;
    case kWord:
    case kDword:
      if (offset > a->max) return kOutOfRange;
      // An odd stored double-word start is refused, just as Parse refuses one in text.
      if (a->form == kDword && (offset & 1u)) return kOddStart;
      FormatNumber(text, sizeof text, offset, a->base);
      break;
  }
  if (area) CopyText(area, ORX_PLC_AREA_NAME_SIZE, a->name);
  if (address) CopyText(address, ORX_PLC_ADDRESS_SIZE, text);
  return kOk;
}

int32_t GetDefaultAddr(uint32_t dataType, uint32_t /*one*/, char* area, char* address) {
  // A new object on an NX channel starts at the first internal relay or the
  // first data register: both exist on every model and are writable.
  const char* name = nullptr;
  // For any other data type this returns kUnknownArea and leaves both buffers untouched.
  switch (dataType) {
    case 1: name = "M"; break;
    case 2:
    case 4: name = "D"; break;
    default: return kUnknownArea;
  }
  if (area) CopyText(area, ORX_PLC_AREA_NAME_SIZE, name);
  if (address) CopyText(address, ORX_PLC_ADDRESS_SIZE, "0");
  return kOk;
}

}  // namespace nx
