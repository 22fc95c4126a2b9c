// The line tag. Invariants:
// - the rectangle is always the normalised span of the two editor points, and
//   the panel values are the points halved;
// - moving the rectangle moves both points alike; only the handles and the
//   page change the line's shape;
// - a stored record survives decode and encode byte for byte, whatever its
//   line kind and thickness (drawing clamps them, the record does not);
// - nearness follows the rounded distance, and the grown bounding box stops
//   the infinite line from reaching past the ends.
#include <gtest/gtest.h>

#include <climits>

#include "ShapesTestSupport.h"
#include "tags/CLineTag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

class TagShapesLine : public ::testing::Test {
 protected:
  std::unique_ptr<CLineTag> Line(int x1, int y1, int x2, int y2) {
    auto line = world.Make<CLineTag>();
    EXPECT_TRUE(line->SetPoints(x1, y1, x2, y2));
    return line;
  }
  ShapeWorld world;
};

TEST_F(TagShapesLine, DefaultsAndTheirRecord) {
  auto line = world.Make<CLineTag>();
  EXPECT_EQ(line->EditorRect(), (Rect{0, 0, 32, 32}));
  EXPECT_EQ(line->StartPoint(), (Point{0, 0}));
  EXPECT_EQ(line->EndPoint(), (Point{32, 32}));
  EXPECT_EQ(line->GetHandleCount(), 2);
  EXPECT_EQ(EncodeRecord(*line, world.Drivers()), Words({0, 0, 16, 16, 0, 1}));
}

TEST_F(TagShapesLine, StoredRecordsSurviveDecodeAndEncode) {
  struct Case {
    std::vector<uint8_t> record;
    Rect rect;
    Point start;
  } cases[] = {
      {Words({10, 5, 3, 5, 0, 1}), {6, 10, 20, 10}, {20, 10}},  // drawn right to left: zero height
      {Words({0, 0, 191, 63, 2, 5}), {0, 0, 382, 126}, {0, 0}},
      {Words({100, 60, 100, 2, 1, 3}), {200, 4, 200, 120}, {200, 120}},
      {Words({7, 7, 7, 7, 0, 1}), {14, 14, 14, 14}, {14, 14}},
      // Kinds and thicknesses the pages never offer are kept as they are.
      {Words({4000, 1, 2, 3, 9, 0}), {4, 2, 8000, 6}, {8000, 2}},
      {Words({65535, 65535, 0, 0, 65535, 65535}), {0, 0, 131070, 131070}, {131070, 131070}},
  };
  for (const Case& c : cases) {
    auto line = world.Make<CLineTag>();
    DecodeRecord(*line, c.record, world.Drivers());
    line->Rebuild();
    EXPECT_EQ(line->EditorRect(), c.rect);
    EXPECT_EQ(line->StartPoint(), c.start);
    EXPECT_EQ(line->X(), c.rect.left / 2);
    EXPECT_EQ(line->Y(), c.rect.top / 2);
    EXPECT_EQ(EncodeRecord(*line, world.Drivers()), c.record);
  }
}

TEST_F(TagShapesLine, ValidRectanglesNeedOnlyAPlaceOnTheCanvas) {
  auto line = world.Make<CLineTag>();
  struct Case {
    Rect rect;
    bool valid;
  } cases[] = {
      {{382, 126, 1000, 1000}, true},
      {{6, 10, 20, 10}, true},   // a horizontal line
      {{50, 0, 50, 90}, true},   // a vertical one
      {{0, 0, 0, 0}, true},      // a single dot
      {{-1, 0, 10, 10}, false},
      {{0, -1, 10, 10}, false},
      {{383, 0, 400, 10}, false},
      {{0, 127, 10, 140}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(line->IsValidRect(c.rect), c.valid) << c.rect.left << "," << c.rect.top;
}

TEST_F(TagShapesLine, MovingTheRectangleMovesBothPointsAndKeepsTheShape) {
  auto line = Line(10, 5, 3, 5);
  ASSERT_EQ(line->EditorRect(), (Rect{6, 10, 20, 10}));

  line->SetEditorRect({16, 30, 999, 999});  // the size asked for is ignored
  EXPECT_EQ(line->StartPoint(), (Point{30, 30}));
  EXPECT_EQ(line->EndPoint(), (Point{16, 30}));
  EXPECT_EQ(line->EditorRect(), (Rect{16, 30, 30, 30}));
  EXPECT_EQ((std::array{line->X1(), line->Y1(), line->X2(), line->Y2()}), (std::array{15, 15, 8, 15}));
  EXPECT_EQ(world.canvas.geometryChanged.size(), 1u);

  // An odd move keeps the points where the mouse put them; the panel values
  // are the dots they fall in.
  line->SetEditorRect({17, 31, 0, 0});
  EXPECT_EQ(line->StartPoint(), (Point{31, 31}));
  EXPECT_EQ((std::array{line->X1(), line->Y1(), line->X2(), line->Y2()}), (std::array{15, 15, 8, 15}));

  line->SetEditorRect({-1, 40, 20, 40});
  EXPECT_EQ(line->EditorRect(), (Rect{17, 31, 31, 31}));
  EXPECT_EQ(world.canvas.geometryChanged.size(), 2u);
}

TEST_F(TagShapesLine, HandlesMoveOneEndEach) {
  auto line = world.Make<CLineTag>();
  line->MoveHandleTo(2, {41, 9});
  EXPECT_EQ(line->StartPoint(), (Point{0, 0}));
  EXPECT_EQ(line->EndPoint(), (Point{41, 9}));
  EXPECT_EQ(line->EditorRect(), (Rect{0, 0, 41, 9}));
  EXPECT_EQ((std::array{line->X2(), line->Y2()}), (std::array{20, 4}));

  line->MoveHandleTo(1, {50, 20});  // past the other end: the span turns round
  EXPECT_EQ(line->EditorRect(), (Rect{41, 9, 50, 20}));
  EXPECT_EQ((std::array{line->X1(), line->Y1()}), (std::array{25, 10}));
  EXPECT_EQ(line->X(), 20);

  line->MoveHandleTo(7, {44, 12});  // any number but 2 is the start
  EXPECT_EQ(line->StartPoint(), (Point{44, 12}));
  EXPECT_EQ(line->EndPoint(), (Point{41, 9}));

  line->MoveHandleTo(2, {-4, 5});  // off the left edge: refused
  EXPECT_EQ(line->EndPoint(), (Point{41, 9}));
  EXPECT_EQ(world.canvas.geometryChanged.size(), 3u);

  EXPECT_EQ(line->GetHandlePoint(1), (Point{44, 12}));
  EXPECT_EQ(line->GetHandlePoint(2), (Point{41, 9}));
  EXPECT_EQ(line->GetHandlePoint(5), (Point{44, 12}));
  EXPECT_EQ(line->GetHandleCursor(2), HandleCursor::kSizeNWSE);
}

TEST_F(TagShapesLine, NearnessRoundsTheDistanceAndStopsAtTheGrownBox) {
  struct Case {
    Point p1, p2, q;
    int tolerance;
    bool near;
  } cases[] = {
      // Line of length 25: perpendicular distances 2.4 and 2.52.
      {{0, 0}, {24, 7}, {12, 1}, 2, true},
      {{0, 0}, {24, 7}, {9, 0}, 2, false},
      {{0, 10}, {40, 10}, {20, 12}, 2, true},   // on the edge of the grown box
      {{0, 10}, {40, 10}, {20, 13}, 2, false},
      {{0, 10}, {40, 10}, {20, 8}, 2, true},
      {{0, 10}, {40, 10}, {42, 10}, 2, true},
      {{0, 10}, {40, 10}, {43, 10}, 2, false},  // on the infinite line, past the box
      {{40, 10}, {0, 10}, {-2, 10}, 2, true},
      {{5, 5}, {5, 5}, {7, 6}, 2, true},         // a dot: 2.24 from it
      {{5, 5}, {5, 5}, {7, 7}, 2, false},        // 2.83
      {{0, 0}, {100, 0}, {50, 10}, 10, true},    // thickness 5
      {{0, 0}, {100, 0}, {50, 11}, 10, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CLineTag::IsNearLine(c.p1, c.p2, c.q, c.tolerance), c.near)
        << c.p1.x << "," << c.p1.y << "-" << c.p2.x << "," << c.p2.y << " q " << c.q.x << "," << c.q.y;
}

TEST_F(TagShapesLine, TheToleranceFollowsTheDrawnThickness) {
  auto line = world.Make<CLineTag>();
  struct Case {
    uint16_t thickness;
    bool nearAt4;
  } cases[] = {{1, false}, {2, true}, {0, false}, {40, true}};
  for (const Case& c : cases) {
    DecodeRecord(*line, Words({0, 5, 20, 5, 0, c.thickness}), world.Drivers());
    line->Rebuild();
    EXPECT_TRUE(line->ContainsPoint({20, 12})) << c.thickness;
    EXPECT_EQ(line->ContainsPoint({20, 14}), c.nearAt4) << c.thickness;
  }
}

TEST_F(TagShapesLine, HitTestTriesTheEndHandlesFirst) {
  auto line = Line(0, 5, 20, 5);  // (0,10) to (40,10)
  EXPECT_EQ(line->HitTest({1, 11}, true), 1);
  EXPECT_EQ(line->HitTest({39, 10}, true), 2);
  EXPECT_EQ(line->HitTest({1, 11}, false), 0);
  EXPECT_EQ(line->HitTest({20, 11}, true), 0);  // outside the zero-height rect, yet on the line
  EXPECT_EQ(line->HitTest({20, 20}, true), -1);
}

TEST_F(TagShapesLine, TheRubberBandMustHoldAnEnd) {
  auto line = Line(0, 5, 20, 5);
  struct Case {
    Rect band;
    bool hit;
  } cases[] = {
      {{10, 0, 30, 30}, false},  // crosses the middle only
      {{35, 5, 50, 15}, true},
      {{50, 15, 35, 5}, true},   // drawn backwards
      {{40, 10, 50, 20}, true},
      {{30, 0, 40, 20}, false},  // the end lies on the excluded right edge
  };
  for (const Case& c : cases) EXPECT_EQ(line->IntersectsRect(c.band), c.hit) << c.band.left << "," << c.band.top;
}

TEST_F(TagShapesLine, DrawsWithThePenOfItsKindAndThickness) {
  struct Case {
    uint16_t kind, thickness;
    LineStyle style;
    int width;
  } cases[] = {
      {0, 1, LineStyle::kSolid, 2}, {1, 3, LineStyle::kDot, 6},   {2, 5, LineStyle::kDash, 10},
      {7, 0, LineStyle::kSolid, 2}, {0, 40, LineStyle::kSolid, 10},
  };
  for (const Case& c : cases) {
    auto line = world.Make<CLineTag>();
    DecodeRecord(*line, Words({10, 5, 3, 6, c.kind, c.thickness}), world.Drivers());
    line->Rebuild();
    RecordingPainter painter;
    line->Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const PaintCall& call = painter.calls[0];
    EXPECT_EQ(call.op, PaintCall::kLine);
    EXPECT_EQ(call.rect, (Rect{20, 10, 6, 12}));  // from the start to the end
    EXPECT_EQ(call.pen, (Pen{true, world.env.colors.dot, c.width, c.style})) << c.kind << "/" << c.thickness;
  }
}

TEST_F(TagShapesLine, FeedbackFollowsTheLineNotItsRectangle) {
  auto line = Line(10, 5, 3, 6);  // (20,10) to (6,12)
  RecordingPainter painter;
  line->DrawDragOutline(painter, 5, -3);
  line->DrawResizeBand(painter, 2, {50, 50});
  line->DrawResizeBand(painter, 1, {50, 50});
  ASSERT_EQ(painter.calls.size(), 3u);
  for (const PaintCall& call : painter.calls) EXPECT_EQ(call.op, PaintCall::kLine);
  EXPECT_EQ(painter.calls[0].rect, (Rect{25, 7, 11, 9}));
  EXPECT_EQ(painter.calls[1].rect, (Rect{20, 10, 50, 50}));  // the start stays
  EXPECT_EQ(painter.calls[2].rect, (Rect{6, 12, 50, 50}));   // the end stays
}

TEST_F(TagShapesLine, TypedPositionPlacesTheSpanAndKeepsTheShape) {
  auto line = Line(10, 5, 3, 5);
  line->SetPanelPos(20, 30);
  EXPECT_EQ(line->EditorRect(), (Rect{40, 60, 54, 60}));
  EXPECT_EQ((std::array{line->X1(), line->Y1(), line->X2(), line->Y2()}), (std::array{27, 30, 20, 30}));
  EXPECT_EQ(line->X(), 20);
  EXPECT_EQ(line->Y(), 30);
  line->SetPanelPos(-1, 0);
  EXPECT_EQ(line->EditorRect(), (Rect{40, 60, 54, 60}));
}

TEST_F(TagShapesLine, PageSettersKeepToTheirRanges) {
  auto line = world.Make<CLineTag>();
  const int before = world.canvas.allInvalidated;
  for (int kind : {-1, 3}) EXPECT_FALSE(line->SetLineKind(kind)) << kind;
  for (int thickness : {0, 6}) EXPECT_FALSE(line->SetThickness(thickness)) << thickness;
  EXPECT_EQ(world.canvas.allInvalidated, before);
  EXPECT_EQ(line->LineKind(), 0);
  EXPECT_EQ(line->Thickness(), 1);

  EXPECT_TRUE(line->SetLineKind(2));
  EXPECT_TRUE(line->SetThickness(5));
  EXPECT_EQ(line->LineKind(), 2);
  EXPECT_EQ(line->Thickness(), 5);
  EXPECT_EQ(world.canvas.allInvalidated, before + 2);

  EXPECT_FALSE(line->SetPoints(-1, 0, 5, 5));
  EXPECT_FALSE(line->SetPoints(0, 0, 70000, 5));
  EXPECT_FALSE(line->SetPoints(192, 0, 195, 5));  // span starts right of the canvas
  EXPECT_EQ(line->EditorRect(), (Rect{0, 0, 32, 32}));
  EXPECT_TRUE(line->SetPoints(191, 63, 0, 0));
  EXPECT_EQ(line->EditorRect(), (Rect{0, 0, 382, 126}));
  EXPECT_EQ(line->StartPoint(), (Point{382, 126}));
}

TEST_F(TagShapesLine, ClipboardCarriesBothPointsThenKindAndThickness) {
  auto line = world.Make<CLineTag>();
  line->MoveHandleTo(2, {41, 9});
  line->MoveHandleTo(1, {7, 3});
  ASSERT_TRUE(line->SetLineKind(1));
  ASSERT_TRUE(line->SetThickness(4));
  TagArchive out;
  line->Serialize(out);
  const std::vector<uint8_t>& bytes = out.Bytes();
  ASSERT_EQ(bytes.size(), 12u + 16u + 4u);
  ByteReader in(bytes);
  EXPECT_EQ(in.U32LE(4), 3u);  // x: the span's left
  EXPECT_EQ(in.U32LE(8), 1u);
  EXPECT_EQ((std::array{in.U32LE(12), in.U32LE(16), in.U32LE(20), in.U32LE(24)}), (std::array{3u, 1u, 20u, 4u}));
  EXPECT_EQ(in.U16LE(28), 1);
  EXPECT_EQ(in.U16LE(30), 4);

  auto copy = world.Make<CLineTag>();
  TagArchive back(bytes);
  copy->Serialize(back);
  EXPECT_FALSE(back.Failed());
  copy->Rebuild();
  EXPECT_EQ((std::array{copy->X1(), copy->Y1(), copy->X2(), copy->Y2()}), (std::array{3, 1, 20, 4}));
  EXPECT_EQ(copy->EditorRect(), (Rect{6, 2, 40, 8}));
  EXPECT_EQ(copy->LineKind(), 1);
  EXPECT_EQ(copy->Thickness(), 4);
}

TEST_F(TagShapesLine, MalformedClipboardStreamsGiveALineThatStaysInRange) {
  TagArchive hostile;
  for (int32_t v : {0, 5, 5, INT_MAX, -7, INT_MIN, 3}) hostile.PutInt(v);
  hostile.PutShort(2);
  hostile.PutShort(1);
  auto line = world.Make<CLineTag>();
  TagArchive in(hostile.Bytes());
  line->Serialize(in);
  line->Rebuild();
  EXPECT_EQ((std::array{line->X1(), line->Y1(), line->X2(), line->Y2()}), (std::array{65535, 0, 0, 3}));
  EXPECT_EQ(line->EditorRect(), (Rect{0, 0, 131070, 6}));

  // Cut short in the middle of the points: the archive fails and the line is
  // still a line.
  std::vector<uint8_t> cut(hostile.Bytes().begin(), hostile.Bytes().begin() + 18);
  auto other = world.Make<CLineTag>();
  TagArchive shortIn(cut);
  other->Serialize(shortIn);
  other->Rebuild();
  EXPECT_TRUE(shortIn.Failed());
  EXPECT_EQ((std::array{other->X1(), other->Y1(), other->X2(), other->Y2()}), (std::array{65535, 0, 0, 0}));
  EXPECT_EQ(other->EditorRect(), (Rect{0, 0, 131070, 0}));
}

TEST_F(TagShapesLine, DescribesItsPointsAndPen) {
  auto line = Line(10, 5, 3, 6);
  ASSERT_TRUE(line->SetThickness(3));
  EXPECT_EQ(PropertiesOf(*line), (std::map<std::string, int64_t>{
                                     {"x1", 10}, {"y1", 5}, {"x2", 3}, {"y2", 6}, {"line_kind", 0}, {"thickness", 3}}));
}

}  // namespace
}  // namespace orx::test
