// Bar and trend graph tags. Invariants checked here:
// - sizes are panel dots and the rect is always size x 2 at the tag's place;
// - setters refuse out-of-range values without touching the tag;
// - a canonical record decodes and encodes back byte for byte, and the only
//   decode normalisation is the bar's size range;
// - the previews draw the listed elements inside the tag's rect.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TagTestSupport.h"
#include "tags/CGraphTag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Make attaches each tag to the world's canvas and tag environment. The tests rely on this for the
// geometry-change notices in world.canvas and for the colours the previews are checked against.
class TagGraphTest : public ::testing::Test {
 protected:
  std::unique_ptr<CGraphTag> Make(TagKind kind) {
    auto tag = std::make_unique<CGraphTag>(kind);
    tag->Attach(&world.canvas, &world.app.TagEnv());
    return tag;
  }
  const TagColors& Colors() const { return world.app.TagEnv().colors; }

  TagWorld world;
};

// Turns a place and size in panel dots into an editor rect. With kZoom at 2, as the defaults below
// imply, At(10, 5, 16, 48) is {20, 10, 52, 106}.
Rect At(int x, int y, int w, int h) { return {x * kZoom, y * kZoom, (x + w) * kZoom, (y + h) * kZoom}; }

// ---- Sizes and setters ----

TEST_F(TagGraphTest, DefaultsGiveTheNaturalSizes) {
  auto bar = Make(kTagBar);
  auto trend = Make(kTagTrend);
  // The default sizes are 16 by 48 dots for a bar and 75 by 35 for a trend, doubled in the editor
  // rect.
  EXPECT_EQ(bar->EditorRect(), (Rect{0, 0, 32, 96}));
  EXPECT_EQ(trend->EditorRect(), (Rect{0, 0, 150, 70}));
  EXPECT_EQ(bar->GetDirection(), CGraphTag::kUpward);
  EXPECT_EQ(trend->SamplingNumber(), 20);
  EXPECT_EQ(trend->SamplingTime(), 5);
  EXPECT_FALSE(trend->HasOutline());
  EXPECT_EQ(bar->GetHandleCount(), 8);
}

// The table bears out width 8 to 192 and height 8 to 64 for both kinds. A refused value must leave
// the size and the rect as they were, and an accepted one keeps the place at 10, 5.
TEST_F(TagGraphTest, SizeSettersAcceptTheirRangeAndKeepThePlace) {
  struct Case {
    bool width;
    int value;
    bool accepted;
  } cases[] = {
      {true, 8, true},    {true, 192, true}, {true, 7, false},  {true, 193, false}, {true, -8, false},
      {false, 8, true},   {false, 64, true}, {false, 7, false}, {false, 65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.width ? "width " : "height ") << c.value);
    for (TagKind kind : {kTagBar, kTagTrend}) {
      auto tag = Make(kind);
      tag->SetPanelPos(10, 5);
      const Rect before = tag->EditorRect();
      const int w = tag->Width(), h = tag->Height();
      const bool ok = c.width ? tag->SetWidth(c.value) : tag->SetHeight(c.value);
      EXPECT_EQ(ok, c.accepted);
      // Only the dimension being set may change, and only when the value is accepted; the other
      // keeps the value it had before the call.
      const int ew = c.accepted && c.width ? c.value : w;
      const int eh = c.accepted && !c.width ? c.value : h;
      EXPECT_EQ(tag->Width(), ew);
      EXPECT_EQ(tag->Height(), eh);
      EXPECT_EQ(tag->EditorRect(), c.accepted ? At(10, 5, ew, eh) : before);
    }
  }
}

// Directions 0 and 1 are vertical, 2 and 3 horizontal. Crossing between them swaps width and
// height. In the cases shown, a height over 64 is then cut to 64 and the tag moved to y 0: 100 by
// 30 turned horizontal becomes 30 wide and 64 high at y 0, while 40 by 20 turned vertical becomes
// 20 by 40 and stays at y 5.
TEST_F(TagGraphTest, DirectionChangeSwapsClampsAndMovesToTheEdge) {
  struct Case {
    int width, height, from, to;
    bool accepted;
    int ew, eh, ex, ey;
  } cases[] = {
      {16, 48, 0, 2, true, 48, 16, 10, 5},    // vertical -> horizontal swaps
      {16, 48, 0, 1, true, 16, 48, 10, 5},    // within vertical: no change
      {48, 16, 2, 3, true, 48, 16, 10, 5},    // within horizontal: no change
      {100, 30, 0, 3, true, 30, 64, 10, 0},   // 100 high is cut to 64, moved to y 0
      {150, 60, 3, 1, true, 60, 64, 10, 0},
      {40, 20, 2, 0, true, 20, 40, 10, 5},
      {16, 48, 0, 4, false, 16, 48, 10, 5},
      {16, 48, 0, -1, false, 16, 48, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.from << "->" << c.to);
    auto tag = Make(kTagBar);
    // The starting direction is set before the size, so the width and height given are the ones in
    // force when the tested change begins.
    ASSERT_TRUE(tag->SetDirection(c.from));
    ASSERT_TRUE(tag->SetWidth(c.width));
    ASSERT_TRUE(tag->SetHeight(c.height));
    tag->SetPanelPos(10, 5);
    EXPECT_EQ(tag->SetDirection(c.to), c.accepted);
    EXPECT_EQ(tag->GetDirection(), c.accepted ? c.to : c.from);
    EXPECT_EQ(tag->Width(), c.ew);
    EXPECT_EQ(tag->Height(), c.eh);
    EXPECT_EQ(tag->X(), c.ex);
    EXPECT_EQ(tag->Y(), c.ey);
    EXPECT_EQ(tag->EditorRect(), At(c.ex, c.ey, c.ew, c.eh));
  }
}

// Sides under 16 units and spans over 384 by 128 are refused, as are a left of 383, a top of 127
// and a negative left. The rect starting at 382, 126 is taken even though it runs past 384 by 128.
// An accepted rect is kept exactly as given, while the dot size is its halves rounded down, so 17
// by 33 units gives 8 by 16 dots.
TEST_F(TagGraphTest, EditorRectTakesItsSizeWithinTheCanvasRules) {
  struct Case {
    Rect rect;
    bool accepted;
    int ew, eh;
  } cases[] = {
      {{0, 0, 16, 16}, true, 8, 8},
      {{0, 0, 384, 128}, true, 192, 64},
      {{10, 20, 27, 53}, true, 8, 16},  // odd sizes round down
      {{382, 126, 400, 150}, true, 9, 12},
      {{0, 0, 15, 40}, false, 0, 0},
      {{0, 0, 40, 15}, false, 0, 0},
      {{0, 0, 385, 40}, false, 0, 0},
      {{0, 0, 40, 129}, false, 0, 0},
      {{383, 0, 420, 40}, false, 0, 0},
      {{0, 127, 40, 160}, false, 0, 0},
      {{-2, 0, 40, 40}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    auto tag = Make(kTagBar);
    const Rect before = tag->EditorRect();
    // Cleared so the count below reflects only this call: one notice on acceptance, none on
    // refusal.
    world.canvas.geometryChanged.clear();
    tag->SetEditorRect(c.rect);
    if (c.accepted) {
      EXPECT_EQ(tag->EditorRect(), c.rect);
      EXPECT_EQ(tag->Width(), c.ew);
      EXPECT_EQ(tag->Height(), c.eh);
      EXPECT_EQ(tag->X(), c.rect.left / 2);
      EXPECT_EQ(tag->Y(), c.rect.top / 2);
      EXPECT_EQ(world.canvas.geometryChanged.size(), 1u);
    } else {
      EXPECT_EQ(tag->EditorRect(), before);
      EXPECT_EQ(tag->Width(), 16);
      EXPECT_EQ(tag->Height(), 48);
      EXPECT_TRUE(world.canvas.geometryChanged.empty());
    }
  }
}

// The trend at 4, 2 spans {8, 4, 158, 74}. Dragging handle 4 to x 108 makes it 100 units, or 50
// dots, wide. Handle 1 then moves the top-left corner to the origin, giving 108 by 74 units, or 54
// by 37 dots.
TEST_F(TagGraphTest, HandleDragResizes) {
  auto tag = Make(kTagTrend);
  tag->SetPanelPos(4, 2);
  tag->MoveHandleTo(4, {108, 40});  // right edge
  EXPECT_EQ(tag->Width(), 50);
  EXPECT_EQ(tag->Height(), 35);
  tag->MoveHandleTo(1, {0, 0});
  EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, 108, 74}));
  EXPECT_EQ(tag->Width(), 54);
  EXPECT_EQ(tag->Height(), 37);
}

// Below a width of 22 the sampling number drops to the width minus 2, so 20 gives 18 and 8 gives
// 6. At 22 and wider the default of 20 stays. The handle cases go through SetEditorRect, with the
// width given in units.
TEST_F(TagGraphTest, NarrowingATrendLowersItsSamplingNumber) {
  struct Case {
    const char* how;
    int width;
    int expected;
  } cases[] = {
      {"setter", 20, 18}, {"setter", 22, 20}, {"setter", 100, 20}, {"setter", 8, 6},
      {"handle", 20, 18}, {"handle", 21, 19}, {"handle", 60, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how << " " << c.width);
    auto tag = Make(kTagTrend);
    if (std::string(c.how) == "setter") ASSERT_TRUE(tag->SetWidth(c.width));
    else tag->SetEditorRect({0, 0, c.width * kZoom, 70});
    EXPECT_EQ(tag->Width(), c.width);
    EXPECT_EQ(tag->SamplingNumber(), c.expected);
  }
}

// At width 20 the sampling number is limited to 2 through 18, the width minus 2. The sampling time
// runs from 1 through 65535.
TEST_F(TagGraphTest, SamplingSettersKeepTheirRanges) {
  auto tag = Make(kTagTrend);
  ASSERT_TRUE(tag->SetWidth(20));
  EXPECT_FALSE(tag->SetSamplingNumber(19));
  EXPECT_FALSE(tag->SetSamplingNumber(1));
  EXPECT_TRUE(tag->SetSamplingNumber(2));
  EXPECT_TRUE(tag->SetSamplingNumber(18));
  EXPECT_EQ(tag->SamplingNumber(), 18);
  EXPECT_FALSE(tag->SetSamplingTime(0));
  EXPECT_FALSE(tag->SetSamplingTime(65536));
  EXPECT_TRUE(tag->SetSamplingTime(65535));
  EXPECT_EQ(tag->SamplingTime(), 65535);
}

// ---- Records ----

// A record as a file holds it: the address block of a fresh tag (the stored
// form of "0"), then the given 16-bit fields from offset 62.
std::vector<uint8_t> Record(CGraphTag& fresh, const DriverSlots& drivers, std::vector<uint16_t> words,
                            std::vector<std::pair<size_t, uint8_t>> bytes = {}) {
  // Starts from the fresh tag's full record, so the address block and all other bytes are in their
  // stored form. It then overwrites 16-bit words from offset 62, and finally single bytes, which
  // can override parts of those words.
  std::vector<uint8_t> record = EncodeRecord(fresh, drivers);
  ByteWriter out(record);
  for (size_t i = 0; i < words.size(); ++i) out.U16(62 + 2 * i, words[i]);
  for (auto [off, v] : bytes) out.U8(off, v);
  return record;
}

TEST_F(TagGraphTest, BarFieldsLieAtTheirOffsets) {
  auto tag = Make(kTagBar);
  tag->Address().SetDataSize(kSizeLong);
  ASSERT_TRUE(tag->SetDirection(CGraphTag::kRightward));  // 48 x 16
  ASSERT_TRUE(tag->SetWidth(100));
  tag->SetPanelPos(7, 9);
  const auto bytes = EncodeRecord(*tag, world.Drivers());
  ASSERT_EQ(bytes.size(), CGraphTag::kBarRecordSize);
  ByteReader in(bytes);
  // Bar layout: the data size is at 40, then x, y, direction, height and width at 62 through 70.
  // The rightward bar is 48 by 16, so after SetWidth(100) the height 16 sits at 68 and the width
  // 100 at 70.
  EXPECT_EQ(in.U16(40), kSizeLong);
  EXPECT_EQ(in.U16(62), 7);
  EXPECT_EQ(in.U16(64), 9);
  EXPECT_EQ(in.U16(66), CGraphTag::kRightward);
  EXPECT_EQ(in.U16(68), 16);
  EXPECT_EQ(in.U16(70), 100);
}

TEST_F(TagGraphTest, TrendFieldsLieAtTheirOffsets) {
  auto tag = Make(kTagTrend);
  ASSERT_TRUE(tag->SetSamplingNumber(40));
  ASSERT_TRUE(tag->SetSamplingTime(300));
  tag->SetOutline(true);
  tag->SetPanelPos(3, 4);
  const auto bytes = EncodeRecord(*tag, world.Drivers());
  ASSERT_EQ(bytes.size(), CGraphTag::kTrendRecordSize);
  ByteReader in(bytes);
  // The trend has no direction word: height is at 66, width at 68, the outline byte at 70, the
  // sampling number byte at 71 and the sampling time at 72.
  EXPECT_EQ(in.U16(62), 3);
  EXPECT_EQ(in.U16(64), 4);
  EXPECT_EQ(in.U16(66), 35);
  EXPECT_EQ(in.U16(68), 75);
  EXPECT_EQ(in.U8(70), 1);
  EXPECT_EQ(in.U8(71), 40);
  EXPECT_EQ(in.U16(72), 300);
}

TEST_F(TagGraphTest, CanonicalRecordsSurviveOpenAndSave) {
  const DriverSlots drivers = world.Drivers();
  struct Case {
    TagKind kind;
    std::vector<uint16_t> words;  // from offset 62
    int ex, ey, ew, eh;
  } cases[] = {
      {kTagBar, {10, 20, 0, 48, 16}, 10, 20, 16, 48},
      {kTagBar, {0, 0, 3, 64, 192}, 0, 0, 192, 64},
      {kTagBar, {150, 50, 9, 8, 8}, 150, 50, 8, 8},  // an unknown direction is kept
      // trend: height, width, outline byte + sampling byte, sampling time
      {kTagTrend, {5, 6, 35, 75, 0x0014, 5}, 5, 6, 75, 35},
      {kTagTrend, {0, 0, 64, 192, 0x01BE, 65535}, 0, 0, 192, 64},
      {kTagTrend, {9, 9, 5, 300, 0x07FA, 0}, 9, 9, 300, 5},  // taken as stored
  };
  // In the trend word at offset 70 the high byte is the outline and the low byte the sampling
  // number. So 0x0014 is no outline with 20 samples, and 0x01BE is outline 1 with 190. The last
  // trend case holds values no setter accepts, and decoding keeps them as they are.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.words[0] << "," << c.words[1]);
    CGraphTag fresh(c.kind);
    const auto record = Record(fresh, drivers, c.words);
    auto tag = Make(c.kind);
    tag->Decode(ByteReader(record), 0, drivers);
    tag->Rebuild();
    EXPECT_EQ(tag->EditorRect(), At(c.ex, c.ey, c.ew, c.eh));
    EXPECT_EQ(EncodeRecord(*tag, drivers), record);
  }
}

// Each bar dimension is checked on its own against its setter range, width 8 to 192 and height 8
// to 64. One outside the range takes the default, 16 wide or 48 high, so a stored 20 high by 300
// wide decodes as 20 by 16.
TEST_F(TagGraphTest, BarSizesOutsideTheSetterRangesKeepTheDefaults) {
  const DriverSlots drivers = world.Drivers();
  struct Case {
    uint16_t height, width;
    int eh, ew;
  } cases[] = {
      {20, 300, 20, 16}, {7, 100, 48, 100}, {65, 7, 48, 16}, {0, 0, 48, 16}, {64, 192, 64, 192}, {8, 8, 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    CGraphTag fresh(kTagBar);
    const auto record = Record(fresh, drivers, {1, 2, 0, c.height, c.width});
    auto tag = Make(kTagBar);
    tag->Decode(ByteReader(record), 0, drivers);
    tag->Rebuild();
    EXPECT_EQ(tag->Width(), c.ew);
    EXPECT_EQ(tag->Height(), c.eh);
    EXPECT_EQ(tag->EditorRect(), At(1, 2, c.ew, c.eh));
  }
}

TEST_F(TagGraphTest, ShortRecordDecodesToZerosWithoutOverrun) {
  const DriverSlots drivers = world.Drivers();
  // Forty zero bytes are shorter than a trend record. The reader must flag the failure, the width
  // reads back as 0, and Draw must still run on the zero-width tag.
  std::vector<uint8_t> truncated(40, 0);
  auto tag = Make(kTagTrend);
  ByteReader in(truncated);
  tag->Decode(in, 0, drivers);
  EXPECT_TRUE(in.Failed());
  tag->Rebuild();
  EXPECT_EQ(tag->Width(), 0);
  RecordingPainter painter;
  tag->Draw(painter);  // a zero-sized trend still draws safely
}

// ---- Drawing ----

std::vector<PaintCall> FillsOf(const RecordingPainter& p, Color c) {
  // Keeps the fill calls of one colour, in painting order.
  std::vector<PaintCall> out;
  for (const auto& call : p.Of(PaintCall::kFill))
    if (call.color == c) out.push_back(call);
  return out;
}

// Inclusive containment: a fill touching the outer edge still counts as inside.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// For each direction the preview first fills the whole rect with the background colour, and every
// dot-colour fill must stay inside that rect.
TEST_F(TagGraphTest, BarFillsHalfItsRangeFromTheStartEdge) {
  for (int direction = 0; direction <= 3; ++direction) {
    SCOPED_TRACE(testing::Message() << "direction " << direction);
    auto tag = Make(kTagBar);
    ASSERT_TRUE(tag->SetDirection(direction));
    tag->SetPanelPos(20, 4);
    const Rect r = tag->EditorRect();
    RecordingPainter painter;
    tag->Draw(painter);
    ASSERT_FALSE(painter.calls.empty());
    EXPECT_EQ(painter.calls[0].op, PaintCall::kFill);
    EXPECT_EQ(painter.calls[0].rect, r);
    EXPECT_EQ(painter.calls[0].color, Colors().back);

    const auto dots = FillsOf(painter, Colors().dot);
    for (const auto& f : dots) EXPECT_TRUE(Inside(f.rect, r));
    const bool vertical = direction <= 1;
    const int length = vertical ? r.Height() : r.Width();
    // Two scale lines run the whole length, one along each side.
    int scales = 0;
    for (const auto& f : dots)
      if ((vertical ? f.rect.Height() : f.rect.Width()) == length) ++scales;
    EXPECT_EQ(scales, 2);
    // The bar: the widest mark across, half the length, clear of both sides.
    const PaintCall bar = *std::max_element(dots.begin(), dots.end(), [&](const auto& a, const auto& b) {
      return (vertical ? a.rect.Width() : a.rect.Height()) < (vertical ? b.rect.Width() : b.rect.Height());
    });
    // The default bar at 20, 4 is 96 units long in either orientation, so the bar must be 48 units
    // long and touch the start edge named by the direction.
    EXPECT_EQ(vertical ? bar.rect.Height() : bar.rect.Width(), length / 2);
    if (vertical) {
      EXPECT_GT(bar.rect.left, r.left);
      EXPECT_LT(bar.rect.right, r.right);
    } else {
      EXPECT_GT(bar.rect.top, r.top);
      EXPECT_LT(bar.rect.bottom, r.bottom);
    }
    switch (direction) {
      case CGraphTag::kUpward: EXPECT_EQ(bar.rect.bottom, r.bottom); break;
      case CGraphTag::kDownward: EXPECT_EQ(bar.rect.top, r.top); break;
      case CGraphTag::kLeftward: EXPECT_EQ(bar.rect.right, r.right); break;
      case CGraphTag::kRightward: EXPECT_EQ(bar.rect.left, r.left); break;
    }
  }
}

// The left and bottom axes are always drawn across the full height and width; the top and right
// edges appear only with the outline on.
TEST_F(TagGraphTest, TrendShowsAxesCurveAndOutline) {
  for (bool outline : {false, true}) {
    SCOPED_TRACE(testing::Message() << "outline " << outline);
    auto tag = Make(kTagTrend);
    tag->SetOutline(outline);
    tag->SetPanelPos(30, 10);
    const Rect r = tag->EditorRect();
    RecordingPainter painter;
    tag->Draw(painter);
    const auto dots = FillsOf(painter, Colors().dot);
    auto has = [&](auto pred) { return std::any_of(dots.begin(), dots.end(), pred); };
    EXPECT_TRUE(has([&](const PaintCall& f) { return f.rect.left == r.left && f.rect.Height() == r.Height(); }));
    EXPECT_TRUE(has([&](const PaintCall& f) { return f.rect.bottom == r.bottom && f.rect.Width() == r.Width(); }));
    EXPECT_EQ(has([&](const PaintCall& f) { return f.rect.top == r.top && f.rect.Width() == r.Width(); }), outline);
    EXPECT_EQ(has([&](const PaintCall& f) { return f.rect.right == r.right && f.rect.Height() == r.Height(); }),
              outline);

    // The curve: four joined segments through five points at rising x, the
    // last in the rightmost dot column.
    const auto lines = painter.Of(PaintCall::kLine);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const Rect& l = lines[i].rect;  // from (left, top) to (right, bottom)
      EXPECT_EQ(lines[i].pen, Pen::Solid(Colors().dot, 2));
      EXPECT_LT(l.left, l.right);
      EXPECT_TRUE(r.Contains({l.left, l.top}) && r.Contains({l.right, l.bottom}));
      if (i > 0) {
        EXPECT_EQ((Point{lines[i - 1].rect.right, lines[i - 1].rect.bottom}), (Point{l.left, l.top}));
      }
    }
    // For the trend at 30, 10 the rect's right is 210 units, dot column 105, so the last point
    // must lie in column 104.
    EXPECT_EQ(lines.back().rect.right / 2, r.right / 2 - 1);
  }
}

// State 0 draws a frame one unit outside the rect in the frame colour, unless a trend has its own
// outline; a bar's outline setting does not affect it. State 1 draws eight ellipse handles,
// matching GetHandleCount. State 3 draws nothing.
TEST_F(TagGraphTest, UnselectedFrameUnlessTheTrendHasItsOwnOutline) {
  struct Case {
    TagKind kind;
    bool outline;
    bool frame;
  } cases[] = {{kTagBar, false, true}, {kTagBar, true, true}, {kTagTrend, false, true}, {kTagTrend, true, false}};
  for (const Case& c : cases) {
    auto tag = Make(c.kind);
    tag->SetOutline(c.outline);
    RecordingPainter painter;
    tag->DrawSelection(painter, 0);
    const auto rects = painter.Of(PaintCall::kRectangle);
    ASSERT_EQ(rects.size(), c.frame ? 1u : 0u);
    if (c.frame) {
      EXPECT_EQ(rects[0].rect, tag->EditorRect().Inflated(1));
      EXPECT_EQ(rects[0].pen, Pen::Solid(Colors().frame, 1));
    }
    RecordingPainter selected;
    tag->DrawSelection(selected, 1);
    EXPECT_EQ(selected.Of(PaintCall::kEllipse).size(), 8u);
    RecordingPainter other;
    tag->DrawSelection(other, 3);
    EXPECT_TRUE(other.calls.empty());
  }
}

// ---- Clipboard ----

TEST_F(TagGraphTest, ClipboardRoundTripKeepsEveryProperty) {
  auto bar = Make(kTagBar);
  ASSERT_TRUE(bar->SetDirection(CGraphTag::kLeftward));
  ASSERT_TRUE(bar->SetWidth(120));
  bar->Address().SetDataSize(kSizeLong);
  bar->SetPanelPos(11, 12);
  auto trend = Make(kTagTrend);
  ASSERT_TRUE(trend->SetWidth(90));
  ASSERT_TRUE(trend->SetSamplingNumber(77));
  ASSERT_TRUE(trend->SetSamplingTime(1234));
  trend->SetOutline(true);

  // Serialize both writes and reads, depending on the archive. The copy must consume the stream
  // exactly to its end and write it back identical, so every field is carried, and in the same
  // order.
  for (CGraphTag* source : {bar.get(), trend.get()}) {
    TagArchive out;
    source->Serialize(out);
    TagArchive in(out.Bytes());
    auto copy = Make(source->Kind());
    copy->Serialize(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(copy->X(), source->X());
    EXPECT_EQ(copy->Y(), source->Y());
    EXPECT_EQ(copy->Width(), source->Width());
    EXPECT_EQ(copy->Height(), source->Height());
    EXPECT_EQ(copy->GetDirection(), source->GetDirection());
    EXPECT_EQ(copy->SamplingNumber(), source->SamplingNumber());
    EXPECT_EQ(copy->SamplingTime(), source->SamplingTime());
    EXPECT_EQ(copy->HasOutline(), source->HasOutline());
    EXPECT_EQ(copy->Address().DataSize(), source->Address().DataSize());
    TagArchive again;
    copy->Serialize(again);
    EXPECT_EQ(again.Bytes(), out.Bytes());
  }
}

// A stream written by hand: base fields, a default address, then the graph's.
std::vector<uint8_t> GraphStream(int32_t height, int32_t width, int32_t sampling, int32_t time) {
  // Fields in the order the reader expects them: three base ints, the address, height, width, a
  // short, sampling number, sampling time and a trailing int.
  TagArchive ar;
  ar.PutInt(0);
  ar.PutInt(1);
  ar.PutInt(2);
  CTagAddress address;
  address.Serialize(ar);
  ar.PutInt(height);
  ar.PutInt(width);
  ar.PutShort(0);
  ar.PutInt(sampling);
  ar.PutInt(time);
  ar.PutInt(0);
  return ar.Bytes();
}

// Values the tag refuses keep its own. A bar's 300 wide and 65 high fall back to 16 and 48, and
// the trend's -1, 70000, 256 and -5 fall back to 35, 75, 20 and 5. The bar keeps its sampling
// values as given, and trend values beyond the setters but within a record's reach are taken.
TEST_F(TagGraphTest, ForeignClipboardValuesKeepTheTagsOwn) {
  struct Case {
    TagKind kind;
    int32_t height, width, sampling, time;
    int eh, ew, es, et;
  } cases[] = {
      {kTagBar, 30, 300, 10, 0, 30, 16, 10, 0},
      {kTagBar, 65, 100, 7, 9, 48, 100, 7, 9},
      {kTagTrend, -1, 70000, 256, -5, 35, 75, 20, 5},
      {kTagTrend, 5, 300, 250, 65535, 5, 300, 250, 65535},  // what a record could hold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.width << "x" << c.height);
    const auto bytes = GraphStream(c.height, c.width, c.sampling, c.time);
    TagArchive in(bytes);
    auto tag = Make(c.kind);
    tag->Serialize(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(tag->Height(), c.eh);
    EXPECT_EQ(tag->Width(), c.ew);
    EXPECT_EQ(tag->SamplingNumber(), c.es);
    EXPECT_EQ(tag->SamplingTime(), c.et);
  }
  // A stream cut short fails the archive instead of reading past it.
  const auto bytes = GraphStream(20, 20, 10, 10);
  // Cutting six bytes off the end leaves the last fields incomplete, so the archive must report
  // the failure.
  TagArchive cut(std::span<const uint8_t>(bytes.data(), bytes.size() - 6));
  auto tag = Make(kTagTrend);
  tag->Serialize(cut);
  EXPECT_TRUE(cut.Failed());
}

}  // namespace
}  // namespace orx::test
