#include "project/GlobalArea.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/Checksum.h"

namespace orx {

namespace {

constexpr size_t kSettingsOffset = 6;
constexpr size_t kCountsOffset = 328;     // four u16 counts
constexpr size_t kAddressesOffset = 336;  // four u32 panel addresses
constexpr size_t kFixedPart = 352;        // where the tables begin

// Appends the records of one list at `pos` as far as they fit below `limit`
// and fills in the list's directory entry.
template <typename Record>
void EncodeTable(ByteWriter& out, size_t& pos, size_t limit, const std::vector<Record>& list,
                 size_t slot) {
  uint16_t count = 0;
  const size_t start = pos;
  for (const Record& r : list) {
    if (count == 0xFFFF || limit - pos < Record::kSize) break;
    r.Encode(out, pos);
    pos += Record::kSize;
    ++count;
  }
  out.U16(kCountsOffset + 2 * slot, count);
  out.U32(kAddressesOffset + 4 * slot, count ? kGlobalAreaBase + static_cast<uint32_t>(start) : 0);
}

// The range of one table inside the used length, or false when the directory
// entry cannot be a table this area holds.
bool TableRange(const ByteReader& area, size_t slot, size_t recordSize, size_t usedLength,
                size_t* offset, size_t* count) {
  const uint16_t n = area.U16(kCountsOffset + 2 * slot);
  const uint32_t address = area.U32(kAddressesOffset + 4 * slot);
  *count = n;
  *offset = 0;
  if (n == 0) return true;  // an empty table's address is never used
  if (address < kGlobalAreaBase) return false;  // includes 0 with a count
  const uint64_t start = uint64_t{address} - kGlobalAreaBase;
  // Tables follow the directory and start on a word boundary, as the panel
  // reads their 16-bit fields directly.
  if (start < kFixedPart || start % 2 != 0) return false;
  const uint64_t end = start + uint64_t{n} * recordSize;
  if (end > usedLength) return false;
  *offset = static_cast<size_t>(start);
  return true;
}

template <typename Record>
void DecodeTable(const ByteReader& area, size_t offset, size_t count, std::vector<Record>& list) {
  list.clear();
  list.reserve(count);
  for (size_t i = 0; i < count; ++i) list.push_back(Record::Decode(area, offset + i * Record::kSize));
}

}  // namespace

uint32_t EncodeGlobalArea(std::span<uint8_t> area, const ProjectSettings& settings,
                          const ResourceLists& lists) {
  std::fill(area.begin(), area.end(), uint8_t{0});
  const size_t limit = std::min<size_t>(area.size(), kGlobalAreaCapacity);
  if (limit < kFixedPart) return 0;
  ByteWriter out(area.first(limit));

  settings.Encode(out, kSettingsOffset);
  size_t pos = kFixedPart;
  EncodeTable(out, pos, limit, lists.alarms, 0);
  EncodeTable(out, pos, limit, lists.calculations, 1);
  EncodeTable(out, pos, limit, lists.blockComms, 2);
  EncodeTable(out, pos, limit, lists.reservations, 3);

  const uint32_t used = static_cast<uint32_t>(pos);
  StoreAreaPrefix(area, used);
  return used;
}

bool DecodeGlobalArea(std::span<const uint8_t> area, uint32_t usedLength,
                      ProjectSettings& settings, ResourceLists& lists) {
  if (usedLength < kFixedPart || usedLength > area.size() || usedLength > kGlobalAreaCapacity) {
    return false;
  }
  // Nothing past the used length belongs to the area.
  const ByteReader in(area.first(usedLength));

  size_t offsets[4];
  size_t counts[4];
  const size_t sizes[4] = {AlarmRecord::kSize, CalcRecord::kSize, BlockCommRecord::kSize,
                           ReservationRecord::kSize};
  for (size_t slot = 0; slot < 4; ++slot) {
    if (!TableRange(in, slot, sizes[slot], usedLength, &offsets[slot], &counts[slot])) return false;
  }

  ResourceLists decoded;
  DecodeTable(in, offsets[0], counts[0], decoded.alarms);
  DecodeTable(in, offsets[1], counts[1], decoded.calculations);
  DecodeTable(in, offsets[2], counts[2], decoded.blockComms);
  DecodeTable(in, offsets[3], counts[3], decoded.reservations);
  ProjectSettings decodedSettings = ProjectSettings::Decode(in, kSettingsOffset);
  if (in.Failed()) return false;  // a last guard: the checks above keep every read inside

  settings = decodedSettings;
  lists = std::move(decoded);
  return true;
}

}  // namespace orx
