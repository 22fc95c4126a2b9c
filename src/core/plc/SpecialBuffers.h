#pragma once
// The panel's special buffers: words 900..951 of its own memory, which the
// panel fills itself (clock, scan times, key states, status flags) and which
// the address entry offers by name. The list order is the order the user sees
// them in, and the names are what lists and property panes show instead of
// the word number.
#include <cstdint>
#include <span>
#include <string_view>

namespace orx {

struct SpecialBuffer {
  std::string_view name;
  uint16_t word;
};

class SpecialBuffers {
 public:
  static constexpr uint16_t kFirstWord = 900;
  static constexpr uint16_t kLastWord = 951;
  static constexpr size_t kCount = 52;
  // The panel's table keeps each name in a field of this size (with its
  // terminator), so no name may reach it.
  static constexpr size_t kNameFieldSize = 50;

  // All buffers in list order.
  static std::span<const SpecialBuffer> All();

  // The buffer with exactly this name (names are upper case and compared as
  // typed), or nullptr.
  static const SpecialBuffer* FindByName(std::string_view name);
  // The buffer at this panel word, or nullptr for an ordinary word.
  static const SpecialBuffer* FindByWord(unsigned word);
  // Position of the buffer at this word in the list, or -1.
  static int IndexOfWord(unsigned word);
};

}  // namespace orx
