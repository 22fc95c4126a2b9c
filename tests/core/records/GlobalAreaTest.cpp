// The global area: fixed part, directory and the four tables back to back.
// Invariants: counts and addresses describe exactly the tables written; an
// area whose directory points anywhere a table cannot be is refused whole,
// without reading outside the used length and without touching the outputs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "project/GlobalArea.h"

namespace orx {
namespace {

// Filled with 0xCC so the tests can tell bytes the encoder wrote from bytes it left untouched.
std::vector<uint8_t> NewArea() { return std::vector<uint8_t>(kGlobalAreaCapacity, 0xCC); }

// Each helper reads or writes through ByteReader/ByteWriter, so they use the same byte order as
// the encoder.
uint16_t U16At(const std::vector<uint8_t>& a, size_t off) { return ByteReader(a).U16(off); }
uint32_t U32At(const std::vector<uint8_t>& a, size_t off) { return ByteReader(a).U32(off); }
void PutU16(std::vector<uint8_t>& a, size_t off, uint16_t v) { ByteWriter(a).U16(off, v); }
void PutU32(std::vector<uint8_t>& a, size_t off, uint32_t v) { ByteWriter(a).U32(off, v); }

// Records that differ from each other and from the defaults.
ResourceLists FullLists(size_t each) {
  // Each field depends on the index, so records differ from one another and from the defaults; for
  // example, alarm 4 gets trigger text "43".
  ResourceLists lists;
  for (size_t i = 0; i < each; ++i) {
    const uint16_t n = static_cast<uint16_t>(i);
    AlarmRecord a = AlarmRecord::MakeDefault();
    a.buzzerSeconds = n + 1;
    a.message = "Alarm " + std::to_string(i);
    a.trigger.SetAddressText(std::to_string(i) + "3");
    lists.alarms.push_back(a);

    CalcRecord c = CalcRecord::MakeDefault();
    c.op = n % 13;
    // Channel 3 holds a constant operand stored as typed, hence the text "-i".
    c.operand2.channel = 3;
    c.operand2.SetAddressText("-" + std::to_string(i));
    c.result.station = n;
    lists.calculations.push_back(c);

    BlockCommRecord b = BlockCommRecord::MakeDefault();
    b.blockSize = n + 1;
    b.direction = n % 2;
    b.panel.SetAddressText(std::to_string(100 + i));
    lists.blockComms.push_back(b);

    ReservationRecord r = ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, static_cast<int>(i));
    r.repeatKind = n % 4;
    lists.reservations.push_back(r);
  }
  return lists;
}

TEST(RecordsGlobalArea, EmptyProjectIsTheFixedPartOnly) {
  std::vector<uint8_t> area = NewArea();
  const ProjectSettings settings = ProjectSettings::Defaults(0);
  const uint32_t used = EncodeGlobalArea(area, settings, ResourceLists{});
  // 352 bytes are the fixed part, ending with a 24-byte directory at 328: four 16-bit counts, then
  // four 32-bit table addresses.
  EXPECT_EQ(used, 352u);
  // The area begins with its own used length.
  EXPECT_EQ(U32At(area, 0), 352u);
  for (size_t off = 328; off < 352; ++off) EXPECT_EQ(area[off], 0) << "directory byte " << off;
  EXPECT_EQ(U16At(area, 6), 0xF5FA) << "settings record at 6";
  // The encoder clears everything past the used length, replacing the 0xCC fill.
  for (size_t off = 352; off < area.size(); ++off) ASSERT_EQ(area[off], 0) << "cleared past the end";

  uint16_t sum = 0;
  // The word at 4 is a 16-bit wrapping sum of bytes 6 to 351.
  for (size_t i = 6; i < 352; ++i) sum = static_cast<uint16_t>(sum + area[i]);
  EXPECT_EQ(U16At(area, 4), sum);
}

TEST(RecordsGlobalArea, OneReservationAndNothingElse) {
  std::vector<uint8_t> area = NewArea();
  ResourceLists lists;
  lists.reservations.push_back(ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, 0));
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), lists);
  // 494 - 352 = 142 bytes, the size of one reservation record.
  EXPECT_EQ(used, 494u);
  EXPECT_EQ(U32At(area, 0), 494u);
  EXPECT_EQ(U16At(area, 328), 0);
  EXPECT_EQ(U16At(area, 330), 0);
  EXPECT_EQ(U16At(area, 332), 0);
  EXPECT_EQ(U16At(area, 334), 1);
  EXPECT_EQ(U32At(area, 336), 0u);
  EXPECT_EQ(U32At(area, 340), 0u);
  EXPECT_EQ(U32At(area, 344), 0u);
  // Table addresses are offsets plus 0x400000; the reservation table starts right after the fixed
  // part, at 352.
  EXPECT_EQ(U32At(area, 348), 0x400000u + 352);
  EXPECT_EQ(U16At(area, 352 + 64), 0x2004) << "the record's year";
}

TEST(RecordsGlobalArea, TablesFollowEachOtherInOrder) {
  std::vector<uint8_t> area = NewArea();
  ResourceLists lists = FullLists(3);
  lists.calculations.clear();
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), lists);
  // Record sizes are 104 (alarm), 192 (block communication) and 142 (reservation): used is 352 +
  // 312 + 576 + 426 = 1666.
  EXPECT_EQ(used, 352u + 3 * 104 + 3 * 192 + 3 * 142);
  EXPECT_EQ(U32At(area, 336), 0x400000u + 352);
  // An empty table has address 0, and the next table starts where the previous non-empty one
  // ended.
  EXPECT_EQ(U32At(area, 340), 0u);
  EXPECT_EQ(U32At(area, 344), 0x400000u + 352 + 3 * 104);
  EXPECT_EQ(U32At(area, 348), 0x400000u + 352 + 3 * 104 + 3 * 192);
}

TEST(RecordsGlobalArea, FullListsSurviveEncodeDecodeEncode) {
  std::vector<uint8_t> area = NewArea();
  ProjectSettings settings = ProjectSettings::Defaults(2);
  settings.initialScreen = 7;
  settings.channels[1].plcType = 0x22;
  const ResourceLists lists = FullLists(kMaxResourceRecords);
  const uint32_t used = EncodeGlobalArea(area, settings, lists);
  // 14152 = 352 + 20 × (104 + 252 + 192 + 142): twenty records of each kind.
  EXPECT_EQ(used, 14152u);

  ProjectSettings settingsBack;
  ResourceLists listsBack;
  ASSERT_TRUE(DecodeGlobalArea(area, used, settingsBack, listsBack));
  EXPECT_EQ(settingsBack, settings);
  EXPECT_EQ(listsBack, lists);

  std::vector<uint8_t> again = NewArea();
  ASSERT_EQ(EncodeGlobalArea(again, settingsBack, listsBack), used);
  // Decoding and encoding again must reproduce every byte, the cleared tail included.
  EXPECT_EQ(again, area);
}

TEST(RecordsGlobalArea, DecodeReplacesTheListsItIsGiven) {
  std::vector<uint8_t> area = NewArea();
  const ResourceLists one = FullLists(1);
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), one);
  ProjectSettings s;
  ResourceLists lists = FullLists(5);
  // The five records already in lists must be replaced by the single decoded one, not added to.
  ASSERT_TRUE(DecodeGlobalArea(area, used, s, lists));
  EXPECT_EQ(lists, one);
}

TEST(RecordsGlobalArea, EncodeNeverWritesPastASmallBuffer) {
  // Two alarms need 560 bytes; only one fits in 500.
  std::vector<uint8_t> buffer(520, 0x77);
  // The encoder sees only 500 bytes; the last 20 bytes of the buffer detect any write past them.
  std::span<uint8_t> area(buffer.data(), 500);
  const ResourceLists lists = FullLists(2);
  ResourceLists alarmsOnly;
  alarmsOnly.alarms = lists.alarms;
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), alarmsOnly);
  // 456 = 352 + 104: the second alarm does not fit, so it is dropped and the count reads 1.
  EXPECT_EQ(used, 456u);
  EXPECT_EQ(U16At(buffer, 328), 1);
  for (size_t i = 500; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x77);

  std::vector<uint8_t> tiny(100, 0x77);
  // 90 bytes cannot hold the 352-byte fixed part, so nothing is encoded and 0 is returned.
  EXPECT_EQ(EncodeGlobalArea(std::span<uint8_t>(tiny.data(), 90), ProjectSettings{}, lists), 0u);
  for (size_t i = 90; i < tiny.size(); ++i) EXPECT_EQ(tiny[i], 0x77);
}

TEST(RecordsGlobalArea, ListsLongerThanTheDialogsAllowAreKeptWhenTheyFit) {
  std::vector<uint8_t> area = NewArea();
  ResourceLists lists;
  // 25 alarms, more than the 20 used in the full test, still fit in the area and all come back.
  lists.alarms = FullLists(25).alarms;
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), lists);
  ProjectSettings s;
  ResourceLists back;
  ASSERT_TRUE(DecodeGlobalArea(area, used, s, back));
  EXPECT_EQ(back.alarms.size(), 25u);
}

struct HostileCase {
  const char* name;
  void (*damage)(std::vector<uint8_t>& area, uint32_t& used);
};

TEST(RecordsGlobalArea, HostileDirectoriesAreRefusedWhole) {
  // A valid area with one alarm (at 352) and one calculation (at 456).
  std::vector<uint8_t> good = NewArea();
  ResourceLists lists = FullLists(1);
  lists.blockComms.clear();
  lists.reservations.clear();
  const uint32_t goodUsed = EncodeGlobalArea(good, ProjectSettings::Defaults(0), lists);
  // 708 = 352 + 104 + 252, with the alarm table at 352 and the calculation table at 456.
  ASSERT_EQ(goodUsed, 352u + 104 + 252);

  // Each case breaks one thing. A count of 2 calculations would end at 960, past 708. Address 458
  // would end at 710. A count of 1 on the empty reservation table has address 0. 707 cuts the
  // calculation table by one byte.
  const HostileCase cases[] = {
      {"huge alarm count", [](std::vector<uint8_t>& a, uint32_t&) { PutU16(a, 328, 0xFFFF); }},
      {"count one past the used length",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU16(a, 330, 2); }},
      {"count with address 0", [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 336, 0); }},
      {"address below the base",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 336, 0x3FFFF0); }},
      {"address in the fixed part",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 336, 0x400000 + 6); }},
      {"address on an odd byte",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 340, 0x400000 + 457); }},
      {"address past the area",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 340, 0x400000 + 0x4000); }},
      {"address at the top of the address space",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 340, 0xFFFFFFFE); }},
      {"table ends past the used length",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU32(a, 340, 0x400000 + 458); }},
      {"stray count on an empty table",
       [](std::vector<uint8_t>& a, uint32_t&) { PutU16(a, 334, 1); }},
      {"used length shorter than the fixed part", [](std::vector<uint8_t>&, uint32_t& u) { u = 351; }},
      {"used length cut inside a table", [](std::vector<uint8_t>&, uint32_t& u) { u -= 1; }},
      {"used length past the buffer",
       [](std::vector<uint8_t>& a, uint32_t& u) { u = static_cast<uint32_t>(a.size()) + 1; }},
  };

  // Sentinels unlike anything the good area decodes to, so any partial write to the outputs shows.
  const ProjectSettings sentinelSettings = ProjectSettings::Defaults(9);
  const ResourceLists sentinelLists = FullLists(2);
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> area = good;
    uint32_t used = goodUsed;
    c.damage(area, used);
    ProjectSettings settings = sentinelSettings;
    ResourceLists out = sentinelLists;
    EXPECT_FALSE(DecodeGlobalArea(area, used, settings, out));
    EXPECT_EQ(settings, sentinelSettings);
    EXPECT_EQ(out, sentinelLists);
  }
}

TEST(RecordsGlobalArea, RandomDirectoriesNeverReadOutsideTheUsedLength) {
  // Directories near and far from sound values; a decode either refuses or
  // gives lists of exactly the counts written. Run under the sanitizers, this
  // also proves no read leaves the used bytes.
  std::mt19937 rng(11);
  std::uniform_int_distribution<uint32_t> any;
  const size_t sizes[4] = {104, 252, 192, 142};
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    // Used lengths from 352 to 3351.
    const uint32_t used = 352 + any(rng) % 3000;
    // No slack after the used bytes, so under the sanitizers any read past them is out of bounds.
    std::vector<uint8_t> area(used);  // exactly the used bytes, nothing after
    for (uint8_t& b : area) b = static_cast<uint8_t>(any(rng));
    uint16_t counts[4];
    for (size_t t = 0; t < 4; ++t) {
      // Odd rounds use small counts (0 to 3) that can fit; even rounds use any 16-bit count.
      counts[t] = static_cast<uint16_t>(round % 2 ? any(rng) % 4 : any(rng));
      // An address between base + 352 and base + 351 + used, mostly inside the area.
      const uint32_t near = 0x400000 + 352 + any(rng) % used;
      PutU16(area, 328 + 2 * t, counts[t]);
      // Every fifth round uses a fully random address instead.
      PutU32(area, 336 + 4 * t, round % 5 == 0 ? any(rng) : near);
    }
    ProjectSettings s;
    ResourceLists lists;
    if (!DecodeGlobalArea(area, used, s, lists)) continue;
    ++accepted;
    ASSERT_EQ(lists.alarms.size(), counts[0]);
    ASSERT_EQ(lists.calculations.size(), counts[1]);
    ASSERT_EQ(lists.blockComms.size(), counts[2]);
    ASSERT_EQ(lists.reservations.size(), counts[3]);
    for (size_t t = 0; t < 4; ++t) {
      if (counts[t] == 0) continue;
      // Widened to 64 bits so start + count × size cannot wrap.
      const uint64_t start = U32At(area, 336 + 4 * t) - 0x400000ull;
      ASSERT_LE(start + counts[t] * sizes[t], used);
    }
  }
  EXPECT_GT(accepted, 0) << "the sound directories among them must be taken";
}

TEST(RecordsGlobalArea, UsedLengthAboveTheCapacityIsRefusedEvenInALargerBuffer) {
  std::vector<uint8_t> big(kGlobalAreaCapacity + 512, 0);
  EncodeGlobalArea(std::span<uint8_t>(big.data(), kGlobalAreaCapacity), ProjectSettings{}, {});
  ProjectSettings s;
  ResourceLists l;
  // The buffer could hold these bytes, but a used length two past the capacity is refused anyway.
  EXPECT_FALSE(DecodeGlobalArea(big, kGlobalAreaCapacity + 2, s, l));
}

TEST(RecordsGlobalArea, DirectoryEdgesThatAreStillSound) {
  std::vector<uint8_t> area = NewArea();
  const ResourceLists lists = FullLists(1);
  const uint32_t used = EncodeGlobalArea(area, ProjectSettings::Defaults(0), lists);

  // An empty table's address is never followed, whatever it says.
  PutU16(area, 328, 0);
  // With a count of 0 above, this address must be ignored rather than rejected.
  PutU32(area, 336, 0xFFFFFFFF);
  ProjectSettings s;
  ResourceLists back;
  ASSERT_TRUE(DecodeGlobalArea(area, used, s, back));
  EXPECT_TRUE(back.alarms.empty());
  // The reservation table is the last one and ends exactly at the used length, which must still be
  // accepted.
  EXPECT_EQ(back.reservations, lists.reservations) << "the last table ends exactly at the used length";
}

}  // namespace
}  // namespace orx
