#pragma once
// The global area (capacity 0x4000, panel address 0x400000): the settings
// record, the directory of the four resource tables, and the tables.
#include <cstdint>
#include <span>
#include <vector>

#include "project/ProjectSettings.h"
#include "resources/ResourceRecords.h"

namespace orx {

inline constexpr uint32_t kGlobalAreaCapacity = 0x4000;
inline constexpr uint32_t kGlobalAreaBase = 0x400000;

struct ResourceLists {
  std::vector<AlarmRecord> alarms;
  std::vector<CalcRecord> calculations;
  std::vector<BlockCommRecord> blockComms;
  std::vector<ReservationRecord> reservations;

  void Clear() { alarms.clear(); calculations.clear(); blockComms.clear(); reservations.clear(); }
  bool operator==(const ResourceLists&) const = default;
};

// Lays out the whole area (cleared first) and returns the used length. The
// dialogs keep each list at 20 records; a longer list read from a file is
// stored whole as long as it fits the capacity (records that do not fit are
// left out, never written past the area).
uint32_t EncodeGlobalArea(std::span<uint8_t> area, const ProjectSettings& settings,
                          const ResourceLists& lists);

// Rebuilds settings and lists from an area of `usedLength` bytes. Returns false
// (and leaves the outputs untouched) when the used length is shorter than the
// fixed part or longer than the buffer or the capacity, or when a non-empty
// table does not lie whole between the directory's end (offset 352) and the
// used length, starting on an even offset (an address of 0 or below the base
// included). The address of an empty table is not looked at.
bool DecodeGlobalArea(std::span<const uint8_t> area, uint32_t usedLength,
                      ProjectSettings& settings, ResourceLists& lists);

}  // namespace orx
