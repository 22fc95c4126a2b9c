#pragma once
// The records of the panel areas as the project text names them: for every
// fixed-layout record (settings, resource records, screen headers, function
// keys, the fifteen tag kinds) the JSON member of each stored field, where it
// lies in the record and how it is shown. The text export reads records
// through these tables and the import writes them back through the same
// tables, so a field is either named here or written as zero by the area
// encoders -- nothing the document keeps can fall between the two.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orx {

enum class TextFieldKind : uint8_t {
  kU8,       // number 0..255
  kU16,      // number 0..65535
  kI16,      // number -32768..32767 (stored two's complement)
  kU32,      // number 0..4294967295
  kText,     // panel code-page text of `size` bytes, zero padded
  kHex,      // bytes with no meaning of their own, as hex digits
  kAddress,  // a 62-byte data-source block
  kItemAddress,  // 40-byte address, then channel and station (settings items)
  kU8List,   // `size` bytes as a list of numbers (trailing zeros left out)
  kU16List,  // `size` words as a list of numbers (trailing zeros left out)
  kPairs,    // a count word, then up to `size` pairs of words
  kRecord,   // a nested record (`layout`)
  kRecords,  // `size` nested records back to back (`layout`)
};

// How an address block's text is read and written through the drivers.
enum class ValueRule : uint8_t {
  kNone,
  kBit,          // bit addresses: lamps, buttons, triggers, run bits
  kWord,         // always a word (message tags, block communications, items)
  kBySize,       // 2 for a word, 4 for other data sizes (the block's own)
  kFunctionKey,  // a bit for the "Bit" function, else by data size
};

struct RecordLayout;

struct TextField {
  const char* name;
  uint16_t offset;
  TextFieldKind kind;
  uint16_t size = 0;            // text/hex bytes, list length, pair slots, record count
  ValueRule rule = ValueRule::kNone;
  uint16_t maxText = 0;         // longest text the field takes (kText)
  const RecordLayout* layout = nullptr;  // kRecord / kRecords
  const char* first = nullptr;  // kPairs: member names of a pair
  const char* second = nullptr;
};

struct RecordLayout {
  const char* name;
  uint16_t size;
  std::vector<TextField> fields;
};

// The bytes a field takes in its record.
size_t FieldBytes(const TextField& field);

const RecordLayout& SettingsLayout();
const RecordLayout& AlarmLayout();
const RecordLayout& CalculationLayout();
const RecordLayout& BlockCommLayout();
const RecordLayout& ReservationLayout();
const RecordLayout& ScreenHeaderLayout();
// The record of a tag kind (0..14).
const RecordLayout& TagLayout(int kind);
// The kind's name in the text ("digit", "message", ...), and back (-1).
const char* TagKindName(int kind);
int TagKindFromName(const char* name);

// The function-key function code whose address is a bit.
inline constexpr uint16_t kFunctionKeyBit = 1;

}  // namespace orx
