#pragma once
// JSON written as it is produced, with no document held in memory: a project
// of thousands of tags is printed in one pass. The text is what
// nlohmann::ordered_json's dump() gives for the same values (indented by
// `indent` spaces a level, or compact when it is negative), so both can be
// used for one format.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orx::cli {

class JsonWriter {
 public:
  explicit JsonWriter(int indent = -1);

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the object being written.
  JsonWriter& Key(std::string_view name);
  JsonWriter& Int(int64_t value);
  JsonWriter& UInt(uint64_t value);
  JsonWriter& Bool(bool value);
  // Any integer, written as the library writes a value of its type.
  template <typename T>
  JsonWriter& Number(T value) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_signed_v<T>)
      return Int(value);
    else
      return UInt(value);
  }
  // UTF-8; bytes that are not are written as U+FFFD.
  JsonWriter& String(std::string_view text);
  // Shorthands for one member.
  JsonWriter& Member(std::string_view name, int64_t value) { return Key(name).Int(value); }
  JsonWriter& Member(std::string_view name, bool value) { return Key(name).Bool(value); }
  JsonWriter& Member(std::string_view name, std::string_view text) { return Key(name).String(text); }

  const std::string& Text() const { return m_out; }
  std::string Take() { return std::move(m_out); }

 private:
  // Separator and indentation before a value (in an array) or a key.
  void Next();
  void NewLine(size_t depth);
  void Quoted(std::string_view text);
  template <typename T>
  void Digits(T value);

  struct Level {
    bool object = false;
    bool empty = true;
  };
  std::string m_out;
  std::vector<Level> m_levels;
  int m_indent;
  bool m_afterKey = false;
};

}  // namespace orx::cli
