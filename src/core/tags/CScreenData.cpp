/*
 * Owns one screen's tags in stacking order, with index 0 at the bottom, and keeps each tag's
 * m_stackIndex equal to its vector position. Per-kind counts and a data-bound count limit AddTag
 * and drive the byte tally handed to ScreenUsage. The selection is a list of raw pointers that
 * mirrors each tag's m_selected flag, and every removal or restack clears it or prunes it first.
 * EncodeRecord writes a header, then one section per kind in SectionOrder, placing each tag at its
 * kind's section plus its rank among that kind.
 */
#include "tags/CScreenData.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "tags/DirtyArea.h"
#include "tags/DriverSlots.h"
#include "tags/ScreenUsage.h"
#include "tags/TagCanvas.h"
#include "tags/TagFactory.h"

namespace orx {

namespace {
// Each table is indexed by tag kind and gives record bytes, the most tags of that kind per screen,
// and whether the kind counts toward the data-bound total.
constexpr uint32_t kRecordSizes[kTagKindCount] = {80, 272, 32, 76, 82, 76, 10, 72, 74, 90, 140, 14, 12, 12, 10};
constexpr uint32_t kLimits[kTagKindCount] = {50, 20, 65535, 50, 50, 10, 65535, 10, 5, 10, 10, 65535, 65535, 65535, 10};
constexpr bool kDataBound[kTagKindCount] = {true, true, false, true, true, true, false, true,
                                            true, true, true, false, false, false, false};
constexpr uint32_t kScreenAreaBase = 0x410000;
}  // namespace

// An unknown kind gets size 0 and limit 0, so AddTag refuses it: a count of 0 is already at a
// limit of 0.
uint32_t TagRecordSize(int kind) { return kind >= 0 && kind < kTagKindCount ? kRecordSizes[kind] : 0; }
uint32_t TagKindLimit(int kind) { return kind >= 0 && kind < kTagKindCount ? kLimits[kind] : 0; }
bool IsDataBoundKind(int kind) { return kind >= 0 && kind < kTagKindCount && kDataBound[kind]; }

// Entry s names the kind stored in section s; the header's pointer and count arrays follow this
// order.
const std::array<int, kTagKindCount>& SectionOrder() {
  // digit, lamp, button, message, text, image, bar graph, trend graph,
  // rotate, move, pie graph, clock, line, rect, circle
  static const std::array<int, kTagKindCount> order = {0, 3, 4, 1, 2, 6, 7, 8, 9, 10, 5, 14, 12, 11, 13};
  return order;
}

void FunctionKeyRecord::Encode(ByteWriter& out, size_t offset) const {
  address.Encode(out, offset);
  out.U16(offset + 62, word62);
  out.U16(offset + 64, word64);
  out.U32(offset + 66, dword66);
}

FunctionKeyRecord FunctionKeyRecord::Decode(const ByteReader& in, size_t offset) {
  FunctionKeyRecord r;
  r.address = TagAddressBlock::Decode(in, offset);
  r.word62 = in.U16(offset + 62);
  r.word64 = in.U16(offset + 64);
  r.dword66 = in.U32(offset + 66);
  return r;
}

CScreenData::CScreenData(uint16_t number, uint16_t previous, uint16_t next, std::string name, ScreenUsage* usage,
                         const TagEnvironment* env)
    : m_number(number), m_previous(previous), m_next(next), m_name(std::move(name)), m_usage(usage), m_env(env) {
  // Every function key starts with the address text "0".
  for (auto& key : m_keys) key.address.SetAddressText("0");
}

CScreenData::~CScreenData() {
  // Destroying a screen gives its tags' bytes back to the area.
  if (m_usage && !m_tags.empty()) m_usage->Add(-static_cast<int64_t>(TagBytes()));
}

void CScreenData::SetCanvas(TagCanvas* canvas) {
  m_canvas = canvas;
  for (auto& t : m_tags) t->SetCanvas(canvas);
}

uint32_t CScreenData::CountOfKind(int kind) const {
  return kind >= 0 && kind < kTagKindCount ? m_kindCounts[static_cast<size_t>(kind)] : 0;
}

uint32_t CScreenData::CountDataBound() const { return m_dataBoundCount; }

// A delta of -1 becomes 0xFFFFFFFF as uint32, and unsigned wraparound makes the addition a
// subtraction: 3 becomes 2.
void CScreenData::Counted(int kind, int delta) {
  if (kind < 0 || kind >= kTagKindCount) return;
  m_kindCounts[static_cast<size_t>(kind)] += static_cast<uint32_t>(delta);
  if (IsDataBoundKind(kind)) m_dataBoundCount += static_cast<uint32_t>(delta);
}

void CScreenData::Renumber(size_t from) {
  // Must run after any insert or erase that shifts tags, or IndexOf, RemoveTag and Restack would
  // use stale positions.
  for (size_t i = from; i < m_tags.size(); ++i) m_tags[i]->m_stackIndex = i;
}

void CScreenData::Repaint(DirtyArea& dirty) const {
  // With no canvas the collected area is dropped unflushed.
  if (m_canvas) dirty.Flush([this](const Rect& r) { m_canvas->InvalidateArea(r); });
}

int CScreenData::AddTag(int kind, bool bottom, CTag** tag) {
  // The out pointer is cleared first, so every refusal leaves it null.
  if (tag) *tag = nullptr;
  const uint32_t size = TagRecordSize(kind);
  // Checks run in this order, so a screen that is both full and at the kind limit reports
  // kMemoryFull.
  if (m_usage && !m_usage->Fits(size)) return kMemoryFull;
  if (CountOfKind(kind) >= TagKindLimit(kind)) return kLimit;
  if (m_tags.size() >= kMaxTagsPerScreen) return kLimit;
  if (IsDataBoundKind(kind) && CountDataBound() >= kMaxDataBoundTags) return kLimit;
  std::unique_ptr<CTag> created = CreateTag(kind);
  if (!created) return kLimit;
  created->Attach(m_canvas, m_env);
  created->m_holder = this;
  created->m_selected = false;
  CTag* raw = created.get();
  // Inserting at the bottom shifts every tag up, so all are renumbered; appending only needs the
  // new tag's own index.
  if (bottom) {
    m_tags.insert(m_tags.begin(), std::move(created));
    Renumber(0);
  } else {
    raw->m_stackIndex = m_tags.size();
    m_tags.push_back(std::move(created));
  }
  // Counts and the usage tally change only once the tag is actually stored.
  Counted(raw->Kind(), 1);
  if (m_usage) m_usage->Add(size);
  if (tag) *tag = raw;
  return kAdded;
}

bool CScreenData::RestoreStacking(const std::vector<uint8_t>& kinds, const std::vector<uint8_t>& locks,
                                  const std::vector<uint32_t>& selected) {
  // All checks happen before any tag is moved, so a false result leaves the screen untouched.
  if (kinds.size() != m_tags.size() || locks.size() != kinds.size()) return false;
  std::array<size_t, kTagKindCount> wanted{}, held{};
  for (uint8_t k : kinds) {
    if (k >= kTagKindCount) return false;
    ++wanted[k];
  }
  for (const auto& t : m_tags) ++held[static_cast<size_t>(t->Kind())];
  if (wanted != held) return false;
  // The tags of each kind keep their order among themselves.
  std::array<std::vector<std::unique_ptr<CTag>>, kTagKindCount> byKind;
  for (auto& t : m_tags) byKind[static_cast<size_t>(t->Kind())].push_back(std::move(t));
  std::array<size_t, kTagKindCount> next{};
  m_tags.clear();
  for (size_t i = 0; i < kinds.size(); ++i) {
    auto& tag = byKind[kinds[i]][next[kinds[i]]++];
    tag->SetLocked(locks[i] != 0);
    m_tags.push_back(std::move(tag));
  }
  Renumber(0);
  std::vector<CTag*> chosen;
  chosen.reserve(selected.size());
  // Indices past the end are skipped rather than refused.
  for (uint32_t index : selected)
    if (index < m_tags.size()) chosen.push_back(m_tags[index].get());
  SetSelection(chosen);
  return true;
}

std::vector<CTag*> CScreenData::Tags() const {
  std::vector<CTag*> list;
  list.reserve(m_tags.size());
  // The pointers are not owned and stay valid only while this screen holds the tags.
  for (const auto& t : m_tags) list.push_back(t.get());
  return list;
}

// A tag this screen does not hold gets the past-the-end index.
size_t CScreenData::IndexOf(const CTag* tag) const { return Holds(tag) ? tag->m_stackIndex : m_tags.size(); }

uint32_t CScreenData::TagBytes() const {
  uint32_t n = 0;
  // Computed from the counters, not by walking the tags, so the counters must stay in step with
  // m_tags.
  for (int kind = 0; kind < kTagKindCount; ++kind) n += m_kindCounts[static_cast<size_t>(kind)] * kRecordSizes[kind];
  return n;
}

// ---- Selection ----

bool CScreenData::AddToSelection(CTag* tag) {
  // The m_selected flag keeps a tag from entering the list twice.
  if (!Holds(tag) || tag->m_selected) return false;
  tag->m_selected = true;
  m_selection.push_back(tag);
  return true;
}

bool CScreenData::RemoveFromSelection(CTag* tag) {
  if (!IsSelected(tag)) return false;
  tag->m_selected = false;
  std::erase(m_selection, tag);
  return true;
}

void CScreenData::ClearSelection() {
  for (CTag* t : m_selection) t->m_selected = false;
  m_selection.clear();
}

void CScreenData::SetSelection(const std::vector<CTag*>& tags) {
  // A copy first: the list may be the selection itself.
  const std::vector<CTag*> wanted = tags;
  ClearSelection();
  m_selection.reserve(wanted.size());
  // AddToSelection drops tags this screen does not hold, as well as repeats.
  for (CTag* t : wanted) AddToSelection(t);
}

// ---- Removing ----

void CScreenData::RemoveTag(CTag* tag) {
  if (!Holds(tag)) return;
  // The index, the record size and the rectangle are all read while the tag is still alive, before
  // erase destroys it.
  const size_t i = tag->m_stackIndex;
  // Deselecting first keeps a dangling pointer out of the selection.
  RemoveFromSelection(tag);
  const uint32_t size = tag->RecordSize();
  Counted(tag->Kind(), -1);
  if (m_canvas) m_canvas->InvalidateArea(tag->EditorRect().Normalized().Inflated(4));
  m_tags.erase(m_tags.begin() + static_cast<std::ptrdiff_t>(i));
  Renumber(i);
  if (m_usage) m_usage->Add(-static_cast<int64_t>(size));
}

void CScreenData::RemoveTags(const std::vector<CTag*>& tags) {
  std::vector<bool> doomed(m_tags.size(), false);
  bool any = false;
  for (const CTag* t : tags) {
    if (!Holds(t)) continue;
    // Marking by stack index makes repeated or foreign entries in the list harmless.
    doomed[t->m_stackIndex] = true;
    any = true;
  }
  if (!any) return;
  // The selection is pruned while the doomed tags still exist, because the test reads their
  // m_stackIndex.
  std::erase_if(m_selection, [&](CTag* t) {
    if (!doomed[t->m_stackIndex]) return false;
    t->m_selected = false;
    return true;
  });
  DirtyArea dirty;
  int64_t bytes = 0;
  size_t kept = 0;
  // Kept tags are compacted forward in order, so one Renumber and one repaint of the combined area
  // cover the whole removal.
  for (size_t i = 0; i < m_tags.size(); ++i) {
    if (!doomed[i]) {
      if (kept != i) m_tags[kept] = std::move(m_tags[i]);
      ++kept;
      continue;
    }
    const CTag& t = *m_tags[i];
    bytes += t.RecordSize();
    Counted(t.Kind(), -1);
    dirty.Add(t.EditorRect().Normalized().Inflated(4));
    m_tags[i].reset();
  }
  m_tags.resize(kept);
  Renumber(0);
  Repaint(dirty);
  if (m_usage) m_usage->Add(-bytes);
}

void CScreenData::RemoveSelected() {
  RemoveTags(m_selection);
  ClearSelection();
}

void CScreenData::RemoveAll() {
  // The byte total is taken from the counters before they are zeroed.
  const uint32_t bytes = TagBytes();
  m_selection.clear();
  m_tags.clear();
  m_kindCounts.fill(0);
  m_dataBoundCount = 0;
  if (m_usage) m_usage->Add(-static_cast<int64_t>(bytes));
  if (m_canvas) m_canvas->InvalidateAll();
}

// ---- Stacking order ----

void CScreenData::Restack(bool toBack) {
  if (m_selection.empty()) return;
  std::vector<std::unique_ptr<CTag>> order;
  order.reserve(m_tags.size());
  DirtyArea dirty;
  auto takeSelected = [&](CTag* t) {
    dirty.Add(t->EditorRect().Normalized().Inflated(4));
    order.push_back(std::move(m_tags[t->m_stackIndex]));
  };
  // Sending back, the last selected tag goes deepest. With selection [A, B], the new order is B,
  // A, then the others; bringing to the front gives the others, then A, then B.
  if (toBack) std::for_each(m_selection.rbegin(), m_selection.rend(), takeSelected);
  for (auto& t : m_tags)
    if (t && !t->m_selected) order.push_back(std::move(t));
  if (!toBack) std::for_each(m_selection.begin(), m_selection.end(), takeSelected);
  m_tags = std::move(order);
  Renumber(0);
  Repaint(dirty);
}

void CScreenData::SendToBack() { Restack(true); }

void CScreenData::BringToFront() { Restack(false); }

std::array<uint16_t, kTagKindCount> CScreenData::CountKinds() const {
  std::array<uint16_t, kTagKindCount> counts{};
  // Counts are narrowed to 16 bits, the width of the header's count fields.
  for (size_t k = 0; k < counts.size(); ++k) counts[k] = static_cast<uint16_t>(m_kindCounts[k]);
  return counts;
}

std::array<uint32_t, kTagKindCount> CScreenData::LayoutSections(uint32_t offset) const {
  const auto counts = CountKinds();
  std::array<uint32_t, kTagKindCount> sections{};
  uint32_t pos = offset + kScreenHeaderSize;
  const auto& order = SectionOrder();
  for (int s = 0; s < kTagKindCount; ++s) {
    sections[s] = pos;
    // For example, with offset 0 and two digit tags at 80 bytes each, section 1 starts at
    // kScreenHeaderSize + 160.
    pos += counts[order[s]] * kRecordSizes[order[s]];
  }
  return sections;
}

void CScreenData::NumberInputOrder() {
  std::vector<CTag*> inputs;
  for (const auto& t : m_tags)
    if (t->TakesInput()) inputs.push_back(t.get());
  // Input tags are sorted top to bottom, then left to right; the stable sort keeps stacking order
  // for tags at the same point.
  std::stable_sort(inputs.begin(), inputs.end(), [](const CTag* a, const CTag* b) {
    if (a->Y() != b->Y()) return a->Y() < b->Y();
    return a->X() < b->X();
  });
  for (size_t i = 0; i < inputs.size(); ++i) inputs[i]->SetInputOrder(static_cast<uint16_t>(i));
}

void CScreenData::EncodeRecord(ByteWriter& out, uint32_t offset, const DriverSlots& drivers) {
  const auto counts = CountKinds();
  const auto sections = LayoutSections(offset);
  // Input order is numbered before any tag is encoded.
  NumberInputOrder();
  const auto& order = SectionOrder();
  std::array<uint32_t, kTagKindCount> sectionOfKind{};
  for (int s = 0; s < kTagKindCount; ++s) sectionOfKind[order[s]] = sections[s];
  std::array<uint32_t, kTagKindCount> stored{};
  for (const auto& t : m_tags) {
    const int kind = t->Kind();
    if (kind >= kTagKindCount) continue;
    // A tag's slot is its kind's section plus its rank among that kind in stacking order.
    t->Encode(out, sectionOfKind[kind] + stored[kind] * kRecordSizes[kind], drivers);
    ++stored[kind];
  }
  out.FixedText(offset, 24, m_name);
  out.U16(offset + 36, m_useBackground);
  out.U16(offset + 38, static_cast<uint16_t>(m_background));
  out.U16(offset + 40, m_next);
  out.U16(offset + 42, m_previous);
  out.U16(offset + 44, static_cast<uint16_t>(m_tags.size()));
  for (int s = 0; s < kTagKindCount; ++s) {
    const uint16_t count = counts[order[s]];
    // An empty section is stored as 0 rather than as an address.
    out.U32(offset + 46 + 4 * s, count ? kScreenAreaBase + sections[s] : 0);
    out.U16(offset + 106 + 2 * s, count);
  }
  // The eight function-key records follow from offset 136, FunctionKeyRecord::kSize bytes apart.
  for (int k = 0; k < 8; ++k) m_keys[k].Encode(out, offset + 136 + FunctionKeyRecord::kSize * k);
}

}  // namespace orx
