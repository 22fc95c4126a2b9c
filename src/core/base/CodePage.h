#pragma once
// The panel's code page. Texts are stored in the project as the bytes of a
// single/double-byte character set (CP949 by default, APP.INI section "Panel",
// key "CodePage"); the desktop works in UTF-8. Conversion goes through iconv.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orx {

class CodePage {
 public:
  explicit CodePage(std::string name = "CP949");

  const std::string& Name() const { return m_name; }
  // False when iconv does not know the name (then conversions pass bytes
  // below 0x80 through and replace others with '?').
  bool IsValid() const { return m_valid; }

  // Panel bytes -> UTF-8. Undecodable bytes become U+FFFD; never fails.
  std::string ToUtf8(std::string_view panelBytes) const;
  // UTF-8 -> panel bytes. Characters the code page lacks become '?'.
  // `ok`, when given, is set false if anything was replaced.
  std::string FromUtf8(std::string_view utf8, bool* ok = nullptr) const;

  // Number of bytes of the character starting at text[pos]: 2 for a lead byte
  // followed by another byte of a double-byte character, else 1 (0 at end).
  size_t CharLength(std::string_view text, size_t pos) const;
  bool IsLeadByte(uint8_t byte) const;
  // True for the double-byte code pages the panel knows (CP949, CP932,
  // CP936, CP950 under any of their names): stateless, one character per
  // lead and trail byte.
  static bool IsDoubleBytePage(const std::string& name);

 private:
  std::string m_name;
  bool m_valid = false;
  bool m_doubleByte = false;
  bool m_asciiSame = false;  // bytes below 0x80 are the same in UTF-8
  // Up to two inclusive lead-byte ranges {first, last}; {0, 0} is unused.
  uint8_t m_leadRanges[2][2] = {};
};

}  // namespace orx
