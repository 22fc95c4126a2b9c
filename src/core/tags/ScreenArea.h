#pragma once
// The screen area (capacity 0x10000, panel address 0x410000): a table of
// screens in ascending number order, then each screen's 696-byte header
// followed by its tag records grouped by kind.
#include <array>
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

// One screen as stored, before the document accepts it.
struct StoredScreen {
  uint16_t number = 0;
  std::string name;
  uint16_t next = 0;
  uint16_t previous = 0;
  int16_t background = -1;
  uint16_t useBackground = 0;
  std::array<FunctionKeyRecord, 8> keys{};
  // The stored records of each kind (by kind code): count records back to
  // back.
  struct KindRecords {
    uint16_t count = 0;
    std::vector<uint8_t> bytes;
  };
  std::array<KindRecords, kTagKindCount> records{};
};

// Reads every screen of an area of `usedLength` bytes. Returns false (with a
// reason) when the table, a header or a section lies outside the used length.
bool ParseScreenArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<StoredScreen>* screens,
                     std::string* reason = nullptr);

}  // namespace orx
