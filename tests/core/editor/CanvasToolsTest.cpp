// The tag tools against a recording host. Invariants:
// - a placed or dragged-out tag lies on whole panel dots and on the display;
// - a gesture leaves no feedback figure on the window and no capture;
// - a refused tag shows the screen's reason; the placing tool then returns to
//   Selection while the drag-out tools stay active.
#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "base/Strings.h"
#include "tags/CCircleTag.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/ScreenUsage.h"

namespace orx::test {
namespace {

// Scans ids 32800 to 32899 and returns the first one that maps to the kind, or -1 if none does.
int CommandOf(int kind) {
  for (int id = 32800; id < 32900; ++id)
    if (CSCREEN::ToolForCommand(id) == kind) return id;
  return -1;
}

// An ASSERT here returns only from this helper, so a caller keeps running after a failed pick.
void PickTool(CanvasWorld& w, int kind) {
  ASSERT_TRUE(w.canvas.OnToolCommand(CommandOf(kind)));
  ASSERT_EQ(w.canvas.ToolCode(), kind);
}

// The table is indexed by kind, so its order follows kind numbers 0 to kTagKindCount - 1. Picking
// each kind checks its button and unchecks Selection. Id 32829 is not a tool command and is
// refused without a message.
TEST(EditorCanvasTools, CommandsPickTheirKinds) {
  CanvasWorld w;
  const int expected[] = {32805, 32807, 32806, 32809, 32808, 32831, 32812, 32810,
                          32863, 32813, 32814, 32860, 32811, 32861, 32872};
  for (int kind = 0; kind < kTagKindCount; ++kind) {
    EXPECT_EQ(CSCREEN::ToolForCommand(expected[kind]), kind);
    EXPECT_TRUE(w.canvas.OnToolCommand(expected[kind]));
    EXPECT_EQ(w.canvas.ToolCode(), kind);
    EXPECT_TRUE(w.canvas.IsToolCommandChecked(expected[kind]));
    EXPECT_FALSE(w.canvas.IsToolCommandChecked(kCmdSelectionTool));
  }
  EXPECT_TRUE(w.canvas.OnToolCommand(kCmdSelectionTool));
  EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
  EXPECT_FALSE(w.canvas.OnToolCommand(32829));
  EXPECT_TRUE(w.host.messages.empty());
}

// Without a screen the tool command is still handled, but it shows the message and stays on the
// Selection tool. Mouse input then takes no capture.
TEST(EditorCanvasTools, ToolWithoutAScreenShowsTheMessage) {
  FakeCanvasHost host;
  CSCREEN canvas(host);
  EXPECT_TRUE(canvas.OnToolCommand(32805));
  EXPECT_EQ(canvas.ToolCode(), kToolSelection);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "There is no screen for editing currently");
  EXPECT_FALSE(canvas.IsCommandEnabled(kCmdGridSnap));
  // Mouse events without a screen do nothing.
  canvas.OnLButtonDown(0, {10, 10});
  canvas.OnMouseMove(0, {20, 10});
  canvas.OnLButtonUp(0, {20, 10});
  EXPECT_FALSE(host.captured);
}

// A click at (7, 9) places the tag on panel dot (3, 4), each coordinate halved and rounded down,
// with editor corner (6, 8). The new tag becomes the selection, its position goes to the host, and
// the tool stays picked.
TEST(EditorCanvasTools, PlaceEveryKindAtTheClick) {
  const TagKind kinds[] = {kTagDigit, kTagMessage, kTagText, kTagLamp, kTagButton, kTagPie,
                           kTagImage, kTagBar,     kTagTrend, kTagRotate, kTagMove, kTagClock};
  for (TagKind kind : kinds) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    CanvasWorld w;
    PickTool(w, kind);
    w.Click({7, 9});
    ASSERT_EQ(w.Screen().TagCount(), 1u);
    CTag* tag = w.Screen().TagAt(0);
    EXPECT_EQ(tag->Kind(), kind);
    EXPECT_EQ(tag->X(), 3);
    EXPECT_EQ(tag->Y(), 4);
    EXPECT_EQ(tag->EditorRect().left, 6);
    EXPECT_EQ(tag->EditorRect().top, 8);
    EXPECT_EQ(w.Selection(), std::vector<CTag*>{tag});
    EXPECT_EQ(w.canvas.ToolCode(), kind) << "the tool stays active";
    EXPECT_FALSE(w.host.captured);
    EXPECT_TRUE(w.host.Visible().empty());
    ASSERT_FALSE(w.host.positions.empty());
    EXPECT_EQ(w.host.positions.back(), (Point{3, 4}));
  }
}

// A click near the bottom-right corner shifts the tag back so it ends inside the display with even
// left and top. The right edge is kCanvasWidth, or one less when the width is odd. Clicks at x 385
// or y -1 create nothing.
TEST(EditorCanvasTools, PlacementNearTheEdgeKeepsTheTagOnTheDisplay) {
  CanvasWorld w;
  PickTool(w, kTagDigit);
  w.Click({381, 127});
  ASSERT_EQ(w.Screen().TagCount(), 1u);
  const Rect r = w.Screen().TagAt(0)->EditorRect();
  EXPECT_EQ(r.right, kCanvasWidth - (r.Width() % 2));
  EXPECT_LE(r.bottom, kCanvasHeight);
  EXPECT_GT(r.bottom, kCanvasHeight - 2);
  EXPECT_EQ(r.left % 2, 0);
  EXPECT_EQ(r.top % 2, 0);
  // Off the display nothing is created.
  w.Click({385, 10});
  w.Click({10, -1});
  EXPECT_EQ(w.Screen().TagCount(), 1u);
  EXPECT_FALSE(w.host.captured);
}

// After a selection-tool move, dragging with a placing tool must neither
// move the new tag nor leave stray outlines from the earlier gesture.
TEST(EditorCanvasTools, PlacementIgnoresTheLastSelectionGesture) {
  // Each pass first runs a different selection-tool gesture (move, rubber band or resize), then
  // drags with the lamp tool. The lamp lands at the press point (100, 40) and is not moved by the
  // drag, and the earlier rect keeps its place.
  for (int earlier = 0; earlier < 3; ++earlier) {
    SCOPED_TRACE(earlier);
    CanvasWorld w;
    CTag* rect = w.AddRect({300, 80, 340, 120});
    if (earlier == 0) w.Drag({310, 90}, {320, 100});            // move
    if (earlier == 1) w.Drag({10, 10}, {20, 20});               // rubber band
    if (earlier == 2) {                                         // resize
      w.canvas.Select(rect, false);
      const Point h = rect->GetHandlePoint(5);
      w.Drag(h, {h.x + 4, h.y});
    }
    const Rect before = rect->EditorRect();
    PickTool(w, kTagLamp);
    w.Drag({100, 40}, {150, 60});
    ASSERT_EQ(w.Screen().TagCount(), 2u);
    CTag* placed = w.Screen().TagAt(1);
    EXPECT_EQ(placed->EditorRect().left, 100);
    EXPECT_EQ(placed->EditorRect().top, 40);
    EXPECT_EQ(rect->EditorRect(), before);
    EXPECT_EQ(w.Selection(), std::vector<CTag*>{placed});
    EXPECT_TRUE(w.host.Visible().empty());
    EXPECT_FALSE(w.host.captured);
    EXPECT_EQ(w.host.cursor, ToolCursor(kTagLamp));
  }
}

// A refused placement shows the screen's reason and switches to the Selection tool. The reason is
// the memory message when usage is at its limit, or the tag-limit text when the pie count is full.
TEST(EditorCanvasTools, RefusedPlacementShowsWhyAndReturnsToSelection) {
  {
    CanvasWorld w;
    w.world.usage.Set(kScreenUsageLimit);
    PickTool(w, kTagDigit);
    w.Click({50, 50});
    EXPECT_EQ(w.Screen().TagCount(), 0u);
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0], "Memory is full.  Cannot add the more.");
    EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
    EXPECT_FALSE(w.host.captured);
  }
  {
    CanvasWorld w;
    // Fills pies up to their kind limit so that the next one is refused.
    for (uint32_t i = 0; i < TagKindLimit(kTagPie); ++i) ASSERT_EQ(w.Screen().AddTag(kTagPie, false), 0);
    PickTool(w, kTagPie);
    w.Click({50, 50});
    ASSERT_EQ(w.host.messages.size(), 1u);
    EXPECT_EQ(w.host.messages[0], text::kMaxTagCount);
    EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
  }
}

// The release rounds down to an even unit and the rect is normalised. A circle becomes a square on
// its longer side, 40 in the third case. In the fourth, the side of 80 is cut to 28, the room
// between top 100 and the bottom at 128. Released past the display, the rect clamps to 384, 128. A
// drag from x 10 to 11 rounds to zero width, so no rect is made, and neither is any shape that
// ends at its start.
TEST(EditorCanvasTools, DragOutShapes) {
  struct Case {
    const char* name;
    TagKind kind;
    Point from, to;
    bool created;
    Rect rect;  // the new tag's editor rect
  };
  const Case cases[] = {
      {"rect", kTagRect, {10, 20}, {50, 61}, true, {10, 20, 50, 60}},
      {"rect dragged up-left", kTagRect, {50, 60}, {10, 20}, true, {10, 20, 50, 60}},
      {"circle made square", kTagCircle, {10, 10}, {50, 30}, true, {10, 10, 50, 50}},
      {"circle cut to the display", kTagCircle, {300, 100}, {380, 110}, true, {300, 100, 328, 128}},
      {"rect released past the display", kTagRect, {300, 100}, {500, 300}, true, {300, 100, 384, 128}},
      {"rect without area", kTagRect, {10, 20}, {11, 60}, false, {}},
      {"rect ending where it began", kTagRect, {10, 20}, {10, 20}, false, {}},
      {"circle ending where it began", kTagCircle, {10, 20}, {10, 20}, false, {}},
      {"line ending where it began", kTagLine, {10, 20}, {10, 20}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasWorld w;
    PickTool(w, c.kind);
    w.Drag(c.from, c.to);
    EXPECT_TRUE(w.host.Visible().empty());
    EXPECT_FALSE(w.host.captured);
    EXPECT_EQ(w.canvas.ToolCode(), c.kind);
    if (!c.created) {
      EXPECT_EQ(w.Screen().TagCount(), 0u);
      continue;
    }
    ASSERT_EQ(w.Screen().TagCount(), 1u);
    CTag* tag = w.Screen().TagAt(0);
    EXPECT_EQ(tag->Kind(), c.kind);
    EXPECT_EQ(tag->EditorRect(), c.rect);
    EXPECT_EQ(w.Selection(), std::vector<CTag*>{tag});
  }
}

// The records are in panel dots. The square {10, 10, 50, 50} gives a circle with top-left (5, 5)
// and radius 10. The rect released at (51, 60) rounds to 50, giving (5, 10) with width and height
// 20.
TEST(EditorCanvasTools, CircleAndRectRecords) {
  CanvasWorld w;
  PickTool(w, kTagCircle);
  w.Drag({10, 10}, {50, 30});
  auto* circle = dynamic_cast<CCircleTag*>(w.Screen().TagAt(0));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->X(), 5);
  EXPECT_EQ(circle->Y(), 5);
  EXPECT_EQ(circle->Radius(), 10);

  PickTool(w, kTagRect);
  w.Drag({10, 20}, {51, 60});
  auto* rect = dynamic_cast<CRectTag*>(w.Screen().TagAt(1));
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->X(), 5);
  EXPECT_EQ(rect->Y(), 10);
  EXPECT_EQ(rect->Width(), 20);
  EXPECT_EQ(rect->Height(), 20);
}

// The first end is the press point and the second is the release, each halved and rounded down:
// (101, 41) gives (50, 20). A release off the display clamps to the last dot, giving x 191 and y
// 0.
TEST(EditorCanvasTools, LineEndPoints) {
  struct Case {
    Point from, to;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {{10, 20}, {101, 41}, 5, 10, 50, 20},
      {{100, 40}, {20, 10}, 50, 20, 10, 5},
      // Released off the display: the end stays on its last dot.
      {{100, 40}, {600, -50}, 50, 20, 191, 0},
  };
  for (const Case& c : cases) {
    CanvasWorld w;
    PickTool(w, kTagLine);
    w.Drag(c.from, c.to);
    ASSERT_EQ(w.Screen().TagCount(), 1u);
    auto* line = dynamic_cast<CLineTag*>(w.Screen().TagAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->X1(), c.x1);
    EXPECT_EQ(line->Y1(), c.y1);
    EXPECT_EQ(line->X2(), c.x2);
    EXPECT_EQ(line->Y2(), c.y2);
    EXPECT_TRUE(w.host.Visible().empty());
  }
}

// A press at x 390 is off the display, so the drag never takes capture and makes no tag.
TEST(EditorCanvasTools, DragOutStartingOffTheDisplayIsIgnored) {
  CanvasWorld w;
  PickTool(w, kTagRect);
  w.Drag({390, 10}, {300, 50});
  EXPECT_EQ(w.Screen().TagCount(), 0u);
  EXPECT_EQ(w.host.captures, 0);
}

// Unlike a placing tool, a refused drag-out keeps the line tool active and leaves no rubber shape
// on the window.
TEST(EditorCanvasTools, RefusedDragOutKeepsTheTool) {
  CanvasWorld w;
  w.world.usage.Set(kScreenUsageLimit);
  PickTool(w, kTagLine);
  w.Drag({10, 10}, {100, 50});
  EXPECT_EQ(w.Screen().TagCount(), 0u);
  ASSERT_EQ(w.host.messages.size(), 1u);
  EXPECT_EQ(w.host.messages[0], "Memory is full.  Cannot add the more.");
  EXPECT_EQ(w.canvas.ToolCode(), kTagLine);
  EXPECT_TRUE(w.host.Visible().empty());
}

// Esc in the middle of a drag-out erases the rubber shape, releases capture and returns to the
// Selection tool. The later button-up creates nothing.
TEST(EditorCanvasTools, EscDuringADragOutRemovesTheRubberShape) {
  for (TagKind kind : {kTagRect, kTagLine, kTagCircle}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    CanvasWorld w;
    PickTool(w, kind);
    w.canvas.OnLButtonDown(0, {10, 10});
    w.canvas.OnMouseMove(0, {60, 40});
    EXPECT_FALSE(w.host.Visible().empty());
    w.canvas.OnKeyPreview(CanvasKey::kEscape);
    EXPECT_TRUE(w.host.Visible().empty());
    EXPECT_FALSE(w.host.captured);
    EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
    w.canvas.OnLButtonUp(0, {60, 40});
    EXPECT_EQ(w.Screen().TagCount(), 0u);
  }
}

}  // namespace
}  // namespace orx::test
