// What the simulated panel answers. Invariants checked here:
// - every reply is one ACK frame of the length the editor expects or one
//   7-byte NAK frame, echoing the request's main and sub;
// - a refused request changes nothing in the panel;
// - an area holds exactly what was written, and the editor's own upload
//   loop reads it back through the length at the start of the image.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "PanelSimulator.h"
#include "SimTestSupport.h"
#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"

namespace orx {
namespace {

using simtest::AreaPayload;
using simtest::Bytes;
using simtest::PasswordRecord;
using simtest::Request;
using simtest::Text;

// The two-byte marker that a password record carries before its text. From the cases below, a
// record with the marker sets a password and one without it clears the password.
const Bytes kMarker{0xF5, 0xFA};

// Wraps PanelSimulator::Answer. The optional silent flag reports whether the panel chose to send
// no reply at all.
Bytes Ask(PanelSimulator& panel, const Bytes& request, bool* silent = nullptr) {
  bool quiet = false;
  Bytes reply = panel.Answer(request, &quiet);
  if (silent) *silent = quiet;
  return reply;
}

// The NAK code of a reply, or -1 for an ACK; the frame itself must be sound.
int NakOf(const Bytes& reply, char main, char sub) {
  EXPECT_GE(reply.size(), frame::kOverhead);
  // Returns -2 for a reply too short to parse, after the EXPECT has recorded the failure, so the
  // caller's comparison with -1 or a NAK code fails too.
  if (reply.size() < frame::kOverhead) return -2;
  EXPECT_EQ(reply[1], static_cast<uint8_t>(main));
  EXPECT_EQ(reply[2], static_cast<uint8_t>(sub));
  EXPECT_EQ(reply.back(), frame::kEot);
  const size_t n = reply.size();
  // The block check covers bytes 1 to n-4 (main, sub and data) and is stored high byte first in
  // the two bytes before the trailing EOT.
  EXPECT_EQ(BlockCheck(std::span<const uint8_t>(reply).subspan(1, n - 4)),
            (reply[n - 3] << 8) | reply[n - 2]);
  if (reply[0] == frame::kNak) {
    EXPECT_EQ(reply.size(), frame::kNakReplyLength);
    // A NAK carries its code as the only data byte, at index 3.
    return reply[3];
  }
  EXPECT_EQ(reply[0], frame::kAck);
  return -1;
}

// A write payload gives the address, a count equal to the data length, then the data itself.
Bytes WriteReq(char sub, uint32_t address, const Bytes& data) {
  const Bytes p = AreaPayload(address, static_cast<uint32_t>(data.size()), data);
  return Request('w', sub, p);
}

// A read payload has only the address and count; the data comes back in the reply.
Bytes ReadReq(char sub, uint32_t address, uint32_t count) {
  const Bytes p = AreaPayload(address, count);
  return Request('r', sub, p);
}

TEST(PanelSimulator, ControlCommandsAnswerWithTheEditorsReplyLengths) {
  // Passwords travel as ten bytes padded with zeros. "abc12" is a prefix of the set password and
  // must still be rejected.
  const Bytes tenZeros(10, 0);
  Bytes rightPw = Text("abc123");
  rightPw.resize(10, 0);
  Bytes wrongPw = Text("abc124");
  wrongPw.resize(10, 0);
  Bytes prefixPw = Text("abc12");
  prefixPw.resize(10, 0);

  struct Case {
    const char* name;
    std::string password;
    Bytes request;
    int nak;            // -1 for ACK
    size_t length;      // reply length
    int data;           // the data byte, -1 when none
  };
  // Open and check replies are 7 bytes, with one data byte: 1 when a password is set or matches, 0
  // otherwise, and 1 for any check when no password is set. Close is 6 bytes with no data. NAK
  // codes: 3 for an unknown sub, 2 for an unknown main, 1 for a payload where none belongs.
  const Case cases[] = {
      {"open, no password", "", Request('y', 'C'), -1, 7, 0},
      {"open, password set", "abc123", Request('y', 'C'), -1, 7, 1},
      {"close", "", Request('y', 'B'), -1, 6, -1},
      {"check right", "abc123", Request('y', 'A', rightPw), -1, 7, 1},
      {"check wrong", "abc123", Request('y', 'A', wrongPw), -1, 7, 0},
      {"check prefix", "abc123", Request('y', 'A', prefixPw), -1, 7, 0},
      {"check, none set", "", Request('y', 'A', tenZeros), -1, 7, 1},
      {"unknown control sub", "", Request('y', 'Q'), 3, 7, -1},
      {"unknown main", "", Request('q', 'C'), 2, 7, -1},
      {"open with a payload", "", Request('y', 'C', {1}), 1, 7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelSimulator::Options options;
    options.password = c.password;
    PanelSimulator panel(options);
    const Bytes reply = Ask(panel, c.request);
    EXPECT_EQ(NakOf(reply, static_cast<char>(c.request[1]), static_cast<char>(c.request[2])),
              c.nak);
    EXPECT_EQ(reply.size(), c.length);
    // The data byte is checked only for cases that define one and only on 7-byte replies.
    if (c.data >= 0 && reply.size() == 7) {
      EXPECT_EQ(reply[3], c.data);
    }
  }
}

TEST(PanelSimulator, WrongBlockCheckIsRefusedBeforeAnythingElse) {
  PanelSimulator panel;
  Bytes request = WriteReq('C', 0, {1, 2, 3});
  // Flips the low bit of the block check's low byte, just before the EOT. Area C byte 0 staying 0
  // then shows the write was not carried out.
  request[request.size() - 2] ^= 0x01;
  EXPECT_EQ(NakOf(Ask(panel, request), 'w', 'C'), nak::kBlockCheck);
  EXPECT_EQ(panel.Area('C')[0], 0);
  // Even an unknown command with a bad check is a check error first.
  Bytes unknown = Request('q', 'C');
  // Flipping a bit in this payload-less frame spoils its block check. The test expects a check
  // error, not an unknown-command NAK, so the check is made before the command is looked up.
  unknown[4] ^= 0x10;
  EXPECT_EQ(NakOf(Ask(panel, unknown), 'q', 'C'), nak::kBlockCheck);
}

TEST(PanelSimulator, AreaRequestsAreCheckedAgainstTheAreaAndTheChunk) {
  struct Case {
    const char* name;
    Bytes request;
    int nak;
  };
  const Bytes ten(10, 0x5A);
  const Bytes chunk(1024, 0x11);
  // 1025 bytes is one more than a 1024-byte chunk; the count matches the data, so only the chunk
  // rule is broken.
  Bytes tooLong = AreaPayload(0, 1025, Bytes(1025, 1));
  Bytes countSaysMore = AreaPayload(0, 12, ten);  // 10 data bytes, count 12
  // The cases show the area sizes: G 0x4000, S 0x8000, F 0x40000, R and Z 0x10000, P 0x2000. A
  // range ending exactly at the size is accepted; ten bytes at 0x4000 - 9 would end at 0x4001 and
  // give NAK 4. A malformed payload gives 1, and an unknown or unreadable area (lowercase x, or
  // the password area A) gives 3. A zero-length read at the very end of an area is accepted.
  const Case cases[] = {
      {"write at the end of the global area", WriteReq('G', 0x4000 - 10, ten), -1},
      {"write one past the global area", WriteReq('G', 0x4000 - 9, ten), 4},
      {"write far beyond", WriteReq('S', 0xFFFFF0, ten), 4},
      {"write a full chunk", WriteReq('C', 0, chunk), -1},
      {"write more than a chunk", Request('w', 'C', tooLong), 1},
      {"write with a count that does not match", Request('w', 'C', countSaysMore), 1},
      {"write without an address", Request('w', 'C', {0, 0}), 1},
      {"write unknown area", WriteReq('X', 0, ten), 3},
      {"write the last font byte", WriteReq('F', 0x3FFFF, {7}), -1},
      {"write the driver area end", WriteReq('Z', 0xFFFF, {7}), -1},
      {"write past the constant area", WriteReq('P', 0x2000, {7}), 4},
      {"read the end of the string area", ReadReq('S', 0x8000 - 4, 4), -1},
      {"read past the string area", ReadReq('S', 0x8000 - 4, 5), 4},
      {"read nothing at the very end", ReadReq('R', 0x10000, 0), -1},
      {"read more than a chunk", ReadReq('C', 0, 1025), 1},
      {"read the password record", ReadReq('A', 0, 18), 3},
      {"read unknown area", ReadReq('x', 0, 1), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelSimulator panel;
    EXPECT_EQ(NakOf(Ask(panel, c.request), static_cast<char>(c.request[1]),
                    static_cast<char>(c.request[2])),
              c.nak);
  }
}

TEST(PanelSimulator, RefusedWriteLeavesTheAreaAlone) {
  PanelSimulator panel;
  // Two bytes at 0x3FFF would end at 0x4001, one byte past G. The first byte would fit, but it
  // stays 0, so a refused write changes nothing at all.
  ASSERT_EQ(NakOf(Ask(panel, WriteReq('G', 0x3FFF, {1, 2})), 'w', 'G'), nak::kAddress);
  EXPECT_EQ(panel.Area('G')[0x3FFF], 0);
}

// The editor's own frame and reply code drives a download of a 2500-byte
// screen image and then an upload that learns the size from the image.
TEST(PanelSimulator, EditorDownloadThenUploadRoundTrips) {
  PanelSimulator panel;
  Bytes image(2500);
  // i * 7 + 3 makes neighbouring bytes differ. The first four bytes are then overwritten with the
  // length 2500 = 0x000009C4, high byte first, which the upload reads back to learn the size.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  image[0] = 0;
  image[1] = 0;
  image[2] = 0x09;
  image[3] = 0xC4;  // 2500, the image's own length

  TransferItem down{'w', 'C', image, static_cast<uint32_t>(image.size()), 0, 0};
  std::vector<uint32_t> addresses;
  uint8_t buffer[frame::kMaxRequest];
  // The guard stops the loop after ten frames, so a transfer that never completes fails instead of
  // looping forever. Each pass builds the next frame, sends it, checks the reply, and lets
  // HandleReply advance the item.
  for (int guard = 0; guard < 10; ++guard) {
    const FrameLayout layout = BuildFrame(down, buffer);
    ASSERT_GT(layout.length, 0u);
    addresses.push_back(down.current);
    const Bytes reply = Ask(panel, Bytes(buffer, buffer + layout.length));
    ASSERT_EQ(reply.size(), layout.expectedReply);
    ASSERT_TRUE(CheckReply(reply, layout.expectedReply).accepted);
    if (HandleReply(reply, down).state == ItemState::Complete) break;
  }
  // 2500 bytes in 1024-byte chunks take three frames, at 0, 1024 and 2048; the last carries 452
  // bytes.
  EXPECT_EQ(addresses, (std::vector<uint32_t>{0, 1024, 2048}));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), panel.Area('C').begin()));
  // The byte just past the image is still zero, so no frame wrote beyond 2500.
  EXPECT_EQ(panel.Area('C')[2500], 0);

  // The buffer starts as 0x10000 bytes of 0xEE and the item with size 0, so both the size and the
  // bytes must come from the panel.
  Bytes back(0x10000, 0xEE);
  TransferItem up{'r', 'C', back, 0, 0, 0};
  ItemState state = ItemState::More;
  for (int guard = 0; guard < 10 && state == ItemState::More; ++guard) {
    const FrameLayout layout = BuildFrame(up, buffer);
    ASSERT_GT(layout.length, 0u);
    const Bytes reply = Ask(panel, Bytes(buffer, buffer + layout.length));
    ASSERT_TRUE(CheckReply(reply, layout.expectedReply).accepted);
    state = HandleReply(reply, up).state;
  }
  ASSERT_EQ(state, ItemState::Complete);
  // The upload learned 2500 from the length field at the start of the image.
  EXPECT_EQ(up.size, 2500u);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), back.begin()));
}

TEST(PanelSimulator, PasswordRecordSetsAndClears) {
  const Bytes zeros(10, 0);
  struct Case {
    const char* name;
    Bytes record;
    uint32_t address;
    int nak;
    std::string password;  // after the write
  };
  // The record's first four bytes hold its length, 18; changing the last of them to 17 breaks it.
  Bytes badLength = PasswordRecord(kMarker, Text("abc123"));
  badLength[3] = 17;
  Bytes badSum = PasswordRecord(kMarker, Text("abc123"));
  // Flips the low bit of the checksum's low byte.
  badSum[5] ^= 1;
  // "ab", a zero, then "c": text after the padding has started must be refused.
  Bytes gap = Text("ab");
  gap.push_back(0);
  gap.push_back('c');
  // A no-marker record holding "x" with byte 6 zeroed; the "x" is still in the record, so it is
  // not a clean clear.
  Bytes clearWithText = PasswordRecord({}, Text("x"));
  clearWithText[6] = 0;
  // Each case starts from the password "old", so a refused record must leave exactly "old". Any
  // record written somewhere other than address 0 is refused.
  const Case cases[] = {
      {"set six", PasswordRecord(kMarker, Text("abc123")), 0, -1, "abc123"},
      {"set ten", PasswordRecord(kMarker, Text("ABCDEFGHIJ")), 0, -1, "ABCDEFGHIJ"},
      {"clear", PasswordRecord({}, zeros), 0, -1, ""},
      {"bad marker", PasswordRecord(Bytes{0xF5, 0xFB}, Text("abc123")), 0, 4, "old"},
      {"bad length", badLength, 0, 4, "old"},
      {"bad sum", badSum, 0, 4, "old"},
      {"hyphen", PasswordRecord(kMarker, Text("ab-c")), 0, 4, "old"},
      {"empty with marker", PasswordRecord(kMarker, zeros), 0, 4, "old"},
      {"text after the padding", PasswordRecord(kMarker, gap), 0, 4, "old"},
      {"clear with text left", clearWithText, 0, 4, "old"},
      {"not at address 0", PasswordRecord(kMarker, Text("abc123")), 1, 4, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelSimulator::Options options;
    options.password = "old";
    PanelSimulator panel(options);
    EXPECT_EQ(NakOf(Ask(panel, WriteReq('A', c.address, c.record)), 'w', 'A'), c.nak);
    EXPECT_EQ(panel.Password(), c.password);
    // The open reply's data byte must agree with whether a password is now set.
    EXPECT_EQ(Ask(panel, Request('y', 'C'))[3], c.password.empty() ? 0 : 1);
  }
}

TEST(PanelSimulator, EditorsSixCharacterRecordIsTaken) {
  // 00 00 00 12, the sum of the marker and the characters high byte first,
  // F5 FA, the characters and four zero bytes.
  Bytes record{0x00, 0x00, 0x00, 0x12, 0, 0, 0xF5, 0xFA, 'P', 'a', 's', 's', '0', '1', 0, 0, 0, 0};
  // The checksum is the 16-bit sum of the marker and the characters: 245 + 250 + 80 + 97 + 115 +
  // 115 + 48 + 49 = 999 = 0x03E7, stored as 0x03, 0xE7.
  const uint16_t sum = 0xF5 + 0xFA + 'P' + 'a' + 's' + 's' + '0' + '1';
  record[4] = static_cast<uint8_t>(sum >> 8);
  record[5] = static_cast<uint8_t>(sum);
  PanelSimulator panel;
  EXPECT_EQ(NakOf(Ask(panel, WriteReq('A', 0, record)), 'w', 'A'), -1);
  Bytes check = Text("Pass01");
  check.resize(10, 0);
  EXPECT_EQ(Ask(panel, Request('y', 'A', check))[3], 1);
  // Changing only the case of the first letter must fail, so the comparison is case-sensitive.
  check[0] = 'p';
  EXPECT_EQ(Ask(panel, Request('y', 'A', check))[3], 0);
}

TEST(PanelSimulator, ClockRecordRoundTrips) {
  struct Case {
    const char* name;
    Bytes record;
  };
  // Each record is eight BCD bytes: year in the century, month, day, hour, minute, second, century
  // and weekday. 1999-12-31 is weekday 5 and 2004-06-01 is weekday 2. Converting to a civil date
  // and back must give the same bytes.
  const Case cases[] = {
      {"2004-06-01 Tuesday", {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}},
      {"leap day 2000", {0x00, 0x02, 0x29, 0x00, 0x00, 0x00, 0x20, 0x02}},
      {"last second of 1999", {0x99, 0x12, 0x31, 0x23, 0x59, 0x59, 0x19, 0x05}},
      {"2100-03-01 Monday", {0x00, 0x03, 0x01, 0x12, 0x00, 0x00, 0x21, 0x01}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto civil = PanelSimulator::ClockRecordToCivil(c.record);
    ASSERT_TRUE(civil.has_value());
    const auto back = PanelSimulator::CivilToClockRecord(*civil);
    EXPECT_EQ(Bytes(back.begin(), back.end()), c.record);
  }
}

TEST(PanelSimulator, ClockSetMovesTheReadClock) {
  // The panel reads its local clock through this lambda, and the lambda captures now by reference,
  // so adding to now moves the panel's time.
  int64_t now = 1'000'000'000;  // any local time
  PanelSimulator panel;
  panel.SetLocalClock([&now] { return now; });
  const Bytes set{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02};
  // Sets 2004-06-01 13:05:09. Ten seconds later the panel must read 13:05:19, so a set stores an
  // offset from the local clock instead of freezing the time.
  EXPECT_EQ(NakOf(Ask(panel, Request('w', 'T', set)), 'w', 'T'), -1);
  now += 10;
  const Bytes reply = Ask(panel, Request('r', 'T'));
  // 3 header bytes, the 8-byte record, then the block check and EOT.
  ASSERT_EQ(reply.size(), 14u);
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.begin() + 11),
            (Bytes{0x04, 0x06, 0x01, 0x13, 0x05, 0x19, 0x20, 0x02}));
  // Ten hours later the date rolls over to Wednesday.
  now += 11 * 3600;
  const Bytes later = Ask(panel, Request('r', 'T'));
  // 13:05:19 plus 11 hours is 00:05:19 on 2004-06-02, and the weekday moves from 2 to 3.
  EXPECT_EQ(Bytes(later.begin() + 3, later.begin() + 11),
            (Bytes{0x04, 0x06, 0x02, 0x00, 0x05, 0x19, 0x20, 0x03}));
}

TEST(PanelSimulator, ImpossibleClockSettingsAreRefused) {
  struct Case {
    const char* name;
    Bytes record;
  };
  // Each byte must be valid BCD and the date must exist: 2100 is not a leap year, and hour 24,
  // second 60, month 0 or 13 and weekday 7 are all out of range. A zero ClockOffset afterwards
  // shows the refused set changed nothing.
  const Case cases[] = {
      {"nibble above 9", {0x04, 0x06, 0x0A, 0x13, 0x05, 0x09, 0x20, 0x02}},
      {"February 30", {0x04, 0x02, 0x30, 0x13, 0x05, 0x09, 0x20, 0x01}},
      {"February 29 of 2100", {0x00, 0x02, 0x29, 0x00, 0x00, 0x00, 0x21, 0x01}},
      {"month 13", {0x04, 0x13, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}},
      {"month 0", {0x04, 0x00, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}},
      {"hour 24", {0x04, 0x06, 0x01, 0x24, 0x05, 0x09, 0x20, 0x02}},
      {"second 60", {0x04, 0x06, 0x01, 0x13, 0x05, 0x60, 0x20, 0x02}},
      {"weekday 7", {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x07}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelSimulator panel;
    EXPECT_EQ(NakOf(Ask(panel, Request('w', 'T', c.record)), 'w', 'T'), nak::kRtcWrite);
    EXPECT_EQ(panel.ClockOffset(), 0);
  }
}

TEST(PanelSimulator, PanelWithoutClockRefusesBothClockCommands) {
  PanelSimulator::Options options;
  options.noClock = true;
  PanelSimulator panel(options);
  const Bytes set{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02};
  EXPECT_EQ(NakOf(Ask(panel, Request('r', 'T')), 'r', 'T'), nak::kNoClock);
  EXPECT_EQ(NakOf(Ask(panel, Request('w', 'T', set)), 'w', 'T'), nak::kNoClock);
  const Bytes reply = Ask(panel, Request('w', 'T', set));
  // The expected length of 6 is that of a write ACK; CheckReply turns the NAK into an error whose
  // formatted text is the editor's message.
  EXPECT_EQ(FormatLastError(CheckReply(reply, 6).error),
            "NAK receive : This type does not support date and time set function. Please check "
            "HMI type.");
}

TEST(PanelSimulator, FaultsHitOnlyTheirRequest) {
  struct Case {
    const char* fault;
    bool silent;
    size_t length;         // of the faulty reply to a 2-byte read (8 bytes normally)
    uint16_t category;     // what the editor's check makes of it
  };
  // Fault texts read "request number:kind", with an optional code for nak. Each case faults
  // request 2, the read, while request 1 writes 9, 9 normally. A normal 2-byte read reply is 3 + 2
  // + 3 = 8 bytes: bcc and garble keep that length, nak gives the 7-byte NAK frame, short cuts it
  // to 4, and silent sends nothing.
  const Case cases[] = {
      {"2:silent", true, 0, 0},
      {"2:bcc", false, 8, static_cast<uint16_t>(LinkError::BlockCheck)},
      {"2:nak:5", false, 7, static_cast<uint16_t>(LinkError::Nak)},
      {"2:garble", false, 8, static_cast<uint16_t>(LinkError::Frame)},
      {"2:short", false, 4, static_cast<uint16_t>(LinkError::Frame)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    PanelSimulator::Options options;
    uint64_t n = 0;
    PanelFault fault;
    std::string error;
    ASSERT_TRUE(PanelSimulator::ParseFault(c.fault, &n, &fault, &error)) << error;
    // Faults are keyed by request number, so only the request with this number is affected.
    options.faults[n] = fault;
    PanelSimulator panel(options);
    EXPECT_EQ(NakOf(Ask(panel, WriteReq('G', 0, {9, 9})), 'w', 'G'), -1);
    bool silent = false;
    const Bytes reply = Ask(panel, ReadReq('G', 0, 2), &silent);
    EXPECT_EQ(silent, c.silent);
    EXPECT_EQ(reply.size(), c.length);
    if (!reply.empty()) {
      const ReplyCheck check = CheckReply(reply, 8);
      EXPECT_FALSE(check.accepted);
      EXPECT_EQ(LinkErrorCategory(check.error), c.category);
    }
    // Request 3 is answered normally and reads back the 9 written by request 1.
    const Bytes after = Ask(panel, ReadReq('G', 0, 2));
    EXPECT_TRUE(CheckReply(after, 8).accepted);
    EXPECT_EQ(after[3], 9);
  }
}

TEST(PanelSimulator, NakFaultRefusesTheRequestItself) {
  PanelSimulator::Options options;
  options.faults[1] = PanelFault{PanelFault::kNak, 4};
  options.faults[2] = PanelFault{PanelFault::kSilent, 0};
  PanelSimulator panel(options);
  // A nak fault refuses the request outright, so area S is not written.
  EXPECT_EQ(NakOf(Ask(panel, WriteReq('S', 0, {1})), 'w', 'S'), 4);
  EXPECT_EQ(panel.Area('S')[0], 0);
  // The other faults lose only the reply: the write itself was made.
  bool silent = false;
  Ask(panel, WriteReq('S', 1, {2}), &silent);
  EXPECT_TRUE(silent);
  // A silent fault drops only the reply; the byte is still stored.
  EXPECT_EQ(panel.Area('S')[1], 2);
}

TEST(PanelSimulator, FaultTextsAreParsedStrictly) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"1:silent", true},   {"12:nak:255", true}, {"3:short", true},  {"0:silent", false},
      {"x:silent", false},  {"1:", false},        {":bcc", false},    {"1:nak:256", false},
      {"1:nak:", false},    {"1:nak:-1", false},  {"1:loud", false},  {"-1:bcc", false},
      {"99999999999999999999:bcc", false},
  };
  for (const Case& c : cases) {
    uint64_t n = 0;
    PanelFault fault;
    std::string error;
    EXPECT_EQ(PanelSimulator::ParseFault(c.text, &n, &fault, &error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }
}

TEST(PanelSimulator, LogLineNamesRequestAddressAndOutcome) {
  PanelSimulator::Options options;
  options.faults[4] = PanelFault{PanelFault::kSilent, 0};
  PanelSimulator panel(options);
  std::vector<std::string> sunk;
  panel.SetLogSink([&sunk](const std::string& line) { sunk.push_back(line); });
  Ask(panel, Request('y', 'C'));
  Ask(panel, WriteReq('C', 0x400, Bytes(1024, 1)));
  Ask(panel, ReadReq('G', 0x3FFF, 2));
  Ask(panel, Request('y', 'B'));
  // Each line is "#request number", main and sub, then for area requests a six-digit hex address
  // and a decimal count, then the outcome and reply length. A silent fault shows as "(fault
  // silent)"; two bytes read at 0x3FFF run past G, so the read gets NAK 4.
  const std::vector<std::string> expected{
      "#1 yC -> ACK 7",
      "#2 wC addr=000400 count=1024 -> ACK 6",
      "#3 rG addr=003FFF count=2 -> NAK 4",
      "#4 yB -> (fault silent)",
  };
  EXPECT_EQ(panel.LogLines(), expected);
  EXPECT_EQ(sunk, expected);
  EXPECT_EQ(panel.RequestCount(), 4u);
}

TEST(PanelSimulator, KeepDirectoryHoldsWhatWasWritten) {
  // The process id makes the directory name differ between concurrent runs, and it is emptied
  // first so files from an earlier run cannot satisfy the checks.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("orx-sim-keep-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  PanelSimulator::Options options;
  options.keepDir = dir.string();
  PanelSimulator panel(options);
  Ask(panel, WriteReq('C', 100, {5, 6, 7}));
  Ask(panel, WriteReq('C', 0, {1, 2}));
  Ask(panel, WriteReq('Z', 0, {4}));
  Ask(panel, WriteReq('G', 0x4000, {4}));  // refused: nothing kept
  Ask(panel, Request('w', 'T', {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}));
  Ask(panel, WriteReq('A', 0, PasswordRecord(kMarker, Text("abc"))));

  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  };
  // Writes to one area go into one file as long as the farthest end written: 100 + 3 = 103 bytes,
  // with the gap between the writes left zero.
  Bytes screen(103, 0);
  screen[0] = 1;
  screen[1] = 2;
  screen[100] = 5;
  screen[101] = 6;
  screen[102] = 7;
  EXPECT_EQ(read("screen.bin"), screen);
  EXPECT_EQ(read("driver.bin"), Bytes{4});
  // The refused write to G leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "global.bin"));
  EXPECT_EQ(read("clock.bin"), (Bytes{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}));
  EXPECT_EQ(read("password.bin"), PasswordRecord(kMarker, Text("abc")));
  EXPECT_TRUE(panel.KeepError().empty());
  std::filesystem::remove_all(dir);
}

TEST(PanelSimulator, LoadedAreaIsReadBackButNotKept) {
  PanelSimulator panel;
  // 0x4001 bytes is one more than G holds, and area A cannot be loaded.
  EXPECT_FALSE(panel.LoadArea('G', Bytes(0x4001, 1)));
  EXPECT_FALSE(panel.LoadArea('A', Bytes(18, 1)));
  // A valid load must come back byte for byte through an ordinary read request.
  ASSERT_TRUE(panel.LoadArea('G', Bytes{0, 0, 0, 6, 0, 0}));
  const Bytes reply = Ask(panel, ReadReq('G', 0, 6));
  EXPECT_EQ(Bytes(reply.begin() + 3, reply.begin() + 9), (Bytes{0, 0, 0, 6, 0, 0}));
}

}  // namespace
}  // namespace orx
