#pragma once
// The Unicode code point of every panel character under one code page, worked
// out once, the first time a character is looked up (a program that never
// draws text, like the command line's validate and info, never builds it).
// Texts are drawn character by character, and asking the converter each time
// would open it anew for every character of every tag on every repaint.
// Copies share the table; it is built once, safely from any thread.
//
// A panel character is one byte below 0x80, or two bytes of which the first
// is 0x80 or above (the panel's own rule, whatever the code page says about
// lead bytes).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orx {

class PanelCharMap {
 public:
  // No code point: the bytes are not one character of the code page.
  static constexpr char32_t kNone = 0xFFFFFFFF;

  // An unknown code page name leaves the bytes below 0x80 as ASCII and no
  // double-byte characters.
  explicit PanelCharMap(const std::string& codePageName = "CP949");

  const std::string& CodePageName() const { return m_lazy->name; }

  // byte < 0x80.
  char32_t SingleByte(uint8_t byte) const;
  // lead >= 0x80.
  char32_t DoubleByte(uint8_t lead, uint8_t trail) const;

  // Works the table out now unless it is already: for a thread that reads
  // ahead what the first text will need.
  void Build() const { Built(); }

 private:
  struct Table {
    std::string name;
    std::once_flag built;
    char32_t single[0x80];
    std::vector<char32_t> pairs;  // (lead - 0x80) * 256 + trail
  };
  const Table& Built() const;

  std::shared_ptr<Table> m_lazy;
};

}  // namespace orx
