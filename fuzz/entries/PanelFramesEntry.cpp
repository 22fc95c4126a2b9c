// Panel replies to one item of any kind, in the order the link hands them
// over: the request is laid out, each reply is checked against the length
// the request asks for and, once accepted, applied to the item. Rules:
// nothing crashes or writes outside the item's buffer (the buffer is exactly
// as large as the input says); a request fits the request buffer; an item the
// replies left going has a next request, and one they completed holds no more
// than its buffer and its area's limit; every error code has a text.
//
// Input: the item's command (one of the panel's, or any two bytes), its
// buffer size, size and position, then up to eight replies, each with a
// two-byte length in front.
#include <array>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"

namespace orx::fuzz {

namespace {

struct Command {
  char main;
  char sub;
};

constexpr Command kCommands[] = {
    {frame::kRead, frame::kScreen},      {frame::kRead, frame::kString},     {frame::kRead, frame::kImage},
    {frame::kRead, frame::kGlobal},      {frame::kRead, frame::kClock},      {frame::kRead, frame::kDriver},
    {frame::kWrite, frame::kScreen},     {frame::kWrite, frame::kConstant},  {frame::kWrite, frame::kFont},
    {frame::kWrite, frame::kPassword},   {frame::kWrite, frame::kClock},     {frame::kWrite, frame::kDriver},
    {frame::kControl, frame::kSessionOpen}, {frame::kControl, frame::kSessionClose},
    {frame::kControl, frame::kPassword},
};
constexpr size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

}  // namespace

int PanelFrames(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  TransferItem item;
  const size_t pick = in.U8();
  if (pick < kCommandCount) {
    item.main = kCommands[pick].main;
    item.sub = kCommands[pick].sub;
  } else {
    item.main = static_cast<char>(in.U8());
    item.sub = static_cast<char>(in.U8());
  }
  // The buffer: an area's capacity, or any size up to 64 KiB.
  const uint8_t bufferChoice = in.U8();
  const size_t areaLimit = UploadLimit(item.sub);
  const size_t capacity = bufferChoice >= 0x80 ? in.U16() : areaLimit != 0 ? areaLimit : frame::kChunk;
  std::vector<uint8_t> buffer(capacity);
  item.data = buffer;
  // Every session item starts at address 0; other positions only test that
  // the frame code keeps within the buffer.
  const bool fresh = in.Bool();
  if (fresh) {
    // An area read learns its size from the panel; the clock record is 8 bytes.
    if (item.main == frame::kRead)
      item.size = item.sub == frame::kClock ? static_cast<uint32_t>(frame::kClockRecordLength) : 0;
    else
      item.size = std::min<uint32_t>(in.U32(), static_cast<uint32_t>(capacity));
  } else {
    item.size = in.U32();
    item.current = in.U32();
    item.start = in.U32();
  }

  std::array<uint8_t, frame::kMaxRequest> request{};
  for (int replies = 0; replies < 8 && !in.Empty(); ++replies) {
    const FrameLayout layout = BuildFrame(item, request);
    Check(layout.length <= request.size(), "a request fits the request buffer");
    Check(layout.length == 0 || layout.expectedReply <= frame::kMaxReply, "a request asks for a reply that fits");
    const size_t expected = layout.length != 0 ? layout.expectedReply : in.U16();
    const std::span<const uint8_t> reply = in.Piece();

    const ReplyCheck check = CheckReply(reply, expected);
    (void)NakCode(reply);
    (void)FormatLastError(check.error);
    if (!check.accepted) {
      Check(check.error != 0, "a refused reply has an error code");
      return 0;
    }
    const ReplyOutcome outcome = HandleReply(reply, item);
    (void)FormatLastError(outcome.error);
    if (outcome.state == ItemState::Failed) return 0;
    Check(outcome.error == 0, "a reply that keeps the item going has no error");
    // Only a request that could be sent gets a reply on the line; the rest
    // only has to be survived.
    if (!fresh || layout.length == 0) continue;
    Check(item.current >= item.start && item.current - item.start <= item.size,
          "the item's position stays within its size");
    if (item.main == frame::kRead && item.sub != frame::kClock) {
      Check(item.size <= item.data.size(), "an upload keeps within its buffer");
      if (UploadLimit(item.sub) != 0) Check(item.size <= UploadLimit(item.sub), "an upload keeps within its area");
    }
    if (outcome.state == ItemState::Complete) return 0;
    Check(BuildFrame(item, request).length != 0, "an item the reply left going has a next request");
  }
  return 0;
}

}  // namespace orx::fuzz
