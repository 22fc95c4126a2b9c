// The string area: index of (panel address, ID) in table order, then the
// records (length + text) back to back; the used length equals the table's
// byte count. Decoding never reads past the used length: a damaged index
// refuses the area and leaves the table empty.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/Checksum.h"
#include "project/StringArea.h"
#include "resources/CMessageTable.h"

namespace orx {
namespace {

// The buffer is filled with 0xEE rather than zero, so the later checks that bytes past the used
// length read 0 can only pass if encoding cleared them.
std::vector<uint8_t> Area() { return std::vector<uint8_t>(kStringAreaCapacity, 0xEE); }

// Flattens the table into (ID, text) pairs in entry order, so two tables compare equal only when
// both contents and insertion order match.
std::vector<std::pair<uint16_t, std::string>> Contents(const CMessageTable& table) {
  std::vector<std::pair<uint16_t, std::string>> out;
  for (const MessageEntry& e : table.Entries()) out.emplace_back(e.id, e.text);
  return out;
}

TEST(MediaStringArea, EmptyTableIsTenBytes) {
  CMessageTable table;
  std::vector<uint8_t> area = Area();
  ASSERT_EQ(EncodeStringArea(area, table), 10u);
  std::vector<uint8_t> head(area.begin(), area.begin() + 10);
  // Bytes 6..9 hold version 0x01 0x00 and a count of 0, so the checksum over bytes 6..9 is just 1
  // and the used length is the 10-byte prefix alone.
  EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 10, 0x00, 0x01, 0x01, 0x00, 0, 0}));
  EXPECT_EQ(area[10], 0);  // the rest of the area is cleared
  EXPECT_EQ(area.back(), 0);
}

TEST(MediaStringArea, TwoMessagesByteForByte) {
  CMessageTable table;
  table.Add(5, "AB");
  table.Add(1, "C");
  std::vector<uint8_t> area = Area();
  // Worked layout: prefix 10 plus two 6-byte index entries puts the first record at 22; "AB" takes
  // 2 + 2 bytes, so "C" starts at 26 and ends at 29. The table's own count agrees: 10 + (2 + 8) +
  // (1 + 8) = 29.
  ASSERT_EQ(EncodeStringArea(area, table), 29u);
  EXPECT_EQ(table.ByteCount(), 29u);
  const std::vector<uint8_t> expected = {
      0x00, 0x00, 0x00, 0x1D,              // used length 29
      0x02, 0x82,                          // sum of bytes 6..28
      0x01, 0x00, 0x00, 0x02,              // version, count
      0x00, 0x40, 0x80, 0x16, 0x00, 0x05,  // base + 22, ID 5
      0x00, 0x40, 0x80, 0x1A, 0x00, 0x01,  // base + 26, ID 1
      0x00, 0x02, 0x41, 0x42,              // "AB"
      0x00, 0x01, 0x43,                    // "C"
  };
  EXPECT_EQ(std::vector<uint8_t>(area.begin(), area.begin() + 29), expected);
  EXPECT_EQ(area[29], 0);
}

TEST(MediaStringArea, RoundTripKeepsInsertionOrderAndBytes) {
  CMessageTable table;
  table.Add(300, "Pump 1 \xB0\xA1\xB0\xA2");  // double-byte panel text passes unchanged
  table.Add(2, "");
  table.Add(65535, "Last");
  table.Add(7, std::string(24, 'w'));
  std::vector<uint8_t> area = Area();
  const uint32_t used = EncodeStringArea(area, table);
  EXPECT_EQ(used, table.ByteCount());
  // Used length sits big-endian in bytes 0..3 and the checksum in bytes 4..5.
  EXPECT_EQ((uint32_t(area[0]) << 24) | (area[1] << 16) | (area[2] << 8) | area[3], used);
  EXPECT_EQ(((area[4] << 8) | area[5]), AreaChecksum(area, used));

  CMessageTable back;
  // The stale entry must vanish after a successful decode.
  back.Add(99, "stale");  // decoding replaces, not merges
  ASSERT_TRUE(DecodeStringArea(area, used, back));
  EXPECT_EQ(Contents(back), Contents(table));
  EXPECT_EQ(back.ByteCount(), table.ByteCount());
}

// Writes an index entry pointing at `offset` with `id`.
void PutEntry(std::vector<uint8_t>& a, size_t slot, uint32_t offset, uint16_t id) {
  // Index entries start after the 10-byte prefix, 6 bytes each: a 4-byte big-endian panel address,
  // which is kStringAreaBase plus the area offset, then a 2-byte big-endian ID.
  const uint32_t address = kStringAreaBase + offset;
  size_t p = 10 + 6 * slot;
  a[p] = uint8_t(address >> 24); a[p + 1] = uint8_t(address >> 16);
  a[p + 2] = uint8_t(address >> 8); a[p + 3] = uint8_t(address);
  a[p + 4] = uint8_t(id >> 8); a[p + 5] = uint8_t(id);
}

TEST(MediaStringArea, DecodeDropsRepeatedId) {
  // Two entries with ID 7: the first record's text is kept.
  std::vector<uint8_t> a(kStringAreaCapacity, 0);
  // Count 2 ends the index at 22; the two 3-byte records then fill 22..27, so the used length is
  // 28.
  a[8] = 0; a[9] = 2;
  PutEntry(a, 0, 22, 7);
  PutEntry(a, 1, 25, 7);
  a[22] = 0; a[23] = 1; a[24] = 'X';
  a[25] = 0; a[26] = 1; a[27] = 'Y';
  CMessageTable table;
  ASSERT_TRUE(DecodeStringArea(a, 28, table));
  ASSERT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.Find(7)->text, "X");
}

TEST(MediaStringArea, LongTextIsCutTo99Bytes) {
  for (size_t length : {99u, 100u, 150u}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> a(kStringAreaCapacity, 0);
    // With one index entry the index ends at 16, so the record's 2-byte length sits at 16..17 and
    // its text starts at 18. The used length 18 + length ends exactly at the record's last byte.
    a[9] = 1;
    PutEntry(a, 0, 16, 4);
    a[16] = uint8_t(length >> 8); a[17] = uint8_t(length);
    for (size_t i = 0; i < length; ++i) a[18 + i] = uint8_t('a' + i % 26);
    CMessageTable table;
    ASSERT_TRUE(DecodeStringArea(a, uint32_t(18 + length), table));
    ASSERT_TRUE(table.Contains(4));
    // Texts of 100 and 150 bytes are cut to 99, while a 99-byte text is kept whole; the first
    // bytes survive the cut.
    EXPECT_EQ(table.Find(4)->text.size(), 99u);
    EXPECT_EQ(table.Find(4)->text.substr(0, 3), "abc");
  }
}

TEST(MediaStringArea, DamagedAreaIsRefusedAndTableLeftEmpty) {
  CMessageTable source;
  source.Add(5, "AB");
  source.Add(1, "C");
  std::vector<uint8_t> good = Area();
  const uint32_t used = EncodeStringArea(good, source);  // 29, records at 22 and 26

  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    uint32_t used;
  } cases[] = {
      {"record address below the area", 10, {0x00, 0x40, 0x00, 0x00}, used},
      {"record address past the used length", 16, {0x00, 0x40, 0x80, 0x1D}, used},
      {"record address far outside", 16, {0xFF, 0xFF, 0xFF, 0xFF}, used},
      {"text length past the used length", 26, {0x00, 0x02}, used},
      {"text length huge", 22, {0xFF, 0xFF}, used},
      {"count larger than the index room", 8, {0x00, 0x04}, used},
      {"count at its maximum", 8, {0xFF, 0xFF}, used},
      {"used length shorter than the prefix", 0, {}, 9},
      {"used length past the buffer", 0, {}, kStringAreaCapacity + 1},
      {"used length cuts the last record", 0, {}, 28},
  };
  // Each case patches the good area at its offset and decodes with its own used length. For
  // example, "count larger than the index room" makes the index end at 10 + 4 * 6 = 34, past the
  // 29 used bytes. "Used length cuts the last record" stops at 28, one byte into "C".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> a = good;
    std::copy(c.bytes.begin(), c.bytes.end(), a.begin() + c.offset);
    CMessageTable table;
    // The entry added before decoding shows that a refused area still leaves the table empty, with
    // the count back at 10.
    table.Add(77, "before");
    EXPECT_FALSE(DecodeStringArea(a, c.used, table));
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.ByteCount(), 10u);
  }
}

TEST(MediaStringArea, EntriesSharingOneRecordCannotOverfillTable) {
  // 400 index entries with distinct IDs all point at one 99-byte record: the
  // area is small, but the table would need 10 + 400 * 107 bytes.
  const size_t n = 400;
  std::vector<uint8_t> a(kStringAreaCapacity, 0);
  a[8] = uint8_t(n >> 8); a[9] = uint8_t(n);
  // The record sits right after the index, at 10 + 6 * 400 = 2410, and takes 2 + 99 bytes.
  // Decoding every entry would need 42810 bytes, past the table's capacity, so the area is
  // refused.
  const uint32_t record = uint32_t(10 + 6 * n);
  for (size_t i = 0; i < n; ++i) PutEntry(a, i, record, uint16_t(i));
  a[record + 1] = 99;
  CMessageTable table;
  EXPECT_FALSE(DecodeStringArea(a, record + 2 + 99, table));
  EXPECT_EQ(table.Count(), 0u);
}

TEST(MediaStringArea, MutatedAreasNeverOverfillTable) {
  CMessageTable source;
  for (uint16_t id = 0; id < 40; ++id) source.Add(uint16_t(id * 3), std::string(id % 25, char('A' + id % 26)));
  std::vector<uint8_t> good(kStringAreaCapacity);
  const uint32_t used = EncodeStringArea(good, source);
  std::mt19937 rng(1234);
  // Mutations fall only within the used bytes, and the fixed seed makes every round reproducible.
  std::uniform_int_distribution<size_t> pos(0, used - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> a = good;
    for (int k = 0; k < 4; ++k) a[pos(rng)] = uint8_t(byte(rng));
    CMessageTable table;
    if (DecodeStringArea(a, used, table)) {
      EXPECT_LE(table.ByteCount(), kStringAreaCapacity);
    } else {
      EXPECT_EQ(table.Count(), 0u);
    }
  }
}

}  // namespace
}  // namespace orx
