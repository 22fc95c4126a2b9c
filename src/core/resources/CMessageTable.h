#pragma once
// The project's numbered texts. Kept in insertion order and keyed by ID, with
// a running count of the bytes they take in the string area (10 + text length
// + 8 per entry, at most 32768).
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace orx {

class UsageObserver;

inline constexpr uint32_t kStringAreaCapacity = 0x8000;
// What an empty table takes of the area, and each text besides its bytes.
inline constexpr uint32_t kEmptyTableBytes = 10;
inline constexpr uint32_t kMessageEntryOverhead = 8;

struct MessageEntry {
  uint16_t id = 0;
  std::string text;  // panel code page bytes
};

class CMessageTable {
 public:
  // kMissing: SetText on an ID that is not in the table.
  enum Result { kAdded = 0, kFull = 1, kDuplicate = 2, kMissing = 3 };

  void SetObserver(UsageObserver* observer) { m_observer = observer; }

  // Every Add, Remove, SetText and Clear reports the byte count to the
  // observer, whatever its outcome.
  int Add(uint16_t id, const std::string& text);
  // Adds every entry in order, as Add would one by one, and tells the
  // observer once. Stops at the first entry that does not fit (kFull, the
  // entries before it kept); a repeated ID is dropped.
  int AddAll(std::vector<MessageEntry>&& entries);
  bool Remove(uint16_t id);
  const MessageEntry* Find(uint16_t id) const;
  bool Contains(uint16_t id) const { return Find(id) != nullptr; }
  // Replaces the text of an existing entry (keeping its place); refused with
  // kFull when the count would pass the capacity.
  int SetText(uint16_t id, const std::string& text);
  void Clear();
  // Largest ID + 1 (wrapping to 0 after 65535), or 0 when empty.
  uint16_t NextId() const;

  uint32_t ByteCount() const { return m_bytes; }
  size_t Count() const { return m_entries.size(); }
  // Entries in insertion order.
  const std::list<MessageEntry>& Entries() const { return m_entries; }

 private:
  void Notify();
  std::list<MessageEntry> m_entries;
  std::unordered_map<uint16_t, std::list<MessageEntry>::iterator> m_byId;
  uint32_t m_bytes = kEmptyTableBytes;
  UsageObserver* m_observer = nullptr;
};

}  // namespace orx
