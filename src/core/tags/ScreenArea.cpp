#include "tags/ScreenArea.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "tags/DriverSlots.h"

namespace orx {

namespace {
constexpr uint32_t kTableEntrySize = 8;
}  // namespace

const std::array<int, kTagKindCount>& DecodeOrder() {
  // text, image, digit, lamp, button, message, bar graph, trend graph,
  // rotate, move, pie graph, clock, line, rect, circle
  static const std::array<int, kTagKindCount> order = {2, 6, 0, 3, 4, 1, 7, 8, 9, 10, 5, 14, 12, 11, 13};
  return order;
}

uint32_t EncodeScreenArea(std::span<uint8_t> area, const std::vector<CScreenData*>& screens,
                          const DriverSlots& drivers) {
  std::fill(area.begin(), area.end(), uint8_t{0});
  ByteWriter out(area);
  // The usage counter keeps the area within its capacity. Should the screens
  // still not fit, the last ones are left out (with no table entry pointing
  // past the area) rather than written beyond it.
  size_t stored = 0;
  uint64_t total = 10;
  while (stored < screens.size() &&
         total + kTableEntrySize + screens[stored]->RecordSize() <= area.size()) {
    total += kTableEntrySize + screens[stored]->RecordSize();
    ++stored;
  }
  uint32_t offset = static_cast<uint32_t>(10 + kTableEntrySize * stored);
  for (size_t i = 0; i < stored; ++i) {
    CScreenData* screen = screens[i];
    const uint32_t size = screen->RecordSize();
    screen->EncodeRecord(out, offset, drivers);
    const size_t entry = 10 + kTableEntrySize * i;
    out.U32(entry, kScreenAreaBase + offset);
    out.U16(entry + 4, screen->Number());
    out.U16(entry + 6, static_cast<uint16_t>(size));
    offset += size;
  }
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(stored));
  StoreAreaPrefix(area, offset);
  return offset;
}

bool ParseScreenArea(std::span<const uint8_t> area, uint32_t usedLength, std::vector<StoredScreen>* screens,
                     std::string* reason) {
  auto fail = [&](const char* why) {
    if (reason) *reason = why;
    return false;
  };
  if (usedLength > area.size() || usedLength < 10) return fail("screen area length is invalid");
  ByteReader in(area.first(usedLength));
  const uint32_t n = in.U16(8);
  if (!in.InRange(10, size_t{kTableEntrySize} * n)) return fail("screen table lies outside the area");
  // The area header, then a header and a table entry per screen: no more
  // screens than that can stand in a document.
  constexpr size_t kMostScreens = (kScreenAreaCapacity - 10) / (kScreenHeaderSize + kTableEntrySize);
  std::vector<StoredScreen> result;
  result.reserve(std::min<size_t>(n, kMostScreens));
  std::vector<bool> seen(0x10000, false);
  const auto& order = SectionOrder();
  for (uint32_t i = 0; i < n; ++i) {
    // Every entry is checked, whether or not the document will take it: a
    // table that points outside the area is a damaged area.
    const size_t entry = 10 + kTableEntrySize * i;
    const uint32_t address = in.U32(entry);
    if (address < kScreenAreaBase) return fail("screen record address lies outside the area");
    const size_t header = address - kScreenAreaBase;
    if (!in.InRange(header, kScreenHeaderSize)) return fail("screen header lies outside the area");
    StoredScreen s;
    s.number = in.U16(entry + 4);
    s.header = header;
    for (int sec = 0; sec < kTagKindCount; ++sec) {
      const int kind = order[sec];
      const uint16_t count = in.U16(header + 106 + 2 * sec);
      if (count == 0) continue;
      const uint32_t sectionAddress = in.U32(header + 46 + 4 * sec);
      const size_t bytes = size_t{count} * TagRecordSize(kind);
      if (sectionAddress < kScreenAreaBase || !in.InRange(sectionAddress - kScreenAreaBase, bytes))
        return fail("tag records lie outside the area");
      s.sections[kind] = {count, sectionAddress - kScreenAreaBase};
    }
    if (in.Failed()) return fail("screen record lies outside the area");
    if (seen[s.number] || result.size() >= kMostScreens) continue;
    seen[s.number] = true;
    result.push_back(s);
  }
  *screens = std::move(result);
  return true;
}

std::span<const uint8_t> SectionBytes(std::span<const uint8_t> area, const StoredScreen& screen, int kind) {
  if (kind < 0 || kind >= kTagKindCount) return {};
  const StoredScreen::Section& section = screen.sections[kind];
  const size_t bytes = size_t{section.count} * TagRecordSize(kind);
  if (section.offset > area.size() || bytes > area.size() - section.offset) return {};
  return area.subspan(section.offset, bytes);
}

StoredScreenHeader ReadScreenHeader(std::span<const uint8_t> area, const StoredScreen& screen) {
  const ByteReader in(area);
  const size_t header = screen.header;
  StoredScreenHeader h;
  h.name = in.FixedText(header, 24);
  h.useBackground = in.U16(header + 36);
  h.background = in.I16(header + 38);
  h.next = in.U16(header + 40);
  h.previous = in.U16(header + 42);
  for (int k = 0; k < 8; ++k) h.keys[k] = FunctionKeyRecord::Decode(in, header + 136 + FunctionKeyRecord::kSize * k);
  return h;
}

}  // namespace orx
