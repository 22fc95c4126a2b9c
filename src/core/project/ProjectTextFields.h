#pragma once
// Reading and writing one fixed-layout record as a JSON object through its
// table (ProjectTextLayouts.h): numbers, hex bytes, texts converted between
// the panel's code page and UTF-8, and address blocks shown as the text the
// user typed with their stored form kept beside it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectText.h"
#include "project/ProjectTextLayouts.h"
#include "tags/DriverSlots.h"

namespace orx {

class CodePage;
struct TagAddressBlock;

using TextJson = nlohmann::ordered_json;

struct TextContext {
  const CodePage& codePage;
  DriverSlots drivers;
};

std::string ToHex(std::span<const uint8_t> bytes);
// False when `text` is not an even number of hex digits.
bool FromHex(std::string_view text, std::vector<uint8_t>* bytes);

// The address text of a block as the address entry shows it (area and
// address joined; a constant operand or an unknown channel: the stored form).
std::string AddressTextOf(const TagAddressBlock& block, const DriverSlots& drivers, uint32_t valueSize);

// Export: the members of `layout` read from `record` (its size bytes).
TextJson RecordToJson(const RecordLayout& layout, std::span<const uint8_t> record, const TextContext& ctx);
// A panel text as JSON members: `name` in UTF-8, and `name`_hex with the
// exact bytes when the UTF-8 text alone would not give them back, or when
// they are longer than a typed text may be (`maxText`).
void TextToJson(TextJson& object, const char* name, std::span<const uint8_t> field, size_t maxText,
                const TextContext& ctx);

// A message of the string area (length-prefixed, any bytes): `text`, and
// `text_hex` when the UTF-8 text would not give the bytes back.
void MessageTextToJson(TextJson& object, std::span<const uint8_t> bytes, const TextContext& ctx);

// Collects errors as "path: message".
class TextErrors {
 public:
  void Add(const std::string& path, const std::string& message) { m_list.push_back({path, message}); }
  bool Empty() const { return m_list.empty(); }
  size_t Count() const { return m_list.size(); }
  std::vector<TextError>& List() { return m_list; }

 private:
  std::vector<TextError> m_list;
};

// Checks that `j` is an object whose members are all among `known`.
bool CheckObject(const TextJson& j, const std::string& path, const std::vector<std::string>& known,
                 TextErrors& errors);
// A required whole number member within [low, high]; false (error added) when
// missing, of another type or out of range.
bool ReadNumber(const TextJson& object, const char* key, const std::string& path, int64_t low, int64_t high,
                int64_t* value, TextErrors& errors);
// A required string member.
bool ReadString(const TextJson& object, const char* key, const std::string& path, std::string* value,
                TextErrors& errors);
// A panel text member into code-page bytes of at most maxBytes; false with
// an error otherwise. Its _hex twin (up to fieldBytes, the whole stored
// field) stands instead while the text still reads as those bytes do.
bool ReadPanelText(const TextJson& object, const char* key, const std::string& path, size_t maxBytes,
                   size_t fieldBytes, const TextContext& ctx, std::string* bytes, TextErrors& errors);

// A message's text (and its text_hex twin) into code-page bytes.
bool ReadMessageText(const TextJson& object, const std::string& path, size_t maxBytes, const TextContext& ctx,
                     std::string* bytes, TextErrors& errors);

// Import: writes `layout`'s fields from `object` into `record` (its size
// bytes, zero on entry). Every problem is added with its path.
void RecordFromJson(const RecordLayout& layout, const TextJson& object, const std::string& path,
                    std::span<uint8_t> record, const TextContext& ctx, TextErrors& errors);

// The member names `layout` reads (with the _hex twins of its texts).
std::vector<std::string> LayoutKeys(const RecordLayout& layout);

}  // namespace orx
