#pragma once
// The string area (capacity 0x8000, panel address 0x408000): the message table.
#include <cstdint>
#include <span>

namespace orx {

class CMessageTable;

inline constexpr uint32_t kStringAreaBase = 0x408000;

uint32_t EncodeStringArea(std::span<uint8_t> area, const CMessageTable& table);

// Clears the table and refills it. Returns false (table left cleared) when the
// index or a record lies outside the used length. Texts of 100 bytes or more
// are cut to 99 bytes, the room the panel tools give a message text.
bool DecodeStringArea(std::span<const uint8_t> area, uint32_t usedLength, CMessageTable& table);

}  // namespace orx
