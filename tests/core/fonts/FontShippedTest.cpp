// The fonts as installed: GNU Unifont from the system, the small face shipped
// in assets/fonts (and beside the program), where APP.INI sends the editor to
// find them, and the code page that turns panel bytes into code points.
#include <gtest/gtest.h>
#include <iconv.h>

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

// The table of a double-byte page is built in runs of characters; every
// entry is what converting that one character alone gives (a clean
// conversion of all its bytes to exactly one code point, else none).
TEST(FontCharMap, RunsGiveWhatOneCharacterAtATimeGives) {
  auto alone = [](iconv_t cd, const uint8_t* bytes, size_t count) -> char32_t {
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(bytes[0]), count > 1 ? static_cast<char>(bytes[1]) : '\0'};
    char out[16] = {};
    char* inPtr = in;
    size_t inLeft = count;
    char* outPtr = out;
    size_t outLeft = sizeof out;
    const size_t rc = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc == static_cast<size_t>(-1) || inLeft != 0 || sizeof out - outLeft != 4) return PanelCharMap::kNone;
    const auto* u = reinterpret_cast<const uint8_t*>(out);
    const char32_t cp = char32_t{u[0]} << 24 | char32_t{u[1]} << 16 | char32_t{u[2]} << 8 | u[3];
    return cp <= 0x10FFFF ? cp : PanelCharMap::kNone;
  };
  for (const char* page : {"CP949", "CP932", "SHIFT_JIS", "CP936", "CP950"}) {
    SCOPED_TRACE(page);
    const iconv_t cd = ::iconv_open("UTF-32BE", page);
    if (cd == reinterpret_cast<iconv_t>(-1)) continue;
    const PanelCharMap map(page);
    size_t differences = 0;
    for (int b = 0; b < 0x80; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      differences += map.SingleByte(byte) != alone(cd, &byte, 1);
    }
    size_t known = 0;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
      for (int trail = 0; trail <= 0xFF; ++trail) {
        const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
        const char32_t expected = alone(cd, pair, 2);
        known += expected != PanelCharMap::kNone;
        differences += map.DoubleByte(pair[0], pair[1]) != expected;
      }
    ::iconv_close(cd);
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(known, 5000u);  // a real double-byte page was compared
  }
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
