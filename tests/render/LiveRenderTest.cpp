// The display as the running panel shows it, drawn through the Qt painter in
// the editor colours. Expectations come from elsewhere: the editor's own
// drawing of a text tag holding the expected text (or of the same tag where
// its preview shows the same level), the catalogue's pictures dot by dot,
// and counted lit dots inside a graph.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "project/CImageCatalogue.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "resources/CMessageTable.h"
#include "runtime/LiveRenderer.h"
#include "tags/CButtonTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CGraphTag.h"
#include "tags/CLampTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CPieTag.h"
#include "tags/CScreenData.h"
#include "tags/CTextTag.h"
#include "tags/ScreenRenderer.h"
#include "tags/ScreenUsage.h"

namespace orx {
namespace {

// Turns an editor colour into an opaque QRgb, the form `QImage::pixel` returns, so `Dot()` and
// `Back()` can be compared with painted pixels directly.
QRgb ToRgb(Color c) { return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// Pixels where two pictures differ, with the first few places for a failure.
std::string Difference(const QImage& a, const QImage& b) {
  // Returning early on a size mismatch keeps the loop below from reading past the end of the
  // smaller picture.
  if (a.size() != b.size()) return "sizes differ";
  // `count` counts every differing pixel, because `count++` runs whenever the two pixels differ.
  // Only the first eight places are listed: with 10 differing pixels the result reads "10 pixels
  // differ:" followed by eight places.
  int count = 0;
  std::string where;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ < 8)
        where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  // An empty string means the pictures are identical, which is why the tests compare the result
  // with "".
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ:" + where;
}

// Two screens share one `ScreenUsage` and the app's tag environment. `live` is painted as the
// running panel shows it, and `reference` holds the text tags the editor draws for comparison.
class LiveWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Startup comes before the screens are built, because both are handed `app.TagEnv()`.
    app.Startup(host, ORX_RUNTIME_DIR);
    live = std::make_unique<CScreenData>(0, 0, 1, "Live", &usage, &app.TagEnv());
    reference = std::make_unique<CScreenData>(1, 0, 1, "Reference", &usage, &app.TagEnv());
  }
  // The screens are released before `Shutdown`, the reverse of `SetUp`, since they were given
  // pointers into `app` and `usage`.
  void TearDown() override {
    live.reset();
    reference.reset();
    app.Shutdown(host);
  }
  // Text-drawing tests skip themselves when the large glyph set is empty, because every picture
  // would then be blank and compare equal.
  bool HasFonts() const { return app.Fonts().LargeGlyphs().GlyphCount() > 0; }

  template <typename T>
  T* Add(CScreenData& screen, int kind, int x, int y) {
    CTag* tag = nullptr;
    if (screen.AddTag(kind, false, &tag) != CScreenData::kAdded) return nullptr;
    tag->SetPanelPos(x, y);
    return dynamic_cast<T*>(tag);
  }
  // The editor's drawing of a text tag that holds `text` at (x, y).
  CTextTag* ReferenceText(const std::string& text, int x, int y, bool reverse = false) {
    auto* tag = Add<CTextTag>(*reference, kTagText, 0, 0);
    tag->SetText(text);
    tag->SetReverse(reverse);
    tag->SetPanelPos(x, y);
    return tag;
  }

  // Paints `live` at scale 1 onto a fresh canvas filled with the background colour, using the
  // per-tag values in `state`.
  QImage RenderLive(const LiveScreenState& state) {
    QImage image = NewCanvasImage(1, app.TagEnv().colors.back);
    QPainter qp(&image);
    {
      // `QtPainter` lives in its own block so it is destroyed before `qp.end()` closes the image.
      QtPainter painter(qp);
      PaintLiveScreen(painter, *live, app.TagEnv(), state);
    }
    qp.end();
    return image;
  }
  // Gives every tag on `live` the same raw value. The state holds one entry per tag present at the
  // time of the call.
  QImage RenderLive(uint32_t raw) {
    LiveScreenState state;
    state.tags.resize(live->TagCount());
    for (TagLiveValue& v : state.tags) v.raw = raw;
    return RenderLive(state);
  }
  // `marks` switches the editor's selection marks; it is off by default, so the picture can match
  // a live one.
  QImage RenderEditor(const CScreenData& screen, bool marks = false) {
    QImage image = NewCanvasImage(1, app.TagEnv().colors.back);
    QPainter qp(&image);
    {
      QtPainter painter(qp);
      ScreenPaintOptions options;
      options.selectionMarks = marks;
      PaintScreen(painter, screen, app.TagEnv(), options);
    }
    qp.end();
    return image;
  }
  // The rect is half-open (right and bottom are excluded), and only exact dot-coloured pixels
  // count. Each panel dot covers 2×2 pixels, so callers divide by 4 or multiply dot counts by 4.
  int CountDots(const QImage& image, const Rect& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += image.pixel(x, y) == Dot();
    return n;
  }
  QRgb Dot() const { return ToRgb(app.TagEnv().colors.dot); }
  QRgb Back() const { return ToRgb(app.TagEnv().colors.back); }

  AppHost host;
  AppContext app;
  ScreenUsage usage;
  std::unique_ptr<CScreenData> live;
  std::unique_ptr<CScreenData> reference;
};

// ---- Digit ----

struct DigitPixelCase {
  const char* name;
  uint16_t dataSize, format;
  bool isSigned;
  int total, fraction;
  bool fillZero;
  uint32_t raw;
  // The text an editor text tag must hold to draw exactly what the digit shows for `raw`.
  const char* shown;
};

// For the first case, 0xFB2E read as a signed word is -1234; two fraction digits make it -12.34,
// and a leading blank pads it to five digits plus sign and point, giving " -12.34". For the
// overflow case, 1234 needs four digits but only three are allowed, so it shows "***".
TEST_F(LiveWorld, DigitShowsItsValueAsTheEditorDrawsThatText) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  const DigitPixelCase cases[] = {
      {"signed fraction", kSizeWord, kFormatDec, true, 5, 2, false, 0xFB2E, " -12.34"},
      {"fill zeroes", kSizeWord, kFormatDec, false, 5, 0, true, 42, "00042"},
      {"hex", kSizeWord, kFormatHex, false, 4, 0, false, 0x1A, "  1A"},
      {"bcd", kSizeLong, kFormatBcd, false, 8, 0, false, 0x20261213, "20261213"},
      {"overflow", kSizeWord, kFormatDec, false, 3, 0, false, 1234, "***"},
  };
  for (const DigitPixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both screens are emptied for each case, so `RenderLive(raw)` sees only this case's digit and
    // the reference holds only its text.
    live->RemoveAll();
    reference->RemoveAll();
    auto* digit = Add<CDigitTag>(*live, kTagDigit, 12, 20);
    digit->SetDisplayFormat(c.format);
    digit->SetDataSize(c.dataSize);
    digit->SetSigned(c.isSigned);
    digit->SetTotalDigits(c.total);
    digit->SetFraction(c.fraction);
    digit->SetFillZero(c.fillZero);
    const CTextTag* expected = ReferenceText(c.shown, 12, 20);
    // With equal rects, a pixel difference can come only from the drawn text and not from its
    // placement.
    ASSERT_EQ(digit->EditorRect(), expected->EditorRect());

    const QImage shown = RenderLive(c.raw);
    EXPECT_EQ(Difference(shown, RenderEditor(*reference)), "");
    // This guards against both pictures being blank, which would pass the comparison trivially.
    EXPECT_GT(CountDots(shown, digit->EditorRect()), 20);
  }
}

TEST_F(LiveWorld, DigitWhoseValueIsItsSampleLooksAsInTheEditor) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  auto* digit = Add<CDigitTag>(*live, kTagDigit, 3, 10);
  digit->SetSigned(true);
  digit->SetFraction(2);
  digit->SetFillZero(true);
  // The sample, a signed value with two fraction digits and zero fill, equals what 0xFB2E (-1234)
  // shows. So the live picture must match the editor's own drawing of the same tag.
  ASSERT_EQ(digit->Sample(), "-012.34");
  EXPECT_EQ(Difference(RenderLive(0xFB2E), RenderEditor(*live)), "");
  // Another value is another picture.
  EXPECT_NE(Difference(RenderLive(0x04D2), RenderEditor(*live)), "");
}

// The small face's blank is narrower than its digits: the value keeps its
// last digit where the sample's last digit is.
TEST_F(LiveWorld, SmallFontDigitEndsAtTheRightEdge) {
  if (app.Fonts().SmallGlyphs().GlyphCount() == 0) GTEST_SKIP() << "no small face";
  auto* digit = Add<CDigitTag>(*live, kTagDigit, 20, 6);
  digit->SetSmallFont(true);
  const Rect rect = digit->EditorRect();
  auto* expected = Add<CTextTag>(*reference, kTagText, 0, 0);
  expected->SetSmallFont(true);
  expected->SetText("42");
  // `shift` is the digit field's extra width over the text "42". It must be even to convert into
  // whole panel dots; dividing `rect.left + shift` by 2 places the text so its right edge meets
  // the digit's, as asserted below.
  const int shift = rect.Width() - expected->EditorRect().Width();
  ASSERT_GT(shift, 0);
  ASSERT_EQ(shift % 2, 0);
  expected->SetPanelPos((rect.left + shift) / 2, 6);
  ASSERT_EQ(expected->EditorRect().right, rect.right);

  const QImage shown = RenderLive(42);
  EXPECT_EQ(Difference(shown, RenderEditor(*reference)), "");
  EXPECT_GT(CountDots(shown, rect), 10);
}

TEST_F(LiveWorld, FocusedDigitSwapsItsColoursAndShowsTheEntry) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  Add<CDigitTag>(*live, kTagDigit, 0, 0);  // 5 digits, unsigned
  LiveScreenState state;
  state.tags.resize(1);
  state.tags[0].raw = 7;
  state.tags[0].focused = true;
  // A reversed reference text stands for the swapped colours: the value 7 right-aligned in five
  // columns.
  ReferenceText("    7", 0, 0, true);
  EXPECT_EQ(Difference(RenderLive(state), RenderEditor(*reference)), "");

  // While the operator types, the typed digits stand right-aligned.
  state.tags[0].editing = true;
  // The typed "12" replaces the value 7 and is right-aligned in the same five columns, giving "
  // 12".
  state.tags[0].entry = "12";
  reference->RemoveAll();
  ReferenceText("   12", 0, 0, true);
  EXPECT_EQ(Difference(RenderLive(state), RenderEditor(*reference)), "");
}

TEST_F(LiveWorld, TagWithoutStateShowsZero) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  auto* digit = Add<CDigitTag>(*live, kTagDigit, 4, 4);
  digit->SetFillZero(true);
  ReferenceText("00000", 4, 4);
  // An empty state has no entry for the tag, so it shows zero; zero fill draws all five columns as
  // "00000".
  EXPECT_EQ(Difference(RenderLive(LiveScreenState{}), RenderEditor(*reference)), "");
}

// ---- Message ----

TEST_F(LiveWorld, MessageShowsTheEntryOfItsValueOrNothing) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  ASSERT_EQ(app.Messages().Add(501, "Run"), 0);
  ASSERT_EQ(app.Messages().Add(502, "Off"), 0);
  auto* message = Add<CMessageTag>(*live, kTagMessage, 8, 8);
  ASSERT_EQ(message->AddEntry(1, 501), CMessageTag::kAdded);
  ASSERT_EQ(message->AddEntry(2, 502), CMessageTag::kAdded);
  message->Refresh();
  const Rect rect = message->EditorRect();

  ReferenceText("Off", 8, 8);
  // Raw value 2 selects the second entry, message 502, so the reference holds its text "Off".
  const QImage withEntry = RenderLive(2);
  EXPECT_EQ(Difference(withEntry, RenderEditor(*reference)), "");
  EXPECT_GT(CountDots(withEntry, rect), 20);

  // No entry: the background only, the tag's place unchanged.
  const QImage none = RenderLive(3);
  // Value 3 has no entry, so no dot may be lit anywhere on the canvas.
  EXPECT_EQ(CountDots(none, {0, 0, kCanvasWidth, kCanvasHeight}), 0);
  EXPECT_EQ(message->EditorRect(), rect);
}

// ---- Clock ----

TEST_F(LiveWorld, ClockShowsThePanelTime) {
  if (!HasFonts()) GTEST_SKIP() << "no unifont on this machine";
  auto* full = Add<CClockTag>(*live, kTagClock, 0, 0);
  full->SetDisplayFormat(0);
  auto* weekday = Add<CClockTag>(*live, kTagClock, 0, 40);
  weekday->SetDisplayFormat(13);
  LiveScreenState state;
  state.clock = PanelClockTime{2026, 3, 5, 7, 8, 9};  // a Thursday

  ReferenceText("2026/03/05 07:08:09", 0, 0);
  ReferenceText("Thu", 0, 40);
  EXPECT_EQ(Difference(RenderLive(state), RenderEditor(*reference)), "");
}

// ---- Lamp and button ----

TEST_F(LiveWorld, LampShowsTheOnPictureWhenItsBitIsTheOnValue) {
  const CatalogueImage* off = app.Images().Find(kCategoryLamp, 1000);
  const CatalogueImage* on = app.Images().Find(kCategoryLamp, 1001);
  // Both pictures must exist and be non-empty, or every comparison below would be meaningless.
  ASSERT_TRUE(off && on && !off->picture.IsEmpty() && !on->picture.IsEmpty());
  auto* lamp = Add<CLampTag>(*live, kTagLamp, 4, 2);
  const Rect rect = lamp->EditorRect();

  struct Case {
    int onValue;
    uint32_t raw;
    const MonoBitmap* expected;
  };
  // An on value of 1 shows the on picture for raw 1; an on value of 0 reverses this, so raw 0
  // shows the on picture.
  for (const Case c : {Case{1, 0, &off->picture}, Case{1, 1, &on->picture}, Case{0, 0, &on->picture},
                       Case{0, 1, &off->picture}}) {
    ASSERT_TRUE(lamp->SetOnValue(c.onValue));
    const QImage image = RenderLive(c.raw);
    const MonoBitmap& pic = *c.expected;
    // The off picture sets the size; the picture shown fills it.
    const int sx = rect.Width() / pic.Width(), sy = rect.Height() / pic.Height();
    int mismatches = 0;
    for (int y = 0; y < rect.Height(); ++y)
      for (int x = 0; x < rect.Width(); ++x) {
        // A set picture bit paints background and a clear bit paints a dot.
        const QRgb want = pic.Get(x / sx, y / sy) ? Back() : Dot();
        mismatches += image.pixel(rect.left + x, rect.top + y) != want;
      }
    EXPECT_EQ(mismatches, 0) << "on value " << c.onValue << " raw " << c.raw;
  }
  // The two pictures really differ, so the cases above can tell them apart.
  bool differ = false;
  // Both pictures are read over the off picture's size.
  for (int y = 0; y < off->picture.Height(); ++y)
    for (int x = 0; x < off->picture.Width(); ++x) differ |= off->picture.Get(x, y) != on->picture.Get(x, y);
  EXPECT_TRUE(differ);
}

TEST_F(LiveWorld, FocusedButtonSwapsItsColours) {
  const CatalogueImage* on = app.Images().Find(kCategoryButton, 2003);
  ASSERT_TRUE(on && !on->picture.IsEmpty());
  auto* button = Add<CButtonTag>(*live, kTagButton, 10, 10);
  // The catalogue picture fetched above must be the button's on image, or the comparison would
  // test another picture.
  ASSERT_EQ(button->OnImage(), 2003);
  LiveScreenState state;
  state.tags.resize(1);
  state.tags[0].raw = 1;
  state.tags[0].focused = true;
  const QImage image = RenderLive(state);
  const Rect rect = button->EditorRect();
  const MonoBitmap& pic = on->picture;
  int mismatches = 0;
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) {
      const QRgb want = pic.Get(x, y) ? Dot() : Back();  // swapped
      // Only the top-left pixel of each 2×2 block is checked.
      mismatches += image.pixel(rect.left + 2 * x, rect.top + 2 * y) != want;
    }
  EXPECT_EQ(mismatches, 0);
}

// ---- Bar graph ----

TEST_F(LiveWorld, BarFillsToItsValueBetweenMinAndMax) {
  auto* bar = Add<CGraphTag>(*live, kTagBar, 20, 4);  // 16 x 48 dots, upward
  const Rect r = bar->EditorRect();
  ASSERT_EQ(r.Width(), 32);
  ASSERT_EQ(r.Height(), 96);
  // The bar runs between the scales: dots 3..12 across, all 48 dots along.
  const Rect inside{r.left + 6, r.top, r.left + 26, r.bottom};

  struct Case {
    const char* name;
    bool isSigned;
    int32_t minimum, maximum;
    uint32_t raw;
    int litRowsFromBottom;  // dots
  };
  const Case cases[] = {
      {"min", false, 0, 100, 0, 0},
      {"mid", false, 0, 100, 50, 24},
      {"max", false, 0, 100, 100, 48},
      {"quarter", false, 0, 100, 25, 12},
      {"above max", false, 0, 100, 150, 48},
      {"below min", false, 10, 100, 5, 0},
      {"signed low", true, -100, 100, 0xFF9C /* -100 */, 0},
      {"signed zero", true, -100, 100, 0, 24},
      {"signed below", true, -100, 100, 0x8000, 0},
      {"empty range", false, 100, 100, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->Address().SetSigned(c.isSigned);
    // Signed limits are passed as raw 32-bit values; -100 keeps its bit pattern through the cast.
    bar->Address().SetMinimum(static_cast<uint32_t>(c.minimum));
    bar->Address().SetMaximum(static_cast<uint32_t>(c.maximum));
    const QImage image = RenderLive(c.raw);
    EXPECT_EQ(CountDots(image, inside), c.litRowsFromBottom * 10 * 4);
    // Filled from the bottom up.
    const int boundary = r.bottom - 2 * c.litRowsFromBottom;
    EXPECT_EQ(CountDots(image, {inside.left, boundary, inside.right, inside.bottom}), c.litRowsFromBottom * 40);
    // Only the half-full case is compared with the editor, since the editor's preview draws the
    // bar half full.
    if (c.litRowsFromBottom == 24) {
      EXPECT_EQ(Difference(image, RenderEditor(*live)), "");
    }
  }
}

TEST_F(LiveWorld, BarGrowsInItsDirection) {
  auto* bar = Add<CGraphTag>(*live, kTagBar, 0, 0);
  ASSERT_TRUE(bar->SetDirection(CGraphTag::kRightward));  // 48 x 16 dots
  bar->Address().SetMaximum(4);
  const Rect r = bar->EditorRect();
  ASSERT_EQ(r.Width(), 96);
  // Raw 1 of the range 0..4 is a quarter, so 12 of the 48 dots are lit, all within the leftmost 24
  // editor units.
  const QImage image = RenderLive(1);  // a quarter: 12 dots from the left
  const Rect across{r.left, r.top + 6, r.right, r.top + 26};
  EXPECT_EQ(CountDots(image, across), 12 * 10 * 4);
  EXPECT_EQ(CountDots(image, {r.left, across.top, r.left + 24, across.bottom}), 12 * 10 * 4);
}

// ---- Trend graph ----

TEST_F(LiveWorld, TrendPlotsTheNewestSamplesFromTheLeft) {
  auto* trend = Add<CGraphTag>(*live, kTagTrend, 0, 0);  // 75 x 35 dots, 20 samples
  trend->Address().SetMaximum(100);
  ASSERT_EQ(trend->SamplingNumber(), 20);
  auto render = [&](std::vector<uint32_t> history) {
    LiveScreenState state;
    state.tags.resize(1);
    state.tags[0].history = std::move(history);
    return RenderLive(state);
  };
  // Top row of the plot (dot row 0), right of the value axis's tick.
  auto topDots = [&](const QImage& image, int fromDot, int toDot) {
    return CountDots(image, {2 * fromDot, 0, 2 * toDot, 2}) / 4;
  };

  // Five samples at the maximum: a line along the top from dot 1 to
  // 1 + 4 * 73 / 19 = 16.
  const QImage five = render(std::vector<uint32_t>(5, 100));
  // Dots 3 to 16 are the line's part right of the tick, which is 14 dots.
  EXPECT_EQ(topDots(five, 3, 17), 14);
  EXPECT_EQ(topDots(five, 17, 75), 0);

  // A full history reaches the right edge.
  const QImage fullHistory = render(std::vector<uint32_t>(20, 100));
  // Dots 3 to 74 make 72 dots: the line reaches the right edge.
  EXPECT_EQ(topDots(fullHistory, 3, 75), 72);

  // One sample more scrolls the oldest out. A maximum first sample draws
  // a steep line down from the top-left while it is one of the newest
  // twenty, and is gone after.
  std::vector<uint32_t> history(20, 0);
  history[0] = 100;
  const Rect nearTopLeft{2, 6, 10, 14};  // dots 1..4 across, 3..6 down
  EXPECT_GT(CountDots(render(history), nearTopLeft), 0);
  // The 21st sample pushes the maximum first sample out of the newest twenty.
  history.push_back(0);
  const QImage scrolled = render(history);
  EXPECT_EQ(CountDots(scrolled, nearTopLeft), 0);
  // Zero sits just above the time axis (dot row 33) across the width.
  EXPECT_EQ(CountDots(scrolled, {2, 66, 148, 68}) / 4, 73);
}

// ---- Pie graph ----

TEST_F(LiveWorld, PieIndicatorFollowsTheValue) {
  auto* pie = Add<CPieTag>(*live, kTagPie, 10, 0);  // 0..180 degrees
  pie->Address().SetMaximum(90);
  // A third of the range is where the editor's preview puts it.
  EXPECT_EQ(Difference(RenderLive(30), RenderEditor(*live)), "");
  const Rect r = pie->EditorRect();
  const int atMin = CountDots(RenderLive(0), r);
  const int atThird = CountDots(RenderLive(30), r);
  const int atMax = CountDots(RenderLive(90), r);
  EXPECT_LT(atMin, atThird);
  EXPECT_LT(atThird, atMax);
  // A value past the maximum draws the same as the maximum.
  EXPECT_EQ(CountDots(RenderLive(500), r), atMax);
}

// ---- Rotate and move ----

TEST_F(LiveWorld, RotateShowsThePictureOfItsFrame) {
  auto* motor = Add<CMotorTag>(*live, kTagRotate, 30, 10);
  const Rect rect = motor->EditorRect();
  for (const int frame : {0, 1, 2, 5}) {
    // Frame 5 expects image index 1, so the expected picture wraps over the four images.
    const uint16_t id = motor->Images()[static_cast<size_t>(frame % 4)];
    const CatalogueImage* image = app.Images().Find(kCategoryRotate, id);
    ASSERT_TRUE(image && !image->picture.IsEmpty()) << id;
    LiveScreenState state;
    state.tags.resize(1);
    state.tags[0].frame = frame;
    const QImage shown = RenderLive(state);
    const MonoBitmap& pic = image->picture;
    int mismatches = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        mismatches += shown.pixel(rect.left + 2 * x, rect.top + 2 * y) != (pic.Get(x, y) ? Back() : Dot());
    EXPECT_EQ(mismatches, 0) << "frame " << frame;
  }
}

TEST_F(LiveWorld, MovePictureTravelsWithTheValues) {
  const CatalogueImage* image = app.Images().Find(kCategoryMove, CMobileTag::kImage);
  ASSERT_TRUE(image && !image->picture.IsEmpty());
  const MonoBitmap& pic = image->picture;
  auto* move = Add<CMobileTag>(*live, kTagMove, 0, 0);  // with outline
  ASSERT_TRUE(move->SetWidth(20));
  ASSERT_TRUE(move->SetHeight(10));
  move->XAddress().SetMaximum(100);
  move->YAddress().SetMaximum(100);
  struct Case {
    bool xAxis;
    uint32_t rawX, rawY;
    int dx, dy;  // dots right and up from the bottom-left corner
  };
  // The shift is raw × 20 / 100 across and raw × 10 / 100 up, clamped at the maximum, so 1000
  // across stays at 20. With the X axis off, nothing moves across and raw2 = 30 lifts the picture
  // 3 dots.
  for (const Case c : {Case{true, 0, 0, 0, 0}, Case{true, 100, 100, 20, 10}, Case{true, 50, 50, 10, 5},
                       Case{true, 1000, 0, 20, 0}, Case{false, 100, 30, 0, 3}}) {
    move->SetXAxis(c.xAxis);
    const Rect r = move->EditorRect();
    LiveScreenState state;
    state.tags.resize(1);
    state.tags[0].raw = c.rawX;
    state.tags[0].raw2 = c.rawY;
    const QImage shown = RenderLive(state);
    // Two editor units skip the outline; each dot of travel adds two more.
    const int left = r.left + 2 + 2 * c.dx;
    // The picture's top is found from the frame's bottom, less the outline, the travel up and the
    // picture's own height.
    const int top = r.bottom - 2 - 2 * c.dy - 2 * pic.Height();
    int mismatches = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x)
        mismatches += shown.pixel(left + 2 * x, top + 2 * y) != (pic.Get(x, y) ? Back() : Dot());
    EXPECT_EQ(mismatches, 0) << c.rawX << "," << c.rawY;
    // Inside the frame, the picture's dots and nothing else.
    int lit = 0;
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) lit += !pic.Get(x, y);
    // Shrinking by 2 leaves out the outline, so only the picture's clear bits, 4 pixels each, may
    // be lit.
    EXPECT_EQ(CountDots(shown, r.Inflated(-2)), lit * 4) << c.rawX << "," << c.rawY;
  }
}

// ---- The screen ----

TEST_F(LiveWorld, ShowsNoEditorFramesOrSelection) {
  auto* lamp = Add<CLampTag>(*live, kTagLamp, 0, 0);
  auto* bar = Add<CGraphTag>(*live, kTagBar, 40, 0);
  bar->Address().SetMaximum(2);
  // The lamp is selected so the editor picture with marks differs from the live one.
  ASSERT_TRUE(live->AddToSelection(lamp));
  LiveScreenState state;
  state.tags.resize(2);
  state.tags[1].raw = 1;  // half, as the preview
  const QImage shown = RenderLive(state);
  // The canvas marks the selected lamp and frames the bar; the panel shows
  // the tags alone.
  EXPECT_EQ(Difference(shown, RenderEditor(*live, false)), "");
  // This check proves the marks really appear in the editor picture, so the equality above is not
  // trivial.
  EXPECT_NE(Difference(shown, RenderEditor(*live, true)), "");
}

}  // namespace
}  // namespace orx
