// The rect and circle tags. Invariants:
// - the stored size (width and height, or radius, in dots) and the rectangle
//   on the canvas follow each other both ways: setters lay the rectangle out
//   again at the same top-left corner, rectangles handed over by the canvas
//   set the size;
// - a circle's rectangle only ever becomes a square through its handles, and
//   its radius stays within 1 to 32;
// - the circle is hit, and caught by a rubber band, only inside its ellipse;
// - stored records survive decode and encode byte for byte.
#include <gtest/gtest.h>

#include "ShapesTestSupport.h"
#include "tags/CCircleTag.h"
#include "tags/CRectTag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Each rect test gets a fresh ShapeWorld; the tests read its canvas counters (allInvalidated,
// geometryChanged), its environment colours and its drivers.
class TagShapesRect : public ::testing::Test {
 protected:
  ShapeWorld world;
};

// Circle tests get their own fresh ShapeWorld in the same way, so no counter or colour carries
// over from another test.
class TagShapesCircle : public ::testing::Test {
 protected:
  ShapeWorld world;
};

// ---- Rect ----

TEST_F(TagShapesRect, DefaultsAndTheirRecord) {
  auto rect = world.Make<CRectTag>();
  EXPECT_EQ(rect->EditorRect(), (Rect{0, 0, 32, 32}));
  EXPECT_EQ(rect->GetHandleCount(), 8);
  // Record words are x, y, width, height, line kind, thickness and fill, with sizes in dots; the
  // 32-unit default box is 16 dots doubled on each side.
  EXPECT_EQ(EncodeRecord(*rect, world.Drivers()), Words({0, 0, 16, 16, 0, 1, 0}));
}

TEST_F(TagShapesRect, StoredRecordsSurviveDecodeAndEncode) {
  struct Case {
    std::vector<uint8_t> record;
    Rect rect;
  } cases[] = {
      {Words({10, 20, 30, 5, 1, 2, 1}), {20, 40, 80, 50}},
      {Words({0, 0, 192, 64, 2, 5, 0}), {0, 0, 384, 128}},
      {Words({3, 4, 0, 0, 9, 0, 7}), {6, 8, 6, 8}},  // nothing the pages would make, kept as is
      {Words({65535, 65535, 65535, 65535, 65535, 65535, 65535}), {131070, 131070, 262140, 262140}},
  };
  // Each case is traced as corner times two and size times two: words 10, 20, 30, 5 give left 20,
  // top 40, right 20+60=80 and bottom 40+10=50. 65535 everywhere gives 131070 and
  // 131070+131070=262140, so no word is clamped on the way in or out, and zero width and height
  // give an empty rectangle at the corner.
  for (const Case& c : cases) {
    auto rect = world.Make<CRectTag>();
    DecodeRecord(*rect, c.record, world.Drivers());
    // Rebuild comes between decode and the check, so the rectangle is laid out from the decoded
    // words.
    rect->Rebuild();
    EXPECT_EQ(rect->EditorRect(), c.rect);
    EXPECT_EQ(EncodeRecord(*rect, world.Drivers()), c.record);
  }
}

TEST_F(TagShapesRect, SizeSettersKeepToThePanelAndTheTopLeftCorner) {
  auto rect = world.Make<CRectTag>();
  // SetPanelPos(5, 6) doubles to the corner (10, 12), and the default 16 x 16 dots add 32 units on
  // each side.
  rect->SetPanelPos(5, 6);
  ASSERT_EQ(rect->EditorRect(), (Rect{10, 12, 42, 44}));
  struct Case {
    bool width;  // else height
    int value;
    bool accepted;
    Rect after;
  } cases[] = {
      {true, 193, false, {10, 12, 42, 44}}, {true, 0, false, {10, 12, 42, 44}},
      {true, 192, true, {10, 12, 394, 44}}, {true, 1, true, {10, 12, 12, 44}},
      {false, 65, false, {10, 12, 12, 44}}, {false, -3, false, {10, 12, 12, 44}},
      {false, 64, true, {10, 12, 12, 140}}, {false, 1, true, {10, 12, 12, 14}},
  };
  // Widths 1 to 192 and heights 1 to 64 are accepted. 193, 0, 65 and -3 are refused and leave the
  // rectangle alone. Width 192 gives right 10+384=394 and height 64 gives bottom 12+128=140, both
  // from the unchanged corner (10, 12).
  for (const Case& c : cases) {
    const int before = world.canvas.allInvalidated;
    const bool accepted = c.width ? rect->SetWidth(c.value) : rect->SetHeight(c.value);
    EXPECT_EQ(accepted, c.accepted) << (c.width ? "width " : "height ") << c.value;
    EXPECT_EQ(rect->EditorRect(), c.after) << (c.width ? "width " : "height ") << c.value;
    // Only an accepted value invalidates the canvas, exactly once; a refused value adds nothing to
    // the counter.
    EXPECT_EQ(world.canvas.allInvalidated, before + (c.accepted ? 1 : 0));
  }
  // The last accepted values were width 1 and height 1, so both stored sizes end at 1.
  EXPECT_EQ(rect->Width(), 1);
  EXPECT_EQ(rect->Height(), 1);
}

TEST_F(TagShapesRect, RectanglesFromTheCanvasSetTheSize) {
  auto rect = world.Make<CRectTag>();
  // Canvas units are halved with the remainder dropped: left 11 gives x 5, top 13 gives y 6, width
  // 39 gives 19 dots and height 7 gives 3.
  rect->SetEditorRect({11, 13, 50, 20});
  EXPECT_EQ(rect->X(), 5);
  EXPECT_EQ(rect->Y(), 6);
  EXPECT_EQ(rect->Width(), 19);  // 39 units: the odd one falls away
  EXPECT_EQ(rect->Height(), 3);
  EXPECT_EQ(world.canvas.geometryChanged.size(), 1u);

  // Handle 5 moves the bottom-right corner. The box becomes 100 x 60 units, stored as 50 x 30
  // dots, while the corner stays at (11, 13) and x, y at 5, 6.
  rect->MoveHandleTo(5, {111, 73});
  EXPECT_EQ(rect->EditorRect(), (Rect{11, 13, 111, 73}));
  EXPECT_EQ(EncodeRecord(*rect, world.Drivers()), Words({5, 6, 50, 30, 0, 1, 0}));

  rect->SetEditorRect({0, 0, 1, 40});  // one unit wide: refused
  // A refused rectangle leaves both the editor rectangle and the width from the handle move
  // untouched.
  EXPECT_EQ(rect->EditorRect(), (Rect{11, 13, 111, 73}));
  EXPECT_EQ(rect->Width(), 50);
  EXPECT_EQ(world.canvas.geometryChanged.size(), 2u);
}

TEST_F(TagShapesRect, DrawsOnItsRectangleWithTheShapePenAndFill) {
  struct Case {
    uint16_t kind, thickness, fill;
    Pen pen;
    bool filled;
  } cases[] = {
      {0, 1, 0, {true, 0, 2, LineStyle::kSolid}, false},
      {1, 4, 1, {true, 0, 8, LineStyle::kDot}, true},
      {2, 5, 7, {true, 0, 10, LineStyle::kDash}, true},  // any non-zero fill fills
      {5, 9, 0, {true, 0, 10, LineStyle::kSolid}, false},
  };
  // Pen width is the thickness doubled, with thickness 9 giving 10 just as 5 does. Kinds 0, 1 and
  // 2 give solid, dot and dash lines, and kind 5 falls back to solid.
  for (const Case& c : cases) {
    auto rect = world.Make<CRectTag>();
    DecodeRecord(*rect, Words({4, 5, 20, 10, c.kind, c.thickness, c.fill}), world.Drivers());
    rect->Rebuild();
    RecordingPainter painter;
    rect->Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const PaintCall& call = painter.calls[0];
    EXPECT_EQ(call.op, PaintCall::kRectangle);
    // Words 4, 5, 20, 10 place the box at (8, 10) with 40 x 20 units, whatever the pen.
    EXPECT_EQ(call.rect, (Rect{8, 10, 48, 30}));
    Pen pen = c.pen;
    // The cases leave out the pen colour; in every case it is the environment's dot colour, and so
    // is the solid brush.
    pen.color = world.env.colors.dot;
    EXPECT_EQ(call.pen, pen) << c.kind << "/" << c.thickness;
    EXPECT_EQ(call.brush, c.filled ? Brush::Solid(world.env.colors.dot) : Brush::Hollow()) << c.fill;
  }
}

TEST_F(TagShapesRect, ClipboardCarriesPositionThenFillKindThicknessHeightWidth) {
  auto rect = world.Make<CRectTag>();
  ASSERT_TRUE(rect->SetWidth(100));
  ASSERT_TRUE(rect->SetHeight(20));
  ASSERT_TRUE(rect->SetLineKind(2));
  ASSERT_TRUE(rect->SetThickness(3));
  rect->SetFill(true);
  rect->SetPanelPos(7, 9);
  TagArchive out;
  rect->Serialize(out);
  const std::vector<uint8_t>& bytes = out.Bytes();
  // 12 bytes come first, then two 32-bit words and five 16-bit words: 12 + 8 + 10.
  ASSERT_EQ(bytes.size(), 12u + 8u + 10u);
  ByteReader in(bytes);
  // The panel position 7, 9 appears both at offsets 4 and 8 and at offsets 12 and 16.
  EXPECT_EQ((std::array{in.U32LE(4), in.U32LE(8), in.U32LE(12), in.U32LE(16)}), (std::array{7u, 9u, 7u, 9u}));
  // Fill, line kind, thickness, height and width follow the position in that order, with height 20
  // and width 100 in dots.
  EXPECT_EQ((std::array{in.U16LE(20), in.U16LE(22), in.U16LE(24), in.U16LE(26), in.U16LE(28)}),
            (std::array<uint16_t, 5>{1, 2, 3, 20, 100}));

  auto copy = world.Make<CRectTag>();
  TagArchive back(bytes);
  // The same Serialize reads when given an archive built from bytes, so one method handles both
  // directions of the clipboard form.
  copy->Serialize(back);
  // Rebuild after reading is what makes EditorRect follow the read size and position.
  copy->Rebuild();
  EXPECT_FALSE(back.Failed());
  EXPECT_EQ(copy->EditorRect(), rect->EditorRect());
  EXPECT_EQ(EncodeRecord(*copy, world.Drivers()), EncodeRecord(*rect, world.Drivers()));
}

TEST_F(TagShapesRect, DescribesItsSizeAndPen) {
  auto rect = world.Make<CRectTag>();
  ASSERT_TRUE(rect->SetWidth(40));
  rect->SetFill(true);
  // Properties report sizes in dots; height 16 is the untouched default.
  EXPECT_EQ(PropertiesOf(*rect), (std::map<std::string, int64_t>{
                                     {"width", 40}, {"height", 16}, {"line_kind", 0}, {"thickness", 1}, {"fill", 1}}));
}

// ---- Circle ----

TEST_F(TagShapesCircle, DefaultsAndTheirRecord) {
  auto circle = world.Make<CCircleTag>();
  EXPECT_EQ(circle->EditorRect(), (Rect{0, 0, 32, 32}));
  EXPECT_EQ(circle->Radius(), 8);
  // Record words are x, y and radius, then three more words, 0, 1, 0 by default. Radius 8 lays out
  // as a 32-unit square, four units per radius dot.
  EXPECT_EQ(EncodeRecord(*circle, world.Drivers()), Words({0, 0, 8, 0, 1, 0}));
}

TEST_F(TagShapesCircle, StoredRecordsSurviveDecodeAndEncode) {
  struct Case {
    std::vector<uint8_t> record;
    Rect rect;
  } cases[] = {
      {Words({10, 20, 32, 2, 5, 1}), {20, 40, 148, 168}},
      {Words({0, 0, 1, 1, 1, 0}), {0, 0, 4, 4}},
      {Words({3, 4, 0, 7, 0, 9}), {6, 8, 6, 8}},  // radius 0 from a damaged record
      {Words({1, 1, 65535, 0, 1, 0}), {2, 2, 262142, 262142}},
  };
  // A circle's box is the corner doubled plus four times the radius on both axes. Radius 32 at
  // (10, 20) gives {20, 40, 148, 168}, and radius 65535 at (1, 1) gives 2 + 262140 = 262142.
  // Radius 0 keeps an empty box rather than being raised to 1, and every record is written back
  // unchanged.
  for (const Case& c : cases) {
    auto circle = world.Make<CCircleTag>();
    DecodeRecord(*circle, c.record, world.Drivers());
    circle->Rebuild();
    EXPECT_EQ(circle->EditorRect(), c.rect);
    EXPECT_EQ(EncodeRecord(*circle, world.Drivers()), c.record);
  }
}

TEST_F(TagShapesCircle, RadiusSetterKeepsOneToThirtyTwoAndTheCorner) {
  auto circle = world.Make<CCircleTag>();
  // Corner (20, 6) with the default radius 8 gives {20, 6, 52, 38}.
  circle->SetPanelPos(10, 3);
  struct Case {
    int radius;
    bool accepted;
    Rect after;
  } cases[] = {
      {33, false, {20, 6, 52, 38}}, {0, false, {20, 6, 52, 38}}, {32, true, {20, 6, 148, 134}},
      {1, true, {20, 6, 24, 10}},   {-8, false, {20, 6, 24, 10}},
  };
  // Radii 1 to 32 are accepted. 33, 0 and -8 are refused and leave the box as the last accepted
  // radius made it; radius 32 gives 20+128=148 and 6+128=134.
  for (const Case& c : cases) {
    EXPECT_EQ(circle->SetRadius(c.radius), c.accepted) << c.radius;
    EXPECT_EQ(circle->EditorRect(), c.after) << c.radius;
  }
  EXPECT_EQ(circle->Radius(), 1);
}

TEST_F(TagShapesCircle, ValidRectanglesHoldARadiusOfOneToThirtyTwo) {
  auto circle = world.Make<CCircleTag>();
  struct Case {
    Rect rect;
    bool valid;
  } cases[] = {
      {{0, 0, 131, 131}, true},   // radius 32
      {{0, 0, 132, 132}, false},  // radius 33
      {{0, 0, 4, 4}, true},
      {{0, 0, 3, 3}, false},
      {{0, 0, 40, 7}, true},      // only the width counts
      {{-1, 0, 40, 40}, false},
      {{382, 126, 386, 130}, true},
      {{383, 0, 400, 17}, false},
      {{0, 127, 16, 143}, false},
      {{0, 0, 32, 32}, true},     // its own rect
  };
  // The radius is the width divided by four with the remainder dropped: 131 gives 32, 132 gives 33
  // and 3 gives 0. A negative left is refused, and the cases accept a left of 382 and a top of 126
  // but refuse 383 and 127.
  for (const Case& c : cases) EXPECT_EQ(circle->IsValidRect(c.rect), c.valid) << c.rect.left << "," << c.rect.right;
}

TEST_F(TagShapesCircle, RectanglesFromTheCanvasSetTheRadius) {
  auto circle = world.Make<CCircleTag>();
  // Width 131 gives radius 32, and the corner (11, 20) halves to x 5, y 10. As the later check
  // shows, the rectangle is kept as given, 131 wide, rather than laid out again at 128.
  circle->SetEditorRect({11, 20, 142, 151});
  EXPECT_EQ(circle->Radius(), 32);
  EXPECT_EQ(circle->X(), 5);
  EXPECT_EQ(circle->Y(), 10);
  EXPECT_EQ(EncodeRecord(*circle, world.Drivers()), Words({5, 10, 32, 0, 1, 0}));
  EXPECT_EQ(world.canvas.geometryChanged.size(), 1u);
  circle->SetEditorRect({11, 20, 143, 152});  // 132 wide
  EXPECT_EQ(circle->EditorRect(), (Rect{11, 20, 142, 151}));
  // Width 132 means radius 33, so the rectangle is refused: the box stays as the first call set
  // it, and geometryChanged gets no second entry.
  EXPECT_EQ(world.canvas.geometryChanged.size(), 1u);
}

TEST_F(TagShapesCircle, HandleDragsKeepTheBoxSquare) {
  struct Case {
    int handle;
    Point p;
    Rect after;
  } cases[] = {
      {1, {10, 0}, {0, 0, 60, 60}},       // the longer side, bottom-right stays
      {3, {80, 30}, {20, 0, 80, 60}},
      {5, {70, 100}, {20, 20, 100, 100}},
      {7, {0, 70}, {0, 20, 60, 80}},
      {2, {999, 0}, {20, 0, 80, 60}},     // top: the width follows the height
      {6, {999, 80}, {20, 20, 80, 80}},
      {4, {100, 999}, {20, 20, 100, 100}},  // right: the height follows the width
      {8, {0, 999}, {0, 20, 60, 80}},
      {5, {10, 10}, {10, 10, 20, 20}},    // across the opposite corner
      {5, {200, 200}, {20, 20, 60, 60}},  // radius 45: refused
      {1, {-20, -20}, {20, 20, 60, 60}},  // off the canvas: refused
  };
  // Handles 1, 3, 5 and 7 act as corners and 2, 4, 6 and 8 as sides. A corner drag keeps the
  // opposite corner and takes the longer of the dragged width and height: handle 1 to (10, 0)
  // against (60, 60) gives 50 and 60, so 60. A side drag ignores the other coordinate (999 here).
  // Dragging past the opposite corner leaves an ordered box.
  for (const Case& c : cases) {
    auto circle = world.Make<CCircleTag>();
    // Every case starts from the same 40-unit square, radius 10, on a fresh tag.
    circle->SetEditorRect({20, 20, 60, 60});
    RecordingPainter band;
    // The band is drawn before the move, from the same handle and point, so it can show a square
    // that is then refused.
    circle->DrawResizeBand(band, c.handle, c.p);
    circle->MoveHandleTo(c.handle, c.p);
    SCOPED_TRACE(testing::Message() << "handle " << c.handle << " to " << c.p.x << "," << c.p.y);
    EXPECT_EQ(circle->EditorRect(), c.after);
    // The radius follows the box: width 40 gives 10, 80 gives 20 and 10 gives 2.
    EXPECT_EQ(circle->Radius(), c.after.Width() / 4);
    // The band shows the square the drag would give, whether or not it is
    // then accepted.
    ASSERT_EQ(band.calls.size(), 1u);
    EXPECT_EQ(band.calls[0].op, PaintCall::kRectangle);
    EXPECT_EQ(band.calls[0].brush, Brush::Hollow());
    EXPECT_EQ(band.calls[0].rect.Width(), band.calls[0].rect.Height());
    // A refused drag leaves {20, 20, 60, 60}, and its band is then only required to be square.
    if (c.after != Rect{20, 20, 60, 60}) {
      EXPECT_EQ(band.calls[0].rect, c.after);
    }
  }
}

TEST_F(TagShapesCircle, OnlyTheEllipseIsHit) {
  auto circle = world.Make<CCircleTag>();
  circle->SetEditorRect({0, 0, 40, 40});
  struct Case {
    Point p;
    bool inside;
  } points[] = {
      {{20, 20}, true}, {{0, 20}, true},  {{39, 20}, true}, {{20, 39}, true},
      {{40, 20}, false}, {{1, 1}, false}, {{5, 5}, false},  {{6, 6}, true},
  };
  // In the 40-unit box the edge at 40 is outside while 0 and 39 are inside. Near the corner, (5,
  // 5) falls outside the ellipse and (6, 6) inside, so points in the box's corners do not count.
  for (const Case& c : points) {
    EXPECT_EQ(circle->ContainsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Without handles, HitTest returns 0 for the body and -1 for a miss, point for point as
    // ContainsPoint.
    EXPECT_EQ(circle->HitTest(c.p, false), c.inside ? 0 : -1) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(circle->HitTest({1, 1}, true), 1);  // the corner handle's mark

  struct Band {
    Rect rect;
    bool hit;
  } bands[] = {
      {{0, 0, 6, 6}, false},   {{0, 0, 7, 7}, true},    {{7, 7, 0, 0}, true},
      {{50, 0, 60, 60}, false}, {{10, 10, 12, 12}, true}, {{-10, 18, 50, 22}, true},
      {{5, 5, 5, 30}, false},  // empty
  };
  // A band with swapped corners, {7, 7, 0, 0}, counts the same as {0, 0, 7, 7}, which reaches (6,
  // 6) inside the ellipse; {0, 0, 6, 6} reaches no further than (5, 5) and misses. The thin band
  // across the middle hits although none of its corners is inside.
  for (const Band& b : bands) EXPECT_EQ(circle->IntersectsRect(b.rect), b.hit) << b.rect.left << "," << b.rect.top;
}

TEST_F(TagShapesCircle, DrawsTheInscribedEllipse) {
  auto circle = world.Make<CCircleTag>();
  // Corner (3, 4) doubles to (6, 8), and radius 8 gives a 32-unit box to (38, 40).
  circle->SetPanelPos(3, 4);
  // Thickness 2 draws a 4-wide pen and kind 1 a dotted one, as for the rect.
  ASSERT_TRUE(circle->SetThickness(2));
  ASSERT_TRUE(circle->SetLineKind(1));
  RecordingPainter painter;
  circle->Draw(painter);
  circle->SetFill(true);
  circle->Draw(painter);
  // The drag outline is the box moved by (-6, 10) editor units: {0, 18, 32, 50}.
  circle->DrawDragOutline(painter, -6, 10);
  ASSERT_EQ(painter.calls.size(), 3u);
  for (const PaintCall& call : painter.calls) EXPECT_EQ(call.op, PaintCall::kEllipse);
  EXPECT_EQ(painter.calls[0].rect, (Rect{6, 8, 38, 40}));
  EXPECT_EQ(painter.calls[0].pen, (Pen{true, world.env.colors.dot, 4, LineStyle::kDot}));
  EXPECT_EQ(painter.calls[0].brush, Brush::Hollow());
  EXPECT_EQ(painter.calls[1].brush, Brush::Solid(world.env.colors.dot));
  EXPECT_EQ(painter.calls[2].rect, (Rect{0, 18, 32, 50}));
}

TEST_F(TagShapesCircle, ClipboardCarriesPositionThenFillKindThicknessRadius) {
  auto circle = world.Make<CCircleTag>();
  ASSERT_TRUE(circle->SetRadius(12));
  ASSERT_TRUE(circle->SetThickness(5));
  circle->SetPanelPos(100, 30);
  TagArchive out;
  circle->Serialize(out);
  const std::vector<uint8_t>& bytes = out.Bytes();
  // 12 bytes, then two 32-bit position words and four 16-bit words.
  ASSERT_EQ(bytes.size(), 12u + 8u + 8u);
  ByteReader in(bytes);
  EXPECT_EQ((std::array{in.U32LE(12), in.U32LE(16)}), (std::array{100u, 30u}));
  // Fill 0 and kind 0 are the defaults; thickness 5 and radius 12 follow.
  EXPECT_EQ((std::array{in.U16LE(20), in.U16LE(22), in.U16LE(24), in.U16LE(26)}),
            (std::array<uint16_t, 4>{0, 0, 5, 12}));

  auto copy = world.Make<CCircleTag>();
  TagArchive back(bytes);
  copy->Serialize(back);
  copy->Rebuild();
  // Position (100, 30) doubles to (200, 60), and radius 12 spans 48 units.
  EXPECT_EQ(copy->EditorRect(), (Rect{200, 60, 248, 108}));
  EXPECT_EQ(EncodeRecord(*copy, world.Drivers()), EncodeRecord(*circle, world.Drivers()));

  // A position no record could hold is brought back into range before it is
  // doubled into editor units.
  TagArchive hostile;
  // x 2000000000 comes back as 131070, 65535 doubled, and y -5 as 0. The last short, 4, is the
  // radius, giving 16 units.
  for (int32_t v : {0, 0, 0, 2000000000, -5}) hostile.PutInt(v);
  for (int16_t v : {0, 0, 1, 4}) hostile.PutShort(v);
  auto odd = world.Make<CCircleTag>();
  TagArchive hostileIn(hostile.Bytes());
  odd->Serialize(hostileIn);
  odd->Rebuild();
  EXPECT_EQ(odd->EditorRect(), (Rect{131070, 0, 131086, 16}));
}

TEST_F(TagShapesCircle, DescribesItsRadiusAndPen) {
  auto circle = world.Make<CCircleTag>();
  ASSERT_TRUE(circle->SetLineKind(2));
  // Radius 8, thickness 1 and fill 0 are defaults; only the line kind was changed.
  EXPECT_EQ(PropertiesOf(*circle),
            (std::map<std::string, int64_t>{{"radius", 8}, {"line_kind", 2}, {"thickness", 1}, {"fill", 0}}));
}

}  // namespace
}  // namespace orx::test
