// QtPainter on a QImage at one pixel per editor unit, no antialiasing.
// Invariants checked here:
// - a figure with a rectangle never paints outside [left, right) x [top,
//   bottom), and a pen of width w draws its outline in the w outermost
//   rows and columns of it;
// - a line's pen is the w x w square at each end point, both ends included;
// - arcs and pies run counter-clockwise on screen from the start ray to the
//   end ray, the rays taken from the rectangle's centre;
// - a one-bit picture shows 0 bits in the dot colour and 1 bits in the
//   background colour, stretched by whole pixels;
// - inverting mode touches every pixel once, so a second drawing restores
//   the picture bit for bit;
// - a scale transform on the QPainter scales every figure exactly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "PixelCanvas.h"

namespace orx {
namespace {

using test::PixelCanvas;
using test::Picture;

constexpr Color kBlack = MakeColor(0, 0, 0);

bool InBox(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

TEST(QtPainterRectangle, TwoUnitOutlineLiesInsideTheRectangle) {
  PixelCanvas canvas(16, 12);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().DrawRectangle({2, 2, 12, 10});
  const std::vector<std::string> expected = {
      "................",  //
      "................",  //
      "..##########....",  //
      "..##########....",  //
      "..##......##....",  //
      "..##......##....",  //
      "..##......##....",  //
      "..##......##....",  //
      "..##########....",  //
      "..##########....",  //
      "................",  //
      "................",  //
  };
  EXPECT_EQ(Picture(canvas.Rows()), Picture(expected));
}

struct OutlineCase {
  int width;
  Rect rect;  // as passed, possibly with swapped edges
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
  *os << "width " << c.width << " rect " << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
      << c.rect.bottom;
}

class QtPainterOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(QtPainterOutline, CoversTheOuterBandOfWidthW) {
  const OutlineCase c = GetParam();
  const Rect n = c.rect.Normalized();
  PixelCanvas canvas(40, 30);
  canvas.Paint().SetPen(Pen::Solid(kBlack, c.width));
  canvas.Paint().DrawRectangle(c.rect);
  const int w = std::max(1, c.width);
  EXPECT_EQ(canvas.Mismatches([&](int x, int y) {
    return InBox(x, y, n.left, n.top, n.right, n.bottom) &&
           !InBox(x, y, n.left + w, n.top + w, n.right - w, n.bottom - w);
  }),
            "")
      << Picture(canvas.Rows());
}

INSTANTIATE_TEST_SUITE_P(
    Widths, QtPainterOutline,
    ::testing::Values(OutlineCase{1, {3, 4, 20, 15}}, OutlineCase{2, {3, 4, 20, 15}}, OutlineCase{3, {3, 4, 20, 15}},
                      OutlineCase{5, {1, 1, 39, 29}}, OutlineCase{0, {3, 4, 20, 15}},    // 0 draws 1 unit wide
                      OutlineCase{-4, {3, 4, 20, 15}}, OutlineCase{2, {20, 15, 3, 4}},  // swapped corners
                      OutlineCase{2, {5, 5, 9, 9}},    // the two bands meet: all pen
                      OutlineCase{4, {5, 5, 8, 20}},   // pen wider than the box
                      OutlineCase{2, {0, 0, 40, 30}}));  // on the image edges

TEST(QtPainterRectangle, PenOverBrushAndHollowBrushLeavesInside) {
  const Color pen = MakeColor(255, 0, 0), brush = MakeColor(0, 0, 255);
  PixelCanvas canvas(20, 20);
  canvas.Paint().SetPen(Pen::Solid(pen, 2));
  canvas.Paint().SetBrush(Brush::Solid(brush));
  canvas.Paint().DrawRectangle({2, 2, 10, 10});
  canvas.Paint().SetBrush(Brush::Hollow());
  canvas.Paint().DrawRectangle({10, 10, 18, 18});
  EXPECT_EQ(canvas.At(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.At(9, 9), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.At(4, 4), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.At(7, 7), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.At(10, 2), test::kWhite);
  EXPECT_EQ(canvas.At(13, 13), test::kWhite);  // hollow
  EXPECT_EQ(canvas.At(17, 13), qRgb(255, 0, 0));
}

TEST(QtPainterRectangle, InvisiblePenLetsTheBrushFillTheWholeRectangle) {
  PixelCanvas canvas(20, 20);
  canvas.Paint().SetPen(Pen::None());
  canvas.Paint().SetBrush(Brush::Solid(kBlack));
  canvas.Paint().DrawRectangle({3, 5, 11, 9});
  EXPECT_EQ(canvas.Mismatches([](int x, int y) { return InBox(x, y, 3, 5, 11, 9); }), "");
}

TEST(QtPainterFill, FillsExactlyTheRectangleInTheGivenColour) {
  // 0x00BBGGRR: red in the lowest byte.
  PixelCanvas canvas(20, 20);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 3));  // pen and brush play no part
  canvas.Paint().FillRect({4, 3, 9, 17}, 0x00563412);
  EXPECT_EQ(canvas.At(4, 3), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(canvas.At(8, 16), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(canvas.Mismatches([](int x, int y) { return InBox(x, y, 4, 3, 9, 17); }), "");
}

struct LineCase {
  const char* name;
  int width;
  Point from, to;
  Rect covered;  // what the line must cover, exactly
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class QtPainterLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(QtPainterLine, CoversThePenSquareSweptBetweenTheEnds) {
  const LineCase c = GetParam();
  for (bool reversed : {false, true}) {
    PixelCanvas canvas(30, 20);
    canvas.Paint().SetPen(Pen::Solid(kBlack, c.width));
    if (reversed)
      canvas.Paint().DrawLine(c.to, c.from);
    else
      canvas.Paint().DrawLine(c.from, c.to);
    const Rect k = c.covered;
    EXPECT_EQ(canvas.Mismatches([&](int x, int y) { return InBox(x, y, k.left, k.top, k.right, k.bottom); }), "")
        << c.name << (reversed ? " reversed" : "") << Picture(canvas.Rows());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QtPainterLine,
    ::testing::Values(LineCase{"horizontal 1", 1, {3, 5}, {20, 5}, {3, 5, 21, 6}},
                      LineCase{"horizontal 2", 2, {4, 6}, {20, 6}, {4, 6, 22, 8}},
                      LineCase{"vertical 2", 2, {10, 2}, {10, 14}, {10, 2, 12, 16}},
                      LineCase{"vertical 3", 3, {10, 2}, {10, 14}, {10, 2, 13, 17}},
                      LineCase{"one point", 2, {7, 7}, {7, 7}, {7, 7, 9, 9}},
                      LineCase{"one point 1", 1, {7, 7}, {7, 7}, {7, 7, 8, 8}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(QtPainterLine, DiagonalTouchesBothEndDotsAndStaysNearTheLine) {
  PixelCanvas canvas(30, 30);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().DrawLine({4, 4}, {20, 20});
  EXPECT_TRUE(canvas.Ink(4, 4));
  EXPECT_TRUE(canvas.Ink(21, 21));
  EXPECT_TRUE(canvas.Ink(12, 12));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if (canvas.Ink(x, y)) {
        EXPECT_TRUE(InBox(x, y, 3, 3, 23, 23) && std::abs(x - y) <= 2) << x << "," << y << Picture(canvas.Rows());
      }
}

// Runs of ink along row y from x = from to x < to: lengths of the inked runs
// and of the gaps between them.
void Runs(PixelCanvas& canvas, int y, int from, int to, std::vector<int>* ink, std::vector<int>* gaps) {
  int x = from;
  while (x < to) {
    const bool on = canvas.Ink(x, y);
    int n = 0;
    while (x < to && canvas.Ink(x, y) == on) ++x, ++n;
    (on ? ink : gaps)->push_back(n);
  }
}

TEST(QtPainterLine, DotsAndDashesScaleWithThePenAndStayInItsBand) {
  struct Case {
    LineStyle style;
    int width;
  };
  for (const Case c : {Case{LineStyle::kDot, 1}, Case{LineStyle::kDot, 2}, Case{LineStyle::kDash, 1},
                       Case{LineStyle::kDash, 2}, Case{LineStyle::kSolid, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.style) * 10 + c.width);
    PixelCanvas canvas(80, 10);
    canvas.Paint().SetPen(Pen{true, kBlack, c.width, c.style});
    canvas.Paint().DrawLine({2, 4}, {70, 4});
    EXPECT_EQ(canvas.Mismatches([&](int x, int y) { return canvas.Ink(x, y) && InBox(x, y, 2, 4, 70 + c.width, 4 + c.width); }),
              "");
    EXPECT_TRUE(canvas.Ink(2, 4));  // the pattern starts with ink at the start point
    std::vector<int> ink, gaps;
    Runs(canvas, 4, 2, 70, &ink, &gaps);
    ASSERT_FALSE(ink.empty());
    if (c.style == LineStyle::kSolid) {
      EXPECT_TRUE(gaps.empty());
      continue;
    }
    ASSERT_GE(gaps.size(), 3u);
    // Whole runs only: the last run may be cut by the end of the line.
    const int dash = c.style == LineStyle::kDot ? c.width : 3 * c.width;
    for (size_t i = 0; i + 1 < ink.size(); ++i) EXPECT_EQ(ink[i], dash) << i;
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], c.width) << i;
    // Every column of a dash is inked across the pen's whole width.
    for (int x = 2; x < 70; ++x)
      for (int y = 4; y < 4 + c.width; ++y) EXPECT_EQ(canvas.Ink(x, y), canvas.Ink(x, 4)) << x << "," << y;
  }
}

TEST(QtPainterRectangle, DottedOutlineStaysOnTheOutlineBand) {
  PixelCanvas canvas(30, 20);
  canvas.Paint().SetPen(Pen{true, kBlack, 2, LineStyle::kDot});
  canvas.Paint().DrawRectangle({2, 2, 26, 16});
  const std::vector<std::string> rows = canvas.Rows();
  int inked = 0, band = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inBand = InBox(x, y, 2, 2, 26, 16) && !InBox(x, y, 4, 4, 24, 14);
      band += inBand;
      if (rows[y][x] == '#') {
        ++inked;
        EXPECT_TRUE(inBand) << x << "," << y << Picture(rows);
      }
    }
  // Dotted: about half of the band, clearly neither empty nor solid.
  EXPECT_GT(inked, band / 3) << Picture(rows);
  EXPECT_LT(inked, band * 2 / 3) << Picture(rows);
}

TEST(QtPainterEllipse, FilledEllipseFitsItsRectangle) {
  PixelCanvas canvas(40, 30);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().SetBrush(Brush::Solid(kBlack));
  canvas.Paint().DrawEllipse({4, 3, 36, 27});
  const std::vector<std::string> rows = canvas.Rows();
  EXPECT_EQ(rows[15][20], '#');  // centre
  for (Point corner : {Point{4, 3}, Point{35, 3}, Point{4, 26}, Point{35, 26}, Point{6, 5}, Point{33, 24}})
    EXPECT_EQ(rows[corner.y][corner.x], '.') << corner.x << "," << corner.y << Picture(rows);
  // It reaches each edge of the rectangle in the middle, and nothing is
  // painted outside.
  EXPECT_EQ(rows[15][4], '#');
  EXPECT_EQ(rows[15][35], '#');
  EXPECT_EQ(rows[3][20], '#');
  EXPECT_EQ(rows[26][20], '#');
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (!InBox(x, y, 4, 3, 36, 27)) {
        EXPECT_EQ(rows[y][x], '.') << x << "," << y;
      }
}

TEST(QtPainterEllipse, OutlineIsARingOfThePenWidth) {
  PixelCanvas canvas(40, 40);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().DrawEllipse({0, 0, 40, 40});
  const std::vector<std::string> rows = canvas.Rows();
  // Along the middle row: two pixels of pen at each side, hollow between.
  EXPECT_EQ(rows[20].substr(0, 3), "##.") << Picture(rows);
  EXPECT_EQ(rows[20].substr(37), ".##") << Picture(rows);
  EXPECT_EQ(rows[20][20], '.');
  EXPECT_EQ(rows[0][20], '#');
  EXPECT_EQ(rows[1][20], '#');
  EXPECT_EQ(rows[2][20], '.');
}

// Quadrants of a 40 x 40 box around its centre (20, 20), by a pixel well
// inside each: upper right, upper left, lower left, lower right.
const Point kQuadrantPixels[4] = {{28, 11}, {11, 11}, {11, 28}, {28, 28}};
const Point kThree = {40, 20}, kTwelve = {20, 0}, kNine = {0, 20}, kSix = {20, 40};

struct SweepCase {
  const char* name;
  Point start, end;
  const char* quadrants;  // "1" where the quadrant is inside, in the order above
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class QtPainterPie : public ::testing::TestWithParam<SweepCase> {};

TEST_P(QtPainterPie, FillsCounterClockwiseFromStartRayToEndRay) {
  const SweepCase c = GetParam();
  PixelCanvas canvas(40, 40);
  canvas.Paint().SetPen(Pen::None());
  canvas.Paint().SetBrush(Brush::Solid(kBlack));
  canvas.Paint().DrawPie({0, 0, 40, 40}, c.start, c.end);
  std::string got;
  for (Point p : kQuadrantPixels) got += canvas.Ink(p.x, p.y) ? '1' : '0';
  EXPECT_EQ(got, c.quadrants) << c.name << Picture(canvas.Rows());
}

TEST_P(QtPainterPie, ArcRunsTheSameWay) {
  const SweepCase c = GetParam();
  PixelCanvas canvas(40, 40);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().DrawArc({0, 0, 40, 40}, c.start, c.end);
  // Where each quadrant's middle ray (45 degrees off the axes) crosses the
  // pen ring just inside the box.
  const Point onRing[4] = {{33, 6}, {6, 6}, {6, 33}, {33, 33}};
  std::string got;
  for (Point p : onRing) got += canvas.Ink(p.x, p.y) ? '1' : '0';
  EXPECT_EQ(got, c.quadrants) << c.name << Picture(canvas.Rows());
  EXPECT_FALSE(canvas.Ink(20, 20));  // an arc has no radii
}

INSTANTIATE_TEST_SUITE_P(
    Rays, QtPainterPie,
    ::testing::Values(SweepCase{"three_to_twelve", kThree, kTwelve, "1000"},
                      SweepCase{"twelve_to_three", kTwelve, kThree, "0111"},
                      // A gauge's range clockwise from nine o'clock to twelve is
                      // the counter-clockwise sweep from twelve to nine.
                      SweepCase{"twelve_to_nine", kTwelve, kNine, "0100"},
                      SweepCase{"nine_to_three", kNine, kThree, "0011"},
                      SweepCase{"six_to_nine_far_points", {20, 300}, {-100, 20}, "1101"},
                      SweepCase{"same_ray_whole_ellipse", kSix, {20, 30}, "1111"},
                      SweepCase{"start_on_centre", {20, 20}, kTwelve, "1000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtPainterPie, RaysAreTakenAsSeenFromTheCentreOnAFlatEllipse) {
  // 80 x 20: the ray through (50, 0) leaves the centre (40, 10) at 45
  // degrees. The pixel at (50, 5) lies at about 23 degrees, inside the
  // sector from three o'clock; the pixel at (44, 4) at about 58 degrees,
  // outside it.
  PixelCanvas canvas(80, 20);
  canvas.Paint().SetPen(Pen::None());
  canvas.Paint().SetBrush(Brush::Solid(kBlack));
  canvas.Paint().DrawPie({0, 0, 80, 20}, {80, 10}, {50, 0});
  EXPECT_TRUE(canvas.Ink(50, 5)) << Picture(canvas.Rows());
  EXPECT_TRUE(canvas.Ink(70, 8));
  EXPECT_FALSE(canvas.Ink(44, 4)) << Picture(canvas.Rows());
  EXPECT_FALSE(canvas.Ink(70, 12));
}

TEST(QtPainterPie, OutlineDrawsBothRadiiAndStaysInsideTheBox) {
  PixelCanvas canvas(40, 40);
  canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
  canvas.Paint().DrawPie({0, 0, 40, 40}, kThree, kTwelve);
  EXPECT_TRUE(canvas.Ink(30, 20) || canvas.Ink(30, 19));  // radius towards three o'clock
  EXPECT_TRUE(canvas.Ink(20, 10) || canvas.Ink(19, 10));  // radius towards twelve
  EXPECT_TRUE(canvas.Ink(33, 6));                         // the arc
  EXPECT_FALSE(canvas.Ink(28, 11));                       // hollow brush
  EXPECT_FALSE(canvas.Ink(11, 28));
}

MonoBitmap TestBitmap() {
  // 0 = black (a lit dot), 1 = white:
  //   0 1 1
  //   1 0 0
  MonoBitmap bitmap(3, 2, true);
  bitmap.Set(0, 0, false);
  bitmap.Set(1, 1, false);
  bitmap.Set(2, 1, false);
  return bitmap;
}

TEST(QtPainterBitmap, StretchesByTwoIntoBlocksOfDotAndBackgroundColour) {
  const Color dot = MakeColor(0, 0, 200), back = MakeColor(0, 150, 0);
  PixelCanvas canvas(12, 8);
  canvas.Paint().DrawMonoBitmap(TestBitmap(), {2, 2, 8, 6}, dot, back);
  const QRgb qdot = qRgb(0, 0, 200), qback = qRgb(0, 150, 0);
  const MonoBitmap bitmap = TestBitmap();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      QRgb want = test::kWhite;
      if (InBox(x, y, 2, 2, 8, 6)) want = bitmap.Get((x - 2) / 2, (y - 2) / 2) ? qback : qdot;
      EXPECT_EQ(canvas.At(x, y), want) << x << "," << y;
    }
}

TEST(QtPainterBitmap, RowsWiderThanOneByteKeepTheirBits) {
  // 13 dots wide: the second byte of each row holds five dots and three
  // spare bits; a stride mistake would shift the following rows.
  MonoBitmap bitmap(13, 4, true);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 13; ++x) bitmap.Set(x, y, (x * 3 + y * 5) % 7 < 3);
  PixelCanvas canvas(13, 4);
  canvas.Paint().DrawMonoBitmap(bitmap, {0, 0, 13, 4}, kBlack, MakeColor(255, 255, 255));
  EXPECT_EQ(canvas.Mismatches([&](int x, int y) { return !bitmap.Get(x, y); }), "") << Picture(canvas.Rows());
}

TEST(QtPainterBitmap, EmptyPictureOrEmptyTargetDrawsNothing) {
  PixelCanvas canvas(10, 10);
  canvas.Paint().DrawMonoBitmap(MonoBitmap(), {0, 0, 10, 10}, kBlack, kBlack);
  canvas.Paint().DrawMonoBitmap(TestBitmap(), {4, 4, 4, 9}, kBlack, kBlack);
  EXPECT_EQ(canvas.Mismatches([](int, int) { return false; }), "");
}

// A background where neighbouring pixels differ, so that a shifted or
// doubled inversion cannot pass unnoticed.
QRgb Pattern(int x, int y) { return qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13) & 0xFF); }

void DrawEveryFigure(Painter& p) {
  p.SetPen(Pen::Solid(MakeColor(10, 20, 30), 2));
  p.SetBrush(Brush::Solid(MakeColor(200, 100, 50)));
  p.DrawRectangle({2, 2, 20, 14});
  p.DrawEllipse({22, 2, 46, 20});
  p.DrawPie({2, 20, 30, 44}, {30, 32}, {16, 20});
  p.SetPen(Pen{true, 0, 2, LineStyle::kDash});
  p.DrawLine({2, 46}, {58, 46});
  p.DrawRectangle({32, 22, 58, 44});
  p.SetPen(Pen{true, 0, 1, LineStyle::kDot});
  p.DrawArc({34, 24, 56, 42}, {56, 33}, {34, 33});
  p.FillRect({50, 2, 58, 10}, MakeColor(1, 2, 3));
  p.DrawMonoBitmap(TestBitmap(), {48, 12, 54, 16}, 0, 0xFFFFFF);
}

TEST(QtPainterInvert, DrawingTwiceRestoresEveryPixel) {
  QImage image(60, 50, QImage::Format_RGB32);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) image.setPixel(x, y, Pattern(x, y));
  const QImage original = image.copy();
  auto pass = [&image] {
    QPainter qp(&image);
    QtPainter painter(qp);
    painter.SetInvert(true);
    DrawEveryFigure(painter);
  };
  pass();
  const QImage once = image.copy();
  pass();
  EXPECT_TRUE(image == original);
  // The first pass really inverted: exact complements, and only those.
  int inverted = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 60; ++x) {
      const QRgb before = original.pixel(x, y), after = once.pixel(x, y);
      if (after == before) continue;
      EXPECT_EQ(after, before ^ 0x00FFFFFFu) << x << "," << y;
      ++inverted;
    }
  EXPECT_GT(inverted, 500);
}

TEST(QtPainterInvert, FigureWithPenAndBrushInvertsEachPixelOnce) {
  // Outline and inside overlap along the pen; a pixel inverted twice would
  // come back unchanged.
  struct Case {
    const char* name;
    std::function<void(Painter&)> draw;
    std::function<bool(int, int)> inside;
    bool nothingElse = false;  // every other pixel must stay as it was
  };
  const Case cases[] = {
      {"rectangle", [](Painter& p) { p.DrawRectangle({3, 3, 27, 17}); },
       [](int x, int y) { return InBox(x, y, 3, 3, 27, 17); }, true},
      {"dotted rectangle",
       [](Painter& p) {
         p.SetPen(Pen{true, 0, 2, LineStyle::kDot});
         p.DrawRectangle({3, 3, 27, 17});
       },
       [](int x, int y) { return InBox(x, y, 3, 3, 27, 17); }},
      {"outline only",
       [](Painter& p) {
         p.SetBrush(Brush::Hollow());
         p.DrawRectangle({3, 3, 27, 17});
       },
       [](int x, int y) { return InBox(x, y, 3, 3, 27, 17) && !InBox(x, y, 5, 5, 25, 15); }, true},
      {"ellipse centre and rim", [](Painter& p) { p.DrawEllipse({0, 0, 30, 20}); },
       [](int x, int y) { return (x == 15 && (y == 10 || y == 0 || y == 1 || y == 19)) || (y == 10 && (x == 0 || x == 29)); }},
  };
  for (const Case& c : cases) {
    PixelCanvas canvas(30, 20);
    canvas.Paint().SetInvert(true);
    canvas.Paint().SetPen(Pen::Solid(kBlack, 2));
    canvas.Paint().SetBrush(Brush::Solid(kBlack));
    c.draw(canvas.Paint());
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        if (c.inside(x, y)) {
          EXPECT_EQ(canvas.At(x, y), 0xFF000000u) << c.name << " " << x << "," << y;
        } else if (c.nothingElse) {
          EXPECT_EQ(canvas.At(x, y), test::kWhite) << c.name << " " << x << "," << y;
        }
  }
}

TEST(QtPainterInvert, OffAgainPaintsColours) {
  PixelCanvas canvas(10, 10);
  canvas.Paint().SetInvert(true);
  canvas.Paint().FillRect({0, 0, 10, 10}, MakeColor(9, 9, 9));
  canvas.Paint().SetInvert(false);
  canvas.Paint().FillRect({0, 0, 5, 5}, MakeColor(9, 9, 9));
  EXPECT_EQ(canvas.At(1, 1), qRgb(9, 9, 9));
  EXPECT_EQ(canvas.At(7, 7), 0xFF000000u);
}

// Figures whose edges fall on whole units, so that at scale s every unit
// must become exactly s x s pixels.
void DrawStraightFigures(Painter& p) {
  p.SetPen(Pen::Solid(0, 2));
  p.DrawRectangle({2, 2, 14, 10});
  p.SetPen(Pen{true, 0, 1, LineStyle::kDot});
  p.DrawRectangle({16, 2, 30, 12});
  p.SetPen(Pen{true, 0, 2, LineStyle::kDash});
  p.DrawLine({2, 14}, {30, 14});
  p.SetPen(Pen::Solid(0, 1));
  p.DrawLine({20, 16}, {20, 19});
  p.FillRect({3, 16, 8, 19}, 0);
  p.DrawMonoBitmap(TestBitmap(), {10, 16, 16, 20}, 0, 0xFFFFFF);
}

// Small ellipses (the handle marks) are drawn once and copied; the copy must
// give the very dots a direct drawing gives. A translated painter draws
// directly, so the same figure shifted back is the reference.
TEST(QtPainterEllipse, CopiedSmallEllipsesMatchDirectDrawing) {
  struct Style {
    Pen pen;
    Brush brush;
  };
  const Style styles[] = {
      {Pen::Solid(kBlack, 1), Brush::Solid(MakeColor(255, 255, 255))},
      {Pen::Solid(MakeColor(200, 0, 0), 2), Brush::Hollow()},
      {Pen{false, kBlack, 1, LineStyle::kSolid}, Brush::Solid(MakeColor(0, 90, 0))},
      {Pen{true, kBlack, 1, LineStyle::kDot}, Brush::Solid(MakeColor(10, 20, 30))},
  };
  const Rect rects[] = {{3, 3, 9, 9}, {20, 5, 27, 12}, {40, 2, 56, 18}, {60, 4, 63, 7}, {70, 1, 82, 9}};
  for (const Style& style : styles) {
    PixelCanvas copied(90, 24, 1, 0xFF336699);
    PixelCanvas direct(90, 24, 1, 0xFF336699);
    QPainter& shifted = *direct.Painter();
    shifted.translate(5, 7);
    for (int round = 0; round < 2; ++round) {  // the second round copies
      for (const Rect& r : rects) {
        copied.Paint().SetPen(style.pen);
        copied.Paint().SetBrush(style.brush);
        copied.Paint().DrawEllipse(r);
        direct.Paint().SetPen(style.pen);
        direct.Paint().SetBrush(style.brush);
        direct.Paint().DrawEllipse(r.Offset(-5, -7));
      }
    }
    EXPECT_TRUE(copied.Image() == direct.Image()) << "pen width " << style.pen.width;
  }
}

// Solid rectangles on an unscaled painter are filled as plain rectangles;
// they must give the dots of the outline path, also when inverting (each
// pixel once) and over a brush.
TEST(QtPainterRectangle, PlainFillsMatchTheOutlinePath) {
  const Rect rects[] = {{2, 2, 12, 10}, {14, 1, 16, 20}, {18, 3, 30, 5}, {32, 2, 45, 17}, {48, 4, 49, 5}};
  for (bool invert : {false, true}) {
    for (bool brush : {false, true}) {
      for (int width : {1, 2, 3}) {
        PixelCanvas plain(60, 22, 1, 0xFF336699);
        PixelCanvas path(60, 22, 1, 0xFF336699);
        path.Painter()->translate(3, 1);
        for (PixelCanvas* c : {&plain, &path}) {
          c->Paint().SetPen(Pen::Solid(MakeColor(200, 10, 10), width));
          c->Paint().SetBrush(brush ? Brush::Solid(MakeColor(0, 80, 0)) : Brush::Hollow());
          c->Paint().SetInvert(invert);
        }
        for (const Rect& r : rects) {
          plain.Paint().DrawRectangle(r);
          path.Paint().DrawRectangle(r.Offset(-3, -1));
        }
        EXPECT_TRUE(plain.Image() == path.Image()) << "invert " << invert << " brush " << brush << " width " << width;
      }
    }
  }
}

TEST(QtPainterScale, TransformMultipliesEverySize) {
  PixelCanvas one(32, 20, 1), three(32, 20, 3);
  DrawStraightFigures(one.Paint());
  DrawStraightFigures(three.Paint());
  EXPECT_EQ(three.Mismatches([&](int x, int y) { return one.Ink(x / 3, y / 3); }), "") << Picture(three.Rows());
  EXPECT_TRUE(one.Ink(2, 2));  // the scene is not blank
}

TEST(QtPainterScale, EllipseKeepsItsBoxAtScale) {
  PixelCanvas canvas(20, 20, 3);
  canvas.Paint().SetBrush(Brush::Solid(kBlack));
  canvas.Paint().DrawEllipse({2, 2, 18, 18});
  EXPECT_TRUE(canvas.Ink(30, 30));
  EXPECT_TRUE(canvas.Ink(6, 30));   // left edge, unit 2
  EXPECT_TRUE(canvas.Ink(53, 30));  // right edge, unit 17
  EXPECT_FALSE(canvas.Ink(5, 30));
  EXPECT_FALSE(canvas.Ink(54, 30));
  EXPECT_FALSE(canvas.Ink(7, 7));
}

TEST(QtPainterInput, EmptyAndExtremeFiguresAreSafe) {
  PixelCanvas canvas(20, 20);
  Painter& p = canvas.Paint();
  p.SetPen(Pen::Solid(kBlack, 2));
  p.SetBrush(Brush::Solid(kBlack));
  for (const Rect& empty : {Rect{5, 5, 5, 12}, Rect{5, 5, 12, 5}, Rect{}}) {
    p.DrawRectangle(empty);
    p.DrawEllipse(empty);
    p.DrawArc(empty, {0, 0}, {1, 1});
    p.DrawPie(empty, {0, 0}, {1, 1});
    p.FillRect(empty, kBlack);
    p.DrawMonoBitmap(TestBitmap(), empty, kBlack, kBlack);
  }
  p.SetPen(Pen::None());
  p.DrawLine({1, 1}, {15, 15});
  p.DrawArc({0, 0, 20, 20}, {0, 0}, {20, 0});
  EXPECT_EQ(canvas.Mismatches([](int, int) { return false; }), "");

  // Edges at the ends of the int range: differences must not overflow, and
  // a figure far larger than the surface must still paint what it covers.
  PixelCanvas huge(20, 20);
  huge.Paint().SetBrush(Brush::Solid(kBlack));
  huge.Paint().SetPen(Pen::Solid(kBlack, INT_MAX));
  huge.Paint().DrawRectangle({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  huge.Paint().DrawEllipse({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
  huge.Paint().DrawPie({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 0}, {0, INT_MIN});
  huge.Paint().DrawArc({-1000000, -1000000, 1000000, 1000000}, {INT_MAX, 0}, {0, INT_MIN});
  huge.Paint().DrawLine({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX});
  huge.Paint().FillRect({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kBlack);
  EXPECT_TRUE(huge.Ink(10, 10));

  // Small figures, which are copied from pictures, at the ends of the range:
  // the copies' offsets must not overflow either.
  PixelCanvas edges(20, 20);
  for (bool invert : {false, true}) {
    edges.Paint().SetInvert(invert);
    edges.Paint().SetPen(Pen{true, kBlack, 2, LineStyle::kDot});
    edges.Paint().DrawEllipse({INT_MAX - 10, INT_MAX - 10, INT_MAX - 2, INT_MAX - 2});
    edges.Paint().DrawRectangle({INT_MIN, INT_MIN, INT_MIN + 12, INT_MIN + 8});
    edges.Paint().DrawLine({INT_MIN, INT_MIN}, {INT_MIN + 5, INT_MIN + 9});
    edges.Paint().DrawLine({INT_MAX - 9, 0}, {INT_MAX - 1, 7});
  }
  EXPECT_EQ(edges.Mismatches([](int, int) { return false; }), "");
}

TEST(QtPainterState, PainterSettingsComeBackAfterwards) {
  QImage image(4, 4, QImage::Format_RGB32);
  QPainter qp(&image);
  qp.setRenderHint(QPainter::Antialiasing, true);
  qp.setCompositionMode(QPainter::CompositionMode_Multiply);
  {
    QtPainter painter(qp);
    EXPECT_FALSE(qp.testRenderHint(QPainter::Antialiasing));
    painter.SetInvert(true);
    painter.FillRect({0, 0, 2, 2}, 0);
  }
  EXPECT_TRUE(qp.testRenderHint(QPainter::Antialiasing));
  EXPECT_EQ(qp.compositionMode(), QPainter::CompositionMode_Multiply);
}

}  // namespace
}  // namespace orx
