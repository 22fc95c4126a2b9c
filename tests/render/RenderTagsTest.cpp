// Tags drawn through the Qt painter as the canvas and `orx-cli render` show
// them: checked on the pixels of the picture, in the editor colours.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "app/AppContext.h"
#include "project/CImageCatalogue.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "tags/CLampTag.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/CScreenData.h"
#include "tags/CTextTag.h"
#include "tags/ScreenRenderer.h"
#include "tags/ScreenUsage.h"

namespace orx {
namespace {

// Builds an opaque Qt pixel from the red, green and blue channels of an editor colour, so expected
// colours can be compared directly with QImage::pixel.
QRgb ToRgb(Color c) { return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// Starts the application with the runtime directory, so that tag colours, catalogue images and
// fonts load, then gives each test one empty screen to draw on.
class RenderWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Startup(host, ORX_RUNTIME_DIR);
    // The screen keeps pointers to usage and to the app's tag environment, so it is created after
    // Startup and reset in TearDown before Shutdown.
    screen = std::make_unique<CScreenData>(0, 0, 1, "S", &usage, &app.TagEnv());
  }
  void TearDown() override {
    screen.reset();
    app.Shutdown(host);
  }
  // Paints the screen onto a canvas filled with the editor background. Because QPainter is scaled,
  // tag coordinates in editor units each cover scale x scale pixels.
  QImage Render(int scale = 1) {
    QImage image = NewCanvasImage(scale, app.TagEnv().colors.back);
    QPainter qp(&image);
    qp.scale(scale, scale);
    {
      // The inner scope ends the QtPainter's life before qp.end() is called on the underlying
      // QPainter.
      QtPainter painter(qp);
      PaintScreen(painter, *screen, app.TagEnv(), ScreenPaintOptions{});
    }
    qp.end();
    return image;
  }
  QRgb Dot() const { return ToRgb(app.TagEnv().colors.dot); }
  QRgb Back() const { return ToRgb(app.TagEnv().colors.back); }

  AppHost host;
  AppContext app;
  ScreenUsage usage;
  std::unique_ptr<CScreenData> screen;
};

TEST_F(RenderWorld, FilledRectCoversItsDots) {
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagRect, false, &tag), 0);
  auto* rect = static_cast<CRectTag*>(tag);
  rect->SetFill(true);
  ASSERT_TRUE(rect->SetWidth(20));
  ASSERT_TRUE(rect->SetHeight(10));
  // Panel positions are in dots, and each dot is two editor units, so dot (10, 5) starts at unit
  // (20, 10).
  rect->SetPanelPos(10, 5);
  const QImage image = Render();
  // 20 x 10 dots at (10, 5): editor units 20..59 x 10..29.
  EXPECT_EQ(image.pixel(20, 10), Dot());
  // The last covered unit is (10 + 20) x 2 - 1 = 59 across and (5 + 10) x 2 - 1 = 29 down.
  EXPECT_EQ(image.pixel(59, 29), Dot());
  EXPECT_EQ(image.pixel(40, 20), Dot());
  // The units just right of, below and left of the rectangle must stay background.
  EXPECT_EQ(image.pixel(60, 20), Back());
  EXPECT_EQ(image.pixel(40, 30), Back());
  EXPECT_EQ(image.pixel(19, 20), Back());
  // Twice the scale, twice the pixels.
  const QImage big = Render(2);
  // 384 x 2 by 128 x 2.
  EXPECT_EQ(big.size(), QSize(768, 256));
  EXPECT_EQ(big.pixel(40, 20), Dot());
  // At scale 2, editor unit 59 covers pixels 118 and 119, so pixel 119 is the last dot and 120 is
  // the first background pixel.
  EXPECT_EQ(big.pixel(119, 59), Dot());
  EXPECT_EQ(big.pixel(120, 59), Back());
}

TEST_F(RenderWorld, LineIsTwoUnitsThick) {
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagLine, false, &tag), 0);
  auto* line = static_cast<CLineTag*>(tag);
  // A horizontal line on dot row 20 occupies editor rows 40 and 41; its x span of dots 5 to 40
  // covers the sampled units 10 to 73.
  line->SetPoints(5, 20, 40, 20);
  const QImage image = Render();
  for (int x = 10; x < 80; x += 7) {
    EXPECT_EQ(image.pixel(x, 40), Dot()) << x;
    EXPECT_EQ(image.pixel(x, 41), Dot()) << x;
    // The rows just above and below must be background, so the line is exactly two units thick.
    EXPECT_EQ(image.pixel(x, 39), Back()) << x;
    EXPECT_EQ(image.pixel(x, 42), Back()) << x;
  }
}

TEST_F(RenderWorld, LampShowsItsOffPicture) {
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagLamp, false, &tag), 0);
  tag->SetPanelPos(4, 2);
  // Takes the catalogue's lamp picture under this number, which the test expects the lamp to show.
  const CatalogueImage* off = app.Images().Find(kCategoryLamp, 1000);
  ASSERT_NE(off, nullptr);
  ASSERT_FALSE(off->picture.IsEmpty());
  const QImage image = Render();
  // Every dot of the picture is a 2 x 2 block: black bits lit, white bits not.
  for (int y = 0; y < off->picture.Height(); ++y)
    for (int x = 0; x < off->picture.Width(); ++x) {
      // The picture's bits are inverted on the panel: a set bit is drawn in the background colour,
      // a clear bit in the dot colour.
      const QRgb want = off->picture.Get(x, y) ? Back() : Dot();
      // Panel position (4, 2) becomes editor units (8, 4), and each picture dot covers a 2 x 2
      // block.
      const int px = 8 + 2 * x, py = 4 + 2 * y;
      ASSERT_EQ(image.pixel(px, py), want) << x << "," << y;
      // Checking the block's top-left and bottom-right pixels confirms the 2 x 2 size.
      ASSERT_EQ(image.pixel(px + 1, py + 1), want) << x << "," << y;
    }
}

TEST_F(RenderWorld, TextTagDrawsTheLargeFace) {
  // Without large-face glyphs there is nothing to compare, so the test is skipped instead of
  // failing.
  if (app.Fonts().LargeGlyphs().GlyphCount() == 0) GTEST_SKIP() << "no unifont on this machine";
  CTag* tag = nullptr;
  ASSERT_EQ(screen->AddTag(kTagText, false, &tag), 0);
  auto* text = static_cast<CTextTag*>(tag);
  text->SetText("H");
  text->SetPanelPos(0, 0);
  // One large-face character is 8 x 16 dots, so "H" at the origin fills editor units 0..15 by
  // 0..31.
  ASSERT_EQ(text->EditorRect(), (Rect{0, 0, 16, 32}));
  const MonoBitmap glyph = app.Fonts().RenderText("H", PanelFace::kLargeNormal);
  ASSERT_EQ(glyph.Width(), 8);
  ASSERT_EQ(glyph.Height(), 16);
  const QImage image = Render();
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const QRgb want = glyph.Get(x, y) ? Back() : Dot();
      lit += want == Dot();
      // Samples the top-left unit of each 2 x 2 block of the glyph.
      ASSERT_EQ(image.pixel(2 * x, 2 * y), want) << x << "," << y;
    }
  // Requiring more than ten lit dots keeps a blank glyph, drawn as all background, from passing.
  EXPECT_GT(lit, 10);
}

}  // namespace
}  // namespace orx
