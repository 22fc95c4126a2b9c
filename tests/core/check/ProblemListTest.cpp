// The Problems list as the dock and scripts see it, and the check that runs
// before a download: a project with errors is asked about (and the answer
// decides), one with only warnings or nothing goes without a question.
#include <gtest/gtest.h>

#include "../project/ProjectTestWorld.h"
#include "check/DownloadCheck.h"
#include "dialogs/ProblemListModel.h"
#include "tags/CDigitTag.h"

namespace orx {
namespace {

using test::ProjectWorld;

// A new project whose screen 0 links only to itself and holds one text tag at index 0, so the
// check starts clean and each test adds just the problem it wants.
class ProblemList : public ::testing::Test {
 public:
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = world.doc->FindScreen(0);
    ASSERT_NE(screen, nullptr);
    screen->SetNext(0);
    screen->SetPrevious(0);
    // The text tag keeps the screen from being empty, which would otherwise be warning W0103.
    ASSERT_EQ(screen->AddTag(kTagText, false), CScreenData::kAdded);
  }
  // A digit whose address the panel memory rules refuse (word 5000).
  CDigitTag* BadDigit() {
    CTag* tag = nullptr;
    EXPECT_EQ(screen->AddTag(kTagDigit, false, &tag), CScreenData::kAdded);
    auto* digit = static_cast<CDigitTag*>(tag);
    digit->Address().SetAddress("", "5000", "5000");
    return digit;
  }
  ProjectWorld world;
  CScreenData* screen = nullptr;
};

TEST_F(ProblemList, RowsSummaryAndWhereARowLeads) {
  ProblemListModel clean(*world.doc, world.prompt);
  EXPECT_TRUE(clean.IsCheck());
  EXPECT_EQ(clean.Title(), "Project Check");
  EXPECT_EQ(clean.Summary(), "No problems found.");
  EXPECT_TRUE(clean.Rows().empty());

  BadDigit();
  // The list was worked out when it was made; refresh brings it up to date.
  EXPECT_TRUE(clean.Rows().empty());
  // refresh reruns the check against the document. Applied() tells whether the press took effect.
  EXPECT_TRUE(clean.Press("refresh", {}).Applied());
  const auto rows = clean.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Error");
  EXPECT_EQ(rows[0][1], "E0101");
  EXPECT_EQ(rows[0][2], "screen 0 tag 2 (Digit)");
  EXPECT_EQ(clean.Summary(), "1 error, 0 warnings");

  // go takes a row number counted from one, so "1" selects the only row and sets Target to that
  // row's place.
  EXPECT_TRUE(clean.Press("go", {"1"}).Applied());
  ASSERT_TRUE(clean.Target().has_value());
  EXPECT_EQ(clean.Target()->kind, ProjectPlace::kTag);
  // tagIndex counts from zero: the text tag is 0 and the digit is 1. The row text counts from one
  // and shows the digit as tag 2.
  EXPECT_EQ(clean.Target()->tagIndex, 1);
  // Each of these is refused: no argument, row 0 (rows count from one), row 2 past the single row,
  // a number with trailing text, and a negative number.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{}, {"0"}, {"2"}, {"1x"}, {"-1"}})
    EXPECT_EQ(clean.Press("go", bad).status, EditStatus::kBadValue) << (bad.empty() ? "" : bad[0]);
  EXPECT_EQ(clean.Press("nothing", {}).status, EditStatus::kUnknownField);
  EXPECT_FALSE(clean.PlaceOfRow(1).has_value());
  // The summary is shown, not typed into.
  EXPECT_EQ(clean.Set("summary", "x").status, EditStatus::kDisabled);
}

// A model built from usage queries lists where each queried address is used instead of running the
// check, so IsCheck is false.
TEST_F(ProblemList, UsagesOfATagsAddressesNameEachQuery) {
  CDigitTag* digit = BadDigit();
  // With its address changed to word 100, the digit becomes the one user of the queried address.
  digit->Address().SetAddress("", "100", "100");
  UsageQuery word;
  word.kind = UsageQuery::kAddress;
  word.text = "100";
  ProblemListModel one(*world.doc, {word}, world.prompt);
  EXPECT_FALSE(one.IsCheck());
  EXPECT_EQ(one.Title(), "Usages of address 0:0:100");
  ASSERT_EQ(one.Rows().size(), 1u);
  EXPECT_EQ(one.Rows()[0][0], "screen 0 tag 2 (Digit)");
  EXPECT_EQ(one.Summary(), "1 use");

  UsageQuery unused = word;
  unused.text = "101";
  // With more than one query the title is generic, and each row's second column begins with the
  // query it matched. The unused query adds no row.
  ProblemListModel two(*world.doc, {word, unused}, world.prompt);
  EXPECT_EQ(two.Title(), "Usages");
  ASSERT_EQ(two.Rows().size(), 1u);
  EXPECT_EQ(two.Rows()[0][1].rfind("address 0:0:100: ", 0), 0u) << two.Rows()[0][1];
  ProblemListModel none(*world.doc, {unused}, world.prompt);
  EXPECT_EQ(none.Summary(), "Not used.");
}

TEST_F(ProblemList, DownloadAsksOnlyWhenTheCheckFindsErrors) {
  std::vector<ProjectProblem> problems;
  // Warnings alone (an empty second screen no link reaches) are not asked about.
  ASSERT_EQ(world.doc->AddScreen(7), COrbisDoc::kScreenAdded);
  // With warnings only, ConfirmDownload still fills problems but returns true without asking
  // anything.
  EXPECT_TRUE(ConfirmDownload(*world.doc, world.prompt, &problems));
  EXPECT_TRUE(world.prompt.questions.empty());
  EXPECT_FALSE(problems.empty());
  EXPECT_FALSE(HasErrors(problems));

  BadDigit();
  // The prompt's recorded answer decides: false refuses the download and true allows it.
  world.prompt.answer = false;
  EXPECT_FALSE(ConfirmDownload(*world.doc, world.prompt, &problems));
  ASSERT_EQ(world.prompt.questions.size(), 1u);
  const std::string& question = world.prompt.questions[0];
  // The question gives the error count, then each error as code, place and message.
  EXPECT_NE(question.find("found 1 error:\nE0101 screen 0 tag 2 (Digit): "), std::string::npos) << question;
  EXPECT_NE(question.find("Download anyway?"), std::string::npos);
  EXPECT_TRUE(HasErrors(problems));
  world.prompt.answer = true;
  // problems may be nullptr when the caller does not need the list.
  EXPECT_TRUE(ConfirmDownload(*world.doc, world.prompt, nullptr));
}

// With eight errors and one warning, the question counts only the errors and shows the first five,
// Error 0 to Error 4. The other three become "and 3 more", and the warning is left out.
TEST(DownloadCheckQuestion, ListsTheFirstErrorsAndCountsTheRest) {
  std::vector<ProjectProblem> problems;
  ProjectProblem warning{ProblemSeverity::kWarning, "W0103", "The screen is empty.", {}};
  problems.push_back(warning);
  for (int i = 0; i < 8; ++i) {
    ProjectProblem p{ProblemSeverity::kError, "E0401", "Error " + std::to_string(i) + ".", {}};
    problems.push_back(p);
  }
  const std::string text = DownloadCheckQuestion(problems);
  EXPECT_NE(text.find("found 8 errors:"), std::string::npos) << text;
  EXPECT_NE(text.find("Error 4."), std::string::npos);
  EXPECT_EQ(text.find("Error 5."), std::string::npos);
  EXPECT_EQ(text.find("W0103"), std::string::npos);
  EXPECT_NE(text.find("and 3 more"), std::string::npos);
}

}  // namespace
}  // namespace orx
