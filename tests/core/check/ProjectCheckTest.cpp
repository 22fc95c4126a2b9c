// The project check on small projects: a clean project (one screen with a
// text tag, its links pointing at itself) reports nothing; each case plants
// one problem and expects exactly that problem, with its code and place.
// The sample project checks clean.
//
// The world's new project has the NX series driver on channel 1 and no PLC on
// channel 2.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "../project/ProjectTestWorld.h"
#include "check/ProblemCodes.h"
#include "check/ProjectCheck.h"
#include "editor/FunctionKeyEdit.h"
#include "project/CImageCatalogue.h"
#include "resources/CMessageTable.h"
#include "tags/CBitmapTag.h"
#include "tags/CButtonTag.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"

namespace orx {
namespace {

using test::ProjectWorld;

// Starts from the same project as the problem list tests. Any tag a case adds lands at index 1 and
// is formatted as tag 2.
class ProjectCheck : public ::testing::Test {
 public:
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = Doc().FindScreen(0);
    ASSERT_NE(screen, nullptr);
    screen->SetNext(0);
    screen->SetPrevious(0);
    ASSERT_EQ(screen->AddTag(kTagText, false), CScreenData::kAdded);
  }
  COrbisDoc& Doc() { return *world.doc; }
  template <typename T>
  T* Add(int kind, CScreenData* on = nullptr) {
    CTag* tag = nullptr;
    EXPECT_EQ((on ? on : screen)->AddTag(kind, false, &tag), CScreenData::kAdded);
    return static_cast<T*>(tag);
  }
  // The third address argument is the area and address joined, so Digit(1, "D", "100") gives
  // "D100". Channel 0 holds panel memory words with no area.
  CDigitTag* Digit(int channel, const std::string& area, const std::string& address) {
    auto* digit = Add<CDigitTag>(kTagDigit);
    digit->Address().SetChannel(static_cast<uint16_t>(channel));
    digit->Address().SetAddress(area, address, area + address);
    return digit;
  }

  ProjectWorld world;
  CScreenData* screen = nullptr;
};

// A tag's place: its screen, its index on that screen counted from zero, and its tag kind.
ProjectPlace TagAt(int screen, int index, int kind) {
  ProjectPlace p;
  p.kind = ProjectPlace::kTag;
  p.screen = screen;
  p.tagIndex = index;
  p.tagKind = kind;
  return p;
}

// For places that are not tags. A screen of -1 marks a place outside any screen, such as settings
// or the whole project. A key of -1 means no function key.
ProjectPlace Other(ProjectPlace::Kind kind, int screen, std::string item, int key = -1) {
  ProjectPlace p;
  p.kind = kind;
  p.screen = screen;
  p.item = std::move(item);
  p.key = key;
  return p;
}

TEST_F(ProjectCheck, CleanProjectReportsNothing) {
  // Each problem found is reported as its own failure, so a broken case shows every stray problem
  // at once.
  const auto problems = CheckProject(Doc());
  for (const auto& p : problems) ADD_FAILURE() << FormatProblem(p);
  EXPECT_FALSE(HasErrors(problems));
}

// One planted problem: the code expected, a function that changes the fixture's project to cause
// it, and the place it must be reported at.
struct PlantedCase {
  const char* code;
  std::function<void(ProjectCheck&)> plant;
  ProjectPlace where;
};



// A function-local static is built on first use, so the instantiation can size the range and name
// the cases before any test body runs.
const std::vector<PlantedCase>& PlantedCases() {
  static const std::vector<PlantedCase> cases = {
      // A word of panel memory ends at 999.
      {"E0101", [](ProjectCheck& t) { t.Digit(0, "", "1000"); }, TagAt(0, 1, kTagDigit)},
      // A data register number the NX driver refuses.
      {"E0101", [](ProjectCheck& t) { t.Digit(1, "D", "99999"); }, TagAt(0, 1, kTagDigit)},
      // An area the driver does not have.
      {"E0101", [](ProjectCheck& t) { t.Digit(1, "Q", "1"); }, TagAt(0, 1, kTagDigit)},
      {"E0102", [](ProjectCheck& t) { t.Digit(2, "", "100"); }, TagAt(0, 1, kTagDigit)},
      {"E0103",
       [](ProjectCheck& t) {
         auto& p = t;
         p.Digit(1, "D", "100");
         // The channel's PLC type is read before driver 1 is unloaded, then set back on the
         // driver, so the type code stays the same after the unload.
         const uint16_t type = p.Doc().Settings().Channel(1).plcType;
         p.world.app.Driver(1).Unload();
         p.world.app.Driver(1).SetTypeCode(type);
       },
       TagAt(0, 1, kTagDigit)},
      // A button writes its bit; 9050 is bit 0 of the special buffer 905.
      {"E0104",
       [](ProjectCheck& t) {
         auto* button = t.Add<CButtonTag>(kTagButton);
         button->Address().SetAddress("", "9050", "9050");
       },
       TagAt(0, 1, kTagButton)},
      {"E0105", [](ProjectCheck& t) { t.Digit(0, "", "100")->Address().SetStation(40); },
       TagAt(0, 1, kTagDigit)},
      {"E0201", [](ProjectCheck& t) { t.Add<CMessageTag>(kTagMessage)->AddEntry(3, 77); },
       [] {
         ProjectPlace p = TagAt(0, 1, kTagMessage);
         p.item = "message entry 1";
         return p;
       }()},
      {"E0202", [](ProjectCheck& t) { t.Add<CBitmapTag>(kTagImage)->SetImage(5); },
       [] {
         ProjectPlace p = TagAt(0, 1, kTagImage);
         p.item = "image";
         return p;
       }()},
      {"E0203",
       [](ProjectCheck& t) {
         // Function key 1 of screen 0 is set to switch screens, and dword66 holds the target,
         // screen 7, which the project does not have.
         FunctionKeyRecord& key = t.screen->FunctionKeys()[1];
         key.word64 = kKeyScreen;
         key.dword66 = 7;
       },
       Other(ProjectPlace::kFunctionKey, 0, "screen", 1)},
      {"E0204", [](ProjectCheck& t) { t.screen->SetNext(5); },
       Other(ProjectPlace::kScreenLink, 0, "Next")},
      {"W0105", [](ProjectCheck& t) { t.screen->SetNext(1); },
       Other(ProjectPlace::kScreenLink, 0, "Next")},
      {"E0205", [](ProjectCheck& t) { t.Doc().Settings().initialScreen = 9; },
       Other(ProjectPlace::kSettings, -1, "initial screen")},
      {"E0206",
       [](ProjectCheck& t) {
         auto& settings = t.Doc().Settings();
         settings.screenSaverWait = 5;
         settings.screenSaverScreen = 9;
       },
       Other(ProjectPlace::kSettings, -1, "screen saver screen")},
      // MoveBy does not stop at the right edge.
      {"E0301", [](ProjectCheck& t) { t.Add<CTag>(kTagRect)->MoveBy(2 * 195, 0); },
       TagAt(0, 1, kTagRect)},
      // A 16-dot rectangle at x 180 runs to dot 195.
      {"E0302", [](ProjectCheck& t) { t.Add<CTag>(kTagRect)->SetPanelPos(180, 0); },
       TagAt(0, 1, kTagRect)},
      {"E0401", [](ProjectCheck& t) { t.Doc().AddScreenUsage(70000); },
       Other(ProjectPlace::kProject, -1, "screen area")},
      {"W0104", [](ProjectCheck& t) { t.Doc().AddScreenUsage(60000); },
       Other(ProjectPlace::kProject, -1, "screen area")},
      {"W0101",
       [](ProjectCheck& t) {
         // Screen 5 is complete on its own (a text tag, links to itself), but nothing leads to it
         // from screen 0.
         CScreenData* five = nullptr;
         ASSERT_EQ(t.Doc().AddScreen(5, &five), COrbisDoc::kScreenAdded);
         five->SetNext(5);
         five->SetPrevious(5);
         five->AddTag(kTagText, false);
       },
       Other(ProjectPlace::kScreen, 5, "")},
      {"W0102",
       [](ProjectCheck& t) {
         t.Digit(0, "", "100");
         // Only the second digit, at index 2, is expected in the report.
         t.Digit(0, "", "101")->SetPanelPos(4, 0);
       },
       TagAt(0, 2, kTagDigit)},
      {"W0103", [](ProjectCheck& t) { t.screen->RemoveAll(); }, Other(ProjectPlace::kScreen, 0, "")},
  };
  return cases;
}

// Runs the ProjectCheck fixture once for each index into PlantedCases.
class PlantedProblem : public ProjectCheck, public ::testing::WithParamInterface<size_t> {};

TEST_P(PlantedProblem, IsReportedAloneAtItsPlace) {
  const PlantedCase& c = PlantedCases()[GetParam()];
  {
    c.plant(*this);
    // An ASSERT inside plant returns only from the lambda, so the test must check for a fatal
    // failure itself before going on.
    if (HasFatalFailure()) return;
    const auto problems = CheckProject(Doc());
    // On a wrong count the message lists every problem found.
    ASSERT_EQ(problems.size(), 1u) << [&] {
      std::string all;
      for (const auto& p : problems) all += FormatProblem(p) + "\n";
      return all;
    }();
    EXPECT_EQ(problems[0].code, c.code) << FormatProblem(problems[0]);
    EXPECT_EQ(problems[0].where, c.where) << FormatProblem(problems[0]);
    const ProblemCode* entry = FindProblemCode(c.code);
    ASSERT_NE(entry, nullptr);
    // The severity must match the table entry for the code, not just the code's text.
    EXPECT_EQ(problems[0].severity, entry->severity);
    // A code starting with E must make HasErrors true, and any other code must leave it false.
    EXPECT_EQ(HasErrors(problems), c.code[0] == 'E');
  }
}

// Each case is named by its code and index, for example E0101_0, since several cases share a code.
INSTANTIATE_TEST_SUITE_P(Codes, PlantedProblem, ::testing::Range<size_t>(0, PlantedCases().size()), [](const auto& info) {
  return std::string(PlantedCases()[info.param].code) + "_" + std::to_string(info.param);
});

TEST(ProjectCheckCodes, EveryCodeOfTheTableIsPlanted) {
  // A new code needs a planted case.
  std::set<std::string> planted;
  for (const PlantedCase& c : PlantedCases()) planted.insert(c.code);
  // Every code in ProblemCodes() must appear in at least one planted case.
  for (const ProblemCode& c : ProblemCodes()) EXPECT_TRUE(planted.count(c.code)) << c.code;
}

TEST_F(ProjectCheck, OnlineScreenChangeMakesEveryScreenReachable) {
  CScreenData* five = nullptr;
  ASSERT_EQ(Doc().AddScreen(5, &five), COrbisDoc::kScreenAdded);
  five->SetNext(5);
  five->SetPrevious(5);
  five->AddTag(kTagText, false);
  // The one problem is that screen 5 cannot be reached.
  EXPECT_EQ(CheckProject(Doc()).size(), 1u);
  // A function key of screen 0 leads there.
  screen->FunctionKeys()[0].word64 = kKeyScreen;
  screen->FunctionKeys()[0].dword66 = 5;
  EXPECT_TRUE(CheckProject(Doc()).empty());
  // The key is cleared again, so that only the settings item can make screen 5 reachable.
  screen->FunctionKeys()[0].word64 = kKeyNone;
  // The PLC may switch to any screen.
  Doc().Settings().items[0].enabled = 1;
  Doc().Settings().items[0].channel = 1;
  // The address text comes from encoding D10 on channel 1 through the loaded drivers' slots as a
  // PLC word.
  Doc().Settings().items[0].SetAddressText(
      [&] {
        CTagAddress a;
        a.SetChannel(1);
        a.SetAddress("D", "10", "D10");
        return a.EncodeBlock(DriverSlots(world.app.Drivers()), kPlcWord).AddressText();
      }());
  for (const auto& p : CheckProject(Doc())) ADD_FAILURE() << FormatProblem(p);
}

TEST_F(ProjectCheck, ProblemsComeErrorsFirstInPlaceOrder) {
  Digit(0, "", "100");
  Digit(0, "", "100");                  // W0102 at tag 3
  Digit(2, "", "100");                  // E0102 at tag 4 (and W0102)
  // Expected order: errors before warnings, and within each severity by place, with settings
  // before screens. So E0205 comes first, then E0102, and the rest are warnings.
  Doc().Settings().initialScreen = 9;   // E0205 (settings come before screens)
  const auto problems = CheckProject(Doc());
  ASSERT_GE(problems.size(), 3u);
  EXPECT_EQ(problems[0].code, "E0205");
  EXPECT_EQ(problems[1].code, "E0102");
  for (size_t i = 2; i < problems.size(); ++i) EXPECT_EQ(problems[i].severity, ProblemSeverity::kWarning);
  // The formatted problem starts with the code, then the place with the tag number counted from
  // one, the kind in parentheses, then the message.
  EXPECT_EQ(FormatProblem(problems[1]).rfind("E0102 screen 0 tag 4 (Digit): ", 0), 0u) << FormatProblem(problems[1]);
}

TEST_F(ProjectCheck, ATagWithTwoAddressesOnAChannelWithoutPlcIsToldOnce) {
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagMove, false, &tag), CScreenData::kAdded);
  // Every address of the move tag goes to channel 2, which has no PLC, yet the tag must be
  // reported only once.
  tag->ForEachAddress([](CTagAddress& a, uint32_t, bool) { a.SetChannel(2); });
  int noPlc = 0;
  for (const auto& p : CheckProject(Doc())) noPlc += p.code == "E0102" ? 1 : 0;
  EXPECT_EQ(noPlc, 1);
}

// Opens the sample project from the source tree, and any problem the check finds fails the test.
TEST(ProjectCheckSample, SampleProjectChecksClean) {
  ProjectWorld world;
  world.Start();
  ASSERT_TRUE(world.doc->Open(std::string(ORX_SOURCE_DIR) + "/assets/samples/Sample.OEP").ok());
  for (const auto& p : CheckProject(*world.doc)) ADD_FAILURE() << FormatProblem(p);
}

}  // namespace
}  // namespace orx
