#include "tags/CMessageTag.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "resources/CMessageTable.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

constexpr size_t kEntriesOffset = 72;
constexpr size_t kEntrySize = 4;

// A fixed word of the clipboard stream between outline and reverse; streams
// always carry 16 there, and a reader has no use for it.
constexpr int32_t kArchiveMark = 16;

}  // namespace

CMessageTag::CMessageTag() : CTextLikeTag(kTagMessage, false) { RecalcSize(); }

const MessageTagEntry* CMessageTag::FindEntry(uint16_t value) const {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), value,
                             [](const MessageTagEntry& e, uint16_t v) { return e.value < v; });
  return it != m_entries.end() && it->value == value ? &*it : nullptr;
}

bool CMessageTag::Insert(MessageTagEntry entry, size_t* index) {
  if (m_entries.size() >= kMaxEntries) return false;
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry.value,
                             [](const MessageTagEntry& e, uint16_t v) { return e.value < v; });
  if (it != m_entries.end() && it->value == entry.value) return false;
  if (index) *index = static_cast<size_t>(it - m_entries.begin());
  m_entries.insert(it, entry);
  return true;
}

int CMessageTag::AddEntry(uint16_t value, uint16_t message, const MessageTagEntry** existing) {
  if (existing) *existing = nullptr;
  if (m_entries.size() >= kMaxEntries) return kFull;
  if (const MessageTagEntry* found = FindEntry(value)) {
    if (existing) *existing = found;
    return kDuplicate;
  }
  size_t index = 0;
  Insert({value, message}, &index);
  // The sample is the first entry's message: a new first entry (the very
  // first one, or one of lower value) changes what the tag shows.
  if (index == 0) Relayout();
  return kAdded;
}

void CMessageTag::ClearEntries() {
  if (m_entries.empty()) return;
  m_entries.clear();
  Relayout();
}

std::string CMessageTag::SampleText() const {
  if (!m_entries.empty() && m_env->messages != nullptr) {
    if (const MessageEntry* message = m_env->messages->Find(m_entries.front().message))
      return message->text.substr(0, kSampleBytes);
  }
  return kNoMessageSample;
}

void CMessageTag::RecalcSize() {
  const TextExtent extent = MeasureByCells(SampleText(), m_size);
  LayOut(&extent);
}

void CMessageTag::Draw(Painter& painter) const { PaintText(painter, SampleText()); }

void CMessageTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  m_address.Serialize(ar);
  ar.Int16As(m_size);
  ar.Flag(m_reverse);
  int32_t mark = kArchiveMark;
  ar.Int(mark);
  ar.Flag(m_outline);
  uint16_t count = static_cast<uint16_t>(m_entries.size());
  ar.Word(count);
  if (ar.IsStoring()) {
    for (MessageTagEntry e : m_entries) {
      ar.Word(e.message);
      ar.Word(e.value);
    }
    return;
  }
  NormaliseFont();
  m_entries.clear();
  // Every entry of the stream is read so the next tag starts in the right
  // place; only the first 50 distinct values are kept, in value order.
  for (uint16_t i = 0; i < count && !ar.Failed(); ++i) {
    MessageTagEntry e;
    ar.Word(e.message);
    ar.Word(e.value);
    if (!ar.Failed()) Insert(e);
  }
}

void CMessageTag::Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const {
  m_address.EncodeBlock(drivers, kValueSize).Encode(out, offset);
  out.U16(offset + 62, static_cast<uint16_t>(m_x));
  out.U16(offset + 64, static_cast<uint16_t>(m_y));
  out.U16(offset + 66, m_size == 2 ? 1 : 0);
  out.U8(offset + 68, m_outline ? 1 : 0);
  out.U8(offset + 69, m_reverse ? 1 : 0);
  out.U16(offset + 70, static_cast<uint16_t>(m_entries.size()));
  out.Fill(offset + kEntriesOffset, kMaxEntries * kEntrySize, 0);
  for (size_t i = 0; i < m_entries.size(); ++i) {
    out.U16(offset + kEntriesOffset + kEntrySize * i, m_entries[i].value);
    out.U16(offset + kEntriesOffset + kEntrySize * i + 2, m_entries[i].message);
  }
}

void CMessageTag::Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) {
  TagAddressBlock block = TagAddressBlock::Decode(in, offset);
  if (block.channel > 2) block.channel = 0;
  m_address.DecodeBlock(block, drivers, kValueSize);
  m_x = in.U16(offset + 62);
  m_y = in.U16(offset + 64);
  m_size = in.U16(offset + 66) != 0 ? 2 : 1;
  m_smallFont = false;
  m_outline = in.U8(offset + 68) != 0;
  m_reverse = in.U8(offset + 69) != 0;
  const size_t count = std::min<size_t>(in.U16(offset + 70), kMaxEntries);
  m_entries.clear();
  // Kept sorted and unique whatever the record holds: the panel and the
  // Message Edit dialog both rely on one entry per value, in value order.
  for (size_t i = 0; i < count; ++i) {
    const size_t at = offset + kEntriesOffset + kEntrySize * i;
    Insert({in.U16(at), in.U16(at + 2)});
  }
}

void CMessageTag::ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) {
  fn(m_address, kValueSize, true);
}

void CMessageTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Address("address", m_address);
  sink.Int("size", m_size);
  sink.Bool("reverse", m_reverse);
  sink.Bool("outline", m_outline);
  std::vector<std::pair<int64_t, int64_t>> entries;
  entries.reserve(m_entries.size());
  for (const MessageTagEntry& e : m_entries) entries.emplace_back(e.value, e.message);
  sink.Pairs("entries", "value", "message", entries);
  sink.Text("sample", SampleText());
}

void CMessageTag::CopyPropertiesFrom(const CTag& other) {
  const auto& o = static_cast<const CMessageTag&>(other);
  CopyTextLikeFrom(o);
  m_address = o.m_address;
  m_entries = o.m_entries;
}

}  // namespace orx
