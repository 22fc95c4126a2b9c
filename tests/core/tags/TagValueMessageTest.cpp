// The message tag. Invariants: at most 50 entries, one per value, in value
// order, however they arrive (typed, decoded or pasted); the sample is the
// message of the lowest value, cut to 24 bytes, or "Message", and the tag's
// size always matches it; a canonical record decodes and encodes back to the
// same 272 bytes, and the documented repairs (count above 50, channel above
// 2, any non-zero double size) are applied on decode.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tags/CMessageTag.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

using test::ValueWorld;

// The count is written as given, independent of the entries, so a test can write a count the
// entries do not match.
struct MessageFields {
  uint16_t x = 0, y = 0;
  uint16_t doubleSize = 0;
  uint8_t outline = 0, reverse = 0;
  uint16_t channel = 0, station = 0;
  uint16_t count = 0;  // written as is
  std::vector<std::pair<uint16_t, uint16_t>> entries;  // value, message
};

// The address block is fixed to "40" at offset 0, and the tag fields fill offsets 62 to 71.
// Entries follow from 72 as 4-byte value and message pairs, at most 50 of them: 72 + 50 * 4 = 272
// bytes.
std::vector<uint8_t> MessageRecord(const MessageFields& f) {
  std::vector<uint8_t> bytes(CMessageTag::kRecordSize, 0);
  ByteWriter out(bytes);
  TagAddressBlock block;
  block.SetAddressText("40");
  block.channel = f.channel;
  block.station = f.station;
  block.Encode(out, 0);
  out.U16(62, f.x);
  out.U16(64, f.y);
  out.U16(66, f.doubleSize);
  out.U8(68, f.outline);
  out.U8(69, f.reverse);
  out.U16(70, f.count);
  for (size_t i = 0; i < f.entries.size() && i < 50; ++i) {
    out.U16(72 + 4 * i, f.entries[i].first);
    out.U16(74 + 4 * i, f.entries[i].second);
  }
  return bytes;
}

// Collects the value of each entry in the tag's stored order, so that the order itself can be
// checked.
std::vector<uint16_t> Values(const CMessageTag& tag) {
  std::vector<uint16_t> v;
  for (const MessageTagEntry& e : tag.Entries()) v.push_back(e.value);
  return v;
}

class TagValueMessage : public testing::Test {
 protected:
  ValueWorld world;
};

TEST_F(TagValueMessage, EntriesStaySortedUniqueAndAtMostFifty) {
  auto tag = world.Make<CMessageTag>();
  EXPECT_EQ(tag->AddEntry(9, 1), CMessageTag::kAdded);
  EXPECT_EQ(tag->AddEntry(2, 2), CMessageTag::kAdded);
  EXPECT_EQ(tag->AddEntry(65535, 3), CMessageTag::kAdded);
  EXPECT_EQ(tag->AddEntry(5, 4), CMessageTag::kAdded);
  // The values are added as 9, 2, 65535 and 5 but are kept sorted as 2, 5, 9, 65535.
  EXPECT_EQ(Values(*tag), (std::vector<uint16_t>{2, 5, 9, 65535}));

  const MessageTagEntry* existing = nullptr;
  // A repeated value is refused. The caller receives a pointer to the entry that is already there.
  EXPECT_EQ(tag->AddEntry(5, 77, &existing), CMessageTag::kDuplicate);
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(existing->message, 4) << "the existing entry, unchanged";
  EXPECT_EQ(tag->Entries().size(), 4u);

  // Values from 100 upwards are added until 50 entries exist, which takes 46 more.
  for (uint16_t v = 100; tag->Entries().size() < 50; ++v) ASSERT_EQ(tag->AddEntry(v, 0), CMessageTag::kAdded);
  EXPECT_EQ(tag->AddEntry(1, 0), CMessageTag::kFull);
  // Value 5 is already present, yet the answer is kFull rather than kDuplicate.
  EXPECT_EQ(tag->AddEntry(5, 0), CMessageTag::kFull) << "full is checked first";
  EXPECT_EQ(tag->Entries().size(), 50u);
}

TEST_F(TagValueMessage, SampleIsTheMessageOfTheLowestValue) {
  ASSERT_EQ(world.messages.Add(1, "Pump"), 0);
  ASSERT_EQ(world.messages.Add(2, "Valve open"), 0);
  ASSERT_EQ(world.messages.Add(3, std::string(30, 'L')), 0);
  auto tag = world.Make<CMessageTag>();
  tag->SetPanelPos(4, 2);
  EXPECT_EQ(tag->SampleText(), "Message");
  // Panel position (4,2) becomes (8,4). The default sample "Message" is 7 characters of 16, so the
  // width is 112.
  EXPECT_EQ(tag->EditorRect(), (Rect{8, 4, 8 + 7 * 16, 4 + 32}));

  struct Step {
    uint16_t value, message;
    const char* sample;
  };
  // Only the entry with the lowest value chooses the sample. An unknown message number brings back
  // "Message".
  const Step steps[] = {
      {10, 1, "Pump"},        // the first entry
      {5, 2, "Valve open"},   // a new lowest value
      {7, 1, "Valve open"},   // not the first: nothing to change
      {1, 99, "Message"},     // the message does not exist
  };
  for (const Step& s : steps) {
    tag->AddEntry(s.value, s.message);
    EXPECT_EQ(tag->SampleText(), s.sample) << s.value;
    EXPECT_EQ(tag->EditorRect(), (Rect{8, 4, 8 + 16 * static_cast<int>(std::string(s.sample).size()), 4 + 32}))
        << "size follows the sample, at the same place: " << s.value;
  }

  auto longOne = world.Make<CMessageTag>();
  longOne->AddEntry(0, 3);
  // The 30-character message is cut to its first 24 bytes.
  EXPECT_EQ(longOne->SampleText(), std::string(24, 'L'));

  tag->ClearEntries();
  EXPECT_EQ(tag->SampleText(), "Message");
  EXPECT_EQ(tag->EditorRect().Width(), 7 * 16);
}

TEST_F(TagValueMessage, CanonicalRecordsComeBackByteForByte) {
  std::vector<MessageFields> records(3);
  records[1].x = 10;
  records[1].y = 20;
  records[1].doubleSize = 1;
  records[1].outline = 1;
  records[1].reverse = 1;
  records[1].channel = 2;
  records[1].station = 5;
  records[1].count = 3;
  records[1].entries = {{0, 7}, {100, 8}, {65535, 9}};
  records[2].count = 50;
  // Record 2 fills all 50 entries, with values 0, 3, ... 147.
  for (uint16_t i = 0; i < 50; ++i) records[2].entries.push_back({static_cast<uint16_t>(i * 3), i});
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<uint8_t> bytes = MessageRecord(records[i]);
    auto tag = world.Make<CMessageTag>();
    test::DecodeInto(*tag, bytes, world.Slots());
    EXPECT_EQ(test::EncodeRecord(*tag, world.Slots()), bytes) << "record " << i;
  }
}

TEST_F(TagValueMessage, DecodeRepairsWhatThePanelCannotHold) {
  MessageFields f;
  f.doubleSize = 0x0100;
  f.channel = 7;
  f.count = 0xFFFF;
  // The values run from 200 down to 151. Entry 10 then takes entry 11's value, 189, so 190
  // disappears and 189 appears twice. That leaves 49 distinct values from 151 to 200.
  for (uint16_t i = 0; i < 50; ++i) f.entries.push_back({static_cast<uint16_t>(200 - i), i});
  f.entries[10].first = f.entries[11].first;  // a duplicate value
  auto tag = world.Make<CMessageTag>();
  test::DecodeInto(*tag, MessageRecord(f), world.Slots());
  // The non-zero double size 0x0100 becomes size 2. Channel 7 becomes 0, and the count 0xFFFF is
  // read as 50 entries.
  EXPECT_EQ(tag->Size(), 2);
  EXPECT_EQ(tag->Address().Channel(), 0);
  ASSERT_EQ(tag->Entries().size(), 49u) << "50 read, one duplicate dropped";
  EXPECT_EQ(tag->Entries().front().value, 151);
  EXPECT_EQ(tag->Entries().back().value, 200);
  for (size_t i = 1; i < tag->Entries().size(); ++i)
    EXPECT_LT(tag->Entries()[i - 1].value, tag->Entries()[i].value);

  const std::vector<uint8_t> again = test::EncodeRecord(*tag, world.Slots());
  ByteReader in(again);
  // The encoded record holds the repaired values: the size as 1 at 66, channel 0 at 58 and the 49
  // entries counted at 70.
  EXPECT_EQ(in.U16(66), 1);
  EXPECT_EQ(in.U16(58), 0);
  EXPECT_EQ(in.U16(70), 49);
  // Slot 49, the last 4 bytes of the record, stays zero because only 49 entries remain.
  EXPECT_EQ(in.U32(72 + 4 * 49), 0u) << "unused entries are zero";
}

TEST_F(TagValueMessage, ClipboardRoundTrip) {
  auto source = world.Make<CMessageTag>();
  source->SetSize(2);
  source->SetOutline(true);
  source->AddEntry(30, 3);
  source->AddEntry(10, 1);
  source->Address().SetStation(4);
  source->SetPanelPos(1, 2);
  const std::vector<uint8_t> bytes = test::Store(*source);

  auto copy = world.Make<CMessageTag>();
  ASSERT_TRUE(test::Load(*copy, bytes));
  copy->Rebuild();
  EXPECT_EQ(copy->Entries(), source->Entries());
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_TRUE(copy->Outline());
  EXPECT_EQ(copy->EditorRect(), source->EditorRect());
  EXPECT_EQ(test::EncodeRecord(*copy, world.Slots()), test::EncodeRecord(*source, world.Slots()));

  // The entries close the stream: message number then value, after a count.
  ASSERT_GE(bytes.size(), 10u);
  const size_t n = bytes.size();
  // The entries are stored sorted, so value 10 comes before 30. Each 16-bit number is written low
  // byte first, which puts every number here in the even offsets counted from the end.
  EXPECT_EQ(bytes[n - 10], 2);  // count
  EXPECT_EQ(bytes[n - 8], 1);   // message of value 10
  EXPECT_EQ(bytes[n - 6], 10);
  EXPECT_EQ(bytes[n - 4], 3);
  EXPECT_EQ(bytes[n - 2], 30);
}

TEST_F(TagValueMessage, PastedEntryListsAreBoundedAndSorted) {
  auto source = world.Make<CMessageTag>();
  std::vector<uint8_t> bytes = test::Store(*source);  // count 0 at the end
  // The stream ends with a count of 0, whose two bytes are removed here. They are replaced by a
  // count of 60 and 60 entries, each written as message then value, with values falling from 1000.
  bytes.resize(bytes.size() - 2);
  const uint16_t count = 60;
  bytes.push_back(count & 0xFF);
  bytes.push_back(count >> 8);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t value = static_cast<uint16_t>(1000 - i);
    bytes.insert(bytes.end(), {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(value & 0xFF),
                               static_cast<uint8_t>(value >> 8)});
  }
  auto copy = world.Make<CMessageTag>();
  EXPECT_TRUE(test::Load(*copy, bytes)) << "every entry of the stream is read";
  ASSERT_EQ(copy->Entries().size(), 50u);
  // Only the first 50 entries in stream order are kept, values 1000 down to 951, and these are
  // then sorted. The last ten are read but dropped.
  EXPECT_EQ(copy->Entries().front().value, 951);
  EXPECT_EQ(copy->Entries().back().value, 1000);

  // A count the stream cannot hold ends the load without reading past it.
  bytes.resize(bytes.size() - 4 * 30);
  auto cut = world.Make<CMessageTag>();
  EXPECT_FALSE(test::Load(*cut, bytes));
  EXPECT_EQ(cut->Entries().size(), 30u);
}

TEST_F(TagValueMessage, AddressIsAReadOnlyWord) {
  auto tag = world.Make<CMessageTag>();
  int calls = 0;
  tag->ForEachAddress([&](CTagAddress& a, uint32_t valueSize, bool readOnly) {
    ++calls;
    EXPECT_EQ(&a, &tag->Address());
    EXPECT_EQ(valueSize, 2u);
    EXPECT_TRUE(readOnly);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tag->TakesInput());
  // Channel 2 has no driver loaded in this test's world. A driver change flagged for channel 2
  // therefore sends the address back to "0", while a station change on channel 2 is applied.
  tag->Address().SetChannel(2);
  tag->Address().SetAddress("", "55", "55");
  tag->OnDriverChanged(false, true);
  EXPECT_EQ(tag->Address().AddressText(), "0") << "channel 2 without a driver: back to 0";
  tag->OnStationChanged(2, 17);
  EXPECT_EQ(tag->Address().Station(), 17);
}

TEST_F(TagValueMessage, HasNoSmallFont) {
  auto tag = world.Make<CMessageTag>();
  tag->SetSmallFont(true);
  EXPECT_FALSE(tag->SmallFont());
  // Asking for the small font is ignored, and the font code stays 0.
  EXPECT_EQ(tag->FontCode(), 0);
}

TEST_F(TagValueMessage, PaintsTheSampleInOneRun) {
  ASSERT_EQ(world.messages.Add(4, "01"), 0);
  auto tag = world.Make<CMessageTag>();
  tag->AddEntry(0, 4);
  tag->SetSize(2);
  test::RecordingPainter painter;
  tag->Draw(painter);
  const test::PaintCall* call = test::OnlyBitmap(painter);
  ASSERT_NE(call, nullptr);
  // The 32 by 32 dot picture of "01" at size 2 is drawn over 64 by 64 pixels at the origin.
  EXPECT_EQ(call->rect, (Rect{0, 0, 64, 64}));
  ASSERT_EQ(call->bitmap.Width(), 32);
  ASSERT_EQ(call->bitmap.Height(), 32);
  // Double size: the block is 16 dots wide, the column 2.
  EXPECT_EQ(test::Row(call->bitmap, 31), std::string(18, '#') + std::string(14, '.'));
}

}  // namespace
}  // namespace orx
