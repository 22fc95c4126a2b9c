#include "tags/CScreenData.h"

#include "base/ByteReader.h"

namespace orx {

namespace {
constexpr uint32_t kRecordSizes[kTagKindCount] = {80, 272, 32, 76, 82, 76, 10, 72, 74, 90, 140, 14, 12, 12, 10};
constexpr uint32_t kScreenAreaBase = 0x410000;
}  // namespace

uint32_t TagRecordSize(int kind) { return kind >= 0 && kind < kTagKindCount ? kRecordSizes[kind] : 0; }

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

CScreenData::CScreenData(uint16_t number, uint16_t previous, uint16_t next, std::string name)
    : m_number(number), m_previous(previous), m_next(next), m_name(std::move(name)) {
  for (auto& key : m_keys) key.address.SetAddressText("0");
}

void CScreenData::SetRecords(int kind, uint16_t count, std::vector<uint8_t> bytes) {
  if (kind < 0 || kind >= kTagKindCount) return;
  bytes.resize(static_cast<size_t>(count) * kRecordSizes[kind]);
  m_records[kind].count = count;
  m_records[kind].bytes = std::move(bytes);
}

uint32_t CScreenData::TagCount() const {
  uint32_t n = 0;
  for (const auto& r : m_records) n += r.count;
  return n;
}

uint32_t CScreenData::TagBytes() const {
  uint32_t n = 0;
  for (const auto& r : m_records) n += static_cast<uint32_t>(r.bytes.size());
  return n;
}

void CScreenData::EncodeRecord(ByteWriter& out, uint32_t offset) const {
  out.FixedText(offset, 24, m_name);
  out.U16(offset + 36, m_useBackground);
  out.U16(offset + 38, static_cast<uint16_t>(m_background));
  out.U16(offset + 40, m_next);
  out.U16(offset + 42, m_previous);
  out.U16(offset + 44, static_cast<uint16_t>(TagCount()));
  uint32_t section = offset + kScreenHeaderSize;
  const auto& order = SectionOrder();
  for (int s = 0; s < kTagKindCount; ++s) {
    const KindRecords& r = m_records[order[s]];
    out.U32(offset + 46 + 4 * s, r.count ? kScreenAreaBase + section : 0);
    out.U16(offset + 106 + 2 * s, r.count);
    out.Bytes(section, r.bytes);
    section += static_cast<uint32_t>(r.bytes.size());
  }
  for (int k = 0; k < 8; ++k) m_keys[k].Encode(out, offset + 136 + FunctionKeyRecord::kSize * k);
}

}  // namespace orx
