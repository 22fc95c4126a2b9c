// Request frames: the panel accepts a request only when every byte is where
// it expects it, so the documented frames are checked byte for byte, and a
// transfer is walked chunk by chunk against a small panel model that parses
// the requests independently. An item that cannot be sent as it stands gives
// no frame at all rather than a frame built from bytes outside its buffer.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "comm/PanelFrames.h"
#include "FramesPanelModel.h"

namespace orx {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Build(const TransferItem& item, size_t* expectedReply = nullptr) {
  std::array<uint8_t, frame::kMaxRequest> buffer{};
  const FrameLayout layout = BuildFrame(item, buffer);
  if (expectedReply) *expectedReply = layout.expectedReply;
  return Bytes(buffer.begin(), buffer.begin() + static_cast<long>(layout.length));
}

struct DocumentedFrame {
  const char* what;
  char main;
  char sub;
  Bytes data;
  uint32_t size;
  Bytes request;
  size_t reply;
};

TEST(CommFrames, DocumentedRequestsByteForByte) {
  const DocumentedFrame cases[] = {
      {"session open", 'y', 'C', Bytes(1), 0, {0x02, 0x79, 0x43, 0x00, 0xBC, 0x03}, 7},
      {"session close", 'y', 'B', {}, 0, {0x02, 0x79, 0x42, 0x00, 0xBB, 0x03}, 6},
      {"read 1024 bytes of the screen area at 0", 'r', 'C', Bytes(0x10000), 0,
       {0x02, 0x72, 0x43, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0xB9, 0x03}, 1030},
      // 2004-06-01, a Tuesday, 13:05:09.
      {"set clock", 'w', 'T', {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}, 8,
       {0x02, 0x77, 0x54, 0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02, 0x01, 0x19, 0x03}, 6},
      {"read clock", 'r', 'T', Bytes(8), 8, {0x02, 0x72, 0x54, 0x00, 0xC6, 0x03}, 14},
      // A short password is padded with zeros to its 10-byte field.
      {"password check", 'y', 'A', {'1', '2', '3', '4'}, 4,
       {0x02, 0x79, 0x41, 0x31, 0x32, 0x33, 0x34, 0, 0, 0, 0, 0, 0, 0x01, 0x84, 0x03}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes data = c.data;
    TransferItem item{c.main, c.sub, data, c.size, 0, 0};
    size_t reply = 0;
    EXPECT_EQ(Build(item, &reply), c.request);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST(CommFrames, BlockCheckWrapsAtSixteenBits) {
  const Bytes ones(300, 0xFF);  // 300 * 255 = 76500 = 0x12AD4
  EXPECT_EQ(BlockCheck(ones), 0x2AD4);
  EXPECT_EQ(BlockCheck({}), 0);
}

TEST(CommFrames, AddressAndCountAreBigEndianFromCurrent) {
  Bytes data(0x1000, 0x5A);
  // The address field is the panel address of the chunk (current), while the
  // bytes come from data offset current - start.
  TransferItem item{'w', 'S', data, 0x400, 0x12345, 0x12000};
  data[0x345] = 0xA1;
  const Bytes frame = Build(item);
  ASSERT_EQ(frame.size(), 11u + 0xBB);  // 0x400 - 0x345 = 0xBB bytes left
  EXPECT_EQ(frame[3], 0x01);
  EXPECT_EQ(frame[4], 0x23);
  EXPECT_EQ(frame[5], 0x45);
  EXPECT_EQ(frame[6], 0x00);
  EXPECT_EQ(frame[7], 0xBB);
  EXPECT_EQ(frame[8], 0xA1);
}

TEST(CommFrames, LongestWriteFillsTheLargestRequest) {
  Bytes data(1024, 0xFF);
  TransferItem item{'w', 'C', data, 1024, 0, 0};
  size_t reply = 0;
  const Bytes frame = Build(item, &reply);
  ASSERT_EQ(frame.size(), frame::kMaxRequest);
  EXPECT_EQ(frame.back(), frame::kEtx);
  EXPECT_EQ(reply, 6u);
  // 'w' + 'C' + 04 00 + 1024 * 0xFF, modulo 65536.
  const uint32_t sum = 0x77 + 0x43 + 0x04 + 1024u * 0xFF;
  EXPECT_EQ(frame[1032], static_cast<uint8_t>(sum >> 8));
  EXPECT_EQ(frame[1033], static_cast<uint8_t>(sum));
}

TEST(CommFrames, WriteOf2500BytesTakesThreeRequests) {
  Bytes area(2500);
  for (size_t i = 0; i < area.size(); ++i) area[i] = static_cast<uint8_t>(i * 7 + 1);
  FramesPanelModel panel;
  TransferItem item{'w', 'C', area, 2500, 0, 0};

  const struct { uint32_t address; uint16_t count; ItemState state; } steps[] = {
      {0, 1024, ItemState::More}, {1024, 1024, ItemState::More}, {2048, 452, ItemState::Complete}};
  for (const auto& step : steps) {
    size_t expected = 0;
    const Bytes request = Build(item, &expected);
    ASSERT_EQ(request.size(), step.count + 11u);
    EXPECT_EQ(expected, 6u);
    const auto parsed = panel.Parse(request);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->address, step.address);
    EXPECT_EQ(parsed->count, step.count);
    const Bytes reply = panel.Answer(request);
    ASSERT_TRUE(CheckReply(reply, expected).accepted);
    EXPECT_EQ(HandleReply(reply, item).state, step.state);
  }
  EXPECT_EQ(item.current, 2500u);
  EXPECT_EQ(Bytes(panel.Area('C').begin(), panel.Area('C').begin() + 2500), area);
}

TEST(CommFrames, ItemsThatCannotBeSentGiveNoFrame) {
  Bytes small(1500);
  Bytes clock(7);
  struct Case {
    const char* what;
    TransferItem item;
    size_t bufferSize;
  };
  const Case cases[] = {
      {"unknown main command", {'x', 'C', small, 0, 0, 0}, frame::kMaxRequest},
      {"control with unknown sub", {'y', 'Z', small, 0, 0, 0}, frame::kMaxRequest},
      {"write chunk past the item's buffer", {'w', 'C', small, 2000, 1024, 0}, frame::kMaxRequest},
      {"current before start", {'w', 'C', small, 100, 0, 10}, frame::kMaxRequest},
      {"current past the item's end", {'r', 'C', small, 100, 200, 0}, frame::kMaxRequest},
      {"address beyond 24 bits", {'r', 'F', small, 100, 0x1000000, 0x1000000}, frame::kMaxRequest},
      {"clock record too short", {'w', 'T', clock, 8, 0, 0}, frame::kMaxRequest},
      {"frame buffer too small", {'y', 'A', small, 4, 0, 0}, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> buffer(c.bufferSize, 0xEE);
    EXPECT_EQ(BuildFrame(c.item, buffer).length, 0u);
  }
}

}  // namespace
}  // namespace orx
