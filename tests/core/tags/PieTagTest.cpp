// The pie graph tag, the square-keeping handle drag it shares with the circle
// tag, and the data-source behaviour of all three graph kinds. Invariants:
// - the radius follows ((width / 2) + 1) / 2 of the box, so the page's
//   (2r - 1)-dot box and the natural 2r-dot box both read back as r;
// - the painter's arcs and pies run counter-clockwise, the pie's range
//   clockwise: every sector drawn must cover exactly the documented range;
// - canonical records survive decode and encode byte for byte; the only
//   normalisation is reverse non-zero -> 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "TagTestSupport.h"
#include "tags/CGraphTag.h"
#include "tags/CPieTag.h"
#include "tags/SquareHandleDrag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Fixture whose Make attaches each tag to the world's canvas and environment. Unlike the lamp
// fixture it calls no Rebuild, and it passes its arguments to the constructor, such as the graph
// kind for CGraphTag.
class TagGraphPieTest : public ::testing::Test {
 protected:
  template <typename T, typename... Args>
  std::unique_ptr<T> Make(Args... args) {
    auto tag = std::make_unique<T>(args...);
    tag->Attach(&world.canvas, &world.app.TagEnv());
    return tag;
  }
  // The colours the tag draws with, taken from the environment it is attached to.
  const TagColors& Colors() const { return world.app.TagEnv().colors; }

  TagWorld world;
};

// ---- Square-keeping drag ----

TEST(TagGraphSquareDrag, FollowsTheHandleAndStaysSquare) {
  // A 40 x 40 box at (100, 20). As the cases show, handles 1, 3, 5 and 7 are the corners clockwise
  // from top-left, and 2, 4, 6 and 8 are the side middles.
  const Rect box{100, 20, 140, 60};
  struct Case {
    int handle;
    Point p;
    Rect expected;
  } cases[] = {
      {5, {160, 70}, {100, 20, 160, 80}},   // corner: the longer side wins, top-left stays
      {1, {90, 0}, {80, 0, 140, 60}},       // bottom-right stays
      {1, {130, 25}, {105, 25, 140, 60}},   // shrinking
      {3, {170, 10}, {100, -10, 170, 60}},  // bottom-left stays
      {7, {80, 70}, {80, 20, 140, 80}},     // top-right stays
      {5, {80, 0}, {80, 0, 100, 20}},       // dragged across the opposite corner
      {2, {999, 0}, {100, 0, 160, 60}},     // top: width follows, left edge kept
      {6, {999, 50}, {100, 20, 130, 50}},   // bottom
      {4, {170, 999}, {100, 20, 170, 90}},  // right: height follows, top edge kept
      {8, {120, 999}, {120, 20, 140, 40}},  // left
      {0, {0, 0}, box},                     // not a handle: nothing moves
      {9, {0, 0}, box},
  };
  // Corner example: handle 1 dragged to (130, 25) against the fixed (140, 60) gives sides 10 and
  // 35. The longer, 35, wins, so the box becomes (105, 25, 140, 60).
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "handle " << c.handle << " to " << c.p.x << "," << c.p.y);
    EXPECT_EQ(SquareRectForHandle(box, c.handle, c.p), c.expected);
  }
}

// ---- Geometry ----

TEST_F(TagGraphPieTest, DefaultsAndTheTwoSizeRules) {
  // The default radius 16 gives a 2r = 32-dot box, which is 64 editor units.
  auto pie = Make<CPieTag>();
  EXPECT_EQ(pie->Radius(), 16);
  EXPECT_EQ(pie->StartAngle(), 0);
  EXPECT_EQ(pie->MaxAngle(), 180);
  EXPECT_EQ(pie->GetPattern(), CPieTag::kFill);
  EXPECT_FALSE(pie->IsReversed());
  EXPECT_EQ(pie->EditorRect(), (Rect{0, 0, 64, 64}));

  // SetRadius makes the (2r - 1)-dot box the page uses: 31 dots, or 62 units.
  ASSERT_TRUE(pie->SetRadius(16));
  EXPECT_EQ(pie->EditorRect(), (Rect{0, 0, 62, 62}));
  pie->SetPanelPos(5, 6);
  EXPECT_EQ(pie->EditorRect(), (Rect{10, 12, 74, 76}));  // RecalcSize: 2r dots
  // Radius 8 gives 15 dots, or 30 units, so the box runs from (10, 12) to (40, 42).
  ASSERT_TRUE(pie->SetRadius(8));
  EXPECT_EQ(pie->EditorRect(), (Rect{10, 12, 40, 42}));
  EXPECT_EQ(pie->Radius(), 8);
  // Radii must lie in 8 to 32; a refused one changes neither the radius nor the box.
  for (int bad : {7, 33, 0, -16}) {
    EXPECT_FALSE(pie->SetRadius(bad)) << bad;
    EXPECT_EQ(pie->Radius(), 8);
    EXPECT_EQ(pie->EditorRect(), (Rect{10, 12, 40, 42}));
  }
}

TEST_F(TagGraphPieTest, EditorRectGivesTheRadiusWithinEightToThirtyTwo) {
  struct Case {
    Rect rect;
    bool accepted;
    int radius;
  } cases[] = {
      {{0, 0, 62, 62}, true, 16},    {{0, 0, 64, 64}, true, 16},   {{0, 0, 30, 30}, true, 8},
      {{0, 0, 31, 31}, true, 8},     {{0, 0, 28, 28}, false, 0},   {{0, 0, 29, 29}, false, 0},
      {{0, 0, 128, 128}, true, 32},  {{0, 0, 130, 130}, false, 0}, {{382, 126, 412, 156}, true, 8},
      {{383, 0, 413, 30}, false, 0}, {{0, 127, 30, 157}, false, 0}, {{-1, 0, 29, 30}, false, 0},
  };
  // Radius = ((width / 2) + 1) / 2 in integers: 62 and 64 give 16, 30 and 31 give 8, 28 and 29
  // give 7 (refused), 128 gives 32 and 130 gives 33 (refused). The last three boxes have accepted
  // widths yet are refused, so a box's position can also refuse it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    auto pie = Make<CPieTag>();
    pie->SetEditorRect(c.rect);
    // A refused box leaves the default 64 x 64 at the origin.
    EXPECT_EQ(pie->EditorRect(), (c.accepted ? c.rect : Rect{0, 0, 64, 64}));
    EXPECT_EQ(pie->Radius(), c.accepted ? c.radius : 16);
    if (c.accepted) {
      // X is the left edge halved back to panel dots.
      EXPECT_EQ(pie->X(), c.rect.left / 2);
    }
  }
}

TEST_F(TagGraphPieTest, HandleDragKeepsTheBoxSquare) {
  auto pie = Make<CPieTag>();
  pie->SetPanelPos(10, 10);  // (20, 20, 84, 84)
  // Handle 5 moves from (20, 20) to (120, 100): sides 100 and 80, the longer wins, and the radius
  // is ((100 / 2) + 1) / 2 = 25.
  pie->MoveHandleTo(5, {120, 100});
  EXPECT_EQ(pie->EditorRect(), (Rect{20, 20, 120, 120}));
  EXPECT_EQ(pie->Radius(), 25);
  pie->MoveHandleTo(5, {160, 100});  // a 140-unit box is radius 35: refused
  EXPECT_EQ(pie->EditorRect(), (Rect{20, 20, 120, 120}));

  RecordingPainter band;
  // Handle 8 (left) at x 60 against the right edge 120 gives width 60 with the top kept, so the
  // band is (60, 20, 120, 80) with no fill.
  pie->DrawResizeBand(band, 8, {60, 0});
  ASSERT_EQ(band.Of(PaintCall::kRectangle).size(), 1u);
  EXPECT_EQ(band.calls.back().rect, (Rect{60, 20, 120, 80}));
  EXPECT_FALSE(band.calls.back().brush.visible);
}

TEST_F(TagGraphPieTest, AngleAndPatternSettersTakeOnlyListValues) {
  auto pie = Make<CPieTag>();
  // Start angles are multiples of 45 from 0 to 315; 360 and 10 are refused.
  for (int ok : {0, 45, 315}) EXPECT_TRUE(pie->SetStartAngle(ok)) << ok;
  for (int bad : {-45, 360, 10}) EXPECT_FALSE(pie->SetStartAngle(bad)) << bad;
  EXPECT_EQ(pie->StartAngle(), 315);
  // Maximum angles are multiples of 45 from 45 to 360; 0 and 405 are refused.
  for (int ok : {45, 360, 90}) EXPECT_TRUE(pie->SetMaxAngle(ok)) << ok;
  for (int bad : {0, 405, 100}) EXPECT_FALSE(pie->SetMaxAngle(bad)) << bad;
  EXPECT_EQ(pie->MaxAngle(), 90);
  EXPECT_TRUE(pie->SetPattern(CPieTag::kNeedle));
  // Only kFill and kNeedle are patterns; 2 is refused.
  EXPECT_FALSE(pie->SetPattern(2));
  EXPECT_EQ(pie->GetPattern(), CPieTag::kNeedle);
}

TEST(TagGraphPieGeometry, PointOnEllipseMeasuresClockwiseFromNineOClock) {
  const Rect square{0, 0, 64, 64};
  const Rect wide{10, 20, 50, 40};
  struct Case {
    Rect rect;
    int degrees;
    Point expected;
  } cases[] = {
      {square, 0, {0, 32}},  {square, 90, {32, 0}},  {square, 180, {64, 32}}, {square, 270, {32, 64}},
      {square, 45, {10, 10}}, {square, 135, {54, 10}}, {square, 225, {54, 54}}, {square, 360, {0, 32}},
      {wide, 0, {10, 30}},   {wide, 90, {30, 20}},   {wide, 180, {50, 30}},   {wide, 315, {16, 37}},
  };
  // The cases match offsets rx cos and ry sin cut toward zero. At 45 degrees on the 64 square, 32
  // x cos 45 is about 22.6, cut to 22, so x = 32 - 22 = 10. On the wide box at 315 degrees, centre
  // (30, 30), 20 x 0.707 gives 14 and 10 x 0.707 gives 7, so the point is (16, 37).
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    EXPECT_EQ(CPieTag::PointOnEllipse(c.rect, c.degrees), c.expected);
  }
}

// ---- Records ----

std::vector<uint8_t> PieRecord(const DriverSlots& drivers, std::vector<uint16_t> words) {
  // Starts from a real default record so that the address block and length are valid, then
  // overwrites words from offset 62 in the order x, y, reverse, radius, start / 45, max / 45,
  // pattern.
  CPieTag fresh;
  std::vector<uint8_t> record = EncodeRecord(fresh, drivers);
  ByteWriter out(record);
  for (size_t i = 0; i < words.size(); ++i) out.U16(62 + 2 * i, words[i]);
  return record;
}

TEST_F(TagGraphPieTest, FieldsLieAtTheirOffsets) {
  auto pie = Make<CPieTag>();
  ASSERT_TRUE(pie->SetStartAngle(90));
  ASSERT_TRUE(pie->SetMaxAngle(90));
  ASSERT_TRUE(pie->SetPattern(CPieTag::kNeedle));
  ASSERT_TRUE(pie->SetRadius(20));
  pie->SetReverse(true);
  pie->SetPanelPos(3, 4);
  const auto bytes = EncodeRecord(*pie, world.Drivers());
  ASSERT_EQ(bytes.size(), CPieTag::kRecordSize);
  ByteReader in(bytes);
  EXPECT_EQ(in.U16(62), 3);
  EXPECT_EQ(in.U16(64), 4);
  // Offsets 62 to 74 hold x, y, reverse 1, radius 20, start 90 / 45 = 2, max 90 / 45 = 2, and
  // pattern kNeedle as 1.
  EXPECT_EQ(in.U16(66), 1);
  EXPECT_EQ(in.U16(68), 20);
  EXPECT_EQ(in.U16(70), 2);
  EXPECT_EQ(in.U16(72), 2);
  EXPECT_EQ(in.U16(74), 1);
}

TEST_F(TagGraphPieTest, CanonicalRecordsSurviveOpenAndSave) {
  const DriverSlots drivers = world.Drivers();
  // x, y, reverse, radius, start / 45, max / 45, pattern
  const std::vector<std::vector<uint16_t>> records = {
      {1, 2, 0, 16, 0, 4, 0},
      {100, 30, 1, 32, 7, 8, 1},
      {0, 0, 0, 8, 2, 1, 0},
      {5, 5, 0, 5, 9, 0, 3},  // values the page would not offer are kept as stored
  };
  for (const auto& words : records) {
    SCOPED_TRACE(testing::Message() << "radius " << words[3] << " start " << words[4]);
    const auto record = PieRecord(drivers, words);
    auto pie = Make<CPieTag>();
    pie->Decode(ByteReader(record), 0, drivers);
    pie->Rebuild();
    // After Rebuild the box is 2r dots, or 4r units. For example, radius 32 at (100, 30) gives
    // (200, 60, 328, 188).
    const int side = 4 * words[3];
    EXPECT_EQ(pie->EditorRect(), (Rect{2 * words[0], 2 * words[1], 2 * words[0] + side, 2 * words[1] + side}));
    EXPECT_EQ(pie->StartAngle(), 45 * words[4]);
    EXPECT_EQ(pie->MaxAngle(), 45 * words[5]);
    // Even out-of-list values, such as radius 5, start 9 x 45 = 405, max 0 and pattern 3, are
    // written back unchanged.
    EXPECT_EQ(EncodeRecord(*pie, drivers), record);
  }
}

TEST_F(TagGraphPieTest, AnyNonZeroReverseReadsAsOne) {
  const DriverSlots drivers = world.Drivers();
  // Any non-zero stored reverse, up to 0xFFFF, reads as reversed and is written back as exactly 1.
  for (uint16_t stored : {1, 2, 0x8000, 0xFFFF}) {
    auto pie = Make<CPieTag>();
    pie->Decode(ByteReader(PieRecord(drivers, {0, 0, stored, 16, 0, 4, 0})), 0, drivers);
    EXPECT_TRUE(pie->IsReversed());
    EXPECT_EQ(ByteReader(EncodeRecord(*pie, drivers)).U16(66), 1) << stored;
  }
}

// ---- Drawing ----

constexpr double kPi = std::numbers::pi;

// The direction of the ray from the rect's centre through p, in the tag's own
// convention: degrees clockwise on the screen from 9 o'clock, in [0, 360).
double TagAngle(const Rect& r, Point p) {
  // The centre is an integer because the rect's fields are ints. Screen y grows downward, so both
  // differences are negated to make 9 o'clock 0 and 12 o'clock 90.
  const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  double t = std::atan2(-(p.y - cy), -(p.x - cx)) * 180.0 / kPi;
  return t < 0 ? t + 360.0 : t;
}

double Mod360(double v) {
  // fmod keeps the sign of its argument, so negative results are shifted up into [0, 360).
  v = std::fmod(v, 360.0);
  return v < 0 ? v + 360.0 : v;
}

// Whether the painter's sweep, counter-clockwise on the screen from ray a to
// ray b (equal rays: the whole ellipse), covers the tag angle t.
bool SweepCovers(const PaintCall& call, double t) {
  // Example: start 0 and max 180 give a = 180, b = 0 and span 180. The mid angle 90 lies 90 back
  // from a, so it is inside; -90 lies 270 back, so it is outside.
  const double a = TagAngle(call.rect, call.a), b = TagAngle(call.rect, call.b);
  // Counter-clockwise on the screen lowers the tag's clockwise angle.
  double span = Mod360(a - b);
  // The painter treats equal rays as a whole ellipse, so a zero span counts as 360.
  if (span < 1e-6) span = 360.0;
  return Mod360(a - t) <= span + 1e-6;
}

double AngleGap(double x, double y) {
  // Shortest distance around the circle, so 359 and 1 are 2 apart.
  const double d = Mod360(x - y);
  return std::min(d, 360.0 - d);
}

TEST_F(TagGraphPieTest, ScaleAndGaugeCoverExactlyTheClockwiseRange) {
  struct Case {
    int start, max;
  } cases[] = {{0, 180}, {90, 90}, {315, 90}, {270, 45}, {45, 315}, {0, 360}, {180, 135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << " max " << c.max);
    auto pie = Make<CPieTag>();
    ASSERT_TRUE(pie->SetStartAngle(c.start));
    ASSERT_TRUE(pie->SetMaxAngle(c.max));
    // Position (20, 2) gives the box (40, 4, 104, 68).
    pie->SetPanelPos(20, 2);
    const Rect r = pie->EditorRect();
    RecordingPainter painter;
    pie->Draw(painter);

    ASSERT_FALSE(painter.calls.empty());
    // The first call clears the whole box in the back colour.
    EXPECT_EQ(painter.calls[0].op, PaintCall::kFill);
    EXPECT_EQ(painter.calls[0].rect, r);
    EXPECT_EQ(painter.calls[0].color, Colors().back);

    const auto arcs = painter.Of(PaintCall::kArc);
    const auto pies = painter.Of(PaintCall::kPie);
    ASSERT_EQ(arcs.size(), 1u);
    ASSERT_EQ(pies.size(), 2u);  // the gauge, then the indicator
    // The scale arc sits 4 units and the gauge pie 10 units inside the box, both drawn with a
    // 2-unit pen in the dot colour.
    EXPECT_EQ(arcs[0].rect, r.Inflated(-4));
    EXPECT_EQ(pies[0].rect, r.Inflated(-10));
    EXPECT_EQ(arcs[0].pen, Pen::Solid(Colors().dot, 2));
    EXPECT_EQ(pies[0].pen, Pen::Solid(Colors().dot, 2));

    // One probe sits in the middle of the range, the other opposite it, in the middle of the part
    // the range leaves out.
    const double mid = c.start + c.max / 2.0;
    const double outside = c.start - (360 - c.max) / 2.0;
    for (const PaintCall* call : {&arcs[0], &pies[0]}) {
      // The painter sweeps counter-clockwise from a to b, so a must be the end of the clockwise
      // range and b its start. The 3-degree margin allows for rounding to whole points.
      EXPECT_LT(AngleGap(TagAngle(call->rect, call->a), c.start + c.max), 3.0);
      EXPECT_LT(AngleGap(TagAngle(call->rect, call->b), c.start), 3.0);
      EXPECT_TRUE(SweepCovers(*call, mid));
      // A full turn has no outside angle to probe.
      if (c.max < 360) {
        EXPECT_FALSE(SweepCovers(*call, outside));
      }
    }

    // The indicator runs clockwise from the start over a third of the range.
    const int at = c.start + c.max / 3;
    EXPECT_LT(AngleGap(TagAngle(pies[1].rect, pies[1].a), at), 3.0);
    EXPECT_LT(AngleGap(TagAngle(pies[1].rect, pies[1].b), c.start), 3.0);
    EXPECT_TRUE(SweepCovers(pies[1], c.start + c.max / 6.0));
    EXPECT_FALSE(SweepCovers(pies[1], c.start + c.max / 2.0));

    // A tick every 45 degrees over the range, ends included, from the scale
    // out to the tag's edge (its pen kept inside the tag).
    auto inside = [&](Point p) { return Point{std::min(p.x, r.right - 2), std::min(p.y, r.bottom - 2)}; };
    const auto lines = painter.Of(PaintCall::kLine);
    // One tick per 45 degrees plus the far end, so max 180 gives 5.
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.max / 45 + 1));
    for (size_t k = 0; k < lines.size(); ++k) {
      const int a = c.start + 45 * static_cast<int>(k);
      EXPECT_EQ((Point{lines[k].rect.left, lines[k].rect.top}), CPieTag::PointOnEllipse(r.Inflated(-4), a));
      // Ticks end at the box edge, but points on the right or bottom edge are pulled 2 units in.
      EXPECT_EQ((Point{lines[k].rect.right, lines[k].rect.bottom}), inside(CPieTag::PointOnEllipse(r, a)));
    }
  }
}

TEST_F(TagGraphPieTest, IndicatorContrastsWithTheGauge) {
  struct Case {
    bool reverse;
    int pattern;
  } cases[] = {{false, CPieTag::kFill}, {true, CPieTag::kFill}, {false, CPieTag::kNeedle}, {true, CPieTag::kNeedle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << " pattern " << c.pattern);
    auto pie = Make<CPieTag>();
    pie->SetReverse(c.reverse);
    ASSERT_TRUE(pie->SetPattern(c.pattern));
    ASSERT_TRUE(pie->SetStartAngle(45));
    ASSERT_TRUE(pie->SetMaxAngle(270));
    const Rect r = pie->EditorRect();
    // Reversed swaps the colours: the gauge is filled in the dot colour and the indicator drawn in
    // the back colour.
    const Color fill = c.reverse ? Colors().dot : Colors().back;
    const Color ink = c.reverse ? Colors().back : Colors().dot;
    RecordingPainter painter;
    pie->Draw(painter);

    const auto pies = painter.Of(PaintCall::kPie);
    ASSERT_FALSE(pies.empty());
    EXPECT_EQ(pies[0].brush, Brush::Solid(fill));
    // A third of 270 past the start of 45, which is 135 degrees.
    const int at = 45 + 270 / 3;
    if (c.pattern == CPieTag::kFill) {
      ASSERT_EQ(pies.size(), 2u);
      EXPECT_EQ(pies[1].brush, Brush::Solid(ink));
      // The fill indicator lies on the gauge; reversed, it is one unit larger, 9 inside the box
      // instead of 10.
      EXPECT_EQ(pies[1].rect, c.reverse ? r.Inflated(-9) : r.Inflated(-10));
      EXPECT_EQ(pies[1].a, CPieTag::PointOnEllipse(pies[1].rect, at));
    } else {
      ASSERT_EQ(pies.size(), 1u);
      // Centre of the default 64 x 64 box at the origin.
      const Point centre{32, 32};
      const PaintCall needle = painter.Of(PaintCall::kLine).back();  // a copy: Of() returns a temporary
      EXPECT_EQ(needle.pen, Pen::Solid(ink, 2));
      // The needle runs from 8 units inside the box at the indicator angle to the centre, and a
      // hub reaching 2 units around the centre is filled in the ink colour.
      EXPECT_EQ((Point{needle.rect.left, needle.rect.top}), CPieTag::PointOnEllipse(r.Inflated(-8), at));
      EXPECT_EQ((Point{needle.rect.right, needle.rect.bottom}), centre);
      const auto hubs = painter.Of(PaintCall::kEllipse);
      ASSERT_EQ(hubs.size(), 1u);
      EXPECT_EQ(hubs[0].rect, (Rect{30, 30, 34, 34}));
      EXPECT_EQ(hubs[0].brush, Brush::Solid(ink));
    }
  }
}

TEST_F(TagGraphPieTest, DamagedAnglesDrawAtMostOneTurn) {
  const DriverSlots drivers = world.Drivers();
  // max 0: no sector at all (equal rays would mean a whole ellipse).
  auto empty = Make<CPieTag>();
  // The words give start 3 x 45 = 135 and max 0.
  empty->Decode(ByteReader(PieRecord(drivers, {0, 0, 0, 16, 3, 0, 0})), 0, drivers);
  empty->Rebuild();
  RecordingPainter none;
  empty->Draw(none);
  EXPECT_TRUE(none.Of(PaintCall::kArc).empty());
  EXPECT_TRUE(none.Of(PaintCall::kPie).empty());
  // A zero range still gets its single tick at the start.
  EXPECT_EQ(none.Of(PaintCall::kLine).size(), 1u);

  // max 65535 x 45: one full turn, nine ticks.
  auto huge = Make<CPieTag>();
  // The start word is also 0xFFFF, so the start is out of range as well, yet exactly one arc is
  // drawn.
  huge->Decode(ByteReader(PieRecord(drivers, {0, 0, 0, 16, 0xFFFF, 0xFFFF, 0})), 0, drivers);
  huge->Rebuild();
  RecordingPainter full;
  huge->Draw(full);
  const auto arcs = full.Of(PaintCall::kArc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].a, arcs[0].b);
  EXPECT_EQ(full.Of(PaintCall::kLine).size(), 9u);
}

TEST_F(TagGraphPieTest, SelectionMarks) {
  auto pie = Make<CPieTag>();
  pie->SetPanelPos(4, 4);
  RecordingPainter unselected;
  pie->DrawSelection(unselected, 0);
  // Even when unselected, a 1-unit frame is drawn one unit outside the box in the frame colour.
  ASSERT_EQ(unselected.calls.size(), 1u);
  EXPECT_EQ(unselected.calls[0].rect, pie->EditorRect().Inflated(1));
  EXPECT_EQ(unselected.calls[0].pen, Pen::Solid(Colors().frame, 1));
  RecordingPainter selected;
  pie->DrawSelection(selected, 2);
  // When selected, eight ellipse marks are drawn.
  EXPECT_EQ(selected.Of(PaintCall::kEllipse).size(), 8u);
}

// ---- Clipboard ----

TEST_F(TagGraphPieTest, ClipboardRoundTripAndForeignAngles) {
  auto pie = Make<CPieTag>();
  ASSERT_TRUE(pie->SetStartAngle(135));
  ASSERT_TRUE(pie->SetMaxAngle(270));
  ASSERT_TRUE(pie->SetPattern(CPieTag::kNeedle));
  ASSERT_TRUE(pie->SetRadius(20));
  pie->SetReverse(true);
  pie->SetPanelPos(9, 8);
  TagArchive out;
  // Serialize writes when the archive is empty and reads when the archive was built from bytes.
  pie->Serialize(out);
  TagArchive in(out.Bytes());
  auto copy = Make<CPieTag>();
  copy->Serialize(in);
  EXPECT_FALSE(in.Failed());
  // Every byte was consumed.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(copy->StartAngle(), 135);
  EXPECT_EQ(copy->MaxAngle(), 270);
  EXPECT_EQ(copy->GetPattern(), CPieTag::kNeedle);
  EXPECT_EQ(copy->Radius(), 20);
  EXPECT_TRUE(copy->IsReversed());
  EXPECT_EQ(copy->X(), 9);
  EXPECT_EQ(copy->Y(), 8);

  // Angles a record could not hold leave the tag's own.
  TagArchive foreign;
  // Three 4-byte base fields, then an address archive, then the pie's four shorts and one final
  // 4-byte field, matching what Serialize reads.
  foreign.PutInt(0);
  foreign.PutInt(0);
  foreign.PutInt(0);
  CTagAddress address;
  address.Serialize(foreign);
  // 12 is taken as the radius. 50 is not a multiple of 45 and -45 is below range, so the start and
  // maximum keep their defaults of 0 and 180.
  foreign.PutShort(12);
  foreign.PutShort(50);
  foreign.PutShort(-45);
  foreign.PutShort(0);
  foreign.PutInt(0);
  TagArchive load(foreign.Bytes());
  auto other = Make<CPieTag>();
  other->Serialize(load);
  EXPECT_FALSE(load.Failed());
  EXPECT_EQ(other->Radius(), 12);
  EXPECT_EQ(other->StartAngle(), 0);
  EXPECT_EQ(other->MaxAngle(), 180);
}

// ---- Data source, all three graph kinds ----

TEST_F(TagGraphPieTest, AddressFollowsDriverAndStationChanges) {
  const DriverSlots drivers = world.Drivers();
  std::vector<std::unique_ptr<CTag>> tags;
  tags.push_back(Make<CGraphTag>(kTagBar));
  tags.push_back(Make<CGraphTag>(kTagTrend));
  tags.push_back(Make<CPieTag>());
  for (auto& tag : tags) {
    // Bar and trend are one class, told apart by the constructor argument; the pie is its own
    // class.
    SCOPED_TRACE(testing::Message() << "kind " << tag->Kind());
    CTagAddress* address = nullptr;
    tag->ForEachAddress([&](CTagAddress& a, uint32_t valueSize, bool readOnly) {
      address = &a;
      // Each kind has one read-only address whose value size follows its data size.
      EXPECT_EQ(valueSize, CTagAddress::WordValueSize(a.DataSize()));
      EXPECT_TRUE(readOnly);
    });
    ASSERT_NE(address, nullptr);
    // Long data on channel 1, station 3, address "123".
    address->SetDataSize(kSizeLong);
    address->SetChannel(1);
    address->SetStation(3);
    address->SetAddress("", "123", "123");

    // The pair (false, true) leaves this channel-1 address alone, the mirror of the button case on
    // channel 2.
    tag->OnDriverChanged(false, true);
    EXPECT_EQ(address->AddressText(), "123");
    // A station change on channel 2 is ignored; one on channel 1 sets 7.
    tag->OnStationChanged(2, 9);
    EXPECT_EQ(address->Station(), 3);
    tag->OnStationChanged(1, 7);
    EXPECT_EQ(address->Station(), 7);

    CTagAddress expected = *address;
    // The expected text is what ResetAddress gives a copy of this address.
    expected.ResetAddress(drivers, 4);
    tag->OnDriverChanged(true, false);
    EXPECT_EQ(address->AddressText(), expected.AddressText());
    EXPECT_NE(address->AddressText(), "123");
    // Only the text is replaced; the station set earlier stays.
    EXPECT_EQ(address->Station(), 7);

    uint32_t seen = 0;
    tag->ForEachAddress([&](CTagAddress&, uint32_t valueSize, bool) { seen = valueSize; });
    // A long value takes 4 bytes.
    EXPECT_EQ(seen, 4u);
  }
}

}  // namespace
}  // namespace orx::test
