// The link's sessions over a real pseudo-terminal to the simulated panel:
// every way a reply can go wrong ends the item with the right text, Stop ends
// a paced transfer early, and the panel's session is always closed after.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "comm/CPanelLink.h"
#include "comm/PanelTransfer.h"
#include "comm/TermiosSerialPort.h"

namespace orx {
namespace {

struct SimLink {
  explicit SimLink(PanelSimulator::Options options = {}, uint32_t baud = 0)
      : panel(std::move(options)), server(panel) {
    server.SetBaudRate(baud);
    std::string error;
    started = server.Start(&error);
    link = std::make_unique<CPanelLink>(std::make_unique<TermiosSerialPort>(), nullptr, "");
    link->SetDeviceOverride(server.DevicePath());
    link->SetTimeoutMs(400);
  }
  ~SimLink() {
    link.reset();
    server.Stop();
  }
  PanelSimulator panel;
  SimulatorServer server;
  std::unique_ptr<CPanelLink> link;
  bool started = false;
};

PanelSimulator::Options FaultAt(uint64_t request, PanelFault::Kind kind, uint8_t code = 0) {
  PanelSimulator::Options options;
  PanelFault fault;
  fault.kind = kind;
  fault.nakCode = code;
  options.faults[request] = fault;
  return options;
}

TEST(PanelLinkSim, EveryBrokenReplyFailsTheItemWithItsText) {
  struct Case {
    PanelFault::Kind kind;
    uint8_t code;
    const char* text;
  };
  const Case cases[] = {
      {PanelFault::kSilent, 0, "Screen Timeout error"},
      {PanelFault::kBadCheck, 0, "Screen BCC error"},
      {PanelFault::kGarble, 0, "Screen Timeout error"},
      {PanelFault::kShort, 0, "Screen Timeout error"},
      {PanelFault::kNak, 0, "Screen NAK receive : BCC error"},
      {PanelFault::kNak, 1, "Screen NAK receive : Frame error"},
      {PanelFault::kNak, 2, "Screen NAK receive : Command error"},
      {PanelFault::kNak, 3, "Screen NAK receive : Sub Command error"},
      {PanelFault::kNak, 4, "Screen NAK receive : Address error"},
      {PanelFault::kNak, 9, "Screen NAK receive : "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Request 1 opens the session, 2 is the first chunk, 3 the second.
    SimLink w(FaultAt(3, c.kind, c.code));
    ASSERT_TRUE(w.started);
    std::vector<uint8_t> area(2000, 0x5A);
    TransferItem item{frame::kWrite, frame::kScreen, area, 2000, 0, 0};
    ASSERT_EQ(w.link->Connect(), 1);
    EXPECT_EQ(RunSessionToEnd(*w.link, {item}, nullptr), SessionEnd::kFailed);
    EXPECT_EQ(FailureText(ItemName(frame::kScreen), false, w.link->LastError()), c.text);
    EXPECT_FALSE(w.link->IsPortOpen());
    // The close exchange went out after the failure.
    for (int i = 0; i < 100 && !w.panel.SessionClosed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(w.panel.SessionClosed());
  }
}

TEST(PanelLinkSim, UploadOfAnAreaLargerThanItsLimitFailsAfterTheFirstChunk) {
  SimLink w;
  ASSERT_TRUE(w.started);
  std::vector<uint8_t> global(0x4000, 0);
  global[2] = 0x50;  // announces 20480 bytes, more than the global area holds
  ASSERT_TRUE(w.panel.LoadArea('G', global));
  std::vector<uint8_t> buffer(0x4000);
  TransferItem item{frame::kRead, frame::kGlobal, buffer, 0, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  EXPECT_EQ(RunSessionToEnd(*w.link, {item}, nullptr), SessionEnd::kFailed);
  EXPECT_EQ(w.link->FormatLastError(), "Frame error");
}

TEST(PanelLinkSim, StopEndsAPacedDownloadAndClosesTheSession) {
  // At 9600 baud the 64 KB screen area would take over a minute.
  SimLink w({}, 9600);
  ASSERT_TRUE(w.started);
  // Each request spends about a second on this wire before it is answered.
  w.link->SetTimeoutMs(5000);
  std::vector<uint8_t> area(65000, 0x33);
  TransferItem item{frame::kWrite, frame::kScreen, area, 65000, 0, 0};
  ASSERT_EQ(w.link->Connect(), 1);
  int polls = 0;
  const auto end = RunSessionToEnd(*w.link, {item}, nullptr, [&] { return ++polls > 40; });
  EXPECT_EQ(end, SessionEnd::kStopped);
  EXPECT_TRUE(w.link->IsSessionFinished());
  EXPECT_FALSE(w.link->IsPortOpen());
  EXPECT_TRUE(w.panel.SessionClosed());
  // Part of the area arrived, not all of it.
  const auto stored = w.panel.Area('C');
  EXPECT_EQ(stored[0], 0x33);
  EXPECT_NE(stored[64999], 0x33);
}

}  // namespace
}  // namespace orx
