// The serial link against a scripted port: the receive rules (NAK length,
// surplus bytes, deadlines), the session open/close handshakes, the worker's
// notifications, Stop, and what the last-error code says afterwards.
// Invariants: nothing is stored past the expected reply; a session always
// ends with the port closed unless its first item reads the clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <mutex>
#include <thread>

#include "FakeSerialPort.h"
#include "FramesPanelModel.h"
#include "comm/CPanelLink.h"

namespace orx {
namespace {

using test::FakeSerialPort;
using Chunks = std::vector<std::vector<uint8_t>>;

// Collects the link's notifications, which arrive on the session's worker thread while the test
// thread reads them. The mutex guards all three vectors, and Codes() hands back a copy taken under
// the lock, so a test can poll it while the session is still running.
struct Recorder : LinkObserver {
  // Stores the item code and the item's sub area in call order, so a test can compare the whole
  // sequence, such as starts, more, complete, all done.
  void OnLinkItem(int code, const TransferItem& item) override {
    std::lock_guard<std::mutex> lock(mutex);
    codes.push_back(code);
    subs.push_back(item.sub);
  }
  // Only the code is kept. The tests expect 1 for each chunk sent, or kItemFailed when the write
  // to the port fails.
  void OnLinkSent(int code, const TransferItem&) override {
    std::lock_guard<std::mutex> lock(mutex);
    sent.push_back(code);
  }
  std::vector<int> Codes() {
    std::lock_guard<std::mutex> lock(mutex);
    return codes;
  }
  std::mutex mutex;
  std::vector<int> codes;
  std::vector<char> subs;
  std::vector<int> sent;
};

// A link on a fake port whose panel is the frame tests' model.
struct LinkWorld {
  // With no responder given, every request gets the one chunk that FramesPanelModel::Answer builds
  // for it. The lambda captures this and uses panel, which is declared first, so it is constructed
  // before the port can call the responder.
  explicit LinkWorld(FakeSerialPort::Responder respond = {}) {
    if (!respond) respond = [this](const std::vector<uint8_t>& r) { return Chunks{panel.Answer(r)}; };
    auto owned = std::make_unique<FakeSerialPort>(std::move(respond));
    // The raw pointer is taken before ownership moves into the link, so it stays usable for
    // inspection only as long as link holds the port.
    port = owned.get();
    link = std::make_unique<CPanelLink>(std::move(owned), nullptr, "");
    // Open uses this path in place of a configured device; ConnectPulsesRts checks that openedPath
    // equals it.
    link->SetDeviceOverride("/dev/fake");
    link->SetTimeoutMs(300);
    link->SetNotifyWindow(&recorder);
  }
  // Waits at most 1000 × 5 ms = 5 s for the worker to finish. It then calls StopSession in either
  // case, so a hung session is ended before the test reads the recorder or the port.
  void WaitForEnd() {
    for (int i = 0; i < 1000 && !link->IsSessionFinished(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    link->StopSession();
  }
  FramesPanelModel panel;
  FakeSerialPort* port = nullptr;
  std::unique_ptr<CPanelLink> link;
  Recorder recorder;
};

// The exact frames the link sends to open and to close a session. Tests compare the fake port's
// requests with these byte for byte.
const std::vector<uint8_t> kSessionOpen{0x02, 0x79, 0x43, 0x00, 0xBC, 0x03};
const std::vector<uint8_t> kSessionClose{0x02, 0x79, 0x42, 0x00, 0xBB, 0x03};

// The panel's password flag comes back through Connect's answer pointer. Setting passwordFlag to 1
// must yield answer == 1.
TEST(PanelLink, ConnectPulsesRtsThenOpensTheSessionAndKeepsTheAnswer) {
  LinkWorld w;
  w.panel.passwordFlag = 1;
  uint8_t answer = 0;
  ASSERT_EQ(w.link->Connect(&answer), 1);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(w.port->openedPath, "/dev/fake");
  // Twenty RTS edges alternating true/false starting with true (i = 0 → true, i = 1 → false), that
  // is ten pulses, all before the first request.
  ASSERT_EQ(w.port->rtsEdges.size(), 20u);
  for (size_t i = 0; i < 20; ++i) EXPECT_EQ(w.port->rtsEdges[i], i % 2 == 0);
  // The pulses send no bytes: the session open is the only request after Connect.
  ASSERT_EQ(w.port->Requests().size(), 1u);
  EXPECT_EQ(w.port->Requests()[0], kSessionOpen);

  // A second Open finds the port open and does not touch it.
  EXPECT_EQ(w.link->Open(), 1);
  // The open count stays 1, so Open on an already open port returns 1 without reopening.
  EXPECT_EQ(w.port->opens, 1);

  // Disconnect sends the session close as its last request and leaves the port closed.
  ASSERT_EQ(w.link->Disconnect(), 1);
  EXPECT_EQ(w.port->Requests().back(), kSessionClose);
  EXPECT_FALSE(w.link->IsPortOpen());
  // Without a port Disconnect succeeds at once and sends nothing.
  EXPECT_EQ(w.link->Disconnect(), 1);
  // Still two requests, the open and the close, which proves the second Disconnect wrote nothing.
  EXPECT_EQ(w.port->Requests().size(), 2u);
}

TEST(PanelLink, SilentPanelFailsTheConnectWithTimeoutAndClosesThePort) {
  // Silent to the session open, answering the close that follows it.
  LinkWorld w([](const std::vector<uint8_t>& r) {
    // Only a request whose third byte is 'B' is acknowledged. Every other request gets no chunks
    // at all, so the open runs to its deadline.
    if (r[2] == 'B') return Chunks{MakeReply(0x06, r[1], r[2], {})};
    return Chunks{};
  });
  // The session open waits its own second whatever the configured time-out.
  w.link->SetTimeoutMs(60000);
  // The 30 s bound is half the configured 60000 ms. Passing it shows the open did not wait for the
  // configured time-out.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(w.link->Connect(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  // The close that followed succeeded, but the error is still the open's.
  EXPECT_EQ(w.link->FormatLastError(), "Timeout error");
  // Exactly one open and one close: the link does not retry the open after the time-out.
  EXPECT_EQ(w.port->Requests(), (std::vector<std::vector<uint8_t>>{kSessionOpen, kSessionClose}));
  EXPECT_FALSE(w.link->IsPortOpen());
}

// With failOpen set the fake's open fails, Connect returns 0, and the error has category one.
TEST(PanelLink, PortThatCannotOpenReportsCategoryOne) {
  LinkWorld w;
  w.port->failOpen = true;
  EXPECT_EQ(w.link->Connect(), 0);
  // The fixed first line, then the device and the port's reason (the fake
  // fails with EIO).
  EXPECT_EQ(w.link->FormatLastError(), "cannot open the com port\n/dev/fake: " + std::string(std::strerror(EIO)));
  // A port that never opened receives no frame, not even the session close.
  EXPECT_TRUE(w.port->Requests().empty());
}

// One receive scenario. reply is what the port returns to every request, and trickle makes it
// arrive in pieces. expected is the length passed in. result, received and unread are
// ReceiveReply's return code, the length it leaves, and the bytes left unread in the port.
struct ReceiveCase {
  const char* name;
  std::vector<uint8_t> reply;
  bool trickle;
  size_t expected;
  int result;
  size_t received;
  size_t unread;
};

TEST(PanelLink, ReceiveTakesWholeRepliesAndNeverStoresPastTheExpectedLength) {
  // As the received counts show, MakeReply builds a 7-byte frame with one data byte and a 6-byte
  // frame with none. A 7-byte NAK is taken whole even when 6 bytes are expected, but a 7-byte ACK
  // is not.
  const std::vector<uint8_t> nak = MakeReply(0x15, 'w', 'C', std::vector<uint8_t>{4});
  // The 6-byte ACK plus two extra bytes makes 8. Receive stops at the expected 6 and leaves the 2
  // extra bytes unread in the port.
  std::vector<uint8_t> longAck = MakeReply(0x06, 'y', 'B', {});
  longAck.push_back(0xEE);
  longAck.push_back(0xEF);
  const std::vector<uint8_t> sevenAck = MakeReply(0x06, 'y', 'C', std::vector<uint8_t>{0});
  // Nine bytes that never form a reply. Receive stores 6, leaves 3 unread, and then waits out the
  // deadline, returning 2.
  const std::vector<uint8_t> noise{0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49};
  const ReceiveCase cases[] = {
      {"NAK in one piece while 6 expected", nak, false, 6, 0, 7, 0},
      {"NAK trickling while 6 expected", nak, true, 6, 0, 7, 0},
      {"ACK longer than expected is cut", longAck, false, 6, 0, 6, 2},
      {"7-byte ACK while 6 expected never completes", sevenAck, false, 6, 2, 7, 0},
      {"noise runs to the deadline", noise, false, 6, 2, 6, 3},
      {"half a reply runs to the deadline", {0x06, 0x72}, false, 14, 2, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> reply = c.reply;
    // Every request gets the same fixed reply whatever it contains, so the reply under test is the
    // only input.
    LinkWorld w([reply](const std::vector<uint8_t>&) { return Chunks{reply}; });
    w.port->trickle = c.trickle;
    // Open without Connect: no session handshake runs, so the one frame sent below is the only
    // request the responder answers.
    ASSERT_EQ(w.link->Open(), 1);
    // An 11-byte request carrying no data; the same 11 bytes of framing appear in the chunk sizes
    // checked later.
    const uint8_t request[] = {0x02, 'w', 'C', 0, 0, 0, 0, 0, 0, 0xBA, 0x03};
    // SendFrame reports success as 0, unlike Connect and Open, which return 1.
    ASSERT_EQ(w.link->SendFrame(request, sizeof request), 0);
    std::vector<uint8_t> buffer(32, 0xAA);
    size_t length = c.expected;
    // The 150 ms deadline is passed per call, below the link's 300 ms. length goes in as the
    // expected size and comes back as the count actually stored.
    EXPECT_EQ(w.link->ReceiveReply(buffer.data(), buffer.size(), length, 150), c.result);
    EXPECT_EQ(length, c.received);
    EXPECT_EQ(w.port->Unread(), c.unread);
    // Past the longest reply the buffer is as it was.
    for (size_t i = std::max<size_t>(c.expected, 7); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAA) << i;
    // Result 2 is the deadline case, and FormatLastError then gives the time-out text.
    if (c.result == 2) {
      EXPECT_EQ(w.link->FormatLastError(), "Timeout error");
    }
  }
}

// With the third argument true, StartSession has finished the exchange when it returns. The
// panel's clock bytes are already in the item's 8-byte buffer, and the last error is 0.
TEST(PanelLink, ExchangeReadsTheClockIntoTheItem) {
  LinkWorld w;
  ASSERT_EQ(w.link->Connect(), 1);
  std::array<uint8_t, 8> clock{};
  TransferItem item{frame::kRead, frame::kClock, clock, 8, 0, 0};
  ASSERT_EQ(w.link->StartSession(&item, 1, true, false), 1);
  EXPECT_EQ(std::vector<uint8_t>(clock.begin(), clock.end()), w.panel.clock);
  EXPECT_EQ(w.link->LastError(), 0u);
}

TEST(PanelLink, ExchangeRefusesANakWithItsText) {
  LinkWorld w([](const std::vector<uint8_t>& r) {
    // Requests whose second byte is 'y' get an ACK with one zero data byte, so Connect succeeds.
    // Every other request is refused with NAK code 7, whose text is checked in full.
    if (r[1] == 'y') return Chunks{MakeReply(0x06, r[1], r[2], std::vector<uint8_t>{0})};
    return Chunks{MakeReply(0x15, r[1], r[2], std::vector<uint8_t>{7})};
  });
  ASSERT_EQ(w.link->Connect(), 1);
  std::array<uint8_t, 8> clock{};
  TransferItem item{frame::kWrite, frame::kClock, clock, 8, 0, 0};
  EXPECT_EQ(w.link->StartSession(&item, 1, true, false), 0);
  EXPECT_EQ(w.link->FormatLastError(),
            "NAK receive : This type does not support date and time set function. Please check HMI type.");
}

// 2500 bytes go out in three chunks, 1024 + 1024 + 452. The last chunk's frame is 452 + 11 bytes,
// and the codes show two kItemMore before kItemComplete.
TEST(PanelLink, WorkerSendsEveryChunkNotifiesAndDisconnects) {
  LinkWorld w;
  std::vector<uint8_t> area(2500);
  // i * 7 truncated to a byte gives a pattern in which a shifted or repeated chunk would not
  // match.
  for (size_t i = 0; i < area.size(); ++i) area[i] = static_cast<uint8_t>(i * 7);
  TransferItem item{frame::kWrite, frame::kScreen, area, 2500, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  w.WaitForEnd();
  EXPECT_EQ(w.recorder.Codes(), (std::vector<int>{kItemStarts, kItemMore, kItemMore, kItemComplete, kItemAllDone}));
  EXPECT_EQ(w.recorder.sent, (std::vector<int>{1, 1, 1}));
  // The panel model's 'C' area must hold the whole image, which is how the write to the screen
  // area is confirmed.
  EXPECT_TRUE(std::equal(area.begin(), area.end(), w.panel.Area('C').begin()));
  const auto requests = w.port->Requests();
  ASSERT_EQ(requests.size(), 5u);  // open, three chunks, close
  EXPECT_EQ(requests[3].size(), 452u + 11u);
  EXPECT_EQ(requests.back(), kSessionClose);
  EXPECT_FALSE(w.link->IsPortOpen());
}

// The responder answers the session open and the first chunk, then goes silent. The screen item
// fails after one kItemMore, and the string item never starts.
TEST(PanelLink, PanelFallingSilentEndsTheSessionWithTheTimeoutKept) {
  std::atomic<int> count{0};
  FramesPanelModel model;
  LinkWorld w([&](const std::vector<uint8_t>& r) {
    // Session open, first chunk, then nothing.
    if (++count > 2) return Chunks{};
    return Chunks{model.Answer(r)};
  });
  std::vector<uint8_t> area(2000, 0x11), second(100, 0x22);
  TransferItem items[2] = {{frame::kWrite, frame::kScreen, area, 2000, 0, 0},
                           {frame::kWrite, frame::kString, second, 100, 0, 0}};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(items, 2, false, false), 1);
  w.WaitForEnd();
  EXPECT_EQ(w.recorder.Codes(), (std::vector<int>{kItemStarts, kItemMore, kItemFailed}));
  // The string item never ran, and the failure's own error outlived the
  // closing exchange (which timed out too, but could have succeeded).
  EXPECT_EQ(w.link->FormatLastError(), "Timeout error");
  // SessionError keeps the failure's code, and its category is Timeout even though a close
  // exchange followed.
  EXPECT_EQ(LinkErrorCategory(w.link->SessionError()), static_cast<uint16_t>(LinkError::Timeout));
  EXPECT_FALSE(w.link->IsPortOpen());
}

TEST(PanelLink, NakDuringASessionKeepsItsCodeAfterASuccessfulClose) {
  LinkWorld w([](const std::vector<uint8_t>& r) {
    // Requests whose second byte is 'y' are acknowledged, with one zero data byte when the third
    // byte is 'C'. Every other request gets NAK 4, which formats as Address error.
    if (r[1] == 'y') return Chunks{MakeReply(0x06, r[1], r[2], r[2] == 'C' ? std::vector<uint8_t>{0} : std::vector<uint8_t>{})};
    return Chunks{MakeReply(0x15, r[1], r[2], std::vector<uint8_t>{4})};
  });
  std::vector<uint8_t> area(10, 1);
  TransferItem item{frame::kWrite, frame::kGlobal, area, 10, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  w.WaitForEnd();
  EXPECT_EQ(w.recorder.Codes(), (std::vector<int>{kItemStarts, kItemFailed}));
  EXPECT_EQ(w.link->FormatLastError(), "NAK receive : Address error");
}

TEST(PanelLink, FailedWriteEndsTheSessionAsAFailure) {
  LinkWorld w;
  std::vector<uint8_t> area(10, 1);
  TransferItem item{frame::kWrite, frame::kGlobal, area, 10, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  // Set after Connect has already written the session open, so the write that fails falls inside
  // the session. OnLinkSent then reports kItemFailed instead of 1.
  w.port->failWriteAt = 2;
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  w.WaitForEnd();
  EXPECT_EQ(w.recorder.sent, (std::vector<int>{kItemFailed}));
  EXPECT_EQ(w.recorder.Codes(), (std::vector<int>{kItemStarts, kItemFailed}));
  EXPECT_EQ(w.link->FormatLastError(), "fails to write to com port.");
}

TEST(PanelLink, StopEndsASlowSessionAndClosesThePort) {
  FramesPanelModel model;
  LinkWorld w([&](const std::vector<uint8_t>& r) {
    // Each reply is delayed 20 ms, and 60000 bytes need about 59 chunks. A 100 ms wait therefore
    // stops the session well before it could end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return Chunks{model.Answer(r)};
  });
  std::vector<uint8_t> area(60000, 5);
  TransferItem item{frame::kWrite, frame::kScreen, area, 60000, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // StopSession returns only once the session is finished, as the next check shows, so the codes
  // read below are final.
  w.link->StopSession();
  EXPECT_TRUE(w.link->IsSessionFinished());
  const auto codes = w.recorder.Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), kItemAllDone), 0);
  // Fewer than 30 notifications, and no kItemAllDone: the transfer was cut off early rather than
  // completed.
  EXPECT_LT(codes.size(), 30u);
  EXPECT_FALSE(w.link->IsPortOpen());
  EXPECT_EQ(w.port->Requests().back(), kSessionClose);
}

TEST(PanelLink, RepeatingClockSessionReconnectsAndKeepsThePortWhenStopped) {
  LinkWorld w;
  std::array<uint8_t, 8> clock{};
  TransferItem item{frame::kRead, frame::kClock, clock, 8, 0, 0};
  // No Connect here, and the fourth argument true repeats the clock item. Each round opens its own
  // session, so the session-open count equals the count of requests whose second byte is 'r'.
  ASSERT_EQ(w.link->StartSession(&item, 1, false, true), 1);
  // Polls up to 400 × 10 ms = 4 s until two rounds have reported kItemAllDone.
  for (int i = 0; i < 400; ++i) {
    const auto codes = w.recorder.Codes();
    if (std::count(codes.begin(), codes.end(), kItemAllDone) >= 2) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  w.link->StopSession();
  const auto codes = w.recorder.Codes();
  EXPECT_GE(std::count(codes.begin(), codes.end(), kItemAllDone), 2);
  // A stopped repeating clock session leaves the port open, and only the Disconnect below closes
  // it.
  EXPECT_TRUE(w.link->IsPortOpen());
  const auto requests = w.port->Requests();
  EXPECT_EQ(requests.front(), kSessionOpen);
  EXPECT_EQ(std::count(requests.begin(), requests.end(), kSessionOpen), std::count_if(requests.begin(), requests.end(), [](const auto& r) { return r[1] == 'r'; }));
  EXPECT_EQ(w.link->Disconnect(), 1);
  EXPECT_FALSE(w.link->IsPortOpen());
}

// With the item's size 0, the link learns the size from the first chunk. Here bytes 2–3 hold 1500
// = 0x05DC big-endian, so two chunks (1024 + 476) end with Item(0).size == 1500.
TEST(PanelLink, UploadLearnsTheSizeFromTheFirstChunk) {
  LinkWorld w;
  auto& area = w.panel.Area('G');
  const uint32_t size = 1500;
  area[0] = 0;
  area[1] = 0;
  area[2] = size >> 8;
  area[3] = size & 0xFF;
  // Starting at 6 leaves header bytes 4 and 5 as they were.
  for (uint32_t i = 6; i < size; ++i) area[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> buffer(16384);
  TransferItem item{frame::kRead, frame::kGlobal, buffer, 0, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  w.WaitForEnd();
  EXPECT_EQ(w.recorder.Codes(), (std::vector<int>{kItemStarts, kItemMore, kItemComplete, kItemAllDone}));
  EXPECT_EQ(w.link->Item(0).size, size);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + size, area.begin()));
  // buffer[1500] stays 0: nothing is stored past the announced size, even though the buffer holds
  // 16384 bytes.
  EXPECT_EQ(buffer[size], 0);
}

}  // namespace
}  // namespace orx

namespace orx {
namespace {

// The log's clock is fixed at 2004-06-01 13:00. tm_year counts from 1900 and tm_mon from 0, so 5
// is June, and the file is therefore named LOG_2004-06-01.txt.
TEST(PanelLink, TraceLogFollowsTheSessionStepByStep) {
  char pattern[] = "/tmp/orx-linklog-XXXXXX";
  // mkdtemp replaces the XXXXXX in pattern in place and creates the directory.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  LinkWorld w;
  w.link->Log().SetEnabled(true);
  w.link->Log().SetPrefix(dir + "/LOG");
  std::tm day{};
  day.tm_year = 2004 - 1900;
  day.tm_mon = 5;
  day.tm_mday = 1;
  day.tm_hour = 13;
  w.link->Log().SetClock([day] { return day; });

  std::vector<uint8_t> area(300, 0x42);
  TransferItem item{frame::kWrite, frame::kString, area, 300, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  ASSERT_EQ(w.link->StartSession(&item, 1, false, false), 1);
  w.WaitForEnd();

  std::ifstream in(dir + "/LOG_2004-06-01.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  // These lines must appear in this order. The first 6-byte send and 7-byte receive are the
  // session open. 300 data bytes plus 11 of framing give the 0311 send, and the last 6-byte send
  // is the close.
  const char* steps[] = {
      "=======================<< Send Data >>=======================================",
      "!! Send Success [0006]Bytes\n",
      "!! Receive [0007]Bytes\n",
      "!! Check Receive Data Success [0007]Bytes\n",
      "\n\n*********** Send/Receive Start Main=[77] Sub=[53]\n",
      "!! Send Success [0311]Bytes\n",
      "!! Receive [0006]Bytes\n",
      "!! Send complete [0300]Bytes\n",
      "!! Total Receive complete\n",
      "!! Send Success [0006]Bytes\n",
  };
  size_t at = 0;
  for (const char* step : steps) {
    const size_t found = log.find(step, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << step;
    // Resuming one past the match lets two identical lines, such as the two 6-byte sends, match
    // different places in the log.
    at = found + 1;
  }
  // Each log line is prefixed with the injected clock's time.
  EXPECT_NE(log.find("[2004-06-01 13:00:00] !! Send Success"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orx
