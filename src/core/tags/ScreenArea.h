#pragma once
// The screen area (capacity 0x10000, panel address 0x410000): a table of
// screens in ascending number order, then each screen's 696-byte header
// followed by its tag records grouped by kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tags/CScreenData.h"

namespace orx {

inline constexpr uint32_t kScreenAreaCapacity = 0x10000;
inline constexpr uint32_t kScreenAreaBase = 0x410000;

// Kinds in the order the decoder adds their records to a screen.
const std::array<int, kTagKindCount>& DecodeOrder();

struct DriverSlots;

// Screens must be in ascending number order. Encoding numbers each screen's
// input order. Returns the used length.
uint32_t EncodeScreenArea(std::span<uint8_t> area, const std::vector<CScreenData*>& screens,
                          const DriverSlots& drivers);

// One screen of the table, as found: where its header and its sections lie
// in the area. Nothing is copied out of the area, so however often the
// table names the same bytes, a parse takes memory in proportion to the
// screens the document can hold, not to what the entries point at.
struct StoredScreen {
  uint16_t number = 0;
  size_t header = 0;  // offset of the 696-byte header in the area
  struct Section {
    uint16_t count = 0;
    size_t offset = 0;  // offset of the first record in the area
  };
  std::array<Section, kTagKindCount> sections{};  // by kind code
};

// Checks every screen of an area of `usedLength` bytes and lists the ones a
// document could take, in table order: an entry whose number an earlier
// entry already has is left out (the document refuses a number it holds),
// and so is every entry after the most screens the area has room for.
// Returns false (with a reason) when the table, a header or a section lies
// outside the used length.
bool ParseScreenArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<StoredScreen>* screens,
                     std::string* reason = nullptr);

// A screen's stored fields, read from the area as the parse found them.
struct StoredScreenHeader {
  std::string name;
  uint16_t next = 0;
  uint16_t previous = 0;
  int16_t background = -1;
  uint16_t useBackground = 0;
  std::array<FunctionKeyRecord, 8> keys{};
};
StoredScreenHeader ReadScreenHeader(std::span<const uint8_t> area, const StoredScreen& screen);
// The records of one kind, back to back, as the parse found them.
std::span<const uint8_t> SectionBytes(std::span<const uint8_t> area, const StoredScreen& screen, int kind);

}  // namespace orx
