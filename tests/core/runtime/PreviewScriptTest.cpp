// The preview script's lines: values are read whole and within 32 bits; a
// refused line leaves the running project as it was; `get` and `state`
// print through the host, `snap` asks the host and a failed picture is a
// failure, not a bad line; snapshot names cannot leave their folder.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "RuntimeTestWorld.h"
#include "runtime/PreviewScript.h"
#include "tags/CDigitTag.h"

namespace orx {
namespace {

// Keeps each printed line and each snapshot name, the name even when the picture fails; with
// failSnaps set, Snap returns false and writes "disk full" through error when a pointer is given.
class RecordingHost : public PreviewScriptHost {
 public:
  void Print(const std::string& line) override { lines.push_back(line); }
  bool Snap(const PanelRuntime&, const std::string& name, std::string* error) override {
    snaps.push_back(name);
    if (failSnaps && error) *error = "disk full";
    return !failSnaps;
  }
  std::vector<std::string> lines;
  std::vector<std::string> snaps;
  bool failSnaps = false;
};

// Decimal texts reach 4294967295 and negative ones -2147483648, stored as their 32-bit two's
// complement (-1 gives 0xFFFFFFFF); hex needs a 0x or 0X prefix and at least one digit; a leading
// + or space, a trailing letter or an empty text is refused.
TEST(PreviewScriptValues, StoredNumbersAreReadWholeWithin32Bits) {
  const struct {
    const char* text;
    std::optional<uint32_t> value;
  } cases[] = {
      {"0", 0u},           {"42", 42u},          {"4294967295", 0xFFFFFFFFu}, {"4294967296", std::nullopt},
      {"-1", 0xFFFFFFFFu}, {"-2147483648", 0x80000000u},                    {"-2147483649", std::nullopt},
      {"0x1F", 0x1Fu},     {"0XFFFFFFFF", 0xFFFFFFFFu},                     {"0x100000000", std::nullopt},
      {"0x", std::nullopt}, {"-", std::nullopt}, {"12x", std::nullopt},     {"", std::nullopt},
      {" 1", std::nullopt}, {"+1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePreviewValue(c.text), c.value) << c.text;
}

TEST(PreviewScriptNames, SnapshotNamesStayInTheirFolder) {
  for (const char* good : {"main", "screen-1", "a_b.c", "X9"}) EXPECT_TRUE(IsValidSnapName(good)) << good;
  // Refused: empty, a leading dot, a slash, a space, and a 101-character name.
  const std::vector<std::string> bad = {"", ".hidden", "../up", "a/b", "a b", "..", std::string(101, 'a')};
  for (const std::string& name : bad) EXPECT_FALSE(IsValidSnapName(name)) << name;
}

// The runtime fixture supplies Add, Start and the runtime these tests drive.
class PreviewScript : public test::RuntimeTest {};

TEST_F(PreviewScript, RefusedLinesChangeNothing) {
  Add<CDigitTag>(kTagDigit, 0, 0);
  Start();
  RecordingHost host;
  // A value set before the refused lines, so the check below can see that none of them touched it.
  ASSERT_EQ(RunPreviewLine(*runtime, "set 0:0:10 7", host, nullptr), PreviewLineResult::kDone);
  // Kept to show that no refused wait moved the simulated time.
  const uint64_t before = runtime->ElapsedMs();
  for (const char* line : {"set 0:0:10", "set 0:0:10 7x", "set 0:0:10000 1", "set 9:0:10 1", "get", "wait -5",
                           "wait 86400001", "key F9", "type", "touch 192 0", "touch 1", "clock 2026-02-30 00:00:00",
                           "snap ../x", "state now", "jump", "password a b"}) {
    std::string error;
    EXPECT_EQ(RunPreviewLine(*runtime, line, host, &error), PreviewLineResult::kBadLine) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  EXPECT_EQ(runtime->Read(Ref("0:0:10")), 7u);
  EXPECT_EQ(runtime->ElapsedMs(), before);
  EXPECT_EQ(runtime->ScreenNumber(), 0);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(host.snaps.empty());
}

TEST_F(PreviewScript, LinesDriveTheRuntimeAndPrintThroughTheHost) {
  Add<CDigitTag>(kTagDigit, 0, 0);  // word 0
  Start();
  RecordingHost host;
  // Comment, empty and blank lines are done without output; of the rest only the two gets and
  // state print, so three host lines are expected.
  for (const char* line : {"# a comment", "", "   ", "set 0:0:0 -5", "get 0:0:0", "set 0:0:RTC_SEC 3", "wait 10",
                           "get 0:0:RTC_SEC", "clock 2027-01-02 03:04:05", "state", "snap picture"}) {
    std::string error;
    EXPECT_EQ(RunPreviewLine(*runtime, line, host, &error), PreviewLineResult::kDone) << line << ": " << error;
  }
  ASSERT_EQ(host.lines.size(), 3u);
  EXPECT_EQ(host.lines[0], "0:0:0 = 65531");        // a word keeps its low 16 bits
  EXPECT_EQ(host.lines[1], "0:0:RTC_SEC = 0");      // the panel rewrote its clock word
  const nlohmann::json state = nlohmann::json::parse(host.lines[2]);
  EXPECT_EQ(state["clock"], "2027-01-02 03:04:05");
  // Only the wait advanced the time; setting the clock added nothing to it.
  EXPECT_EQ(state["time_ms"], 10);
  EXPECT_EQ(state["tags"][0]["kind"], "digit");
  EXPECT_EQ(state["tags"][0]["value"], 65531);      // unsigned: the stored word
  EXPECT_EQ(host.snaps, std::vector<std::string>{"picture"});

  // A failing snap is kFailed rather than kBadLine, and the host's error text is passed on
  // unchanged.
  host.failSnaps = true;
  std::string error;
  EXPECT_EQ(RunPreviewLine(*runtime, "snap again", host, &error), PreviewLineResult::kFailed);
  EXPECT_EQ(error, "disk full");
}

}  // namespace
}  // namespace orx
