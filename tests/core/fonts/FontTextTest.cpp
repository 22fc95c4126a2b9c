// Measuring and drawing panel text. Invariants: the large font measures by
// its cells whatever glyphs are loaded (16/32 units per single-byte and 32/64
// per double-byte character, 32/64 high); a byte of 0x80 or above starts a
// two-byte character and a lone one at the end still takes a double-byte
// cell; a rendered picture is the measured size / 2 in dots with each
// glyph's dots exactly as in its font file, doubled dot for dot at double
// size.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "../base/ScratchDir.h"
#include "FontTestSupport.h"
#include "base/CodePage.h"
#include "tags/PanelFonts.h"

namespace orx {
namespace {

using test::ArtOf;
using test::ArtOfHex;
using test::Beside;
using test::Blank;

// "가" in CP949.
const std::string kGa = "\xB0\xA1";

class FontText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fonts.LargeGlyphs().LoadText(test::UnifontFixture()).Clean());
    ASSERT_TRUE(fonts.SmallGlyphs().LoadText(test::SmallFixture()).Clean());
  }
  PanelFonts fonts{CodePage("CP949")};
};

struct CellCase {
  const char* what;
  std::string text;
  int size;
  TextExtent expected;
};

TEST_F(FontText, MeasuresByCells) {
  const CellCase cases[] = {
      {"two letters and a double-byte character", "AB" + kGa, 1, {64, 32}},
      {"the same at double size", "AB" + kGa, 2, {128, 64}},
      {"three double-byte characters, double size", "\xB0\xA1\xB0\xA2\xB0\xA3", 2, {192, 64}},
      {"three double-byte characters, normal size", "\xB0\xA1\xB0\xA2\xB0\xA3", 1, {96, 32}},
      {"lone lead byte at the end", "AB\xB0", 1, {64, 32}},
      {"lone lead byte at double size", "\xB0", 2, {64, 64}},
      {"0x80 takes the next byte even if it is a letter", "\x80" "AB", 1, {48, 32}},
      {"0xFF starts a character too", "\xFF\xFF\xFF", 1, {64, 32}},
      {"a glyph the font lacks still has its cell", "ZZ", 1, {32, 32}},
      {"empty text", "", 1, {0, 32}},
      {"a zero byte ends the text", std::string("A\0BC", 4), 1, {16, 32}},
      {"a lead byte before the zero stands alone", std::string("\xB0\0A", 3), 1, {32, 32}},
      {"size 0 does not exist", "AB", 0, {0, 0}},
      {"size 3 does not exist", "AB", 3, {0, 0}},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fonts.MeasureCells(c.text, c.size), c.expected);
  }
}

TEST_F(FontText, LargeFacesMeasureByTheFontAsByCells) {
  for (const std::string& text : {std::string("12:59:59"), "AB" + kGa, std::string("AB\xB0")}) {
    EXPECT_EQ(fonts.MeasureFont(text, PanelFace::kLargeNormal), fonts.MeasureCells(text, 1)) << text;
    EXPECT_EQ(fonts.MeasureFont(text, PanelFace::kLargeDouble), fonts.MeasureCells(text, 2)) << text;
  }
}

TEST_F(FontText, SmallFaceAdvancesByEachGlyph) {
  struct Case {
    std::string text;
    int width;
  } cases[] = {
      {"A", 12},
      {"Ai", 16},
      {"iii", 12},
      // Characters without a glyph, double-byte ones included, take the
      // face's default advance.
      {"Z", 2 * PanelFonts::kSmallMissingDots},
      {"A" + kGa + "i", 12 + 2 * PanelFonts::kSmallMissingDots + 4},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fonts.MeasureFont(c.text, PanelFace::kSmall), (TextExtent{c.width, 16})) << c.text;
}

TEST_F(FontText, DrawsGlyphDotsAsInTheFontFile) {
  const MonoBitmap bitmap = fonts.RenderText("A" + kGa, PanelFace::kLargeNormal);
  ASSERT_EQ(bitmap.Width(), 24);
  ASSERT_EQ(bitmap.Height(), 16);
  // Written out once by hand, to pin the reading of the hex data itself.
  const test::Art expectedA = {
      "........", "........", "........", "........", "...##...", "..#..#..", "..#..#..", ".#....#.",
      ".#....#.", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "........", "........",
  };
  EXPECT_EQ(ArtOfHex(test::kHexA, 8, 16), expectedA);
  EXPECT_EQ(ArtOf(bitmap), Beside(expectedA, ArtOfHex(test::kHexGa, 16, 16)));
}

TEST_F(FontText, DoubleSizeDoublesEveryDot) {
  const std::string text = "A" + kGa + "\xA1\xA4" + "Z\xB0";
  const MonoBitmap normal = fonts.RenderText(text, PanelFace::kLargeNormal);
  const MonoBitmap twice = fonts.RenderText(text, PanelFace::kLargeDouble);
  const TextExtent extent = fonts.MeasureCells(text, 2);
  EXPECT_EQ(twice.Width(), extent.width / 2);
  EXPECT_EQ(twice.Height(), extent.height / 2);
  EXPECT_EQ(ArtOf(twice), test::Doubled(ArtOf(normal)));
}

TEST_F(FontText, GlyphsThatDoNotFillTheirCell) {
  struct Case {
    const char* what;
    std::string text;
    test::Art expected;
  } cases[] = {
      // CP949 A1A4 is U+00B7, a half-width glyph: centred in its wide cell.
      {"narrow glyph in a double-byte cell", "\xA1\xA4",
       Beside(Beside(Blank(4, 16), ArtOfHex(test::kHexMiddleDot, 8, 16)), Blank(4, 16))},
      // U+0001 is a full-width glyph: it would cover the next character.
      {"wide glyph in a single-byte cell", "\x01", Blank(8, 16)},
      {"glyph the font lacks", "Z", Blank(8, 16)},
      {"lone lead byte", "A\xB0", Beside(ArtOfHex(test::kHexA, 8, 16), Blank(16, 16))},
      {"no character of the code page", "\x80" "A", Blank(16, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArtOf(fonts.RenderText(c.text, PanelFace::kLargeNormal)), c.expected);
  }
}

TEST_F(FontText, SmallFaceDrawsGlyphsSideBySide) {
  const MonoBitmap bitmap = fonts.RenderText("iZA", PanelFace::kSmall);
  EXPECT_EQ(bitmap.Width(), fonts.MeasureFont("iZA", PanelFace::kSmall).width / 2);
  EXPECT_EQ(bitmap.Height(), 8);
  EXPECT_EQ(ArtOf(bitmap), Beside(Beside(ArtOfHex(test::kSmallHexI, 2, 8), Blank(PanelFonts::kSmallMissingDots, 8)),
                                  ArtOfHex(test::kSmallHexA, 6, 8)));
}

TEST_F(FontText, NothingToDraw) {
  EXPECT_TRUE(fonts.RenderText("", PanelFace::kLargeNormal).IsEmpty());
  EXPECT_TRUE(fonts.RenderText(std::string("\0A", 2), PanelFace::kSmall).IsEmpty());
  const auto unknown = static_cast<PanelFace>(7);
  EXPECT_TRUE(fonts.RenderText("A", unknown).IsEmpty());
  EXPECT_EQ(fonts.MeasureFont("A", unknown), TextExtent{});
}

TEST_F(FontText, HugeTextIsMeasuredButNotDrawn) {
  const std::string text(200000, 'A');
  EXPECT_EQ(fonts.MeasureCells(text, 2), (TextExtent{200000 * 32, 64}));
  EXPECT_TRUE(fonts.RenderText(text, PanelFace::kLargeDouble).IsEmpty());
  // The longest text that is still drawn.
  const std::string longest(PanelFonts::kMaxRenderDots / 8, 'A');
  EXPECT_EQ(fonts.RenderText(longest, PanelFace::kLargeNormal).Width(), PanelFonts::kMaxRenderDots);
}

TEST_F(FontText, FollowsTheCodePage) {
  // あ in Shift_JIS; the same bytes are a different character in CP949.
  const std::string hiragana = "\x82\xA0";
  fonts.LargeGlyphs().LoadText(std::string("3042:") + test::kHexGa + "\n");
  EXPECT_EQ(ArtOf(fonts.RenderText(hiragana, PanelFace::kLargeNormal)), Blank(16, 16));
  fonts.SetCodePage(CodePage("CP932"));
  EXPECT_EQ(fonts.CodePageName(), "CP932");
  EXPECT_EQ(ArtOf(fonts.RenderText(hiragana, PanelFace::kLargeNormal)), ArtOfHex(test::kHexGa, 16, 16));
}

TEST(FontLoad, MissingUnifontLeavesEmptyCellsAndReportsIt) {
  test::ScratchDir dir;
  const std::string small = dir.File("small.hex");
  test::WriteFile(small, test::SmallFixture());
  const std::string missing = dir.File("no-unifont.hex");

  PanelFonts fonts{CodePage("CP949")};
  std::string error;
  EXPECT_FALSE(fonts.Load(missing, small, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  EXPECT_TRUE(fonts.LargeGlyphs().IsEmpty());
  EXPECT_EQ(fonts.SmallGlyphs().GlyphCount(), 2u);

  EXPECT_EQ(fonts.MeasureCells("AB" + kGa, 1), (TextExtent{64, 32}));
  EXPECT_EQ(ArtOf(fonts.RenderText("AB" + kGa, PanelFace::kLargeNormal)), Blank(32, 16));
  EXPECT_EQ(fonts.MeasureFont("Ai", PanelFace::kSmall), (TextExtent{16, 16}));
}

TEST(FontLoad, ReportsRefusedLinesButKeepsTheGoodGlyphs) {
  test::ScratchDir dir;
  const std::string large = dir.File("large.hex");
  const std::string small = dir.File("small.hex");
  test::WriteFile(large, test::UnifontFixture() + "0042:12\n");
  test::WriteFile(small, test::SmallFixture());

  PanelFonts fonts;
  std::string error;
  EXPECT_FALSE(fonts.Load(large, small, &error));
  EXPECT_NE(error.find("1 line(s) skipped"), std::string::npos) << error;
  EXPECT_NE(error.find("line 5:"), std::string::npos) << error;
  EXPECT_EQ(fonts.LargeGlyphs().GlyphCount(), 4u);

  test::WriteFile(large, test::UnifontFixture());
  EXPECT_TRUE(fonts.Load(large, small, &error));
  EXPECT_EQ(error, "");
}

TEST(FontLoad, AFileWithoutGlyphsIsAFailure) {
  test::ScratchDir dir;
  const std::string empty = dir.File("empty.hex");
  const std::string large = dir.File("large.hex");
  test::WriteFile(empty, "# nothing here\n");
  test::WriteFile(large, test::UnifontFixture());
  PanelFonts fonts;
  std::string error;
  EXPECT_FALSE(fonts.Load(large, empty, &error));
  EXPECT_NE(error.find("holds no glyph"), std::string::npos) << error;
}

// Read on first use: nothing is read while no text is drawn, a missing file
// is told at once, what reading finds is told when the first text needs a
// glyph and only then, and the text drawn is what an eager load draws.
TEST(FontLoad, FilesReadWhenFirstUsed) {
  test::ScratchDir dir;
  const std::string large = dir.File("large.hex");
  const std::string small = dir.File("small.hex");
  test::WriteFile(large, test::UnifontFixture() + "0042:12\n");
  test::WriteFile(small, test::SmallFixture());

  PanelFonts eager{CodePage("CP949")};
  std::string error;
  eager.Load(large, small, &error);

  PanelFonts lazy{CodePage("CP949")};
  std::vector<LoadProblem> atStart;
  std::vector<LoadProblem> later;
  lazy.LoadWhenUsed(large, small, &atStart, [&later](const LoadProblem& p) { later.push_back(p); });
  EXPECT_TRUE(atStart.empty());
  // The large faces measure by their cells: no file is read for that; the
  // small face reads only its own file.
  EXPECT_EQ(lazy.MeasureCells("AB" + kGa, 1), (TextExtent{64, 32}));
  EXPECT_EQ(lazy.MeasureFont("Ai", PanelFace::kSmall), eager.MeasureFont("Ai", PanelFace::kSmall));
  EXPECT_TRUE(later.empty());
  // The files changed on disk after start-up are what is read.
  test::WriteFile(large, test::UnifontFixture() + "0042:12\n0043:34\n");
  const std::string text = "AB" + kGa;
  const MonoBitmap drawn = lazy.RenderText(text, PanelFace::kLargeNormal);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].path, large);
  EXPECT_NE(later[0].reason.find("2 line(s) skipped"), std::string::npos) << later[0].reason;
  EXPECT_EQ(drawn, eager.RenderText(text, PanelFace::kLargeNormal));
  EXPECT_EQ(lazy.MeasureFont("Ai", PanelFace::kSmall), eager.MeasureFont("Ai", PanelFace::kSmall));
  lazy.RenderText(text, PanelFace::kSmall);
  EXPECT_EQ(later.size(), 1u);  // told once

  PanelFonts missing{CodePage("CP949")};
  atStart.clear();
  later.clear();
  missing.LoadWhenUsed(dir.File("none.hex"), small, &atStart, [&later](const LoadProblem& p) { later.push_back(p); });
  ASSERT_EQ(atStart.size(), 1u);
  EXPECT_EQ(atStart[0].path, dir.File("none.hex"));
  EXPECT_EQ(ArtOf(missing.RenderText(text, PanelFace::kLargeNormal)), Blank(32, 16));
  EXPECT_EQ(missing.SmallGlyphs().GlyphCount(), 2u);
  EXPECT_TRUE(later.empty());  // not told a second time

  // A file that became unreadable after start-up is told when it is needed.
  PanelFonts vanished{CodePage("CP949")};
  atStart.clear();
  later.clear();
  vanished.LoadWhenUsed(large, small, &atStart, [&later](const LoadProblem& p) { later.push_back(p); });
  std::remove(small.c_str());
  EXPECT_EQ(vanished.MeasureFont("Ai", PanelFace::kSmall), (TextExtent{24, 16}));  // two missing glyphs of 6 dots
  EXPECT_TRUE(atStart.empty());
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].path, small);
}

// Read ahead on a thread of its own: texts drawn and measured while it runs
// wait for it and come out as an eager load's; what reading finds is told
// once, from whichever thread read the file; a new LoadWhenUsed or the end
// of the fonts waits for a read-ahead still running.
TEST(FontLoad, ReadAheadMatchesReadingOnFirstUse) {
  test::ScratchDir dir;
  const std::string large = dir.File("large.hex");
  const std::string small = dir.File("small.hex");
  test::WriteFile(large, test::UnifontFixture() + "0042:12\n");
  test::WriteFile(small, test::SmallFixture());
  PanelFonts eager{CodePage("CP949")};
  std::string error;
  eager.Load(large, small, &error);
  const std::string text = "AB" + kGa;

  for (int round = 0; round < 20; ++round) {
    PanelFonts ahead{CodePage("CP949")};
    std::vector<LoadProblem> atStart;
    std::mutex told;
    std::vector<LoadProblem> later;
    ahead.LoadWhenUsed(large, small, &atStart, [&](const LoadProblem& p) {
      std::lock_guard<std::mutex> lock(told);
      later.push_back(p);
    });
    // Odd rounds read ahead on a thread of the owner's (ReadAll), as the
    // editor does beside its window.
    std::thread owner;
    if (round % 2 == 0) {
      ahead.ReadAhead();
      ahead.ReadAhead();  // one read-ahead at a time
    } else {
      owner = std::thread([&ahead] { ahead.ReadAll(); });
    }
    EXPECT_EQ(ahead.RenderText(text, PanelFace::kLargeNormal), eager.RenderText(text, PanelFace::kLargeNormal));
    EXPECT_EQ(ahead.MeasureFont("Ai", PanelFace::kSmall), eager.MeasureFont("Ai", PanelFace::kSmall));
    if (owner.joinable()) owner.join();
    ahead.WaitForReadAhead();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].path, large);
    EXPECT_TRUE(atStart.empty());
  }

  // Started and never waited for: the next LoadWhenUsed and the destructor
  // wait, and the new files are the ones read.
  std::vector<LoadProblem> later;
  std::mutex told;
  auto sink = [&](const LoadProblem& p) {
    std::lock_guard<std::mutex> lock(told);
    later.push_back(p);
  };
  PanelFonts restarted{CodePage("CP949")};
  restarted.LoadWhenUsed(large, small, nullptr, sink);
  restarted.ReadAhead();
  const std::string clean = dir.File("clean.hex");
  test::WriteFile(clean, test::UnifontFixture());
  restarted.LoadWhenUsed(clean, small, nullptr, sink);
  restarted.ReadAhead();
  EXPECT_EQ(ArtOf(restarted.RenderText("A", PanelFace::kLargeNormal)),
            ArtOf(eager.RenderText("A", PanelFace::kLargeNormal)));
  restarted.WaitForReadAhead();
  // The first read-ahead read both of its files before the second load.
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].path, large);
}

TEST(FontLoad, FaceOfATag) {
  EXPECT_EQ(PanelFonts::FaceOf(1, false), PanelFace::kLargeNormal);
  EXPECT_EQ(PanelFonts::FaceOf(2, false), PanelFace::kLargeDouble);
  EXPECT_EQ(PanelFonts::FaceOf(1, true), PanelFace::kSmall);
  EXPECT_EQ(PanelFonts::FaceOf(2, true), PanelFace::kSmall);
}

}  // namespace
}  // namespace orx
