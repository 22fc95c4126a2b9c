/*
 * Maps project records between their stored bytes and JSON objects, driven by RecordLayout field
 * tables. RecordToJson walks a layout for export. RecordFromJson walks the same layout for import,
 * writes the bytes through a ByteWriter and collects every problem in TextErrors instead of
 * stopping at the first. Texts and addresses are exported in readable form alongside their raw
 * bytes when needed. On import the raw bytes are kept only while the readable text still matches
 * them, and a changed text is re-encoded through the panel's code page or the channel's driver.
 * The hex, number and string readers are shared by both paths.
 */
#include "project/ProjectTextFields.h"

#include <algorithm>
#include <set>

#include "base/ByteReader.h"
#include "base/CodePage.h"
#include "plc/AddressEntry.h"
#include "plc/CPlcDriver.h"
#include "tags/CTagAddress.h"
#include "tags/TagAddressBlock.h"

namespace orx {

namespace {

using K = TextFieldKind;

// An empty path gives the key alone, so a top-level key reads `name` and a nested one `path.name`.
std::string Join(const std::string& path, const char* key) { return path.empty() ? key : path + "." + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Trailing zero bytes say nothing: a stored address or list is written
// without them and padded again on import.
std::span<const uint8_t> Trimmed(std::span<const uint8_t> bytes) {
  // An all-zero field trims to an empty span, which exports as an empty hex string or list.
  size_t n = bytes.size();
  while (n > 0 && bytes[n - 1] == 0) --n;
  return bytes.first(n);
}

// Takes bytes up to the first zero, or the whole field when it has none.
std::string TextBytes(std::span<const uint8_t> field) {
  const auto zero = std::find(field.begin(), field.end(), uint8_t{0});
  return std::string(field.begin(), zero);
}

// Chooses the value size an address is decoded and encoded with. Bit and word rules are fixed. For
// a function key, the function word at record offset 64 selects a bit; otherwise kSizeLong gives a
// double word and any other size a word. Every remaining rule takes the size from the data size.
uint32_t ValueSizeFor(ValueRule rule, uint16_t dataSize, std::span<const uint8_t> record) {
  switch (rule) {
    case ValueRule::kBit: return kPlcBit;
    case ValueRule::kWord: return kPlcWord;
    case ValueRule::kFunctionKey: {
      // The key's function word follows its address block.
      const ByteReader in(record);
      if (in.U16(64) == kFunctionKeyBit) return kPlcBit;
      return dataSize == kSizeLong ? kPlcDword : kPlcWord;
    }
    case ValueRule::kBySize:
    case ValueRule::kNone: break;
  }
  return CTagAddress::WordValueSize(dataSize);
}

// True only for a signed field shown in decimal, the one case whose limits export as negative
// numbers.
bool SignedDec(const TagAddressBlock& b) { return b.isSigned != 0 && b.format == kFormatDec; }

// Exports an address as readable text plus its raw stored bytes, so import can tell an unedited
// address from a changed one. The item form has only the address, channel and station. The full
// block adds the driver fields, two reserved bytes at block offset 48 and the limits; for a signed
// DEC block a stored maximum of 0xFFFFFFFF exports as -1.
TextJson AddressToJson(const TextField& field, std::span<const uint8_t> record, const TextContext& ctx) {
  const ByteReader in(record);
  TagAddressBlock block;
  const bool item = field.kind == K::kItemAddress;
  if (item) {
    in.Bytes(field.offset, block.address);
    block.channel = in.U16(field.offset + 40);
    block.station = in.U16(field.offset + 42);
  } else {
    block = TagAddressBlock::Decode(in, field.offset);
  }
  const uint32_t valueSize = ValueSizeFor(field.rule, block.dataSize, record);
  TextJson j = TextJson::object();
  j["channel"] = block.channel;
  j["station"] = block.station;
  j["text"] = ctx.codePage.ToUtf8(AddressTextOf(block, ctx.drivers, valueSize));
  j["stored"] = ToHex(Trimmed(block.address));
  if (item) return j;
  j["driver_value"] = block.driverValue;
  j["data_size"] = block.dataSize;
  j["format"] = block.format;
  j["signed"] = block.isSigned;
  j["reserved"] = ToHex(std::span<const uint8_t>(record.subspan(field.offset + 48, 2)));
  if (SignedDec(block)) {
    j["min"] = static_cast<int32_t>(block.minimum);
    j["max"] = static_cast<int32_t>(block.maximum);
  } else {
    j["min"] = block.minimum;
    j["max"] = block.maximum;
  }
  return j;
}

// Lists the keys CheckObject accepts for each form, matching what AddressToJson writes.
const std::vector<std::string>& AddressKeys(bool item) {
  static const std::vector<std::string> full = {"channel", "station", "text", "stored", "driver_value", "data_size",
                                                "format", "signed", "reserved", "min", "max"};
  static const std::vector<std::string> shortForm = {"channel", "station", "text", "stored"};
  return item ? shortForm : full;
}

// The typed text through the address entry's rules and the channel's
// converter, as the Input Address dialog would take it.
bool EncodeAddressText(const std::string& panelText, TagAddressBlock& block, uint32_t valueSize,
                       const TextContext& ctx, std::string* why) {
  if (block.channel > 2) {
    // A constant operand (or a channel the panel does not know) keeps its
    // text as the stored form.
    if (panelText.size() > TagAddressBlock::kAddressSize) {
      *why = "longer than 40 bytes";
      return false;
    }
    block.SetAddressText(panelText);
    return true;
  }
  // Otherwise the entry checks the text against the driver in the slot the block's channel names,
  // using the value size chosen for the field.
  AddressEntryInput input;
  input.slot = block.channel;
  input.dataType = valueSize;
  AddressEntry entry(ctx.drivers, input);
  AddressEntryResult result;
  if (entry.UsesDriver()) {
    // The text is the area name followed by the address: the longest area
    // name it starts with.
    int best = -1;
    size_t bestLength = 0;
    const auto& areas = entry.Areas();
    // A longer match replaces a shorter one and ties keep the first area. With areas `D` and `DM`,
    // the text `DM100` picks `DM` and passes `100` to Accept.
    for (size_t i = 0; i < areas.size(); ++i) {
      const bool longer = best < 0 || areas[i].size() > bestLength;
      if (longer && panelText.compare(0, areas[i].size(), areas[i]) == 0) {
        best = static_cast<int>(i);
        bestLength = areas[i].size();
      }
    }
    if (best < 0) {
      *why = "no area of the channel's PLC starts this address";
      return false;
    }
    result = entry.Accept(panelText.substr(bestLength), best);
  } else {
    // Without a driver the whole text goes to Accept with no area index.
    result = entry.Accept(panelText, -1);
  }
  if (!result.accepted) {
    std::string message = result.message;
    // Newlines in the entry's message become spaces so the error stays on one line.
    std::replace(message.begin(), message.end(), '\n', ' ');
    *why = "the address is refused" + (message.empty() ? std::string() : ": " + message);
    return false;
  }
  // The accepted address is stored through CTagAddress. Only the address bytes and the driver
  // value are taken back, so the channel, station, data size and limits read from the JSON stand.
  CTagAddress address(block.dataSize);
  address.SetChannel(block.channel);
  address.SetStation(block.station);
  address.SetAddress(result.areaName, result.addressText, result.displayText);
  bool encoded = false;
  const TagAddressBlock stored = address.EncodeBlock(ctx.drivers, valueSize, &encoded);
  if (!encoded) {
    *why = "the channel's driver cannot store this address";
    return false;
  }
  block.address = stored.address;
  block.driverValue = stored.driverValue;
  return true;
}

void AddressFromJson(const TextField& field, const TextJson& j, const std::string& path, std::span<uint8_t> record,
                     const TextContext& ctx, TextErrors& errors) {
  const bool item = field.kind == K::kItemAddress;
  // A non-object or an unknown key ends the import of this address, and the record's bytes for it
  // stay as they were.
  if (!CheckObject(j, path, AddressKeys(item), errors)) return;
  TagAddressBlock block;
  int64_t v = 0;
  // Every key is read so all of its errors get listed; this count tells below whether any of them
  // failed.
  const size_t before = errors.Count();
  if (ReadNumber(j, "channel", path, 0, 0xFFFF, &v, errors)) block.channel = static_cast<uint16_t>(v);
  if (ReadNumber(j, "station", path, 0, 0xFFFF, &v, errors)) block.station = static_cast<uint16_t>(v);
  // Two zero bytes unless the JSON gives others; the item form has no reserved bytes and never
  // writes them.
  std::vector<uint8_t> reserved(2, 0);
  if (!item) {
    if (ReadNumber(j, "driver_value", path, 0, 0xFFFF, &v, errors)) block.driverValue = static_cast<uint16_t>(v);
    if (ReadNumber(j, "data_size", path, 0, 0xFFFF, &v, errors)) block.dataSize = static_cast<uint16_t>(v);
    if (ReadNumber(j, "format", path, 0, 0xFFFF, &v, errors)) block.format = static_cast<uint16_t>(v);
    if (ReadNumber(j, "signed", path, 0, 0xFFFF, &v, errors)) block.isSigned = static_cast<uint16_t>(v);
    std::string hex;
    if (ReadString(j, "reserved", path, &hex, errors) && (!FromHex(hex, &reserved) || reserved.size() != 2))
      errors.Add(Join(path, "reserved"), "expects 4 hex digits");
    // A signed DEC limit may be written negative; any limit fits 32 bits.
    if (ReadNumber(j, "min", path, INT32_MIN, UINT32_MAX, &v, errors)) block.minimum = static_cast<uint32_t>(v);
    if (ReadNumber(j, "max", path, INT32_MIN, UINT32_MAX, &v, errors)) block.maximum = static_cast<uint32_t>(v);
  }
  std::string text;
  const bool haveText = ReadString(j, "text", path, &text, errors);
  std::vector<uint8_t> stored;
  bool haveStored = false;
  // `stored` is optional; without it the text alone is encoded.
  if (j.contains("stored")) {
    std::string hex;
    if (ReadString(j, "stored", path, &hex, errors)) {
      if (!FromHex(hex, &stored) || stored.size() > TagAddressBlock::kAddressSize)
        errors.Add(Join(path, "stored"), "expects at most 80 hex digits");
      else
        haveStored = true;
    }
  }
  // Nothing is written when any key failed or the text is missing, so a refused address leaves the
  // record unchanged.
  if (errors.Count() != before || !haveText) return;
  const uint32_t valueSize = ValueSizeFor(field.rule, block.dataSize, record);
  bool done = false;
  if (haveStored) {
    // The stored form read from the file is kept while the text still reads
    // the same: an address nobody edited goes back exactly as it came.
    std::copy(stored.begin(), stored.end(), block.address.begin());
    done = ctx.codePage.ToUtf8(AddressTextOf(block, ctx.drivers, valueSize)) == text;
  }
  if (!done) {
    bool ok = false;
    const std::string panelText = ctx.codePage.FromUtf8(text, &ok);
    std::string why;
    // Cleared before encoding so no byte of the old stored form survives a changed text.
    block.address.fill(0);
    if (!ok) {
      errors.Add(Join(path, "text"), "the panel's code page " + ctx.codePage.Name() + " cannot hold this text");
      return;
    }
    if (!EncodeAddressText(panelText, block, valueSize, ctx, &why)) {
      errors.Add(Join(path, "text"), why);
      return;
    }
  }
  // The item form writes the 40 address bytes at the field's offset, then the channel at +40 and
  // the station at +42: 44 bytes in all.
  ByteWriter out(record);
  if (item) {
    out.Bytes(field.offset, block.address);
    out.U16(field.offset + 40, block.channel);
    out.U16(field.offset + 42, block.station);
  } else {
    block.Encode(out, field.offset);
    out.Bytes(field.offset + 48, reserved);
  }
}

// The integer test comes before the general number test, so only values with a fraction are named
// that way.
const char* TypeName(const TextJson& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number_integer()) return "a whole number";
  if (j.is_number()) return "a number with a fraction";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

}  // namespace

// Writes two lowercase digits per byte, high nibble first: {0x0A, 0xFF} gives `0aff`.
std::string ToHex(std::span<const uint8_t> bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  s.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

// Accepts either case; an odd length or a non-hex character gives false. The output is cleared
// first, and `0AfF` decodes to {0x0A, 0xFF}.
bool FromHex(std::string_view text, std::vector<uint8_t>* bytes) {
  if (text.size() % 2 != 0) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes->push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return true;
}

// Channels above 2 keep their text as stored. Otherwise the driver decodes the block and the area
// name is put before the address, the same form EncodeAddressText splits apart again.
std::string AddressTextOf(const TagAddressBlock& block, const DriverSlots& drivers, uint32_t valueSize) {
  if (block.channel > 2) return block.AddressText();
  CTagAddress address(block.dataSize);
  address.DecodeBlock(block, drivers, valueSize);
  return address.AreaName() + address.AddressText();
}

// Writes the text as UTF-8 and adds `<name>_hex` only when that text alone would not rebuild the
// same field on import.
void TextToJson(TextJson& object, const char* name, std::span<const uint8_t> field, size_t maxText,
                const TextContext& ctx) {
  const std::string bytes = TextBytes(field);
  const std::string utf8 = ctx.codePage.ToUtf8(bytes);
  object[name] = utf8;
  bool ok = false;
  // A stored file may hold a text longer than the field takes when typed
  // (one that fills the field to its last byte): its bytes go along, so the
  // import keeps them rather than refusing the text.
  const bool exact = bytes.size() <= maxText && ctx.codePage.FromUtf8(utf8, &ok) == bytes && ok &&
                     std::all_of(field.begin() + static_cast<std::ptrdiff_t>(bytes.size()), field.end(),
                                 [](uint8_t b) { return b == 0; });
  // Example: with a 20-byte field and maxText 19, a text filling all 20 bytes fails the length
  // test, so its 20 bytes also go out as 40 hex digits. Any non-zero byte after the first zero has
  // the same effect.
  if (!exact) object[std::string(name) + "_hex"] = ToHex(Trimmed(field));
}

// Messages carry their own length, so a zero byte in one is data. Any zero, or any text the code
// page cannot reproduce, sends the whole message as `text_hex` as well.
void MessageTextToJson(TextJson& object, std::span<const uint8_t> bytes, const TextContext& ctx) {
  const std::string raw(bytes.begin(), bytes.end());
  const std::string utf8 = ctx.codePage.ToUtf8(raw);
  object["text"] = utf8;
  bool ok = false;
  if (ctx.codePage.FromUtf8(utf8, &ok) != raw || !ok || raw.find('\0') != std::string::npos)
    object["text_hex"] = ToHex(bytes);
}

// The hex bytes are used only while they still read as `text`; an edited text is converted again.
// Here the hex and the text share the one limit maxBytes, and a converted text is not checked for
// zero characters.
bool ReadMessageText(const TextJson& object, const std::string& path, size_t maxBytes, const TextContext& ctx,
                     std::string* bytes, TextErrors& errors) {
  std::string text;
  if (!ReadString(object, "text", path, &text, errors)) return false;
  if (object.contains("text_hex")) {
    std::string hex;
    std::vector<uint8_t> raw;
    if (!ReadString(object, "text_hex", path, &hex, errors)) return false;
    if (!FromHex(hex, &raw) || raw.size() > maxBytes) {
      errors.Add(Join(path, "text_hex"), "expects at most " + std::to_string(2 * maxBytes) + " hex digits");
      return false;
    }
    const std::string exact(raw.begin(), raw.end());
    if (ctx.codePage.ToUtf8(exact) == text) {
      *bytes = exact;
      return true;
    }
  }
  bool ok = false;
  *bytes = ctx.codePage.FromUtf8(text, &ok);
  if (!ok) {
    errors.Add(Join(path, "text"), "the panel's code page " + ctx.codePage.Name() + " cannot hold this text");
    return false;
  }
  if (bytes->size() > maxBytes) {
    errors.Add(Join(path, "text"), "too long: " + std::to_string(bytes->size()) +
                                       " bytes in the panel's code page, at most " + std::to_string(maxBytes));
    return false;
  }
  return true;
}

// Reads each field of the layout at its offset within the record; nested layouts recurse on their
// own subspan.
TextJson RecordToJson(const RecordLayout& layout, std::span<const uint8_t> record, const TextContext& ctx) {
  const ByteReader in(record);
  TextJson j = TextJson::object();
  for (const TextField& f : layout.fields) {
    switch (f.kind) {
      case K::kU8: j[f.name] = in.U8(f.offset); break;
      case K::kU16: j[f.name] = in.U16(f.offset); break;
      case K::kI16: j[f.name] = in.I16(f.offset); break;
      case K::kU32: j[f.name] = in.U32(f.offset); break;
      case K::kText: TextToJson(j, f.name, record.subspan(f.offset, f.size), f.maxText, ctx); break;
      case K::kHex: j[f.name] = ToHex(record.subspan(f.offset, f.size)); break;
      case K::kAddress:
      case K::kItemAddress: j[f.name] = AddressToJson(f, record, ctx); break;
      case K::kU8List: {
        TextJson list = TextJson::array();
        for (uint8_t b : Trimmed(record.subspan(f.offset, f.size))) list.push_back(b);
        j[f.name] = std::move(list);
        break;
      }
      // Here f.size counts 16-bit words, not bytes. Trailing zero words are dropped just as
      // Trimmed drops zero bytes.
      case K::kU16List: {
        size_t n = f.size;
        while (n > 0 && in.U16(f.offset + 2 * (n - 1)) == 0) --n;
        TextJson list = TextJson::array();
        for (size_t i = 0; i < n; ++i) list.push_back(in.U16(f.offset + 2 * i));
        j[f.name] = std::move(list);
        break;
      }
      case K::kPairs: {
        // The leading word is the pair count, capped at f.size. Pair i lies at 2 + 4*i and 4 +
        // 4*i, so pair 1 is read from offsets 6 and 8.
        const size_t n = std::min<size_t>(in.U16(f.offset), f.size);
        TextJson list = TextJson::array();
        for (size_t i = 0; i < n; ++i) {
          TextJson pair = TextJson::object();
          pair[f.first] = in.U16(f.offset + 2 + 4 * i);
          pair[f.second] = in.U16(f.offset + 4 + 4 * i);
          list.push_back(std::move(pair));
        }
        j[f.name] = std::move(list);
        break;
      }
      case K::kRecord: j[f.name] = RecordToJson(*f.layout, record.subspan(f.offset, f.layout->size), ctx); break;
      // f.size is the number of nested records, laid end to end.
      case K::kRecords: {
        TextJson list = TextJson::array();
        for (size_t i = 0; i < f.size; ++i)
          list.push_back(RecordToJson(*f.layout, record.subspan(f.offset + i * f.layout->size, f.layout->size), ctx));
        j[f.name] = std::move(list);
        break;
      }
    }
  }
  return j;
}

// Reports every unknown key, not just the first, before returning false.
bool CheckObject(const TextJson& j, const std::string& path, const std::vector<std::string>& known,
                 TextErrors& errors) {
  if (!j.is_object()) {
    errors.Add(path, std::string("expects an object, not ") + TypeName(j));
    return false;
  }
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
      errors.Add(Join(path, it.key().c_str()), "unknown key");
      ok = false;
    }
  }
  return ok;
}

bool ReadNumber(const TextJson& object, const char* key, const std::string& path, int64_t low, int64_t high,
                int64_t* value, TextErrors& errors) {
  const auto it = object.find(key);
  if (it == object.end()) {
    errors.Add(Join(path, key), "missing");
    return false;
  }
  if (!it->is_number_integer()) {
    errors.Add(Join(path, key), std::string("expects a whole number, not ") + TypeName(*it));
    return false;
  }
  int64_t v = 0;
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    // Unsigned values above INT64_MAX are held at INT64_MAX so they still fail the range test with
    // a printable number.
    v = u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  } else {
    v = it->get<int64_t>();
  }
  if (v < low || v > high) {
    errors.Add(Join(path, key), "out of range: " + std::to_string(v) + " is not within " + std::to_string(low) +
                                    ".." + std::to_string(high));
    return false;
  }
  *value = v;
  return true;
}

bool ReadString(const TextJson& object, const char* key, const std::string& path, std::string* value,
                TextErrors& errors) {
  const auto it = object.find(key);
  if (it == object.end()) {
    errors.Add(Join(path, key), "missing");
    return false;
  }
  if (!it->is_string()) {
    errors.Add(Join(path, key), std::string("expects a string, not ") + TypeName(*it));
    return false;
  }
  *value = it->get<std::string>();
  return true;
}

// The hex form may fill the whole field (fieldBytes), matching what TextToJson exported. A freshly
// converted text must fit maxBytes and hold no zero, because TextBytes would end the text at that
// zero on the next export.
bool ReadPanelText(const TextJson& object, const char* key, const std::string& path, size_t maxBytes,
                   size_t fieldBytes, const TextContext& ctx, std::string* bytes, TextErrors& errors) {
  std::string text;
  if (!ReadString(object, key, path, &text, errors)) return false;
  const std::string hexKey = std::string(key) + "_hex";
  if (object.contains(hexKey)) {
    std::string hex;
    std::vector<uint8_t> raw;
    if (!ReadString(object, hexKey.c_str(), path, &hex, errors)) return false;
    if (!FromHex(hex, &raw) || raw.size() > fieldBytes) {
      errors.Add(Join(path, hexKey.c_str()), "expects at most " + std::to_string(2 * fieldBytes) + " hex digits");
      return false;
    }
    // The exact bytes stand while the text still reads as they do.
    if (ctx.codePage.ToUtf8(TextBytes(raw)) == text) {
      bytes->assign(raw.begin(), raw.end());
      return true;
    }
  }
  bool ok = false;
  *bytes = ctx.codePage.FromUtf8(text, &ok);
  if (!ok) {
    errors.Add(Join(path, key), "the panel's code page " + ctx.codePage.Name() + " cannot hold this text");
    return false;
  }
  if (bytes->find('\0') != std::string::npos) {
    errors.Add(Join(path, key), "a text may not hold a zero character");
    return false;
  }
  if (bytes->size() > maxBytes) {
    errors.Add(Join(path, key), "too long: " + std::to_string(bytes->size()) + " bytes in the panel's code page, at most " +
                                    std::to_string(maxBytes));
    return false;
  }
  return true;
}

// Each text field also admits its `_hex` companion key.
std::vector<std::string> LayoutKeys(const RecordLayout& layout) {
  std::vector<std::string> keys;
  for (const TextField& f : layout.fields) {
    keys.emplace_back(f.name);
    if (f.kind == K::kText) keys.push_back(std::string(f.name) + "_hex");
  }
  return keys;
}

void RecordFromJson(const RecordLayout& layout, const TextJson& object, const std::string& path,
                    std::span<uint8_t> record, const TextContext& ctx, TextErrors& errors) {
  // Unknown keys are reported, but the known fields are still read so every error gets listed;
  // only a non-object ends the record here.
  if (!CheckObject(object, path, LayoutKeys(layout), errors)) {
    if (!object.is_object()) return;
  }
  ByteWriter out(record);
  // Addresses last: a function key's value size depends on its function word.
  for (int pass = 0; pass < 2; ++pass) {
    for (const TextField& f : layout.fields) {
      const bool isAddress = f.kind == K::kAddress || f.kind == K::kItemAddress;
      // Non-address fields are written in pass 0, so the function word is already in the record
      // when ValueSizeFor reads it in pass 1. A field that fails leaves its bytes in the record
      // untouched.
      if (isAddress != (pass == 1)) continue;
      const std::string at = Join(path, f.name);
      int64_t v = 0;
      switch (f.kind) {
        case K::kU8:
          if (ReadNumber(object, f.name, path, 0, 0xFF, &v, errors)) out.U8(f.offset, static_cast<uint8_t>(v));
          break;
        case K::kU16:
          if (ReadNumber(object, f.name, path, 0, 0xFFFF, &v, errors)) out.U16(f.offset, static_cast<uint16_t>(v));
          break;
        // The full signed range is accepted and stored in two's complement, so -1 becomes 0xFFFF.
        case K::kI16:
          if (ReadNumber(object, f.name, path, INT16_MIN, INT16_MAX, &v, errors))
            out.U16(f.offset, static_cast<uint16_t>(static_cast<int16_t>(v)));
          break;
        case K::kU32:
          if (ReadNumber(object, f.name, path, 0, UINT32_MAX, &v, errors)) out.U32(f.offset, static_cast<uint32_t>(v));
          break;
        case K::kText: {
          std::string bytes;
          if (ReadPanelText(object, f.name, path, f.maxText, f.size, ctx, &bytes, errors))
            out.Bytes(f.offset, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
          break;
        }
        case K::kHex: {
          std::string hex;
          std::vector<uint8_t> raw;
          if (!ReadString(object, f.name, path, &hex, errors)) break;
          // A hex field must give its exact byte count: 2 * f.size digits.
          if (!FromHex(hex, &raw) || raw.size() != f.size)
            errors.Add(at, "expects " + std::to_string(2 * f.size) + " hex digits");
          else
            out.Bytes(f.offset, raw);
          break;
        }
        case K::kAddress:
        case K::kItemAddress:
          if (!object.contains(f.name))
            errors.Add(at, "missing");
          else
            AddressFromJson(f, object.at(f.name), at, record, ctx, errors);
          break;
        case K::kU8List:
        case K::kU16List: {
          const auto it = object.find(f.name);
          if (it == object.end()) {
            errors.Add(at, "missing");
          } else if (!it->is_array() || it->size() > f.size) {
            errors.Add(at, "expects an array of at most " + std::to_string(f.size) + " numbers");
          } else {
            // Only the given elements are written; positions past them keep whatever the record
            // already held.
            const bool bytes = f.kind == K::kU8List;
            for (size_t i = 0; i < it->size(); ++i) {
              const TextJson& e = (*it)[i];
              const int64_t high = bytes ? 0xFF : 0xFFFF;
              if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > high) {
                errors.Add(Index(at, i), "expects a whole number 0.." + std::to_string(high));
              } else if (bytes) {
                out.U8(f.offset + i, static_cast<uint8_t>(e.get<int64_t>()));
              } else {
                out.U16(f.offset + 2 * i, static_cast<uint16_t>(e.get<int64_t>()));
              }
            }
          }
          break;
        }
        case K::kPairs: {
          const auto it = object.find(f.name);
          if (it == object.end()) {
            errors.Add(at, "missing");
          } else if (!it->is_array() || it->size() > f.size) {
            errors.Add(at, "expects an array of at most " + std::to_string(f.size) + " entries");
          } else {
            // The count is written before the entries are checked, so it equals the array length
            // even when an entry is refused.
            out.U16(f.offset, static_cast<uint16_t>(it->size()));
            for (size_t i = 0; i < it->size(); ++i) {
              const std::string ep = Index(at, i);
              if (!CheckObject((*it)[i], ep, {f.first, f.second}, errors)) continue;
              if (ReadNumber((*it)[i], f.first, ep, 0, 0xFFFF, &v, errors))
                out.U16(f.offset + 2 + 4 * i, static_cast<uint16_t>(v));
              if (ReadNumber((*it)[i], f.second, ep, 0, 0xFFFF, &v, errors))
                out.U16(f.offset + 4 + 4 * i, static_cast<uint16_t>(v));
            }
          }
          break;
        }
        case K::kRecord:
          if (!object.contains(f.name))
            errors.Add(at, "missing");
          else
            RecordFromJson(*f.layout, object.at(f.name), at, record.subspan(f.offset, f.layout->size), ctx, errors);
          break;
        // Nested record lists need exactly f.size entries, unlike byte, word and pair lists, which
        // may be shorter.
        case K::kRecords: {
          const auto it = object.find(f.name);
          if (it == object.end()) {
            errors.Add(at, "missing");
          } else if (!it->is_array() || it->size() != f.size) {
            errors.Add(at, "expects an array of " + std::to_string(f.size) + " objects");
          } else {
            for (size_t i = 0; i < f.size; ++i)
              RecordFromJson(*f.layout, (*it)[i], Index(at, i),
                             record.subspan(f.offset + i * f.layout->size, f.layout->size), ctx, errors);
          }
          break;
        }
      }
    }
  }
}

}  // namespace orx
