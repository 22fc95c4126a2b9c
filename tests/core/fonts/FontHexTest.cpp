// Reading hex font files into a face. Invariants: every accepted glyph has
// the face's height and rows of exactly ceil(width / 8) bytes with no dots
// past its width; a bad line is refused on its own, with its line number,
// and never stops the rest of the file; nothing in a file can make the
// reader crash or read past its data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "../base/ScratchDir.h"
#include "FontTestSupport.h"
#include "tags/PanelFont.h"

namespace orx {
namespace {

using test::ArtOfHex;

// One string per dot row, '#' for a set dot and '.' for a clear one, height rows of width
// characters each, so a loaded glyph can be compared with ArtOfHex.
test::Art ArtOfGlyph(const PanelFont::Glyph& glyph) {
  test::Art art;
  for (int y = 0; y < glyph.height; ++y) {
    std::string row;
    for (int x = 0; x < glyph.width; ++x) row.push_back(glyph.Dot(x, y) ? '#' : '.');
    art.push_back(row);
  }
  return art;
}

// Covers a comment line, a blank CRLF line, blanks around a line, a five-digit code point, and a
// width-form last line with no newline; each must still count as a glyph.
TEST(FontHex, ReadsBothLineFormsAndSkipsCommentsAndBlanks) {
  PanelFont face(16);
  const std::string text = std::string("# a comment\r\n\r\n") +
                           "  0041:" + test::kHexA + "  \r\n" +        // blanks and CRLF around a line
                           "ac00:" + "00000000001000101f9000900090009e01100110021004101810001000100000\n" +
                           "1F600:" + test::kHexA + "\n" +             // six-digit code point
                           "0042:5:" + std::string(32, 'F');            // width form, no final newline
  const PanelFont::LoadReport report = face.LoadText(text);
  EXPECT_TRUE(report.Clean()) << (report.problems.empty() ? "" : report.problems.front());
  EXPECT_EQ(report.glyphs, 4u);

  auto a = face.Find(U'A');
  ASSERT_TRUE(a);
  // At height 16, 32 hex digits make one byte per row, so width 8; U+AC00's 64 digits make two
  // bytes per row, so width 16.
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 16);
  EXPECT_EQ(ArtOfGlyph(*a), ArtOfHex(test::kHexA, 8, 16));

  auto ga = face.Find(U'\uAC00');
  ASSERT_TRUE(ga);
  EXPECT_EQ(ga->width, 16);
  EXPECT_EQ(ArtOfGlyph(*ga), ArtOfHex(test::kHexGa, 16, 16));

  EXPECT_TRUE(face.Find(0x1F600));
  EXPECT_FALSE(face.Find(U'C'));
}

// At height 8, "0041:5:" with 16 F digits is eight one-byte rows; width 5 keeps the top five bits,
// so 0xFF becomes 0xF8. U+0057 at width 11 has stride 2, and each row's second byte keeps 3 bits,
// giving 0xE0.
TEST(FontHex, WidthFormClearsDotsPastTheWidth) {
  PanelFont face(8);
  face.LoadText("0041:5:FFFFFFFFFFFFFFFF\n0057:11:" + std::string(32, 'F') + "\n");
  auto narrow = face.Find(U'A');
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->width, 5);
  for (uint8_t row : narrow->Rows()) EXPECT_EQ(row, 0xF8);
  EXPECT_FALSE(narrow->Dot(5, 0));

  auto wide = face.Find(U'W');
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Stride(), 2);
  EXPECT_EQ(wide->Rows().size(), 16u);
  for (size_t i = 0; i < wide->Rows().size(); ++i) EXPECT_EQ(wide->Rows()[i], i % 2 == 0 ? 0xFF : 0xE0) << i;
}

// One refused line and the substring its problem text must contain.
struct BadLine {
  const char* what;
  std::string line;
  const char* reason;  // part of the reported problem
};

TEST(FontHex, RefusesEachBadLineAndKeepsTheRest) {
  const std::string a32(test::kHexA);
  // Some cases worked through: 160 digits at height 16 is five bytes a row, 40 dots, over the 32
  // limit; width 5 needs one byte per row, so 16 bytes or 32 digits, not 64.
  const BadLine cases[] = {
      {"bad digit in glyph", "0043:0000000018242442Z27E424242420000", "bad hex digit 'Z' in the glyph"},
      {"control byte in glyph", "0043:00000000182424424\x01" "7E424242420000", "byte 0x01"},
      {"high byte in glyph", "0043:00000000182424424\xFF" "7E424242420000", "byte 0xFF"},
      {"too short", "0043:0000", "4 hex digits is no glyph 16 dots high"},
      {"odd length", "0043:" + a32 + "0", "33 hex digits"},
      {"five bytes a row", "0043:" + std::string(160, '0'), "160 hex digits"},
      {"empty glyph", "0043:", "0 hex digits"},
      {"three-digit code", "043:" + a32, "4 to 6 hex digits"},
      {"seven-digit code", "0000043:" + a32, "4 to 6 hex digits"},
      {"code beyond Unicode", "110000:" + a32, "beyond U+10FFFF"},
      {"bad digit in code", "00G3:" + a32, "in the code point"},
      {"no separator", "0043" + a32, "no ':'"},
      {"width zero", "0043:0:" + a32, "from 1 to 32"},
      {"width too big", "0043:33:" + std::string(128, '0'), "from 1 to 32"},
      {"width not a number", "0043:x:" + a32, "from 1 to 32"},
      {"negative width", "0043:-8:" + a32, "from 1 to 32"},
      {"width and length disagree", "0043:5:" + std::string(64, '0'), "needs 32 hex digits, not 64"},
      {"extra field", "0043:8:" + a32 + ":00", "too many ':'"},
      {"overlong line", "0043:" + std::string(400, '0'), "longer than"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(c.what);
    PanelFont face(16);
    const std::string text = "0041:" + a32 + "\n" + c.line + "\n0042:" + a32 + "\n";
    const PanelFont::LoadReport report = face.LoadText(text);
    EXPECT_TRUE(report.readable);
    EXPECT_EQ(report.refusedLines, 1u);
    EXPECT_EQ(report.glyphs, 2u);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].rfind("line 2: ", 0), 0u) << report.problems[0];
    EXPECT_NE(report.problems[0].find(c.reason), std::string::npos) << report.problems[0];
    EXPECT_FALSE(face.Find(U'C'));
    EXPECT_TRUE(face.Find(U'A'));
    EXPECT_TRUE(face.Find(U'B'));
  }
}

// A repeated code point is refused and named with the line of its first definition, and the first
// glyph is kept.
TEST(FontHex, FirstDefinitionWinsInSortedAndUnsortedFiles) {
  const std::string first = test::kHexA;
  const std::string second(32, 'F');
  {
    PanelFont face(16);
    const auto report = face.LoadText("0041:" + first + "\n0041:" + second + "\n");
    EXPECT_EQ(report.refusedLines, 1u);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "line 2: U+0041 is defined twice (first on line 1)");
    EXPECT_EQ(ArtOfGlyph(*face.Find(U'A')), ArtOfHex(first, 8, 16));
  }
  {
    // Out of order, the repeat comes after another glyph.
    PanelFont face(16);
    const auto report =
        face.LoadText("0042:" + first + "\n0041:" + second + "\n0042:" + second + "\n0040:" + first + "\n");
    EXPECT_EQ(report.glyphs, 3u);
    EXPECT_EQ(report.refusedLines, 1u);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "line 3: U+0042 is defined twice (first on line 1)");
    EXPECT_EQ(ArtOfGlyph(*face.Find(U'B')), ArtOfHex(first, 8, 16));
    EXPECT_EQ(ArtOfGlyph(*face.Find(U'A')), ArtOfHex(second, 8, 16));
    EXPECT_TRUE(face.Find(U'@'));
  }
}

// Twenty-five bad lines are all counted as refused, but only the first kMaxListedProblems are
// listed.
TEST(FontHex, ListsTheFirstProblemsAndCountsTheRest) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "zz\n";
  PanelFont face(16);
  const auto report = face.LoadText(text);
  EXPECT_EQ(report.refusedLines, 25u);
  EXPECT_EQ(report.problems.size(), PanelFont::kMaxListedProblems);
  EXPECT_EQ(report.glyphs, 0u);
  EXPECT_FALSE(report.Clean());
}

// The face already holds a glyph; a missing file and a directory are both unreadable, and each
// leaves the face empty rather than keeping it.
TEST(FontHex, UnreadableFilesLeaveTheFaceEmpty) {
  test::ScratchDir dir;
  PanelFont face(16);
  face.LoadText(std::string("0041:") + test::kHexA);
  ASSERT_EQ(face.GlyphCount(), 1u);

  for (const std::string& path : {dir.File("missing.hex"), dir.Path()}) {
    SCOPED_TRACE(path);
    const auto report = face.LoadFile(path);
    EXPECT_FALSE(report.readable);
    EXPECT_FALSE(report.problems.empty());
    EXPECT_TRUE(face.IsEmpty());
  }
}

// /dev/zero never ends; it must be refused as a device without being read.
TEST(FontHex, EndlessDeviceIsRefusedUnread) {
  PanelFont face(16);
  const auto report = face.LoadFile("/dev/zero");
  EXPECT_FALSE(report.readable);
  ASSERT_FALSE(report.problems.empty());
  EXPECT_NE(report.problems[0].find("device"), std::string::npos) << report.problems[0];
  EXPECT_TRUE(face.IsEmpty());
}

TEST(FontHex, ReadsAFileFromDisk) {
  test::ScratchDir dir;
  const std::string path = dir.File("face.hex");
  test::WriteFile(path, test::UnifontFixture());
  PanelFont face(16);
  const auto report = face.LoadFile(path);
  EXPECT_TRUE(report.Clean());
  EXPECT_EQ(report.glyphs, 4u);
  EXPECT_EQ(ArtOfGlyph(*face.Find(U'\u00B7')), ArtOfHex(test::kHexMiddleDot, 8, 16));
}

// Bytes of every kind, cut anywhere: whatever is accepted must be a well-formed
// glyph of the face.
TEST(FontHex, ArbitraryBytesNeverGiveAMalformedGlyph) {
  // A linear congruential generator with a fixed seed, so every run tests the same text; each draw
  // takes bits 16 to 23.
  uint32_t rngState = 12345;
  auto next = [&rngState] {
    rngState = rngState * 1103515245u + 12345u;
    return static_cast<uint8_t>(rngState >> 16);
  };
  // The embedded \x00 is part of the alphabet; sizeof minus 1 leaves out only the closing NUL.
  const char alphabet[] = "0123456789ABCDEFabcdef:\n#  \r\x00\xff";
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    const uint8_t r = next();
    // About 200 of 256 draws pick an alphabet character and the rest a raw byte, while r % 37 == 0
    // also appends a width-form prefix so candidate glyph lines turn up often.
    text.push_back(r < 200 ? alphabet[r % (sizeof alphabet - 1)] : static_cast<char>(next()));
    if (r % 37 == 0) text += "0041:8:";
  }
  for (int height : {8, 16}) {
    PanelFont face(height);
    const auto report = face.LoadText(text);
    EXPECT_TRUE(report.readable);
    // Checks every code point below 0x10000, then samples every 0x101 up to 0xFFFFF.
    for (uint32_t cp = 0; cp <= 0xFFFFF; cp += (cp < 0x10000 ? 1 : 0x101)) {
      auto glyph = face.Find(cp);
      if (!glyph) continue;
      ASSERT_GE(glyph->width, 1);
      ASSERT_LE(glyph->width, PanelFont::kMaxGlyphWidth);
      ASSERT_EQ(glyph->height, height);
      // A well-formed glyph has exactly stride bytes for each of its height rows.
      ASSERT_EQ(glyph->Rows().size(), static_cast<size_t>(glyph->Stride() * height));
    }
  }
}

}  // namespace
}  // namespace orx
