/*
 * Builds JSON text in m_out as calls arrive, keeping one Level per open object or array to know
 * whether a comma is due. Every key and value first calls Next. Next writes the separator and line
 * break, except straight after a Key, so a member's value stays on its key's line. Strings of
 * printable ASCII without a quote or backslash are copied directly, and all others are escaped by
 * nlohmann::ordered_json.
 */
#include "JsonWriter.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace orx::cli {

JsonWriter::JsonWriter(int indent) : m_indent(indent) {}

void JsonWriter::NewLine(size_t depth) {
  if (m_indent < 0) return;
  m_out.push_back('\n');
  m_out.append(depth * static_cast<size_t>(m_indent), ' ');
}

void JsonWriter::Next() {
  // A value right after its key takes no separator, and nothing precedes a value at top level.
  // Otherwise, for example, the second element at depth 1 with indent 2 gets ',' then a newline
  // and two spaces.
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (m_levels.empty()) return;
  Level& level = m_levels.back();
  if (!level.empty) m_out.push_back(',');
  level.empty = false;
  NewLine(m_levels.size());
}

JsonWriter& JsonWriter::BeginObject() {
  Next();
  m_out.push_back('{');
  m_levels.push_back({true, true});
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  // An empty container closes on the same line, as "{}" or "[]"; otherwise the closing bracket
  // goes on its own line at the parent's depth.
  if (!m_levels.back().empty) NewLine(m_levels.size() - 1);
  m_levels.pop_back();
  m_out.push_back('}');
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Next();
  m_out.push_back('[');
  m_levels.push_back({false, true});
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  if (!m_levels.back().empty) NewLine(m_levels.size() - 1);
  m_levels.pop_back();
  m_out.push_back(']');
  return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
  Next();
  Quoted(name);
  m_out.append(m_indent < 0 ? ":" : ": ");
  m_afterKey = true;
  return *this;
}

template <typename T>
void JsonWriter::Digits(T value) {
  Next();
  // 24 characters hold any 64-bit integer in decimal, which is at most 20 digits plus a sign.
  char digits[24];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  m_out.append(digits, static_cast<size_t>(end - digits));
}

JsonWriter& JsonWriter::Int(int64_t value) {
  Digits(value);
  return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t value) {
  Digits(value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Next();
  m_out.append(value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Next();
  Quoted(text);
  return *this;
}

void JsonWriter::Quoted(std::string_view text) {
  bool plain = true;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes, DEL and every non-ASCII byte send the whole string to the library, which
    // checks the UTF-8 and writes invalid bytes as U+FFFD.
    if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    m_out.push_back('"');
    m_out.append(text);
    m_out.push_back('"');
    return;
  }
  // Escapes, and UTF-8 checked with its replacement characters, exactly as
  // the library writes them.
  m_out.append(nlohmann::ordered_json(std::string(text))
                   .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace orx::cli
