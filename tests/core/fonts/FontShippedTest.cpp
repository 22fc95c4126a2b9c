// The fonts as installed: GNU Unifont from the system, the small face shipped
// in assets/fonts (and beside the program), where APP.INI sends the editor to
// find them, and the code page that turns panel bytes into code points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "../base/ScratchDir.h"
#include "FontTestSupport.h"
#include "app/AppSettings.h"
#include "base/CodePage.h"
#include "base/IniProfile.h"
#include "tags/PanelCharMap.h"
#include "tags/PanelFonts.h"

namespace orx {
namespace {

const std::string kSystemUnifont = "/usr/share/unifont/unifont.hex";
const std::string kShippedSmall = ORX_SOURCE_DIR "/assets/fonts/orx_small.hex";

// The glyph data of one code point, read straight from a Unifont file.
std::string UnifontLine(const std::string& path, const std::string& code) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(code + ":", 0) == 0) return line.substr(code.size() + 1);
  return {};
}

TEST(FontShipped, SmallFaceHoldsEveryPrintableAsciiCharacter) {
  PanelFont face(PanelFonts::kSmallHeightDots);
  const PanelFont::LoadReport report = face.LoadFile(kShippedSmall);
  ASSERT_TRUE(report.Clean()) << (report.problems.empty() ? "unreadable" : report.problems.front());
  EXPECT_EQ(report.glyphs, 95u);

  const int digitWidth = face.Find(U'0') ? face.Find(U'0')->width : -1;
  for (char32_t cp = 0x20; cp <= 0x7E; ++cp) {
    SCOPED_TRACE(static_cast<char>(cp));
    const auto glyph = face.Find(cp);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->height, 8);
    EXPECT_GE(glyph->width, 2);
    EXPECT_LE(glyph->width, 8);
    bool lit = false;
    for (int y = 0; y < 8; ++y) {
      // The last column keeps neighbouring glyphs apart.
      EXPECT_FALSE(glyph->Dot(glyph->width - 1, y));
      for (int x = 0; x < glyph->width; ++x) lit = lit || glyph->Dot(x, y);
    }
    EXPECT_EQ(lit, cp != U' ');
    // Numbers keep their columns whatever the digits.
    if (cp >= U'0' && cp <= U'9') {
      EXPECT_EQ(glyph->width, digitWidth);
    }
  }
}

TEST(FontShipped, SmallFaceFileIsWhatTheGeneratorWrites) {
  if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  test::ScratchDir dir;
  const std::string out = dir.File("orx_small.hex");
  const std::string command = "python3 " ORX_SOURCE_DIR "/scripts/make_small_font.py " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::ReadFile(out), test::ReadFile(kShippedSmall));
}

TEST(FontShipped, SystemUnifontDrawsItsOwnGlyphs) {
  if (!std::ifstream(kSystemUnifont)) GTEST_SKIP() << kSystemUnifont << " is not installed";
  PanelFonts fonts{CodePage("CP949")};
  std::string error;
  ASSERT_TRUE(fonts.Load(kSystemUnifont, kShippedSmall, &error)) << error;
  EXPECT_GT(fonts.LargeGlyphs().GlyphCount(), 50000u);

  const std::string a = UnifontLine(kSystemUnifont, "0041");
  const std::string ga = UnifontLine(kSystemUnifont, "AC00");
  ASSERT_EQ(a.size(), 32u);
  ASSERT_EQ(ga.size(), 64u);
  const MonoBitmap bitmap = fonts.RenderText("A\xB0\xA1", PanelFace::kLargeNormal);
  EXPECT_EQ(test::ArtOf(bitmap), test::Beside(test::ArtOfHex(a, 8, 16), test::ArtOfHex(ga, 16, 16)));
  EXPECT_EQ(test::ArtOf(fonts.RenderText("A\xB0\xA1", PanelFace::kLargeDouble)), test::Doubled(test::ArtOf(bitmap)));
}

TEST(FontShipped, ProgramFindsTheFontsWhereAppIniSays) {
  test::ScratchDir dir;
  const std::string iniPath = dir.File("APP.INI");
  {
    const AppSettings defaults = AppSettings::Read(IniProfile(iniPath));
    EXPECT_EQ(defaults.UnifontFile("/opt/orx"), "/usr/share/unifont/unifont.hex");
    EXPECT_EQ(defaults.SmallFontFile("/opt/orx"), "/opt/orx/fonts/orx_small.hex");
  }
  struct Case {
    const char* ini;
    const char* unifont;
    const char* small;
  } cases[] = {
      {"[Fonts]\nUnifont=\nSmallFont=\n", "/usr/share/unifont/unifont.hex", "/opt/orx/fonts/orx_small.hex"},
      {"[fonts]\nunifont=/srv/u.hex\nsmallfont=/srv/s.hex\n", "/srv/u.hex", "/srv/s.hex"},
      {"[Fonts]\nUnifont=fonts\\big.hex\nSmallFont=\\fonts\\mine.hex\n", "/opt/orx/fonts/big.hex",
       "/opt/orx/fonts/mine.hex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    test::WriteFile(iniPath, c.ini);
    const AppSettings s = AppSettings::Read(IniProfile(iniPath));
    EXPECT_EQ(s.UnifontFile("/opt/orx"), c.unifont);
    EXPECT_EQ(s.SmallFontFile("/opt/orx"), c.small);
  }

  // The shipped APP.INI and small face beside the program.
  const AppSettings shipped = AppSettings::Read(IniProfile(ORX_RUNTIME_DIR "/APP.INI"));
  EXPECT_EQ(shipped.UnifontFile(ORX_RUNTIME_DIR), "/usr/share/unifont/unifont.hex");
  PanelFont small(PanelFonts::kSmallHeightDots);
  EXPECT_TRUE(small.LoadFile(shipped.SmallFontFile(ORX_RUNTIME_DIR)).Clean());
}

TEST(FontCharMap, PanelCharactersToCodePoints) {
  const PanelCharMap cp949("CP949");
  EXPECT_EQ(cp949.SingleByte('A'), U'A');
  EXPECT_EQ(cp949.DoubleByte(0xB0, 0xA1), U'\uAC00');
  EXPECT_EQ(cp949.DoubleByte(0xA1, 0xA4), U'\u00B7');
  // Pairs that are no single character of the code page.
  EXPECT_EQ(cp949.DoubleByte(0x80, 'A'), PanelCharMap::kNone);
  EXPECT_EQ(cp949.DoubleByte(0xFF, 0xFF), PanelCharMap::kNone);
  EXPECT_EQ(cp949.DoubleByte(0xB0, 0x00), PanelCharMap::kNone);
  EXPECT_EQ(cp949.SingleByte(0x80), PanelCharMap::kNone);

  const PanelCharMap sjis("CP932");
  EXPECT_EQ(sjis.DoubleByte(0x82, 0xA0), U'\u3042');

  // An unknown code page still shows plain ASCII.
  const PanelCharMap unknown("NO-SUCH-PAGE");
  EXPECT_EQ(unknown.SingleByte('A'), U'A');
  EXPECT_EQ(unknown.DoubleByte(0xB0, 0xA1), PanelCharMap::kNone);
}

// Every double-byte pair of the default code page converts without harm
// (some converters swallow a bad pair whole and still report failure).
TEST(FontCharMap, EveryPairOfTheDefaultPageIsSafe) {
  PanelFonts fonts{CodePage("CP949")};
  fonts.LargeGlyphs().LoadText(test::UnifontFixture());
  std::string text;
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 1; trail <= 0xFF; ++trail) {
      text.push_back(static_cast<char>(lead));
      text.push_back(static_cast<char>(trail));
    }
  EXPECT_EQ(fonts.MeasureCells(text, 1).width, 128 * 255 * 32);
  for (size_t i = 0; i < text.size(); i += 256) {
    const MonoBitmap bitmap = fonts.RenderText(std::string_view(text).substr(i, 256), PanelFace::kLargeNormal);
    ASSERT_EQ(bitmap.Width(), 128 * 16);
  }
}

}  // namespace
}  // namespace orx
