/*
 * Builds the field tables that name every stored part of the panel's fixed-layout records:
 * settings, alarms, calculations, block communications, reservations, screen headers and the
 * fifteen tag kinds. Each table is a function-local static, built on first call, so the returned
 * references stay valid for the rest of the program. Small helpers fill each TextField with its
 * offset, kind and value rule. At and Bound add the leading position words, and the address block
 * where there is one, that many tag kinds share. FieldBytes turns a field's kind and size into the
 * bytes it spans, using the nested table's size for records.
 */
#include "project/ProjectTextLayouts.h"

#include <cstring>

namespace orx {

namespace {

using K = TextFieldKind;
using R = ValueRule;

// Each helper fills TextField in member order (name, offset, kind, size, rule, maxText, layout)
// and leaves the rest at their defaults; scalar kinds need no size because FieldBytes derives it
// from the kind.
TextField U8(const char* name, uint16_t offset) { return {name, offset, K::kU8}; }
TextField U16(const char* name, uint16_t offset) { return {name, offset, K::kU16}; }
TextField I16(const char* name, uint16_t offset) { return {name, offset, K::kI16}; }
TextField U32(const char* name, uint16_t offset) { return {name, offset, K::kU32}; }
TextField Hex(const char* name, uint16_t offset, uint16_t size) { return {name, offset, K::kHex, size}; }
// `size` is the stored span and `maxText` the longest text accepted; the alarm message, for
// example, takes 38 bytes but at most 37 of text.
TextField Text(const char* name, uint16_t offset, uint16_t size, uint16_t maxText) {
  return {name, offset, K::kText, size, R::kNone, maxText};
}
TextField Address(const char* name, uint16_t offset, ValueRule rule) {
  // The size is fixed at 62, the data-source block, so the next field of a bound record starts 62
  // bytes later.
  return {name, offset, K::kAddress, 62, rule};
}
TextField Record(const char* name, uint16_t offset, const RecordLayout& layout) {
  // FieldBytes ignores `size` for kRecord and uses the layout's own size; the layout is held by
  // pointer, which works because every table passed in is a static.
  return {name, offset, K::kRecord, 1, R::kNone, 0, &layout};
}
TextField Records(const char* name, uint16_t offset, uint16_t count, const RecordLayout& layout) {
  // Spans count times the layout size: eight function keys of 70 bytes placed at 136 end at 696,
  // the screen header's size.
  return {name, offset, K::kRecords, count, R::kNone, 0, &layout};
}

// The place of a tag: most kinds store panel x and y as their first words,
// the data-bound ones right after their address block.
std::vector<TextField> At(uint16_t offset, std::vector<TextField> rest) {
  // Only x and y are placed relative to `offset`; the fields in `rest` keep their own offsets,
  // which are absolute in the record.
  std::vector<TextField> fields = {U16("x", offset), U16("y", static_cast<uint16_t>(offset + 2))};
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}
std::vector<TextField> Bound(ValueRule rule, std::vector<TextField> rest) {
  // The address block fills 0..61, x and y land at 62 and 64, so a bound tag's own fields begin at
  // 66.
  std::vector<TextField> fields = {Address("address", 0, rule)};
  for (TextField& f : At(62, std::move(rest))) fields.push_back(f);
  return fields;
}

const RecordLayout& ItemLayout() {
  // The two screen-number exchange addresses, and two more the editor does
  // not edit but carries.
  static const RecordLayout layout{"item", 46, {U16("enabled", 0), {"address", 2, K::kItemAddress, 44, R::kWord}}};
  return layout;
}

const RecordLayout& Channel1Layout() {
  // The panel keeps channel 1 short: PLC type to baud rate, then the slave
  // station two bytes later. Its configuration and masters are not stored.
  static const RecordLayout layout{"channel1", 16,
                                   {U16("plc_type", 0), U16("hmi_station", 2), U16("data_bits", 4),
                                    U16("parity", 6), U16("stop_bits", 8), U16("timeout", 10),
                                    U16("baud_rate", 12), U16("slave_station", 14)}};
  return layout;
}

const RecordLayout& Channel2Layout() {
  // The 32-byte masters list covers 18..49, which leaves the slave station word at 50 and the
  // record end at 52.
  static const RecordLayout layout{
      "channel2", 52,
      {U16("plc_type", 0), U16("hmi_station", 2), U16("data_bits", 4), U16("parity", 6), U16("stop_bits", 8),
       U16("timeout", 10), U16("baud_rate", 12), U16("configuration", 14), U16("master_count", 16),
       {"masters", 18, K::kU8List, 32}, U16("slave_station", 50)}};
  return layout;
}

const RecordLayout& FunctionKeyLayout() {
  // The 62-byte address, two words and a 32-bit value give 62 + 2 + 2 + 4 = 70 bytes.
  static const RecordLayout layout{"function_key", 70,
                                   {Address("address", 0, R::kFunctionKey), U16("password", 62),
                                    U16("function", 64), U32("value", 66)}};
  return layout;
}

}  // namespace

// For example, the message tag's pairs with 50 slots take 2 + 4 * 50 = 202 bytes, which from
// offset 70 reaches 272, that record's size. The final return is reached only for a value outside
// the enumerators.
size_t FieldBytes(const TextField& field) {
  switch (field.kind) {
    case K::kU8: return 1;
    case K::kU16:
    case K::kI16: return 2;
    case K::kU32: return 4;
    case K::kText:
    case K::kHex:
    case K::kU8List:
    case K::kAddress:
    case K::kItemAddress: return field.size;
    case K::kU16List: return 2u * field.size;
    case K::kPairs: return 2u + 4u * field.size;
    case K::kRecord: return field.layout->size;
    case K::kRecords: return size_t{field.layout->size} * field.size;
  }
  return 0;
}

const RecordLayout& SettingsLayout() {
  // Record offsets 210..225, 242..257 and 310..321 are reserved and always
  // written as zero, so they are not named.
  static const RecordLayout layout{
      "settings", 322,
      {Hex("leading_word", 0, 2), Hex("carried_word_2", 2, 2), Hex("carried_bytes_4", 4, 6),
       U16("initial_screen", 10), U16("screen_saver_wait", 12), U16("screen_saver_screen", 14),
       U16("backlight_wait", 16), U16("language", 18), U16("latch_enabled", 20), U16("latch_start", 22),
       U16("latch_end", 24), Record("online_screen_change", 26, ItemLayout()),
       Record("current_screen_output", 72, ItemLayout()), Record("carried_item_3", 118, ItemLayout()),
       Record("carried_item_4", 164, ItemLayout()), Record("channel_1", 226, Channel1Layout()),
       Record("channel_2", 258, Channel2Layout())}};
  return layout;
}

const RecordLayout& AlarmLayout() {
  // The trigger block fills 0..61, two bytes and a word follow, and the 38-byte message from 66
  // ends at 104.
  static const RecordLayout layout{"alarm", 104,
                                   {Address("trigger", 0, R::kBit), U8("buzzer_action", 62),
                                    U8("trigger_state", 63), U16("buzzer_seconds", 64),
                                    Text("message", 66, 38, 37)}};
  return layout;
}

const RecordLayout& CalculationLayout() {
  // Three operand blocks at 0, 62 and 124, two words at 186 and 188, and the trigger block from
  // 190 add up to 252 bytes.
  static const RecordLayout layout{"calculation", 252,
                                   {Address("operand1", 0, R::kBySize), Address("operand2", 62, R::kBySize),
                                    Address("result", 124, R::kBySize), U16("operator", 186),
                                    U16("trigger_condition", 188), Address("trigger", 190, R::kBit)}};
  return layout;
}

const RecordLayout& BlockCommLayout() {
  // Two 62-byte blocks, three words from 124 and a trigger block from 130 add up to 192 bytes.
  static const RecordLayout layout{"block_communication", 192,
                                   {Address("plc_address", 0, R::kWord), Address("panel_address", 62, R::kWord),
                                    U16("direction", 124), U16("block_size", 126), U16("trigger_condition", 128),
                                    Address("trigger", 130, R::kBit)}};
  return layout;
}

const RecordLayout& ReservationLayout() {
  // Date and time are BCD words as the panel keeps them (0x2024 for 2024).
  static const RecordLayout layout{
      "reservation", 142,
      {Address("run_address", 0, R::kBit), U16("repeat_kind", 62), Hex("year", 64, 2), Hex("month", 66, 2),
       Hex("day", 68, 2), Hex("hour", 70, 2), Hex("minute", 72, 2), Hex("second", 74, 2),
       U16("run_value", 76), U16("trigger_condition", 78), Address("trigger", 80, R::kBit)}};
  return layout;
}

const RecordLayout& ScreenHeaderLayout() {
  // The tag count, section addresses and counts (offsets 44..135) follow
  // from the tags and are laid out by the area code.
  static const RecordLayout layout{"screen", 696,
                                   {Text("name", 0, 24, 24), U16("use_background", 36),
                                    I16("background", 38), U16("next", 40), U16("previous", 42),
                                    Records("function_keys", 136, 8, FunctionKeyLayout())}};
  return layout;
}

const RecordLayout& TagLayout(int kind) {
  // The array index is the tag kind number, so this order fixes the numbers: digit is 0, message
  // 1, and so on to clock at 14. Move and line build their field lists directly, since their
  // positions are not a single leading x and y.
  static const RecordLayout layouts[15] = {
      {"digit", 80,
       Bound(R::kBySize, {U16("font", 66), U8("outline", 68), U8("reverse", 69), U8("fill_zero", 70),
                          U8("write_enable", 71), U16("use_password", 72), U16("total_digits", 74),
                          U16("fraction", 76), U16("input_order", 78)})},
      {"message", 272,
       Bound(R::kWord, {U16("size", 66), U8("outline", 68), U8("reverse", 69),
                        {"entries", 70, K::kPairs, 50, R::kNone, 0, nullptr, "value", "message"}})},
      {"text", 32,
       At(0, {Text("text", 4, 24, 24), U16("font", 28), U8("outline", 30), U8("reverse", 31)})},
      {"lamp", 76,
       Bound(R::kBit, {U16("size", 66), Hex("carried_word_68", 68, 2), U16("off_image", 70),
                       U16("on_image", 72), U16("on_value", 74)})},
      {"button", 82,
       Bound(R::kBit, {U16("size", 66), Hex("carried_word_68", 68, 2), U16("use_password", 70),
                       U16("off_image", 72), U16("on_image", 74), U16("on_value", 76), U16("action", 78),
                       U16("input_order", 80)})},
      {"pie", 76,
       Bound(R::kBySize, {U16("reverse", 66), U16("radius", 68), U16("start_angle", 70), U16("max_angle", 72),
                          U16("pattern", 74)})},
      {"image", 10, At(0, {I16("image", 4), U16("size", 6), U16("reverse", 8)})},
      {"bar", 72, Bound(R::kBySize, {U16("direction", 66), U16("height", 68), U16("width", 70)})},
      {"trend", 74,
       Bound(R::kBySize, {U16("height", 66), U16("width", 68), U8("outline", 70), U8("sampling_number", 71),
                          U16("sampling_time", 72)})},
      {"rotate", 90,
       Bound(R::kBySize, {U16("size", 66), U16("reverse", 68), U16("direction", 70), U16("image_count", 72),
                          {"images", 74, K::kU16List, 8}})},
      {"move", 140,
       {Address("x_address", 0, R::kBySize), Address("y_address", 62, R::kBySize), U16("x", 124), U16("y", 126),
        U16("reverse", 130), U16("travel_height", 132), U16("travel_width", 134), U8("axes", 136),
        U8("outline", 137), U16("image", 138)}},
      {"rect", 14,
       At(0, {U16("width", 4), U16("height", 6), U16("line_kind", 8), U16("thickness", 10), U16("fill", 12)})},
      {"line", 12,
       {U16("x1", 0), U16("y1", 2), U16("x2", 4), U16("y2", 6), U16("line_kind", 8), U16("thickness", 10)}},
      {"circle", 12, At(0, {U16("radius", 4), U16("line_kind", 6), U16("thickness", 8), U16("fill", 10)})},
      {"clock", 10, At(0, {U16("font", 4), U8("outline", 6), U8("reverse", 7), U16("format", 8)})},
  };
  // An out-of-range kind quietly yields the digit layout, so a caller that must reject bad numbers
  // has to test the range itself, as TagKindName does.
  return layouts[kind >= 0 && kind < 15 ? kind : 0];
}

// Out of range, this returns an empty name rather than the digit fallback that TagLayout would
// give.
const char* TagKindName(int kind) { return kind >= 0 && kind < 15 ? TagLayout(kind).name : ""; }

// Uses a linear, case-sensitive comparison against the 15 names; `name` must not be null because
// strcmp would be handed it.
int TagKindFromName(const char* name) {
  for (int kind = 0; kind < 15; ++kind)
    if (std::strcmp(TagLayout(kind).name, name) == 0) return kind;
  return -1;
}

}  // namespace orx
