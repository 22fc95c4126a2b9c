// The message table: IDs unique, insertion order kept, and a byte count of
// 10 + (text length + 8) per entry that never passes the string area's 32768
// bytes. Every Add, Remove, SetText and Clear reports the count (area 1).
#include <gtest/gtest.h>

#include <string>

#include "MediaTestSupport.h"
#include "resources/CMessageTable.h"

namespace orx {
namespace {

TEST(MediaMessageTable, NextIdFollowsLargestAndWrapsIn16Bits) {
  CMessageTable table;
  EXPECT_EQ(table.NextId(), 0);
  ASSERT_EQ(table.Add(0, "A"), CMessageTable::kAdded);
  EXPECT_EQ(table.NextId(), 1);
  ASSERT_EQ(table.Add(40, "B"), CMessageTable::kAdded);
  ASSERT_EQ(table.Add(7, "C"), CMessageTable::kAdded);
  EXPECT_EQ(table.NextId(), 41);
  ASSERT_EQ(table.Add(65535, "D"), CMessageTable::kAdded);
  EXPECT_EQ(table.NextId(), 0);
}

// Fills the table with 1000-byte texts up to 502 bytes below the capacity.
CMessageTable NearlyFullTable() {
  CMessageTable table;
  for (uint16_t id = 0; id < 32; ++id) EXPECT_EQ(table.Add(id, std::string(1000, 'x')), 0);
  EXPECT_EQ(table.ByteCount(), 10u + 32u * 1008u);  // 32266
  return table;
}

TEST(MediaMessageTable, CapacityBoundary) {
  struct Case {
    size_t length;
    int result;
    uint32_t count;
  } cases[] = {
      {494, CMessageTable::kAdded, 32768},  // exactly the capacity
      {495, CMessageTable::kFull, 32266},   // one byte over
      {40000, CMessageTable::kFull, 32266}, // larger than the whole area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CMessageTable table = NearlyFullTable();
    EXPECT_EQ(table.Add(100, std::string(c.length, 'y')), c.result);
    EXPECT_EQ(table.ByteCount(), c.count);
    EXPECT_EQ(table.Contains(100), c.result == CMessageTable::kAdded);
  }
  CMessageTable full = NearlyFullTable();
  ASSERT_EQ(full.Add(100, std::string(494, 'y')), CMessageTable::kAdded);
  EXPECT_EQ(full.Add(101, ""), CMessageTable::kFull);  // even an empty text takes 8 bytes
}

TEST(MediaMessageTable, DuplicateKeepsFirstEntry) {
  CMessageTable table;
  ASSERT_EQ(table.Add(9, "first"), CMessageTable::kAdded);
  EXPECT_EQ(table.Add(9, "second one"), CMessageTable::kDuplicate);
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_EQ(table.ByteCount(), 10u + 5 + 8);
  ASSERT_NE(table.Find(9), nullptr);
  EXPECT_EQ(table.Find(9)->text, "first");
}

TEST(MediaMessageTable, RemoveAndSetTextKeepCountAndOrder) {
  CMessageTable table;
  table.Add(5, "AB");
  table.Add(1, "C");
  table.Add(3, "DEF");
  EXPECT_EQ(table.ByteCount(), 10u + 10 + 9 + 11);

  EXPECT_EQ(table.SetText(1, "longer"), CMessageTable::kAdded);
  EXPECT_EQ(table.ByteCount(), 10u + 10 + 14 + 11);
  EXPECT_EQ(table.SetText(2, "x"), CMessageTable::kMissing);

  EXPECT_TRUE(table.Remove(5));
  EXPECT_FALSE(table.Remove(5));
  EXPECT_EQ(table.ByteCount(), 10u + 14 + 11);

  std::vector<std::pair<uint16_t, std::string>> seen;
  for (const MessageEntry& e : table.Entries()) seen.emplace_back(e.id, e.text);
  std::vector<std::pair<uint16_t, std::string>> expected = {{1, "longer"}, {3, "DEF"}};
  EXPECT_EQ(seen, expected);

  table.Clear();
  EXPECT_EQ(table.ByteCount(), 10u);
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_FALSE(table.Contains(1));
  EXPECT_EQ(table.NextId(), 0);
}

TEST(MediaMessageTable, SetTextRefusedWhenItWouldPassCapacity) {
  CMessageTable table = NearlyFullTable();
  // Growing entry 0 from 1000 to 1502 bytes fills the area exactly.
  EXPECT_EQ(table.SetText(0, std::string(1503, 'z')), CMessageTable::kFull);
  EXPECT_EQ(table.Find(0)->text, std::string(1000, 'x'));
  EXPECT_EQ(table.ByteCount(), 32266u);
  EXPECT_EQ(table.SetText(0, std::string(1502, 'z')), CMessageTable::kAdded);
  EXPECT_EQ(table.ByteCount(), 32768u);
  EXPECT_EQ(table.Entries().front().id, 0);  // keeps its place
}

TEST(MediaMessageTable, ObserverReceivesCountAfterEveryOperation) {
  CMessageTable table;
  test::RecordingUsage usage;
  table.SetObserver(&usage);
  table.Add(1, "ABC");     // 21
  table.Add(1, "x");       // duplicate: still reported, unchanged
  table.Add(2, "");        // 29
  table.SetText(1, "A");   // 27
  table.Remove(2);         // 19
  table.Clear();           // 10
  std::vector<std::pair<int, unsigned>> expected = {
      {kUsageString, 21}, {kUsageString, 21}, {kUsageString, 29},
      {kUsageString, 27}, {kUsageString, 19}, {kUsageString, 10}};
  EXPECT_EQ(usage.reports, expected);
}

}  // namespace
}  // namespace orx
