/*
 * Keeps a list of document snapshots with an index of the one the history stands at. Checkpoint
 * takes a snapshot and compares it with that state: it either refreshes the state's selection and
 * view, or drops the redo states and appends a new one. Trim then removes the oldest states. Undo
 * and Redo hand a neighbouring snapshot to the document and move the index only when the restore
 * succeeds. m_clean follows the saved state's index through every drop and shift, and consecutive
 * snapshots share unchanged areas through their shared pointers.
 */
#include "project/EditHistory.h"

#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx {

bool DocSnapshot::SameProject(const DocSnapshot& other) const {
  for (int a = 0; a < kAreaCount; ++a) {
    // Equal pointers cover a shared area and two missing ones without comparing bytes.
    if (areas[a] == other.areas[a]) continue;
    if (!areas[a] || !other.areas[a] || *areas[a] != *other.areas[a]) return false;
  }
  if (screens.size() != other.screens.size()) return false;
  for (size_t i = 0; i < screens.size(); ++i) {
    const Screen& a = screens[i];
    const Screen& b = other.screens[i];
    if (a.number != b.number || a.kinds != b.kinds || a.locks != b.locks) return false;
  }
  return true;
}

uint64_t DocSnapshot::ProjectDigest() const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  auto mix = [&h](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  for (const auto& a : areas) {
    // The length goes in before the bytes, so areas "ab","c" digest differently from "a","bc".
    const uint64_t n = a ? a->size() : 0;
    mix(reinterpret_cast<const uint8_t*>(&n), sizeof n);
    if (a) mix(a->data(), a->size());
  }
  for (const Screen& s : screens) {
    mix(reinterpret_cast<const uint8_t*>(&s.number), sizeof s.number);
    mix(s.kinds.data(), s.kinds.size());
    mix(s.locks.data(), s.locks.size());
  }
  return h;
}

size_t DocSnapshot::Bytes() const {
  size_t n = sizeof(*this);
  for (const auto& a : areas)
    if (a) n += a->size();
  // Each selected index is a uint32_t, hence 4 bytes apiece.
  for (const Screen& s : screens) n += sizeof(s) + s.kinds.size() + s.locks.size() + 4 * s.selected.size();
  return n;
}

EditHistory::EditHistory(COrbisDoc& doc) : m_doc(doc) {}

DocSnapshot EditHistory::Take(const AreaBuffers* encoded) const {
  std::unique_ptr<AreaBuffers> own;
  if (encoded == nullptr) {
    own = std::make_unique<AreaBuffers>();
    m_doc.EncodeAreasInto(*own);
    encoded = own.get();
  }
  const AreaBuffers& scratch = *encoded;
  DocSnapshot s;
  // Sharing is judged against the state the history stands at, which after an undo is not the last
  // one kept.
  const DocSnapshot* previous = m_states.empty() ? nullptr : &m_states[m_current].snapshot;
  for (int a = 0; a < kAreaCount; ++a) {
    const auto used = scratch.Used(a);
    // An area that did not change is shared with the state before.
    if (previous && previous->areas[a] && previous->areas[a]->size() == used.size() &&
        std::equal(used.begin(), used.end(), previous->areas[a]->begin())) {
      s.areas[a] = previous->areas[a];
    } else {
      s.areas[a] = std::make_shared<const std::vector<uint8_t>>(used.begin(), used.end());
    }
  }
  for (CScreenData* screen : m_doc.Screens()) {
    DocSnapshot::Screen out;
    out.number = screen->Number();
    const std::vector<CTag*> tags = screen->Tags();
    out.kinds.reserve(tags.size());
    out.locks.reserve(tags.size());
    for (const CTag* t : tags) {
      out.kinds.push_back(static_cast<uint8_t>(t->Kind()));
      out.locks.push_back(t->IsLocked() ? 1 : 0);
    }
    out.selected.reserve(screen->Selection().size());
    for (const CTag* selected : screen->Selection()) {
      const size_t i = screen->IndexOf(selected);
      // A selected tag that IndexOf does not place within the stacking order is left out of the
      // snapshot.
      if (i < tags.size()) out.selected.push_back(static_cast<uint32_t>(i));
    }
    s.screens.push_back(std::move(out));
  }
  s.shownScreen = m_doc.View() ? m_doc.View()->ShownScreenNumber() : -1;
  return s;
}

void EditHistory::Reset() {
  m_states.clear();
  m_current = 0;
  m_states.push_back({Take(), std::string()});
  m_clean = 0;
}

bool EditHistory::Checkpoint(const std::string& name, const AreaBuffers* encoded) {
  // The first checkpoint on an empty history only sets the starting state and records no step.
  if (m_states.empty()) {
    Reset();
    return false;
  }
  DocSnapshot now = Take(encoded);
  State& here = m_states[m_current];
  if (now.SameProject(here.snapshot)) {
    // Only the selection or the view moved: remembered, so an undo of the
    // next step comes back to it.
    here.snapshot.screens = std::move(now.screens);
    here.snapshot.shownScreen = now.shownScreen;
    return false;
  }
  // A new step drops whatever could have been redone.
  m_states.resize(m_current + 1);
  // The saved state lay among the dropped redo states, so none is saved any longer: with m_current
  // 2 and m_clean 4, m_clean becomes -1.
  if (m_clean > static_cast<long>(m_current)) m_clean = -1;
  m_states.push_back({std::move(now), name});
  ++m_current;
  Trim();
  return true;
}

void EditHistory::Trim() {
  // At least one state always stays. Trim runs only right after an append, when m_current is the
  // last index, so the decrement cannot go below zero.
  while (m_states.size() > 1 && (m_states.size() - 1 > kMaxSteps || Bytes() > kMaxBytes)) {
    m_states.erase(m_states.begin());
    --m_current;
    // A saved state at index 0 is the one erased, so it becomes -1; with m_clean 3 it becomes 2.
    m_clean = m_clean > 0 ? m_clean - 1 : -1;
  }
}

size_t EditHistory::Bytes() const {
  // Shared areas count once.
  std::vector<const void*> seen;
  size_t n = 0;
  for (const State& st : m_states) {
    n += sizeof(st) + st.name.size();
    for (const auto& a : st.snapshot.areas) {
      if (!a) continue;
      bool counted = false;
      // Sharing is decided by pointer identity, the same test SameProject uses first.
      for (const void* p : seen) counted = counted || p == a.get();
      if (counted) continue;
      seen.push_back(a.get());
      n += a->size();
    }
    // The locks vector has the same length as kinds, hence the factor 2.
    for (const auto& s : st.snapshot.screens) n += sizeof(s) + s.kinds.size() * 2 + 4 * s.selected.size();
  }
  return n;
}

bool EditHistory::HasUnrecordedChange() const {
  if (m_states.empty()) return false;
  // This encodes every area and walks every screen, as Take does on each call.
  return !Take().SameProject(m_states[m_current].snapshot);
}

std::string EditHistory::UndoName() const { return CanUndo() ? m_states[m_current].name : std::string(); }
std::string EditHistory::RedoName() const { return CanRedo() ? m_states[m_current + 1].name : std::string(); }

bool EditHistory::Undo() {
  // A change made since the last checkpoint is a step of its own first.
  Checkpoint("Edit");
  if (!CanUndo()) return false;
  // The index moves only after a successful restore.
  if (!m_doc.RestoreSnapshot(m_states[m_current - 1].snapshot)) return false;
  --m_current;
  return true;
}

bool EditHistory::Redo() {
  if (!CanRedo()) return false;
  if (!m_doc.RestoreSnapshot(m_states[m_current + 1].snapshot)) return false;
  ++m_current;
  return true;
}

}  // namespace orx
