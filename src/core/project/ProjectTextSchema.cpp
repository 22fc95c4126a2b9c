// The JSON Schema of the project text, made from the same layout tables the
// export and import use, so the written-down schema cannot drift from the
// code: a test compares docs/project-text.schema.json with this.
#include "project/ProjectTextSchema.h"

#include <nlohmann/json.hpp>

#include "project/ProjectText.h"
#include "project/ProjectTextLayouts.h"

namespace orx {

namespace {

using Json = nlohmann::ordered_json;
using K = TextFieldKind;

Json Integer(int64_t low, int64_t high) { return {{"type", "integer"}, {"minimum", low}, {"maximum", high}}; }
// An exact field needs exactly 2 * bytes digits, so 2 bytes gives `{4}`. Otherwise whole byte
// pairs from none up to `bytes` are accepted, so an odd number of digits never matches.
Json HexString(size_t bytes, bool exact) {
  const std::string pattern = exact ? "^[0-9a-fA-F]{" + std::to_string(2 * bytes) + "}$"
                                    : "^([0-9a-fA-F]{2}){0," + std::to_string(bytes) + "}$";
  return {{"type", "string"}, {"pattern", pattern}};
}
// Every property listed in `required` must be present, and any member not in `properties` makes
// the object invalid.
Json Closed(Json properties, Json required) {
  return {{"type", "object"},
          {"properties", std::move(properties)},
          {"required", std::move(required)},
          {"additionalProperties", false}};
}

// Item addresses require only channel, station and text. Full blocks also require the driver
// value, sizes, format, sign, reserved word and bounds. `stored` is never required.
Json AddressSchema(bool item) {
  Json p = Json::object();
  p["channel"] = Integer(0, 65535);
  p["station"] = Integer(0, 65535);
  p["text"] = {{"type", "string"},
               {"description", "the address as typed: area and address for a PLC driver's syntax, the panel "
                               "memory form otherwise; a constant operand's text on channel 3"}};
  p["stored"] = HexString(40, false);
  p["stored"]["description"] = "the stored form read from the file, kept while the text reads the same";
  Json required = {"channel", "station", "text"};
  if (!item) {
    p["driver_value"] = Integer(0, 65535);
    p["data_size"] = Integer(0, 65535);
    p["format"] = Integer(0, 65535);
    p["signed"] = Integer(0, 65535);
    p["reserved"] = HexString(2, true);
    // The range runs from the signed 32-bit low to the unsigned 32-bit high, so a four-byte bound
    // fits whichever way it is read.
    p["min"] = Integer(INT32_MIN, UINT32_MAX);
    p["max"] = Integer(INT32_MIN, UINT32_MAX);
    for (const char* k : {"driver_value", "data_size", "format", "signed", "reserved", "min", "max"}) required.push_back(k);
  }
  return Closed(std::move(p), std::move(required));
}

// Declared ahead because FieldSchema and LayoutSchema call each other for nested records; the
// default arguments live only on this declaration.
Json LayoutSchema(const RecordLayout& layout, Json extra = Json::object(), Json extraRequired = Json::array());

// Lists set only maxItems because trailing zeros are left out of the text. kRecords sets minItems
// equal to maxItems, so a screen must give exactly eight function keys.
Json FieldSchema(const TextField& f) {
  switch (f.kind) {
    case K::kU8: return Integer(0, 255);
    case K::kU16: return Integer(0, 65535);
    case K::kI16: return Integer(-32768, 32767);
    case K::kU32: return Integer(0, UINT32_MAX);
    case K::kText:
      return {{"type", "string"},
              {"description", "UTF-8; at most " + std::to_string(f.maxText) + " bytes in the panel's code page"}};
    case K::kHex: return HexString(f.size, true);
    case K::kAddress: return {{"$ref", "#/$defs/address"}};
    case K::kItemAddress: return {{"$ref", "#/$defs/item_address"}};
    case K::kU8List: return {{"type", "array"}, {"maxItems", f.size}, {"items", Integer(0, 255)}};
    case K::kU16List: return {{"type", "array"}, {"maxItems", f.size}, {"items", Integer(0, 65535)}};
    case K::kPairs: {
      // Member names come from the field's `first` and `second`; both members are required and no
      // others are allowed.
      Json pair = Closed({{f.first, Integer(0, 65535)}, {f.second, Integer(0, 65535)}}, {f.first, f.second});
      return {{"type", "array"}, {"maxItems", f.size}, {"items", std::move(pair)}};
    }
    case K::kRecord: return LayoutSchema(*f.layout);
    case K::kRecords:
      return {{"type", "array"}, {"minItems", f.size}, {"maxItems", f.size}, {"items", LayoutSchema(*f.layout)}};
  }
  // Reached only for a kind outside the enumerators; the empty object accepts any value.
  return Json::object();
}

Json LayoutSchema(const RecordLayout& layout, Json extra, Json extraRequired) {
  Json p = std::move(extra);
  Json required = std::move(extraRequired);
  // The caller's extra members come first, then the layout's fields in table order, which the
  // ordered JSON keeps. Every field is required.
  for (const TextField& f : layout.fields) {
    p[f.name] = FieldSchema(f);
    required.push_back(f.name);
    if (f.kind == K::kText) {
      // The `_hex` sibling allows up to the field's stored byte count and is left out of
      // `required`, so it stays optional.
      p[std::string(f.name) + "_hex"] = HexString(f.size, false);
      p[std::string(f.name) + "_hex"]["description"] =
          "the exact bytes, present when the UTF-8 text alone would not give them back";
    }
  }
  return Closed(std::move(p), std::move(required));
}

}  // namespace

std::string ProjectTextSchema() {
  Json tags = Json::array();
  for (int kind = 0; kind < 15; ++kind) {
    const RecordLayout& layout = TagLayout(kind);
    // Each tag kind fixes `kind` to its own name, so an entry can match at most one branch of the
    // `oneOf`.
    tags.push_back(LayoutSchema(layout, {{"kind", {{"const", layout.name}}}}, {"kind"}));
  }
  // `tags` is required here, and its schema is added on the next line.
  Json screen = LayoutSchema(ScreenHeaderLayout(), {{"number", Integer(0, 65535)}}, {"number", "tags"});
  screen["properties"]["tags"] = {{"type", "array"},
                                  {"description", "in stacking order, the first at the back"},
                                  {"items", {{"oneOf", std::move(tags)}}}};
  Json message = Closed({{"id", Integer(0, 65535)},
                         {"text", {{"type", "string"}}},
                         {"text_hex", HexString(99, false)}},
                        {"id", "text"});
  // Rows are checked only by pattern; the schema does not tie their number or length to height or
  // width.
  Json image = Closed({{"id", Integer(0, 999)},
                       {"width", Integer(1, 192)},
                       {"height", Integer(1, 64)},
                       {"rows",
                        {{"type", "array"},
                         {"description", "one string a row, \"#\" a black dot, \".\" a white one"},
                         {"items", {{"type", "string"}, {"pattern", "^[#.]*$"}}}}}},
                      {"id", "width", "height", "rows"});
  Json p = Json::object();
  p["format"] = {{"const", kProjectTextFormat}};
  p["format_version"] = {{"const", kProjectTextVersion}};
  p["code_page"] = {{"type", "string"}, {"description", "the code page the texts were converted from (informative)"}};
  p["settings"] = LayoutSchema(SettingsLayout());
  p["alarms"] = {{"type", "array"}, {"items", LayoutSchema(AlarmLayout())}};
  p["calculations"] = {{"type", "array"}, {"items", LayoutSchema(CalculationLayout())}};
  p["block_communications"] = {{"type", "array"}, {"items", LayoutSchema(BlockCommLayout())}};
  p["reservations"] = {{"type", "array"}, {"items", LayoutSchema(ReservationLayout())}};
  p["messages"] = {{"type", "array"}, {"items", std::move(message)}};
  p["reserved_images"] = {{"type", "array"},
                          {"description", "the installation's reserved pictures, by ID only (informative)"},
                          {"items", Integer(0, 65535)}};
  p["images"] = {{"type", "array"}, {"items", std::move(image)}};
  p["screens"] = {{"type", "array"}, {"items", std::move(screen)}};
  Json required = Json::array();
  // Every top-level member is required, the informative code_page and reserved_images included.
  for (auto it = p.begin(); it != p.end(); ++it) required.push_back(it.key());
  Json schema = {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
                 {"title", "ORX-Editor project text"},
                 {"description", "A project as `orx-cli export` writes it and `orx-cli import` reads it."}};
  Json body = Closed(std::move(p), std::move(required));
  // The `$ref` values that FieldSchema writes resolve against these definitions.
  body["$defs"] = {{"address", AddressSchema(false)}, {"item_address", AddressSchema(true)}};
  // Copying the body after `$schema`, title and description puts those three first in the output.
  for (auto it = body.begin(); it != body.end(); ++it) schema[it.key()] = it.value();
  // Uses two-space indentation and ends the text with a newline.
  return schema.dump(2) + "\n";
}

}  // namespace orx
