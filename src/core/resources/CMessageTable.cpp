#include "resources/CMessageTable.h"

#include <iterator>
#include <utility>

#include "base/Observers.h"

namespace orx {

namespace {

// Bytes an entry takes in the string area: 6 of index, 2 of length, the text.
constexpr uint32_t kEntryOverhead = kMessageEntryOverhead;

// True when a text of `length` bytes can join a table that now counts `bytes`.
// The text length comes from the caller (or a file), so it is compared before
// any sum that could wrap.
bool Fits(uint32_t bytes, size_t length) {
  if (bytes > kStringAreaCapacity) return false;
  size_t room = kStringAreaCapacity - bytes;
  return room >= kEntryOverhead && length <= room - kEntryOverhead;
}

}  // namespace

int CMessageTable::Add(uint16_t id, const std::string& text) {
  int result = kAdded;
  if (!Fits(m_bytes, text.size())) {
    result = kFull;
  } else if (m_byId.count(id) != 0) {
    result = kDuplicate;
  } else {
    m_entries.push_back(MessageEntry{id, text});
    m_byId.emplace(id, std::prev(m_entries.end()));
    m_bytes += static_cast<uint32_t>(text.size()) + kEntryOverhead;
  }
  Notify();
  return result;
}

int CMessageTable::AddAll(std::vector<MessageEntry>&& entries) {
  int result = kAdded;
  m_byId.reserve(m_byId.size() + entries.size());
  for (MessageEntry& entry : entries) {
    if (!Fits(m_bytes, entry.text.size())) {
      result = kFull;
      break;
    }
    if (m_byId.count(entry.id) != 0) continue;
    m_bytes += static_cast<uint32_t>(entry.text.size()) + kEntryOverhead;
    m_entries.push_back(std::move(entry));
    m_byId.emplace(m_entries.back().id, std::prev(m_entries.end()));
  }
  Notify();
  return result;
}

bool CMessageTable::Remove(uint16_t id) {
  auto it = m_byId.find(id);
  bool removed = it != m_byId.end();
  if (removed) {
    m_bytes -= static_cast<uint32_t>(it->second->text.size()) + kEntryOverhead;
    m_entries.erase(it->second);
    m_byId.erase(it);
  }
  Notify();
  return removed;
}

const MessageEntry* CMessageTable::Find(uint16_t id) const {
  auto it = m_byId.find(id);
  return it == m_byId.end() ? nullptr : &*it->second;
}

int CMessageTable::SetText(uint16_t id, const std::string& text) {
  int result = kAdded;
  auto it = m_byId.find(id);
  if (it == m_byId.end()) {
    result = kMissing;
  } else {
    std::string& current = it->second->text;
    // The old text's room is given back before the new one is measured.
    uint32_t without = m_bytes - static_cast<uint32_t>(current.size()) - kEntryOverhead;
    if (!Fits(without, text.size())) {
      result = kFull;
    } else {
      current = text;
      m_bytes = without + static_cast<uint32_t>(text.size()) + kEntryOverhead;
    }
  }
  Notify();
  return result;
}

void CMessageTable::Clear() {
  m_entries.clear();
  m_byId.clear();
  m_bytes = kEmptyTableBytes;
  Notify();
}

uint16_t CMessageTable::NextId() const {
  if (m_entries.empty()) return 0;
  uint16_t largest = 0;
  for (const MessageEntry& entry : m_entries) {
    if (entry.id > largest) largest = entry.id;
  }
  // IDs are 16-bit on the panel: after 65535 the proposal wraps to 0.
  return static_cast<uint16_t>(largest + 1);
}

void CMessageTable::Notify() {
  if (m_observer) m_observer->OnAreaUsage(kUsageString, m_bytes);
}

}  // namespace orx
