/*
 * Builds panel requests and interprets replies as pure functions over spans. BuildFrame chooses
 * the payload and the expected ACK length from the main and sub command, writes STX, the command,
 * any address, count and data, and CloseFrame appends the block check and ETX. CheckReply accepts
 * or refuses a received reply by framing, length and sum. HandleReply then moves an accepted reply
 * into the item. An item's start, current and size carry the progress from one chunk's request and
 * reply to the next, and all data moves only inside the item's own buffer.
 */
#include "comm/PanelFrames.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "comm/PanelErrors.h"

namespace orx {

namespace {

// Sub commands whose upload learns its size from the first four data bytes:
// each of these images begins with its own total length.
bool AnnouncesSize(char sub) {
  switch (sub) {
    case frame::kString:
    case frame::kScreen:
    case frame::kGlobal:
    case frame::kImage:
    case frame::kFont: return true;
    default: return false;
  }
}

// Finishes a frame of length n whose payload is in place: check and ETX.
void CloseFrame(ByteWriter& out, std::span<const uint8_t> buffer, size_t n) {
  // The check covers bytes 1 to n-4 and sits at n-3 and n-2. For a 6-byte session-open request,
  // only the main and sub bytes are summed, the check takes bytes 3 and 4, and ETX takes byte 5.
  out.U16(n - 3, BlockCheck(buffer.subspan(1, n - 4)));
  out.U8(n - 1, frame::kEtx);
}

// With no argument the failure is a frame error.
ReplyOutcome Fail(uint32_t error = MakeLinkError(LinkError::Frame)) {
  return {ItemState::Failed, error};
}

}  // namespace

uint16_t BlockCheck(std::span<const uint8_t> bytes) {
  uint32_t sum = 0;
  for (uint8_t b : bytes) sum += b;
  // The sum is kept in 32 bits and only its low 16 bits are returned, so bytes 0xFF and 0x02 give
  // 0x0101.
  return static_cast<uint16_t>(sum & 0xFFFF);
}

uint32_t UploadLimit(char sub) {
  switch (sub) {
    case frame::kScreen: return 0x10000;
    case frame::kString: return 0x8000;
    case frame::kImage: return 0x10000;
    case frame::kGlobal: return 0x4000;
    case frame::kFont: return 0x40000;
    default: return 0;
  }
}

FrameLayout BuildFrame(const TransferItem& item, std::span<uint8_t> buffer) {
  size_t payload = 0;
  // Without a change below, the reply is a bare ACK with no data, as for writes and the session
  // close.
  size_t reply = frame::kOverhead;
  // Area requests carry the address and count; writes also the chunk itself.
  bool area = false;
  uint32_t count = 0;

  switch (item.main) {
    case frame::kControl:
      if (item.sub == frame::kSessionOpen) {
        reply = frame::kOverhead + 1;
      } else if (item.sub == frame::kSessionClose) {
        reply = frame::kOverhead;
      } else if (item.sub == frame::kPassword) {
        payload = frame::kPasswordLength;
        reply = frame::kOverhead + 1;
      } else {
        return {};
      }
      break;
    case frame::kWrite:
      if (item.sub == frame::kClock) {
        // A clock write needs the whole 8-byte record in the item's buffer.
        if (item.data.size() < frame::kClockRecordLength) return {};
        payload = frame::kClockRecordLength;
        break;
      }
      // The current address must lie between start and start+size. The chunk is the rest, capped
      // at 1024: for start 0, size 2500 and current 2048, count is 452.
      if (item.current < item.start || item.current - item.start > item.size) return {};
      count = static_cast<uint32_t>(
          std::min<size_t>(frame::kChunk, item.size - (item.current - item.start)));
      // The chunk is taken from the item's buffer, so it has to lie inside it.
      if (!ByteReader(item.data).InRange(item.current - item.start, count)) return {};
      area = true;
      payload = frame::kAreaHeader + count;
      break;
    case frame::kRead:
      if (item.sub == frame::kClock) {
        reply = frame::kOverhead + frame::kClockRecordLength;
        break;
      }
      if (item.current < item.start) return {};
      // With size 0 the panel has not announced a size yet, so a full 1024-byte chunk is asked
      // for.
      if (item.size == 0) {
        count = frame::kChunk;
      } else {
        if (item.current - item.start > item.size) return {};
        count = static_cast<uint32_t>(
            std::min<size_t>(frame::kChunk, item.size - (item.current - item.start)));
      }
      area = true;
      payload = frame::kAreaHeader;
      reply = frame::kOverhead + count;
      break;
    default:
      return {};
  }
  if (area && item.current > frame::kMaxAddress) return {};

  const size_t n = frame::kOverhead + payload;
  if (buffer.size() < n) return {};
  // The whole buffer is zeroed first, so a short password ends up padded with zeros.
  std::fill(buffer.begin(), buffer.end(), uint8_t{0});
  ByteWriter out(buffer);
  out.U8(0, frame::kStx);
  out.U8(1, static_cast<uint8_t>(item.main));
  out.U8(2, static_cast<uint8_t>(item.sub));
  if (area) {
    // The 24-bit address is split into its high byte at offset 3 and its low 16 bits at offsets 4
    // and 5. Address 0x012345 gives 0x01 and 0x2345. The count goes at 6, and write data starts at
    // 8.
    out.U8(3, static_cast<uint8_t>(item.current >> 16));
    out.U16(4, static_cast<uint16_t>(item.current));
    out.U16(6, static_cast<uint16_t>(count));
    if (item.main == frame::kWrite)
      out.Bytes(8, item.data.subspan(item.current - item.start, count));
  } else if (payload > 0) {
    // Password and clock records come from the item's buffer; a password
    // shorter than its field is padded with the zeros already there.
    out.Bytes(3, item.data.first(std::min(payload, item.data.size())));
  }
  CloseFrame(out, buffer, n);
  // If the writer reports a failure, the request is dropped and the returned length is 0.
  if (out.Failed()) return {};
  return {n, reply};
}

ReplyCheck CheckReply(std::span<const uint8_t> reply, size_t expectedLength) {
  ReplyCheck check;
  const size_t length = reply.size();
  // A reply must begin with ACK or NAK, end with EOT, and be at least as long as the bare frame
  // overhead.
  const bool framed = length >= frame::kOverhead &&
                      (reply[0] == frame::kAck || reply[0] == frame::kNak) &&
                      reply[length - 1] == frame::kEot;
  // An ACK must be exactly as long as the request asked for and a NAK
  // exactly 7 bytes: anything else is a reply to some other request or noise.
  const bool sized = framed && (reply[0] == frame::kAck ? length == expectedLength
                                                        : length == frame::kNakReplyLength);
  if (!sized) {
    check.error = MakeLinkError(LinkError::Frame);
    check.logLine = "## FRAME Format Error\n";
    return check;
  }
  ByteReader in(reply);
  check.computed = BlockCheck(reply.subspan(1, length - 4));
  check.received = in.U16(length - 3);
  if (check.computed != check.received) {
    check.error = MakeLinkError(LinkError::BlockCheck);
    check.logLine = Format("## BCC Error This[%04x], HMI[%04x]\n", check.computed, check.received);
    return check;
  }
  // The NAK code is taken from byte 3 only after the block check matched.
  if (reply[0] == frame::kNak) {
    check.error = MakeLinkError(LinkError::Nak, in.U8(3));
    check.logLine = Format("## NAK Receive [%04d]Bytes\n", static_cast<int>(length));
    return check;
  }
  check.accepted = true;
  return check;
}

std::optional<uint8_t> NakCode(std::span<const uint8_t> reply) {
  if (reply.size() != frame::kNakReplyLength || reply[0] != frame::kNak ||
      reply[frame::kNakReplyLength - 1] != frame::kEot)
    return std::nullopt;
  return reply[3];
}

ReplyOutcome HandleReply(std::span<const uint8_t> reply, TransferItem& item) {
  if (reply.size() < frame::kOverhead) return Fail();
  // The data is everything between the 3-byte header and the check and EOT.
  const std::span<const uint8_t> data = reply.subspan(3, reply.size() - frame::kOverhead);

  switch (item.main) {
    case frame::kControl:
      // The one answer byte goes to data[0], and size becomes 1. A session close has no answer and
      // completes at once.
      if (item.sub == frame::kPassword || item.sub == frame::kSessionOpen) {
        if (data.empty() || item.data.empty()) return Fail();
        item.data[0] = data[0];
        item.size = 1;
      }
      return {ItemState::Complete, 0};

    case frame::kWrite: {
      if (item.current < item.start || item.current - item.start > item.size) return Fail();
      // While more than one chunk remains, the address advances by 1024. Otherwise the item ends
      // at start+size: with size 2500, a reply at current 2048 has 452 left and completes.
      if (item.size - (item.current - item.start) > frame::kChunk) {
        item.current += frame::kChunk;
        return {ItemState::More, 0};
      }
      item.current = item.start + item.size;
      return {ItemState::Complete, 0};
    }

    case frame::kRead: {
      uint32_t error = 0;
      // On the first chunk of such an upload, the size is read from the first four data bytes.
      // Those bytes stay part of the copied image.
      if (item.current == item.start && AnnouncesSize(item.sub)) {
        if (data.size() < 4) return Fail();
        item.size = ByteReader(data).U32(0);
        // A size the area cannot have, or that the buffer cannot hold, fails
        // the item; the first chunk is still kept when it fits.
        if (item.size > UploadLimit(item.sub) || item.size > item.data.size())
          error = MakeLinkError(LinkError::Frame);
      }
      // This check runs again with the size just announced, before offset and rest are derived
      // from it.
      if (item.current < item.start || item.current - item.start > item.size) return Fail();
      const size_t offset = item.current - item.start;
      const size_t rest = item.size - offset;
      const size_t take = std::min(rest, frame::kChunk);
      ByteWriter out(item.data);
      // The reply has to carry at least as many bytes as this chunk takes.
      if (data.size() < take) return Fail();
      if (!out.InRange(offset, take)) {
        if (error != 0) return Fail(error);
        return Fail();
      }
      out.Bytes(offset, data.first(take));
      if (rest > frame::kChunk) {
        item.current += frame::kChunk;
        // With an oversized announcement, the first chunk is still copied, but the item reports
        // Failed instead of More.
        return {error != 0 ? ItemState::Failed : ItemState::More, error};
      }
      item.current = item.start + item.size;
      if (error != 0) return Fail(error);
      return {ItemState::Complete, 0};
    }

    default:
      return {ItemState::More, 0};
  }
}

std::string ItemName(char sub, const std::string& ch1Driver, const std::string& ch2Driver) {
  switch (sub) {
    case frame::kScreen: return text::kItemScreen;
    case frame::kString: return text::kItemString;
    case frame::kConstant: return text::kItemConstant;
    case frame::kImage: return text::kItemImage;
    case frame::kGlobal: return text::kItemGlobal;
    case frame::kFont: return text::kItemFont;
    case frame::kPassword: return text::kItemPassword;
    case frame::kClock: return text::kItemDateTime;
    case frame::kDriver:
      // An empty driver name is shown as the unused-channel text of its channel.
      return Format(text::kItemDriver, ch1Driver.empty() ? text::kUnusedDriverCh1 : ch1Driver.c_str(),
                    ch2Driver.empty() ? text::kUnusedDriverCh2 : ch2Driver.c_str());
    default: return {};
  }
}

}  // namespace orx
