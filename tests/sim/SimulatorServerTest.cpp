// The simulator on a real pseudo-terminal, spoken to through the editor's
// own serial port class and frame code. Invariants:
// - an area downloaded in chunks reads back identically, also after the
//   client closed and reopened the device;
// - a silent fault leaves the client waiting until its deadline, and the
//   next request is served normally;
// - pacing never delivers a reply sooner than the line could carry it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PanelSimulator.h"
#include "SimTestSupport.h"
#include "SimulatorServer.h"
#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"
#include "comm/TermiosSerialPort.h"

namespace orx {
namespace {

using simtest::AreaPayload;
using simtest::Bytes;
using simtest::Request;
using Clock = std::chrono::steady_clock;

// One request and its reply, as the link does it: the reply is complete
// when an ACK reaches the expected length or a NAK its seven bytes.
Bytes Exchange(TermiosSerialPort& port, const Bytes& request, size_t expected,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) {
  const auto deadline = Clock::now() + timeout;
  EXPECT_TRUE(port.Write(request.data(), request.size(), deadline)) << port.LastError();
  Bytes reply;
  uint8_t buf[2048];
  while (Clock::now() < deadline) {
    const size_t want = std::max<size_t>(expected, frame::kNakReplyLength) - reply.size();
    const long n = port.Read(buf, std::min(sizeof buf, want), deadline);
    if (n < 0) break;
    reply.insert(reply.end(), buf, buf + n);
    if (!reply.empty() && reply[0] == frame::kAck && reply.size() >= expected) break;
    if (!reply.empty() && reply[0] == frame::kNak && reply.size() >= frame::kNakReplyLength) break;
  }
  return reply;
}

// Runs one transfer item to its end with the editor's frame code.
ItemState RunItem(TermiosSerialPort& port, TransferItem& item) {
  uint8_t buffer[frame::kMaxRequest];
  for (int guard = 0; guard < 300; ++guard) {
    const FrameLayout layout = BuildFrame(item, buffer);
    if (layout.length == 0) return ItemState::Failed;
    const Bytes reply = Exchange(port, Bytes(buffer, buffer + layout.length), layout.expectedReply);
    if (!CheckReply(reply, layout.expectedReply).accepted) return ItemState::Failed;
    const ItemState state = HandleReply(reply, item).state;
    if (state != ItemState::More) return state;
  }
  return ItemState::Failed;
}

class SimulatorServerTest : public ::testing::Test {
 protected:
  void StartWith(PanelSimulator::Options options, uint32_t baud = 0) {
    m_panel = std::make_unique<PanelSimulator>(std::move(options));
    m_server = std::make_unique<SimulatorServer>(*m_panel);
    m_server->SetBaudRate(baud);
    std::string error;
    ASSERT_TRUE(m_server->Start(&error)) << error;
    ASSERT_TRUE(m_port.Open(m_server->DevicePath(), SerialConfig{})) << m_port.LastError();
  }
  void TearDown() override {
    m_port.Close();
    if (m_server) m_server->Stop();
  }

  std::unique_ptr<PanelSimulator> m_panel;
  std::unique_ptr<SimulatorServer> m_server;
  TermiosSerialPort m_port;
};

TEST_F(SimulatorServerTest, DownloadedAreaReadsBackAfterReopening) {
  StartWith({});
  const Bytes open = Exchange(m_port, Request('y', 'C'), 7);
  ASSERT_EQ(open.size(), 7u);
  EXPECT_EQ(open[3], 0);

  Bytes image(3000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i ^ (i >> 8));
  image[0] = 0;
  image[1] = 0;
  image[2] = 0x0B;
  image[3] = 0xB8;  // 3000
  TransferItem down{'w', 'R', image, static_cast<uint32_t>(image.size()), 0, 0};
  ASSERT_EQ(RunItem(m_port, down), ItemState::Complete);
  EXPECT_EQ(Exchange(m_port, Request('y', 'B'), 6).size(), 6u);
  m_port.Close();

  // A new client on the same device: the line survived the close.
  ASSERT_TRUE(m_port.Open(m_server->DevicePath(), SerialConfig{})) << m_port.LastError();
  Bytes back(0x10000, 0);
  TransferItem up{'r', 'R', back, 0, 0, 0};
  ASSERT_EQ(RunItem(m_port, up), ItemState::Complete);
  EXPECT_EQ(up.size, 3000u);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), back.begin()));
  EXPECT_EQ(m_panel->AreaCopy('R', 3000), image);
}

TEST_F(SimulatorServerTest, SilentFaultTimesOutAndServiceGoesOn) {
  PanelSimulator::Options options;
  options.faults[2] = PanelFault{PanelFault::kSilent, 0};
  StartWith(options);
  EXPECT_EQ(Exchange(m_port, Request('y', 'C'), 7).size(), 7u);
  const auto before = Clock::now();
  const Bytes none = Exchange(m_port, Request('r', 'T'), 14, std::chrono::milliseconds(300));
  EXPECT_TRUE(none.empty());
  EXPECT_GE(Clock::now() - before, std::chrono::milliseconds(300));
  const Bytes clock = Exchange(m_port, Request('r', 'T'), 14);
  ASSERT_EQ(clock.size(), 14u);
  EXPECT_TRUE(CheckReply(clock, 14).accepted);
  EXPECT_EQ(m_panel->RequestCount(), 3u);
}

TEST_F(SimulatorServerTest, NoiseAndDamagedFrameDrawOneFrameError) {
  StartWith({});
  // Noise, then a write whose count no request can have.
  Bytes bad{0xFF, 0x00};
  const Bytes damaged = Request('w', 'C', AreaPayload(0, 0x0800, Bytes(8, 0x02)));
  bad.insert(bad.end(), damaged.begin(), damaged.end());
  const Bytes refused = Exchange(m_port, bad, 6);
  ASSERT_EQ(refused.size(), 7u);
  EXPECT_EQ(NakCode(refused), nak::kFrame);
  // Nothing else is pending: the next request gets its own reply only.
  const Bytes open = Exchange(m_port, Request('y', 'C'), 7);
  EXPECT_TRUE(CheckReply(open, 7).accepted);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(m_port.BytesWaiting(), 0);
}

TEST_F(SimulatorServerTest, AbandonedPartialRequestDoesNotSwallowTheNext) {
  StartWith({});
  // The first 20 bytes of a 61-byte write, then the client gives up.
  const Bytes write = Request('w', 'S', AreaPayload(0, 50, Bytes(50, 0x41)));
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  ASSERT_TRUE(m_port.Write(write.data(), 20, deadline));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const Bytes open = Exchange(m_port, Request('y', 'C'), 7);
  EXPECT_TRUE(CheckReply(open, 7).accepted);
  EXPECT_EQ(m_panel->AreaCopy('S', 1), Bytes{0});
}

TEST_F(SimulatorServerTest, PacedReplyTakesItsWireTime) {
  StartWith({}, 19200);
  const auto before = Clock::now();
  const Bytes reply = Exchange(m_port, Request('r', 'C', AreaPayload(0, 1024)), 1030);
  const auto took = Clock::now() - before;
  ASSERT_EQ(reply.size(), 1030u);
  // 11 + 1030 bytes of 10 bits at 19200 baud: about 540 ms on a real line.
  EXPECT_GE(took, std::chrono::milliseconds(500));
}

TEST_F(SimulatorServerTest, ExitOnCloseStopsAfterTheCloseReply) {
  m_panel = std::make_unique<PanelSimulator>();
  m_server = std::make_unique<SimulatorServer>(*m_panel);
  m_server->SetExitOnClose(true);
  std::string error;
  ASSERT_TRUE(m_server->Start(&error)) << error;
  ASSERT_TRUE(m_port.Open(m_server->DevicePath(), SerialConfig{})) << m_port.LastError();
  EXPECT_EQ(Exchange(m_port, Request('y', 'C'), 7).size(), 7u);
  EXPECT_FALSE(m_server->ExitedOnClose());
  const Bytes closed = Exchange(m_port, Request('y', 'B'), 6);
  EXPECT_TRUE(CheckReply(closed, 6).accepted);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (m_server->Running() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(m_server->Running());
  EXPECT_TRUE(m_server->ExitedOnClose());
}

}  // namespace
}  // namespace orx
