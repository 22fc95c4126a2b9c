#pragma once
// The string area (capacity 0x8000, panel address 0x408000): the message table.
#include <cstdint>
#include <span>
#include <vector>

namespace orx {

class CMessageTable;
struct MessageEntry;

inline constexpr uint32_t kStringAreaBase = 0x408000;

// Lays the table out and returns the used length (the table's byte count);
// 0, with the area cleared, when `area` is too small to hold it.
uint32_t EncodeStringArea(std::span<uint8_t> area, const CMessageTable& table);

// Clears the table and refills it. Returns false (table left cleared) when the
// index or a record lies outside the used length, or when the entries would
// overfill the table (only index entries sharing records can do that). Texts
// of 100 bytes or more are cut to 99 bytes, the room the panel tools give a
// message text. A repeated ID keeps its first text.
bool DecodeStringArea(std::span<const uint8_t> area, uint32_t usedLength, CMessageTable& table);

// The two halves of DecodeStringArea, so that a project is checked and read
// once before anything is replaced: ReadStringArea gives the entries in area
// order (false, and none, on the same faults), FillMessageTable replaces the
// table with them.
bool ReadStringArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<MessageEntry>* messages);
bool FillMessageTable(std::vector<MessageEntry>&& messages, CMessageTable& table);

}  // namespace orx
