#include "project/StringArea.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "resources/CMessageTable.h"

namespace orx {

namespace {

constexpr uint16_t kAreaVersion = 0x0100;
constexpr size_t kIndexStart = 10;
constexpr size_t kIndexEntrySize = 6;
// The panel tools read a message text into a 100-byte buffer with its
// terminator; longer texts from a file are cut to what fits there.
constexpr size_t kMaxDecodedText = 99;

}  // namespace

uint32_t EncodeStringArea(std::span<uint8_t> area, const CMessageTable& table) {
  std::fill(area.begin(), area.end(), uint8_t{0});
  ByteWriter out(area);
  const size_t count = table.Count();
  size_t recordPos = kIndexStart + kIndexEntrySize * count;
  size_t indexPos = kIndexStart;
  for (const MessageEntry& entry : table.Entries()) {
    out.U32(indexPos, static_cast<uint32_t>(kStringAreaBase + recordPos));
    out.U16(indexPos + 4, entry.id);
    indexPos += kIndexEntrySize;
    out.U16(recordPos, static_cast<uint16_t>(entry.text.size()));
    out.Bytes(recordPos + 2, std::span(reinterpret_cast<const uint8_t*>(entry.text.data()),
                                       entry.text.size()));
    recordPos += 2 + entry.text.size();
  }
  out.U16(6, kAreaVersion);
  out.U16(8, static_cast<uint16_t>(count));
  // The table's byte count keeps it inside the capacity; a buffer too small
  // for it gets no prefix at all rather than a length that lies.
  if (out.Failed() || recordPos > kStringAreaCapacity || area.size() < 6) {
    std::fill(area.begin(), area.end(), uint8_t{0});
    return 0;
  }
  StoreAreaPrefix(area, static_cast<uint32_t>(recordPos));
  return static_cast<uint32_t>(recordPos);
}

bool ReadStringArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<MessageEntry>* messages) {
  messages->clear();
  if (usedLength < kIndexStart || usedLength > area.size()) return false;

  // Everything is read through the used length only: the bytes past it are
  // not part of the project.
  ByteReader in(area.first(usedLength));
  const size_t count = in.U16(8);
  if (!in.InRange(kIndexStart, kIndexEntrySize * count)) return false;

  // All entries are checked before any is kept, so a damaged area gives no
  // half-read table.
  std::vector<MessageEntry> entries;
  // A text whose ID came before is dropped by the table, and texts beyond
  // the area's room can never all be held: neither is copied, so a decode
  // takes memory within the area's capacity whatever the entries point at.
  std::vector<bool> seen(0x10000, false);
  uint64_t bytes = kEmptyTableBytes;
  for (size_t i = 0; i < count; ++i) {
    const size_t indexPos = kIndexStart + kIndexEntrySize * i;
    const uint32_t address = in.U32(indexPos);
    const uint16_t id = in.U16(indexPos + 4);
    if (address < kStringAreaBase) return false;
    const size_t recordPos = address - kStringAreaBase;
    if (!in.InRange(recordPos, 2)) return false;
    const size_t length = in.U16(recordPos);
    std::span<const uint8_t> text = in.Sub(recordPos + 2, length);
    if (in.Failed()) return false;
    text = text.first(std::min(length, kMaxDecodedText));
    if (seen[id]) continue;
    seen[id] = true;
    bytes += text.size() + kMessageEntryOverhead;
    if (bytes > kStringAreaCapacity) return false;
    entries.push_back(MessageEntry{id, std::string(text.begin(), text.end())});
  }

  *messages = std::move(entries);
  return true;
}

bool FillMessageTable(std::vector<MessageEntry>&& messages, CMessageTable& table) {
  table.Clear();
  // A repeated ID is dropped by the table. A table that overflows can only
  // come from index entries sharing records, so the area is refused.
  const bool full = table.AddAll(std::move(messages)) == CMessageTable::kFull;
  messages.clear();
  if (full) table.Clear();
  return !full;
}

bool DecodeStringArea(std::span<const uint8_t> area, uint32_t usedLength, CMessageTable& table) {
  table.Clear();
  std::vector<MessageEntry> messages;
  if (!ReadStringArea(area, usedLength, &messages)) return false;
  return FillMessageTable(std::move(messages), table);
}

}  // namespace orx
