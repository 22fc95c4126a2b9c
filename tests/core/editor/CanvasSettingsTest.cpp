// Grid, snap and colour settings of the canvas, and showing a screen.
// Invariants: every APP.INI value has a default; a pitch the snap arithmetic
// cannot use never reaches it; what is written reads back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "CanvasTestSupport.h"
#include "base/IniProfile.h"
#include "editor/CRCManager.h"

namespace orx::test {
namespace {

// Writes the given text to a fresh INI file in the temp directory and deletes it on destruction.
// The name joins the process id with a per-process counter, so parallel test processes and several
// instances in one test get distinct files.
class TempIni {
 public:
  explicit TempIni(const std::string& body) {
    m_path = (std::filesystem::temp_directory_path() /
              ("orx_canvas_" + std::to_string(::getpid()) + "_" + std::to_string(s_count++) + ".ini"))
                 .string();
    // The temporary stream is flushed and closed at the end of this statement, before any profile
    // reads the file.
    std::ofstream(m_path) << body;
  }
  ~TempIni() { std::filesystem::remove(m_path); }
  // Each call builds a new IniProfile on the path, so reads see whatever was written through an
  // earlier profile.
  IniProfile Profile() const { return IniProfile(m_path); }
  std::string Text() const {
    std::ifstream in(m_path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  // Declaring it inline lets the static counter be defined inside the class; it starts at zero in
  // each process.
  static inline int s_count = 0;
  std::string m_path;
};

// The expected fields are snap, showGrid, xDot, yDot and style, in that order. Empty text gives
// the defaults. XDot 0, YDot -4 and YDot 70000 each fall back to 8, while XDot 10 is kept.
TEST(EditorCanvasSettings, GridFromAppIni) {
  struct Case {
    const char* body;
    GridSettings expected;
  };
  const Case cases[] = {
      {"", {0, 1, 8, 8, 0}},
      {"[GridSnap]\nSnap=1\nShowGrid=0\nXDot=12\nYDot=16\nStyle=3\n", {1, 0, 12, 16, 3}},
      // A pitch below one dot would divide the snap by zero.
      {"[GridSnap]\nXDot=0\nYDot=-4\n", {0, 1, 8, 8, 0}},
      {"[GridSnap]\nXDot=10\nYDot=70000\n", {0, 1, 10, 8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    TempIni ini(c.body);
    const GridSettings g = CSCREEN::ReadGridSettings(ini.Profile());
    EXPECT_EQ(g.snap, c.expected.snap);
    EXPECT_EQ(g.showGrid, c.expected.showGrid);
    EXPECT_EQ(g.xDot, c.expected.xDot);
    EXPECT_EQ(g.yDot, c.expected.yDot);
    EXPECT_EQ(g.style, c.expected.style);
  }
  // The constructor applies the same rule. A zero pitch becomes 8 dots, and at two editor units
  // per dot that gives 16.
  FakeCanvasHost host;
  CSCREEN canvas(host, GridSettings{0, 1, 0, 0, 0});
  EXPECT_EQ(canvas.PitchX(), 16);
  EXPECT_EQ(canvas.PitchY(), 16);
}

// Passing a profile makes SetGridSettings store the settings, repaint the client area and write
// the GridSnap values, while the other section's key survives in the file.
TEST(EditorCanvasSettings, GridAndSnapOkWritesBackAndRepaints) {
  TempIni ini("[Other]\nKey=keep\n");
  CanvasWorld w;
  const int before = w.host.clientInvalidations;
  const IniProfile profile = ini.Profile();
  EXPECT_TRUE(w.canvas.SetGridSettings(GridSettings{1, 0, 12, 16, 2}, &profile));
  EXPECT_GT(w.host.clientInvalidations, before);
  const GridSettings back = CSCREEN::ReadGridSettings(profile);
  EXPECT_EQ(back.snap, 1);
  EXPECT_EQ(back.showGrid, 0);
  EXPECT_EQ(back.xDot, 12);
  EXPECT_EQ(back.yDot, 16);
  EXPECT_EQ(back.style, 2);
  EXPECT_NE(ini.Text().find("Key=keep"), std::string::npos);
  EXPECT_EQ(w.canvas.Grid().xDot, 12);
}

// Back reads as decimal, Fill as hex and Focus=-1 as 0xFFFFFF. Grid, Select and Outline are
// absent, so they read their defaults. Writing uses unsigned decimal: MakeColor(1, 2, 3) is
// 3·65536 + 2·256 + 1 = 197121, so red is the low byte.
TEST(EditorCanvasSettings, ColoursReadWriteAsUnsignedDecimal) {
  TempIni ini("[Color]\nBack=255\nFill=0x00FF00\nFocus=-1\n");
  CRCManager scheme;
  scheme.ReadColors(ini.Profile());
  EXPECT_EQ(scheme.GetColor(EditorColor::kBack), 255u);
  EXPECT_EQ(scheme.GetColor(EditorColor::kFill), 0x00FF00u);
  EXPECT_EQ(scheme.GetColor(EditorColor::kFocus), 0xFFFFFFu);
  EXPECT_EQ(scheme.GetColor(EditorColor::kGrid), 16777215u);
  EXPECT_EQ(scheme.GetColor(EditorColor::kSelect), 8421504u);
  EXPECT_EQ(scheme.GetColor(EditorColor::kOutline), 3830045u);

  // SetColor must change Generation, and the write and re-read must round-trip all six colours.
  const unsigned generation = scheme.Generation();
  scheme.SetColor(EditorColor::kSelect, MakeColor(1, 2, 3));
  EXPECT_NE(scheme.Generation(), generation);
  ASSERT_TRUE(scheme.WriteColors(ini.Profile()));
  const std::string text = ini.Text();
  EXPECT_NE(text.find("Select=197121"), std::string::npos) << text;
  EXPECT_NE(text.find("Focus=16777215"), std::string::npos) << text;
  CRCManager again;
  again.ReadColors(ini.Profile());
  for (EditorColor c : {EditorColor::kGrid, EditorColor::kBack, EditorColor::kFill, EditorColor::kSelect,
                        EditorColor::kOutline, EditorColor::kFocus})
    EXPECT_EQ(again.GetColor(c), scheme.GetColor(c));

  // ToTagColors maps fill to the dot colour and carries back and select across. The handles get a
  // black outline and a white fill.
  const TagColors tags = scheme.ToTagColors();
  EXPECT_EQ(tags.dot, 0x00FF00u);
  EXPECT_EQ(tags.back, 255u);
  EXPECT_EQ(tags.select, MakeColor(1, 2, 3));
  EXPECT_EQ(tags.handleOutline, MakeColor(0, 0, 0));
  EXPECT_EQ(tags.handleFill, MakeColor(255, 255, 255));
}

// ApplyColors puts the option fill into the tag environment's dot colour, repaints the client area
// and writes the colour to the file.
TEST(EditorCanvasSettings, OptionColoursReachTheTagsAndTheFile) {
  TempIni ini("");
  CanvasWorld w;
  CRCManager scheme;
  ColorSettings colors;
  colors.fill = MakeColor(10, 20, 30);
  const IniProfile profile = ini.Profile();
  const int before = w.host.clientInvalidations;
  EXPECT_TRUE(w.canvas.ApplyColors(scheme, colors, &profile, &w.world.app.TagEnv()));
  EXPECT_EQ(w.world.app.TagEnv().colors.dot, MakeColor(10, 20, 30));
  EXPECT_GT(w.host.clientInvalidations, before);
  CRCManager back;
  back.ReadColors(profile);
  EXPECT_EQ(back.GetColor(EditorColor::kFill), MakeColor(10, 20, 30));
}

// Showing a screen links it to the canvas, opens the screen pane and repaints. Clearing it
// detaches the screen, closes the pane once and makes hit-tests return nothing. It also disables
// the grid command while Option stays enabled.
TEST(EditorCanvasSettings, SetAndClearScreen) {
  TagWorld world;
  FakeCanvasHost host;
  CSCREEN canvas(host);
  canvas.SetScreen(world.screen.get());
  EXPECT_EQ(world.screen->Canvas(), &canvas);
  ASSERT_FALSE(host.panes.empty());
  EXPECT_EQ(host.panes.back(), kScreenPropertyPane);
  EXPECT_GE(host.clientInvalidations, 1);
  // Tags now repaint through the canvas.
  CTag* tag = nullptr;
  ASSERT_EQ(world.screen->AddTag(kTagRect, false, &tag), 0);
  host.invalidated.clear();
  tag->SetEditorRect({20, 20, 60, 60});
  EXPECT_FALSE(host.invalidated.empty());

  canvas.ClearScreen();
  EXPECT_EQ(canvas.GetScreen(), nullptr);
  EXPECT_EQ(host.panesClosed, 1);
  EXPECT_EQ(canvas.TagAt({30, 30}), nullptr);
  EXPECT_FALSE(canvas.IsCommandEnabled(kCmdGridSnap));
  EXPECT_TRUE(canvas.IsCommandEnabled(kCmdOption));
}

// With xDot 12 the pitch is 24 units. Only vertical lines spanning the full canvas height are
// collected. They run from 24 to 360, so no grid line is drawn at x 0.
TEST(EditorCanvasSettings, PaintShowsTheGridAndTheTags) {
  CanvasWorld w(GridSettings{0, 1, 12, 8, 1});
  w.AddRect({20, 20, 60, 60});
  RecordingPainter painter;
  w.canvas.PaintScreen(painter, w.world.app.TagEnv(), 0xFFFFFF);
  std::vector<int> verticals;
  for (const PaintCall& c : painter.Of(PaintCall::kLine))
    if (c.rect.left == c.rect.right && c.rect.top == 0 && c.rect.bottom == kCanvasHeight) verticals.push_back(c.rect.left);
  ASSERT_FALSE(verticals.empty());
  EXPECT_EQ(verticals.front(), 24);
  EXPECT_EQ(verticals.back(), 360);
  EXPECT_FALSE(painter.Of(PaintCall::kRectangle).empty());
}

}  // namespace
}  // namespace orx::test

namespace orx::test {
namespace {

// A text tag at panel (40, 20) has editor left 80. Rebuilding after the messages change must keep
// that corner and still repaint.
TEST(EditorCanvasSettings, TextTagsKeepTheirCornerWhenMessagesChange) {
  CanvasWorld w;
  CTag* text = nullptr;
  ASSERT_EQ(w.Screen().AddTag(kTagText, false, &text), 0);
  text->SetPanelPos(40, 20);
  const Rect before = text->EditorRect();
  ASSERT_EQ(before.left, 80);
  const int repaints = w.host.clientInvalidations;
  w.canvas.OnMessagesChanged();
  EXPECT_EQ(text->EditorRect(), before);
  EXPECT_GT(w.host.clientInvalidations, repaints);
}

}  // namespace
}  // namespace orx::test
