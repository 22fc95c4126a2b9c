// Replies: whatever the line delivers, a reply is either one sound ACK of
// the expected length, or refused with the last-error code the dialogs turn
// into a message; a NAK never passes as success, and a chunk is never stored
// outside the item's buffer. Uploads are walked against the panel model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"
#include "FramesPanelModel.h"

namespace orx {
namespace {

using Bytes = std::vector<uint8_t>;

// These values match the LastErrorTexts table: 0x00040000 is "Frame error" and 0x00050000 is "BCC
// error", each with a zero detail.
constexpr uint32_t kFrameError = 0x00040000;
constexpr uint32_t kBccError = 0x00050000;

// Each case pairs a received reply with the reply length its request expected, and lists the
// verdict, error code and log line CheckReply must give.
TEST(CommFrames, ReplyAcceptanceAndRefusal) {
  struct Case {
    const char* what;
    Bytes reply;
    size_t expected;
    bool accepted;
    uint32_t error;
    const char* log;
  };
  // The block check sums the bytes between the lead and the check field, so the close ACK sums
  // 0x79+0x42+0x00 to 0xBB. In the BCC log the computed sum comes first and the received one
  // second. A seven-byte NAK is judged a NAK even when 1030 bytes were expected, and its code sits
  // in the low half of the error, as in 0x00030002. An ACK of the wrong length, an eight-byte NAK,
  // any other lead, a last byte that is not 0x04, and empty or too-short input all give a frame
  // error.
  const Case cases[] = {
      {"ACK to session close", {0x06, 0x79, 0x42, 0x00, 0xBB, 0x04}, 6, true, 0, ""},
      {"ACK to session open", {0x06, 0x79, 0x43, 0x01, 0x00, 0xBD, 0x04}, 7, true, 0, ""},
      {"NAK address error", {0x15, 0x77, 0x43, 0x04, 0x00, 0xBE, 0x04}, 6, false, 0x00030004,
       "## NAK Receive [0007]Bytes\n"},
      {"NAK while a 1030-byte reply is expected", {0x15, 0x72, 0x43, 0x02, 0x00, 0xB7, 0x04},
       1030, false, 0x00030002, "## NAK Receive [0007]Bytes\n"},
      {"ACK with a wrong block check", {0x06, 0x79, 0x42, 0x00, 0xBC, 0x04}, 6, false, kBccError,
       "## BCC Error This[00bb], HMI[00bc]\n"},
      {"NAK with a wrong block check", {0x15, 0x77, 0x43, 0x04, 0x00, 0xBF, 0x04}, 6, false,
       kBccError, "## BCC Error This[00be], HMI[00bf]\n"},
      {"ACK longer than expected", {0x06, 0x79, 0x43, 0x01, 0x00, 0xBD, 0x04}, 6, false,
       kFrameError, "## FRAME Format Error\n"},
      {"ACK cut short", {0x06, 0x79, 0x42, 0x00, 0xBB, 0x04}, 7, false, kFrameError,
       "## FRAME Format Error\n"},
      {"NAK of eight bytes", {0x15, 0x77, 0x43, 0x04, 0x00, 0x00, 0xBE, 0x04}, 8, false,
       kFrameError, "## FRAME Format Error\n"},
      {"neither ACK nor NAK", {0x41, 0x79, 0x42, 0x00, 0xBB, 0x04}, 6, false, kFrameError,
       "## FRAME Format Error\n"},
      {"last byte not EOT", {0x06, 0x79, 0x42, 0x00, 0xBB, 0x03}, 6, false, kFrameError,
       "## FRAME Format Error\n"},
      {"nothing received", {}, 6, false, kFrameError, "## FRAME Format Error\n"},
      {"a lone EOT", {0x04}, 6, false, kFrameError, "## FRAME Format Error\n"},
      {"five bytes", {0x06, 0x79, 0x00, 0x79, 0x04}, 5, false, kFrameError,
       "## FRAME Format Error\n"},
  };
  // Verdict, error code and log line are checked together for each case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplyCheck check = CheckReply(c.reply, c.expected);
    EXPECT_EQ(check.accepted, c.accepted);
    EXPECT_EQ(check.error, c.error);
    EXPECT_EQ(check.logLine, c.log);
  }
}

// NAK codes 0 to 7 have their own texts. Any higher code, such as 8 or 0xFF, leaves only the "NAK
// receive : " prefix.
TEST(CommFrames, NakCodesAndTheirMessages) {
  const struct { uint8_t code; const char* text; } cases[] = {
      {0, "NAK receive : BCC error"},
      {1, "NAK receive : Frame error"},
      {2, "NAK receive : Command error"},
      {3, "NAK receive : Sub Command error"},
      {4, "NAK receive : Address error"},
      {5, "NAK receive : RTC Read error"},
      {6, "NAK receive : RTC Write error"},
      {7, "NAK receive : This type does not support date and time set function. Please check "
          "HMI type."},
      {8, "NAK receive : "},
      {0xFF, "NAK receive : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const uint8_t data[] = {c.code};
    // MakeReply sums its own block check, so every reply here passes the check and only the NAK
    // code varies.
    const Bytes reply = MakeReply(frame::kNak, 'w', 'T', data);
    EXPECT_EQ(NakCode(reply), c.code);
    // The NAK is seven bytes against an expected length of six, and it is still refused as a NAK
    // rather than as a length mismatch.
    const ReplyCheck check = CheckReply(reply, 6);
    ASSERT_FALSE(check.accepted);
    // A NAK's error holds category 3 with the NAK code as its detail.
    EXPECT_EQ(LinkErrorCategory(check.error), 3);
    EXPECT_EQ(LinkErrorDetail(check.error), c.code);
    EXPECT_EQ(FormatLastError(check.error), c.text);
  }
  // An ACK has no NAK code, and neither does a NAK cut to three bytes.
  EXPECT_FALSE(NakCode(Bytes{0x06, 0x79, 0x43, 0x01, 0x00, 0xBD, 0x04}).has_value());
  EXPECT_FALSE(NakCode(Bytes{0x15, 0x77, 0x43}).has_value());
}

// Only the category selects the text: the detail of a category-1 error is ignored, while category
// 7 and 0xFFFF give no text at all.
TEST(CommFrames, LastErrorTexts) {
  const struct { uint32_t code; const char* text; } cases[] = {
      {0, ""},
      {0x00010000, "cannot open the com port"},
      {0x00010005, "cannot open the com port"},  // the detail only matters for a NAK
      {0x00020000, "Timeout error"},
      {0x00040000, "Frame error"},
      {0x00050000, "BCC error"},
      {0x00060000, "fails to write to com port."},
      {0x00070000, ""},
      {0xFFFF0001, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FormatLastError(c.code), c.text);
  }
}

// For session open 'C' and password 'A', the data byte of a control ACK is stored in the item's
// one-byte buffer and the item's size becomes 1.
TEST(CommFrames, ControlRepliesStoreTheAnswerByte) {
  const struct { char sub; Bytes reply; uint8_t answer; } cases[] = {
      {'C', {0x06, 0x79, 0x43, 0x01, 0x00, 0xBD, 0x04}, 1},
      {'A', MakeReply(frame::kAck, 'y', 'A', Bytes{0}), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    // Starting at 0xEE makes it visible when the answer byte is overwritten, including with 0.
    uint8_t answer = 0xEE;
    TransferItem item{'y', c.sub, std::span<uint8_t>(&answer, 1), 0, 0, 0};
    const ReplyOutcome outcome = HandleReply(c.reply, item);
    EXPECT_EQ(outcome.state, ItemState::Complete);
    EXPECT_EQ(outcome.error, 0u);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(item.size, 1u);
  }
  // An ACK with no data byte for a command that needs one is a frame error.
  uint8_t answer = 0;
  TransferItem item{'y', 'C', std::span<uint8_t>(&answer, 1), 0, 0, 0};
  // The six-byte ACK carries no data byte, and session open needs one.
  EXPECT_EQ(HandleReply(Bytes{0x06, 0x79, 0x43, 0x00, 0xBC, 0x04}, item).error, kFrameError);
}

// Uploads one area from the panel model into `buffer`, as a session would.
struct UploadResult {
  // The state starts as More so that Upload's loop runs at least once.
  ItemState state = ItemState::More;
  uint32_t error = 0;
  std::vector<uint16_t> counts;
};

// Each round builds the next request, has the model parse and answer it, checks the reply and then
// hands it to HandleReply. The loop ends when the item is no longer More, when no frame can be
// built, when the model cannot parse the request, or after 1000 rounds. counts records each chunk
// size as the model read it.
UploadResult Upload(FramesPanelModel& panel, char sub, std::span<uint8_t> buffer,
                    TransferItem* itemOut = nullptr) {
  TransferItem item{'r', sub, buffer, 0, 0, 0};
  UploadResult result;
  for (int guard = 0; guard < 1000 && result.state == ItemState::More; ++guard) {
    std::array<uint8_t, frame::kMaxRequest> request{};
    const FrameLayout layout = BuildFrame(item, request);
    // A zero length means the item cannot be sent as it stands.
    if (layout.length == 0) break;
    const auto parsed = panel.Parse(std::span(request).first(layout.length));
    if (!parsed) break;
    result.counts.push_back(parsed->count);
    const Bytes reply = panel.Answer(std::span(request).first(layout.length));
    // CheckReply runs before HandleReply, so a refused reply never reaches the item and the upload
    // fails with the check's error.
    const ReplyCheck check = CheckReply(reply, layout.expectedReply);
    if (!check.accepted) {
      result.state = ItemState::Failed;
      result.error = check.error;
      break;
    }
    const ReplyOutcome outcome = HandleReply(reply, item);
    result.state = outcome.state;
    result.error = outcome.error;
  }
  // The item is copied out so callers can see the size it learned.
  if (itemOut) *itemOut = item;
  return result;
}

// The area is filled with a pattern, and its first four bytes then hold the used length
// big-endian; 2500 becomes 00 00 09 C4.
void PutArea(FramesPanelModel& panel, char sub, uint32_t usedLength) {
  auto& area = panel.Area(static_cast<uint8_t>(sub));
  for (size_t i = 0; i < area.size(); ++i) area[i] = static_cast<uint8_t>(i * 13 + 5);
  area[0] = static_cast<uint8_t>(usedLength >> 24);
  area[1] = static_cast<uint8_t>(usedLength >> 16);
  area[2] = static_cast<uint8_t>(usedLength >> 8);
  area[3] = static_cast<uint8_t>(usedLength);
}

// The first read always asks for 1024 bytes, and the size comes from its first four bytes. 2500
// then takes 1024, 1024 and 452, 0x4000 takes sixteen 1024-byte chunks, and 300 needs only the
// first chunk.
TEST(CommFrames, UploadLearnsTheSizeFromTheFirstChunk) {
  const struct { char sub; uint32_t used; std::vector<uint16_t> counts; } cases[] = {
      {'S', 300, {1024}},
      {'C', 1024, {1024}},
      {'C', 2500, {1024, 1024, 452}},
      {'G', 0x4000, std::vector<uint16_t>(16, 1024)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sub << " " << c.used);
    FramesPanelModel panel;
    PutArea(panel, c.sub, c.used);
    // The span handed to Upload is 0x10000 bytes, and everything starts as 0xEE, so a byte kept
    // past the used length would show.
    Bytes buffer(0x10000 + 16, 0xEE);
    TransferItem item;
    const UploadResult result =
        Upload(panel, c.sub, std::span(buffer).first(0x10000), &item);
    EXPECT_EQ(result.state, ItemState::Complete);
    EXPECT_EQ(result.error, 0u);
    EXPECT_EQ(result.counts, c.counts);
    EXPECT_EQ(item.size, c.used);
    const auto& area = panel.Area(static_cast<uint8_t>(c.sub));
    EXPECT_TRUE(std::equal(area.begin(), area.begin() + c.used, buffer.begin()));
    // Only the area's own bytes are kept, however much the first reply carried.
    EXPECT_EQ(buffer[c.used], 0xEE);
  }
}

// The announced size is refused when it exceeds the area's own limit, the buffer, or the room the
// first chunk had. Each case fails right after the first chunk, and no byte past the capacity is
// written.
TEST(CommFrames, UploadRefusesASizeItCannotHold) {
  const struct { const char* what; char sub; uint32_t used; size_t capacity; } cases[] = {
      {"global area beyond its limit", 'G', 0x5000, 0x10000},
      {"string area beyond its limit", 'S', 0x8001, 0x10000},
      {"screen area beyond the buffer", 'C', 0x3000, 0x2000},
      {"announced size beyond the first chunk's room", 'C', 2000, 512},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FramesPanelModel panel;
    PutArea(panel, c.sub, c.used);
    // 2048 guard bytes past the capacity must stay 0xEE.
    Bytes buffer(c.capacity + 2048, 0xEE);
    const UploadResult result = Upload(panel, c.sub, std::span(buffer).first(c.capacity));
    EXPECT_EQ(result.state, ItemState::Failed);
    EXPECT_EQ(result.error, kFrameError);
    EXPECT_EQ(FormatLastError(result.error), "Frame error");
    EXPECT_EQ(result.counts.size(), 1u);  // fails after the first chunk
    for (size_t i = c.capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  }
}

TEST(CommFrames, ShortReplyIsNeverCopiedFromOrPast) {
  // HandleReply trusts nothing it is given: a reply shorter than the chunk
  // it should carry fails instead of copying bytes that are not there.
  Bytes buffer(4096, 0xEE);
  // The item expects 2000 bytes starting at 0, but the reply below carries only 100.
  TransferItem item{'r', 'P', buffer, 2000, 0, 0};
  const Bytes reply = MakeReply(frame::kAck, 'r', 'P', Bytes(100, 0x11));
  const ReplyOutcome outcome = HandleReply(reply, item);
  EXPECT_EQ(outcome.state, ItemState::Failed);
  EXPECT_EQ(outcome.error, kFrameError);
  EXPECT_EQ(buffer[0], 0xEE);
  // A two-byte reply fails as well.
  EXPECT_EQ(HandleReply(Bytes{0x06, 0x04}, item).state, ItemState::Failed);
}

TEST(CommFrames, ClockReadCopiesTheRecord) {
  FramesPanelModel panel;
  Bytes record(8, 0);
  // The clock item uses sub 'T' with an 8-byte record. The model answers it with its own clock
  // bytes instead of area memory.
  TransferItem item{'r', 'T', record, 8, 0, 0};
  std::array<uint8_t, frame::kMaxRequest> request{};
  const FrameLayout layout = BuildFrame(item, request);
  const Bytes reply = panel.Answer(std::span(request).first(layout.length));
  // The model's reply length must equal the length BuildFrame predicted.
  ASSERT_EQ(reply.size(), layout.expectedReply);
  ASSERT_TRUE(CheckReply(reply, layout.expectedReply).accepted);
  EXPECT_EQ(HandleReply(reply, item).state, ItemState::Complete);
  EXPECT_EQ(record, panel.clock);
}

// Known subs get fixed names and unknown ones an empty name. 'Z' names both channel drivers, and a
// missing name falls back to the chN_nouse.drv default.
TEST(CommFrames, ItemNames) {
  const struct { char sub; const char* name; } cases[] = {
      {'C', "Screen"}, {'S', "String"}, {'P', "Constant"}, {'R', "Image"},  {'G', "Global"},
      {'F', "Font"},   {'A', "Password"}, {'T', "Date/Time"}, {'B', ""}, {'Q', ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemName(c.sub), c.name) << c.sub;
  EXPECT_EQ(ItemName('Z', "MELSEC_FX.drv", ""), "Driver: MELSEC_FX.drv, ch2_nouse.drv");
  EXPECT_EQ(ItemName('Z'), "Driver: ch1_nouse.drv, ch2_nouse.drv");
}

}  // namespace
}  // namespace orx
