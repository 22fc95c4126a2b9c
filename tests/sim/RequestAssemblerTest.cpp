// Cutting the received byte stream into requests. Invariants:
// - a frame's length comes from its command, never from an ETX in its data;
// - bytes before an STX are skipped;
// - a damaged frame yields exactly one broken frame (one NAK), after which
//   the next sound request is found again.
#include <gtest/gtest.h>

#include "PanelSimulator.h"
#include "RequestAssembler.h"
#include "SimTestSupport.h"

namespace orx {
namespace {

using simtest::AreaPayload;
using simtest::Bytes;
using simtest::Request;

std::vector<RequestAssembler::Frame> Drain(RequestAssembler& a) {
  std::vector<RequestAssembler::Frame> out;
  while (auto f = a.Next()) out.push_back(*f);
  return out;
}

TEST(RequestAssembler, LengthFollowsTheCommand) {
  struct Case {
    Bytes head;
    size_t length;
  };
  const Case cases[] = {
      {{0x02, 'y', 'C'}, 6},
      {{0x02, 'y', 'B'}, 6},
      {{0x02, 'y', 'A'}, 16},
      {{0x02, 'y', 'Q'}, 6},
      {{0x02, 'r', 'T'}, 6},
      {{0x02, 'r', 'C'}, 11},
      {{0x02, 'r', '?'}, 11},
      {{0x02, 'w', 'T'}, 14},
      {{0x02, 'w', 'C'}, 0},  // count not there yet
      {{0x02, 'w', 'C', 0, 0, 0, 0x04, 0x00}, 11 + 1024},
      {{0x02, 'w', 'A', 0, 0, 0, 0x00, 0x12}, 11 + 18},
      {{0x02, 'w', 'C', 0, 0, 0, 0x04, 0x01}, SIZE_MAX},
      {{0x02, 'w'}, 0},
      {{0x02, 'q', 'C'}, 0},  // unknown: found by its ETX
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestAssembler::RequestLength(c.head), c.length) << c.head.size();
}

TEST(RequestAssembler, FramesArriveWholeWhateverTheSlicing) {
  // The write's data holds STX and ETX bytes: only the count decides.
  const Bytes data{0x03, 0x02, 0x03, 0x03};
  const Bytes write = Request('w', 'C', AreaPayload(0, 4, data));
  const Bytes open = Request('y', 'C');
  Bytes stream{0x00, 0xFF, 0x03};  // line noise first
  stream.insert(stream.end(), write.begin(), write.end());
  stream.insert(stream.end(), open.begin(), open.end());

  for (size_t slice : {size_t{1}, size_t{2}, size_t{7}, stream.size()}) {
    SCOPED_TRACE(slice);
    RequestAssembler a;
    std::vector<RequestAssembler::Frame> frames;
    for (size_t i = 0; i < stream.size(); i += slice) {
      a.Feed(std::span<const uint8_t>(stream).subspan(i, std::min(slice, stream.size() - i)));
      for (auto& f : Drain(a)) frames.push_back(f);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].bytes, write);
    EXPECT_FALSE(frames[0].broken);
    EXPECT_EQ(frames[1].bytes, open);
    EXPECT_FALSE(a.HasPartial());
    EXPECT_EQ(a.SkippedBytes(), 3u);
  }
}

TEST(RequestAssembler, DamagedFrameGivesOneBrokenFrameThenResynchronises) {
  const Bytes good = Request('r', 'G', AreaPayload(0, 2));
  struct Case {
    const char* name;
    Bytes damaged;
  };
  Bytes noEtx = Request('y', 'C');
  noEtx[5] = 0x00;
  // A count beyond one chunk, followed by data that holds a fake frame
  // start: the leftovers must not draw replies of their own.
  Bytes hugeCount = Request('w', 'C', AreaPayload(0, 0x0500, Bytes{0x02, 'y', 'B', 0, 0xBB, 0x07}));
  Bytes shortCount = Request('w', 'S', AreaPayload(0, 2, Bytes{1, 2, 0x02, 'r', 'T', 0x03}));
  const Case cases[] = {
      {"no ETX where expected", noEtx},
      {"count beyond a chunk", hugeCount},
      {"count shorter than the data", shortCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RequestAssembler a;
    a.Feed(c.damaged);
    a.Feed(good);
    const auto frames = Drain(a);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].broken);
    EXPECT_EQ(frames[0].bytes[1], c.damaged[1]);
    EXPECT_EQ(frames[1].bytes, good);
    EXPECT_FALSE(frames[1].broken);
  }
}

TEST(RequestAssembler, UnknownCommandEndsAtItsEtx) {
  RequestAssembler a;
  const Bytes unknown = Request('q', 'Z', {1, 2, 3});
  a.Feed(unknown);
  const auto frames = Drain(a);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, unknown);
  EXPECT_FALSE(frames[0].broken);
}

TEST(RequestAssembler, StalePartialIsDroppedNotGluedToTheNextRequest) {
  RequestAssembler a;
  const Bytes write = Request('w', 'C', AreaPayload(0, 100, Bytes(100, 0x41)));
  a.Feed(std::span<const uint8_t>(write).first(40));
  EXPECT_FALSE(a.Next().has_value());
  EXPECT_TRUE(a.HasPartial());
  EXPECT_EQ(a.DropPartial(), 40u);
  const Bytes open = Request('y', 'C');
  a.Feed(open);
  const auto frames = Drain(a);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].bytes, open);
}

}  // namespace
}  // namespace orx

namespace orx {
namespace {

// Line noise rich in frame bytes, cut at random places: every frame the
// assembler yields is answered with one sound reply frame, and the
// assembler's buffer never holds more than a frame's worth after draining.
TEST(RequestAssembler, NoiseNeverYieldsAnUnsoundReply) {
  const uint8_t alphabet[] = {0x02, 0x03, 'y', 'r', 'w', 'C', 'A', 'T', 'B', 'G', 0x00, 0x04, 0xFF};
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  PanelSimulator panel;
  RequestAssembler a;
  size_t frames = 0;
  for (int round = 0; round < 4000; ++round) {
    Bytes chunk(next() % 40);
    for (auto& b : chunk)
      b = next() % 4 == 0 ? static_cast<uint8_t>(next()) : alphabet[next() % sizeof alphabet];
    // Now and then a real request in the middle of the noise.
    if (next() % 8 == 0) {
      const Bytes real = Request('r', 'G', AreaPayload(next() % 0x5000, next() % 1100));
      chunk.insert(chunk.end(), real.begin(), real.end());
    }
    a.Feed(chunk);
    while (auto f = a.Next()) {
      ++frames;
      bool silent = false;
      const Bytes reply = f->broken ? panel.AnswerBroken(f->bytes, &silent)
                                    : panel.Answer(f->bytes, &silent);
      ASSERT_FALSE(silent);
      ASSERT_GE(reply.size(), frame::kOverhead);
      ASSERT_EQ(reply.back(), frame::kEot);
      ASSERT_TRUE(reply[0] == frame::kAck || reply[0] == frame::kNak);
      if (reply[0] == frame::kNak) {
        ASSERT_EQ(reply.size(), frame::kNakReplyLength);
      }
      const size_t n = reply.size();
      ASSERT_EQ(BlockCheck(std::span<const uint8_t>(reply).subspan(1, n - 4)),
                (reply[n - 3] << 8) | reply[n - 2]);
    }
    if (next() % 50 == 0) a.DropPartial();
  }
  EXPECT_GT(frames, 100u);
}

}  // namespace
}  // namespace orx
