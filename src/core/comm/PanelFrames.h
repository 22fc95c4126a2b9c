#pragma once
// The request/reply frames spoken with the panel, as pure functions over
// byte spans: the serial link sends what BuildFrame lays out, hands every
// reply to CheckReply and, once accepted, to HandleReply. Nothing here touches
// the port or the trace log; the results carry what the link logs.
//
// Request: STX main sub payload... check(hi) check(lo) ETX
// Reply:   ACK|NAK main sub data...  check(hi) check(lo) EOT
// The block check is the 16-bit sum of everything between the first byte
// and the check itself.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orx {

namespace frame {
inline constexpr uint8_t kStx = 0x02;
inline constexpr uint8_t kEtx = 0x03;
inline constexpr uint8_t kEot = 0x04;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kNak = 0x15;

// Main commands.
inline constexpr char kRead = 'r';
inline constexpr char kWrite = 'w';
inline constexpr char kControl = 'y';

// Sub commands: the same letter names the same area or function both ways.
inline constexpr char kScreen = 'C';
inline constexpr char kString = 'S';
inline constexpr char kConstant = 'P';
inline constexpr char kImage = 'R';
inline constexpr char kGlobal = 'G';
inline constexpr char kFont = 'F';
inline constexpr char kPassword = 'A';
inline constexpr char kClock = 'T';
inline constexpr char kDriver = 'Z';
// With main 'y': 'C' opens the session, 'B' closes it, 'A' checks the password.
inline constexpr char kSessionOpen = 'C';
inline constexpr char kSessionClose = 'B';

inline constexpr size_t kChunk = 1024;           // data bytes per area request
inline constexpr size_t kOverhead = 6;           // frame bytes around the payload
inline constexpr size_t kAreaHeader = 5;         // 3-byte address, 2-byte count
inline constexpr size_t kMaxRequest = kChunk + kAreaHeader + kOverhead;  // 1035
inline constexpr size_t kMaxReply = kChunk + kOverhead;                  // 1030
inline constexpr size_t kNakReplyLength = 7;
inline constexpr size_t kPasswordLength = 10;
inline constexpr size_t kClockRecordLength = 8;
inline constexpr uint32_t kMaxAddress = 0xFFFFFF;  // the address field is 24 bits
}  // namespace frame

// One unit of work of a session or of a single exchange. `data` is the
// editor-side buffer with its full capacity: the source of a write, the
// destination of a read, or room for the one-byte answer of a control
// command. Nothing is ever read or written outside it.
struct TransferItem {
  char main = 0;
  char sub = 0;
  std::span<uint8_t> data;
  uint32_t size = 0;     // total bytes; 0 for an area read whose size the panel announces
  uint32_t current = 0;  // panel address of the next chunk
  uint32_t start = 0;    // panel address of data offset 0
};

// An item that starts at panel address 0, as every session item does.
inline TransferItem MakeTransferItem(char main, char sub, std::span<uint8_t> data, uint32_t size) {
  TransferItem item;
  item.main = main;
  item.sub = sub;
  item.data = data;
  item.size = size;
  return item;
}

// What HandleReply tells the session; the values are also its notification codes.
enum class ItemState : int { More = 1, Complete = 3, Failed = 5 };

// 16-bit sum of the bytes, modulo 65536.
uint16_t BlockCheck(std::span<const uint8_t> bytes);

struct FrameLayout {
  size_t length = 0;         // request length n; 0 when no frame could be built
  size_t expectedReply = 0;  // ACK reply length m the request asks for
};

// Lays out the request for the item's next chunk at the start of `buffer`
// (kMaxRequest bytes always suffice). Length 0 means the item cannot be
// sent as it stands: an unknown command, a chunk outside the item's buffer,
// an address beyond 24 bits, or a buffer too small for the frame.
FrameLayout BuildFrame(const TransferItem& item, std::span<uint8_t> buffer);

struct ReplyCheck {
  bool accepted = false;
  uint32_t error = 0;        // last-error code; 0 when accepted
  uint16_t computed = 0;     // block check of the received bytes
  uint16_t received = 0;     // block check the panel sent
  std::string logLine;       // trace entry for a refusal, empty when accepted
};

// Checks a received reply against the ACK length the request expects. A
// reply that is not one ACK frame of exactly that length or one 7-byte NAK
// frame is refused as a frame error; a wrong block check is refused too,
// whether ACK or NAK; a sound NAK is refused with its NAK code as detail.
ReplyCheck CheckReply(std::span<const uint8_t> reply, size_t expectedLength);

// The NAK code of a well-formed 7-byte NAK reply, else nothing.
std::optional<uint8_t> NakCode(std::span<const uint8_t> reply);

struct ReplyOutcome {
  ItemState state = ItemState::Failed;
  uint32_t error = 0;    // last-error code after the reply
};

// Applies an accepted reply to the item: stores a control command's answer,
// advances a write, copies a read's chunk. An upload whose announced size
// passes its area's limit or the item's buffer fails with a frame error; so
// does a reply too short for the chunk it should carry.
ReplyOutcome HandleReply(std::span<const uint8_t> reply, TransferItem& item);

// Largest size an upload of this sub command may announce; 0 when unchecked.
uint32_t UploadLimit(char sub);

// The name of an item shown in progress and failure messages; the driver
// item names both channel driver files, an empty name standing for an
// unused channel.
std::string ItemName(char sub, const std::string& ch1Driver = {},
                     const std::string& ch2Driver = {});

}  // namespace orx
