// The service commands end to end: the editor's link over a pseudo-terminal
// to the simulated panel. Invariants:
// - a wrong, cancelled or unconfirmed password never changes the panel;
// - field checks refuse before anything is sent;
// - a panel without a clock answers NAK 7 and its text reaches the user;
// - the font image arrives on the panel byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "base/Observers.h"
#include "comm/PanelErrors.h"
#include "comm/PanelServices.h"
#include "comm/PanelTransfer.h"
#include "comm/TermiosSerialPort.h"

namespace orx {
namespace {

// Records every message and question. AskYesNo returns answer, which a test sets to false to
// decline.
class RecordingPrompt : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answer = true;
};

// The "Confirm Password" dialog: answers with its text, or cancels.
class ScriptedAsker : public PasswordAsker {
 public:
  // asked counts every call, cancelled ones too. A cancel returns false and leaves password
  // untouched.
  bool AskPassword(std::string& password) override {
    ++asked;
    if (cancel) return false;
    password = text;
    return true;
  }
  std::string text;
  bool cancel = false;
  int asked = 0;
};

// Each Start builds a fresh simulator, server and link, so a loop can call TearDown and then Start
// again for a clean panel per case.
class PanelServicesSimTest : public ::testing::Test {
 protected:
  void Start(PanelSimulator::Options options = {}) {
    m_panel = std::make_unique<PanelSimulator>(std::move(options));
    m_server = std::make_unique<SimulatorServer>(*m_panel);
    std::string error;
    // An ASSERT inside a void helper returns only from Start, not from the calling test.
    ASSERT_TRUE(m_server->Start(&error)) << error;
    m_link = std::make_unique<CPanelLink>(std::make_unique<TermiosSerialPort>(), nullptr, "");
    m_link->SetDeviceOverride(m_server->DevicePath());
    // The link owns its TermiosSerialPort, which is pointed at the server's pseudo-terminal.
    m_link->SetTimeoutMs(400);  // a silent panel fails quickly
  }
  static PanelSimulator::Options WithPassword(const std::string& password) {
    PanelSimulator::Options options;
    options.password = password;
    return options;
  }
  // Layers a fault on given options, such as a password set by WithPassword. Requests are numbered
  // from 1, where 1 is the session open.
  static PanelSimulator::Options WithFault(uint64_t request, PanelFault::Kind kind, uint8_t nakCode = 0,
                                           PanelSimulator::Options options = {}) {
    PanelFault fault;
    fault.kind = kind;
    fault.nakCode = nakCode;
    options.faults[request] = fault;
    return options;
  }
  // The link is released before the server stops. The null check covers a test that never called
  // Start.
  void TearDown() override {
    m_link.reset();
    if (m_server) m_server->Stop();
  }
  // True if text was shown as any message, in any position.
  bool Shown(const std::string& text) const {
    return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
  }

  std::unique_ptr<PanelSimulator> m_panel;
  std::unique_ptr<SimulatorServer> m_server;
  std::unique_ptr<CPanelLink> m_link;
  RecordingPrompt prompt;
  ScriptedAsker asker;
};

// ---- Set Password ----

TEST_F(PanelServicesSimTest, SetPasswordOnPanelWithoutOne) {
  Start();
  // The arguments are the old password, the new one and its confirmation. An empty old password
  // fits a panel that has none.
  const ServiceResult result = SetPassword(*m_link, prompt, "", "Pass12", "Pass12");
  EXPECT_EQ(result.outcome, ServiceOutcome::kDone);
  EXPECT_TRUE(result.closeDialog);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Changes to new password"});
  EXPECT_EQ(m_panel->Password(), "Pass12");
  EXPECT_FALSE(m_link->IsPortOpen());
}

TEST_F(PanelServicesSimTest, SetPasswordFieldChecksComeBeforeAnyRequest) {
  struct Case {
    const char *newText, *confirm, *message;
  };
  // The first check that fails gives the one message. An empty new password or an empty
  // confirmation gives "not input" before the character rule, and a mismatch such as "abcd"
  // against "abce" gives "Invalid password".
  const Case cases[] = {
      {"", "", "Password is not input"},
      {"abc", "", "Password is not input"},
      {"ab-c", "ab-c", "Password A-Z, a-z, or 0-9 only can be input."},
      {"abcd", "abce", "Invalid password"},
  };
  Start();
  for (const Case& c : cases) {
    prompt.messages.clear();
    const ServiceResult result = SetPassword(*m_link, prompt, "", c.newText, c.confirm);
    EXPECT_EQ(result.outcome, ServiceOutcome::kRefused) << c.newText;
    EXPECT_FALSE(result.closeDialog);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message}) << c.newText;
  }
  // Zero requests over all four cases: the field checks refuse before the port is used.
  EXPECT_EQ(m_panel->RequestCount(), 0u);
  EXPECT_FALSE(m_panel->HasPassword());
}

TEST_F(PanelServicesSimTest, ChangingAPasswordNeedsTheOldOne) {
  struct Case {
    const char* old;
    ServiceOutcome outcome;
    bool close;
    const char* message;
    const char* passwordAfter;
  };
  const Case cases[] = {
      {"Old1", ServiceOutcome::kDone, true, "Changes to new password", "New2"},
      {"Wrong", ServiceOutcome::kWrongPassword, false, "Invalid password", "Old1"},
      {"", ServiceOutcome::kRefused, false, "Password is not input", "Old1"},
      {"Ol-d", ServiceOutcome::kRefused, false, "Password A-Z, a-z, or 0-9 only can be input.", "Old1"},
  };
  // A fresh panel with password Old1 for each case. A wrong old password yields kWrongPassword and
  // leaves Old1, while a missing or malformed old one is refused by the field checks.
  for (const Case& c : cases) {
    Start(WithPassword("Old1"));
    prompt.messages.clear();
    const ServiceResult result = SetPassword(*m_link, prompt, c.old, "New2", "New2");
    EXPECT_EQ(result.outcome, c.outcome) << c.old;
    EXPECT_EQ(result.closeDialog, c.close) << c.old;
    EXPECT_EQ(prompt.messages, std::vector<std::string>{c.message}) << c.old;
    EXPECT_EQ(m_panel->Password(), c.passwordAfter) << c.old;
    EXPECT_FALSE(m_link->IsPortOpen()) << c.old;
    TearDown();
  }
}

TEST_F(PanelServicesSimTest, SetPasswordWhosePanelStopsAnsweringKeepsTheDialog) {
  // Request 2 is the old-password check.
  Start(WithFault(2, PanelFault::kSilent, 0, WithPassword("Old1")));
  const ServiceResult result = SetPassword(*m_link, prompt, "Old1", "New2", "New2");
  // The old-password check timed out, so the dialog stays open and the panel's password is
  // unchanged.
  EXPECT_EQ(result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_EQ(LinkErrorCategory(result.linkError), static_cast<uint16_t>(LinkError::Timeout));
  EXPECT_FALSE(result.closeDialog);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Timeout error"});
  EXPECT_EQ(m_panel->Password(), "Old1");
}

TEST_F(PanelServicesSimTest, RefusedPasswordWriteIsReported) {
  // Request 2 is the record write on a panel without a password.
  Start(WithFault(2, PanelFault::kNak, nak::kAddress));
  const ServiceResult result = SetPassword(*m_link, prompt, "", "New2", "New2");
  EXPECT_EQ(result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_EQ(result.linkError, MakeLinkError(LinkError::Nak, nak::kAddress));
  // Unlike the silent case, the refused write closes the dialog, and "Fails to change password" is
  // shown first.
  EXPECT_TRUE(result.closeDialog);
  ASSERT_FALSE(prompt.messages.empty());
  EXPECT_EQ(prompt.messages[0], "Fails to change password");
  EXPECT_FALSE(m_panel->HasPassword());
}

// ---- Clear Password ----

TEST_F(PanelServicesSimTest, ClearWithoutPasswordOnlyReportsSuccess) {
  Start();
  const ServiceResult result = ClearPassword(*m_link, prompt, asker);
  EXPECT_EQ(result.outcome, ServiceOutcome::kDone);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"password cleared successfully."});
  EXPECT_EQ(asker.asked, 0);
  // Two requests, the session open and close. No password record is written and the asker is never
  // called.
  EXPECT_EQ(m_panel->RequestCount(), 2u);  // session open and close, nothing written
}

TEST_F(PanelServicesSimTest, ClearWithPassword) {
  struct Case {
    const char* given;
    bool cancel;
    ServiceOutcome outcome;
    bool cleared;
    std::vector<std::string> messages;
  };
  // Each case uses a fresh panel with Secret9. A cancel shows nothing and clears nothing, and a
  // wrong password shows "Invalid password".
  const Case cases[] = {
      {"Secret9", false, ServiceOutcome::kDone, true, {"password cleared successfully."}},
      {"Nope", false, ServiceOutcome::kWrongPassword, false, {"Invalid password"}},
      {"", true, ServiceOutcome::kCancelled, false, {}},
  };
  for (const Case& c : cases) {
    Start(WithPassword("Secret9"));
    prompt.messages.clear();
    asker.text = c.given;
    asker.cancel = c.cancel;
    const ServiceResult result = ClearPassword(*m_link, prompt, asker);
    EXPECT_EQ(result.outcome, c.outcome) << c.given;
    EXPECT_EQ(m_panel->HasPassword(), !c.cleared) << c.given;
    EXPECT_EQ(prompt.messages, c.messages) << c.given;
    EXPECT_FALSE(m_link->IsPortOpen()) << c.given;
    TearDown();
  }
}

TEST_F(PanelServicesSimTest, ClearDoesNotWriteWhenTheCheckGotNoAnswer) {
  // The check's reply is lost: the password was never confirmed.
  Start(WithFault(2, PanelFault::kSilent, 0, WithPassword("Secret9")));
  asker.text = "Secret9";
  const ServiceResult result = ClearPassword(*m_link, prompt, asker);
  // Because the check got no answer, no clear is written: the password stays and the success text
  // never appears.
  EXPECT_EQ(result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_TRUE(m_panel->HasPassword());
  EXPECT_TRUE(Shown("Timeout error"));
  EXPECT_FALSE(Shown("password cleared successfully."));
}

TEST_F(PanelServicesSimTest, RefusedSessionOpenEndsTheCommandWithAMessage) {
  // A NAK to the session open ends the command before the asker is called, with exactly one
  // non-empty message.
  Start(WithFault(1, PanelFault::kNak, nak::kCommand, WithPassword("Secret9")));
  asker.text = "Secret9";
  const ServiceResult result = ClearPassword(*m_link, prompt, asker);
  EXPECT_EQ(result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_EQ(asker.asked, 0);
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_FALSE(prompt.messages[0].empty());
  EXPECT_TRUE(m_panel->HasPassword());
}

// ---- Clock ----

TEST_F(PanelServicesSimTest, ClockSetThenRead) {
  Start();
  const auto value = MakeDateTime(2004, 6, 1, 13, 5, 9);
  const ServiceResult set = SetClock(*m_link, prompt, asker, value);
  ASSERT_EQ(set.outcome, ServiceOutcome::kDone) << ::testing::PrintToString(prompt.messages);
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(m_link->IsPortOpen());

  const ClockReading reading = ReadClock(*m_link);
  ASSERT_EQ(reading.result.outcome, ServiceOutcome::kDone);
  ASSERT_TRUE(reading.value.has_value());
  EXPECT_EQ(reading.value->year, 2004);
  EXPECT_EQ(reading.value->month, 6);
  EXPECT_EQ(reading.value->day, 1);
  EXPECT_EQ(reading.value->hour, 13);
  EXPECT_EQ(reading.value->minute, 5);
  // The panel clock keeps running after the set, so the second read back is allowed to be 9 to 12.
  EXPECT_GE(reading.value->second, 9);
  EXPECT_LE(reading.value->second, 12);
  EXPECT_FALSE(m_link->IsPortOpen());
}

TEST_F(PanelServicesSimTest, ClockSetToPcTimeNeedsThePasswordWhenOneIsSet) {
  Start(WithPassword("Secret9"));
  asker.text = "Wrong";
  // With a password set, a wrong answer refuses the set before the clock changes. The offset taken
  // next shows what the correct set must move.
  EXPECT_EQ(SetClock(*m_link, prompt, asker, std::nullopt).outcome, ServiceOutcome::kWrongPassword);
  const int64_t offsetBefore = m_panel->ClockOffset();
  asker.text = "Secret9";
  const auto value = MakeDateTime(2010, 1, 2, 3, 4, 5);
  EXPECT_EQ(SetClock(*m_link, prompt, asker, value).outcome, ServiceOutcome::kDone);
  EXPECT_NE(m_panel->ClockOffset(), offsetBefore);
  // Two SetClock calls asked for the password twice, once each.
  EXPECT_EQ(asker.asked, 2);
}

TEST_F(PanelServicesSimTest, PanelWithoutClockAnswersNak7) {
  PanelSimulator::Options options;
  options.noClock = true;
  Start(options);
  const std::string text =
      "NAK receive : This type does not support date and time set function. Please check HMI type.";

  const ServiceResult set = SetClock(*m_link, prompt, asker, MakeDateTime(2004, 6, 1, 13, 5, 9));
  EXPECT_EQ(set.outcome, ServiceOutcome::kLinkFailed);
  // Both the set and the read fail with NAK code 7, and the read's error formats to the same text
  // the set showed the user.
  EXPECT_EQ(set.linkError, MakeLinkError(LinkError::Nak, nak::kNoClock));
  EXPECT_EQ(prompt.messages, std::vector<std::string>{text});

  const ClockReading reading = ReadClock(*m_link);
  EXPECT_EQ(reading.result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_EQ(FormatLastError(reading.result.linkError), text);
  EXPECT_FALSE(reading.value.has_value());
}

TEST_F(PanelServicesSimTest, ClockWatcherReportsTheRunningClock) {
  Start();
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<PanelDateTime> seen;
  {
    // The callback runs off the test thread, so seen is guarded by mutex, and changed wakes the
    // waits below.
    PanelClockWatcher watcher(*m_link, [&](const PanelDateTime& value) {
      std::lock_guard<std::mutex> lock(mutex);
      seen.push_back(value);
      changed.notify_all();
    });
    ASSERT_TRUE(watcher.Start());
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Waits up to 5 s for two readings; the checks after the restart prove the watcher polls.
      changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen.size() >= 2; });
    }
    // A set in between: stop, set, restart.
    watcher.Pause();
    ASSERT_EQ(SetClock(*m_link, prompt, asker, MakeDateTime(2031, 7, 8, 9, 10, 11)).outcome, ServiceOutcome::kDone);
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Clearing here makes seen[0] a reading taken after the set, which is why 2031-07-08 is
      // expected.
      seen.clear();
    }
    ASSERT_TRUE(watcher.Start());
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait_for(lock, std::chrono::seconds(5), [&] { return !seen.empty(); });
    }
    watcher.Finish();
  }
  // The watcher's scope has ended, so its callback no longer runs and seen is read under the lock.
  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].year, 2031);
  EXPECT_EQ(seen[0].month, 7);
  EXPECT_EQ(seen[0].day, 8);
  EXPECT_FALSE(m_link->IsPortOpen());
}

// ---- Font ----

class FontDownloadTest : public PanelServicesSimTest {
 protected:
  // The name includes the process id and the size, so files from other runs or sizes do not
  // collide. Each path is recorded for removal in TearDown.
  std::string WriteFont(size_t size) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("orx_font_" + std::to_string(::getpid()) + "_" + std::to_string(size) + ".BMA");
    std::ofstream out(path, std::ios::binary);
    // (i * 13) ^ (i >> 8) truncated to a byte gives content that changes along the file, so a
    // misplaced chunk would show.
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>((i * 13) ^ (i >> 8)));
    m_files.push_back(path);
    return path.string();
  }
  void TearDown() override {
    // The base TearDown runs first to release the link and server, then the temporary font files
    // are removed.
    PanelServicesSimTest::TearDown();
    for (const auto& f : m_files) std::filesystem::remove(f);
  }
  std::vector<std::filesystem::path> m_files;
};

TEST_F(FontDownloadTest, FontArrivesWhole) {
  Start(WithPassword("Secret9"));
  asker.text = "Secret9";
  std::vector<uint8_t> buffer;
  const std::string path = WriteFont(2500);  // three chunks
  const ServiceResult result = DownloadFont(*m_link, prompt, asker, path, buffer);
  ASSERT_EQ(result.outcome, ServiceOutcome::kDone) << ::testing::PrintToString(prompt.messages);
  EXPECT_EQ(prompt.questions, std::vector<std::string>{"Are you sure?"});
  EXPECT_EQ(prompt.messages.back(), SuccessText());
  // The 2500-byte file becomes a 2506-byte image in buffer: 6 header bytes precede the data. The
  // panel's 'F' area must equal it byte for byte.
  const std::vector<uint8_t> onPanel = m_panel->AreaCopy('F', 2506);
  EXPECT_EQ(onPanel, std::vector<uint8_t>(buffer.begin(), buffer.begin() + 2506));
  EXPECT_EQ(onPanel[3], 0xCA);  // 2506 = 0x09CA
  EXPECT_FALSE(m_link->IsPortOpen());
}

TEST_F(FontDownloadTest, RefusalsBeforeConnecting) {
  Start();
  std::vector<uint8_t> buffer;
  prompt.answer = false;
  // Declining "Are you sure?" cancels before the file's size is even judged.
  EXPECT_EQ(DownloadFont(*m_link, prompt, asker, WriteFont(10), buffer).outcome, ServiceOutcome::kCancelled);
  prompt.answer = true;
  // kFontImageCapacity − 5 bytes plus the 6-byte header is capacity + 1, one byte too many, so the
  // download is refused before connecting.
  EXPECT_EQ(DownloadFont(*m_link, prompt, asker, WriteFont(kFontImageCapacity - 5), buffer).outcome,
            ServiceOutcome::kRefused);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Cannot download the file because that is too big."});
  EXPECT_EQ(m_panel->RequestCount(), 0u);
}

TEST_F(FontDownloadTest, SilentPanelGivesTheFailureText) {
  // Request 1 opens the session, 2 and 3 carry the first chunks.
  Start(WithFault(3, PanelFault::kSilent));
  std::vector<uint8_t> buffer;
  const ServiceResult result = DownloadFont(*m_link, prompt, asker, WriteFont(3000), buffer);
  EXPECT_EQ(result.outcome, ServiceOutcome::kLinkFailed);
  EXPECT_EQ(result.linkError, MakeLinkError(LinkError::Timeout));
  // The item name "Font" prefixes the time-out text shown to the user.
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Font Timeout error"});
}

}  // namespace
}  // namespace orx
