// The selection tool against a recording host. Invariants:
// - a locked tag never joins the selection, whatever the gesture;
// - every gesture that ends (button-up or Esc) leaves no feedback figure on
//   the window and no mouse capture;
// - a move is all or nothing and lands on whole panel dots.
#include <gtest/gtest.h>

#include "CanvasTestSupport.h"
#include "base/Strings.h"

namespace orx::test {
namespace {

// Each case selects the first tag, then presses and releases on the second tag at (120, 20) with
// the case's flags, and checks both selection states. A plain click on a locked tag empties the
// selection, while shift leaves the selection as it was.
TEST(EditorCanvasSelect, ClickShiftClickAndLockedTags) {
  struct Case {
    const char* name;
    bool firstSelected;   // the first tag is selected before the click
    bool targetLocked;    // the clicked (second) tag is locked
    bool targetSelected;  // the clicked tag is selected before the click
    // Modifier flags for both button-down and button-up: either 0 or kFlagShift.
    unsigned flags;
    bool expectFirst, expectTarget;
  };
  const Case cases[] = {
      {"plain click replaces", true, false, false, 0, false, true},
      {"shift-click adds", true, false, false, kFlagShift, true, true},
      {"shift-click removes a selected tag", true, false, true, kFlagShift, true, false},
      {"plain click on a locked tag empties", true, true, false, 0, false, false},
      {"shift-click on a locked tag keeps the selection", true, true, false, kFlagShift, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasWorld w;
    CTag* first = w.AddRect({10, 10, 40, 40});
    CTag* target = w.AddRect({100, 10, 140, 40});
    if (c.firstSelected) w.canvas.Select(first, true);
    if (c.targetSelected) w.canvas.Select(target, true);
    // SetLocked runs in every case, so each unlocked case also states its lock explicitly rather
    // than relying on the tag's initial state.
    target->SetLocked(c.targetLocked);
    w.Click({120, 20}, c.flags);
    EXPECT_EQ(w.canvas.IsSelected(first), c.expectFirst);
    EXPECT_EQ(w.canvas.IsSelected(target), c.expectTarget);
    // These two checks are the end-of-gesture invariant: no capture is held and every feedback
    // figure drawn has been drawn again to take it off.
    EXPECT_FALSE(w.host.captured);
    EXPECT_TRUE(w.host.Visible().empty());
    // A click does not move anything.
    EXPECT_EQ(first->EditorRect(), (Rect{10, 10, 40, 40}));
    EXPECT_EQ(target->EditorRect(), (Rect{100, 10, 140, 40}));
  }
}

// A shift-press on a locked tag does not select it; it starts a move of the existing selection.
// The drag of (10, 10) is five whole dots, so a shifts from {10, 10, 40, 40} to {20, 20, 50, 50}
// with no rounding. The locked tag keeps its place and stays out of the selection.
TEST(EditorCanvasSelect, ShiftDragFromLockedTagMovesTheSelection) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* locked = w.AddRect({100, 10, 140, 40});
  locked->SetLocked(true);
  w.canvas.Select(a, false);
  w.Drag({120, 20}, {130, 30}, kFlagShift);
  EXPECT_EQ(a->EditorRect(), (Rect{20, 20, 50, 50}));
  EXPECT_EQ(locked->EditorRect(), (Rect{100, 10, 140, 40}));
  EXPECT_EQ(w.Selection(), std::vector<CTag*>{a});
}

// The band from (100, 100) to (50, 20) normalises to {50, 20, 100, 100}. The inside tag lies fully
// in it and overlapping enters it at x 96..100. The locked tag overlaps at {50, 20, 56, 26} but is
// skipped. The outside tag is untouched by the band, so it stays selected only when shift adds to
// the selection.
TEST(EditorCanvasSelect, RubberBandSelectsOverlappingUnlockedTags) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "with shift" : "plain");
    CanvasWorld w;
    CTag* inside = w.AddRect({60, 30, 80, 50});
    CTag* overlapping = w.AddRect({96, 40, 130, 60});
    CTag* outside = w.AddRect({200, 10, 240, 40});
    CTag* locked = w.AddRect({40, 10, 56, 26});
    locked->SetLocked(true);
    w.canvas.Select(outside, false);
    // Dragged up and to the left: the band is normalised.
    w.Drag({100, 100}, {50, 20}, shift ? kFlagShift : 0u);
    EXPECT_TRUE(w.canvas.IsSelected(inside));
    EXPECT_TRUE(w.canvas.IsSelected(overlapping));
    EXPECT_FALSE(w.canvas.IsSelected(locked));
    EXPECT_EQ(w.canvas.IsSelected(outside), shift);
    EXPECT_TRUE(w.host.Visible().empty()) << "the focus rectangle stays on the window";
    ASSERT_FALSE(w.host.focusRects.empty());
    // The last focus rectangle drawn is the pass that erases the final band, so it carries the
    // normalised rect.
    EXPECT_EQ(w.host.focusRects.back(), (Rect{50, 20, 100, 100}));
  }
}

// The band is started by hand, with a button-down and one move and no button-up, so that Esc
// arrives in the middle of the gesture.
TEST(EditorCanvasSelect, EscDuringRubberBandRemovesItAndReturnsToSelection) {
  CanvasWorld w;
  CTag* tag = w.AddRect({60, 30, 80, 50});
  w.canvas.OnLButtonDown(0, {100, 100});
  w.canvas.OnMouseMove(0, {50, 20});
  EXPECT_FALSE(w.host.Visible().empty());
  // A false return means the key was not consumed, yet the band's focus rectangle must still be
  // taken off and the capture released.
  EXPECT_FALSE(w.canvas.OnKeyPreview(CanvasKey::kEscape)) << "Esc is passed on";
  EXPECT_TRUE(w.host.Visible().empty());
  EXPECT_FALSE(w.host.captured);
  EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
  // The button-up after Esc belongs to no gesture.
  w.canvas.OnLButtonUp(0, {50, 20});
  // A band from (100, 100) to (50, 20) would cover this tag, so the tag staying unselected shows
  // that the gesture ended at Esc.
  EXPECT_FALSE(w.canvas.IsSelected(tag));
}

// The drag delta is rounded down to an even number of editor units, one panel dot being two units:
// 5 becomes 4, -3 becomes -4, 7 becomes 6 and 1 becomes 0, so a one-unit drag moves nothing. Both
// selected tags move by the same amount.
TEST(EditorCanvasSelect, DragMoveWithoutSnapRoundsDownToWholeDots) {
  struct Case {
    Point by;
    Point moved;
  };
  const Case cases[] = {{{5, -3}, {4, -4}}, {{-3, 7}, {-4, 6}}, {{0, 0}, {0, 0}}, {{1, 1}, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.by.x << "," << c.by.y);
    CanvasWorld w;
    CTag* a = w.AddRect({100, 40, 120, 60});
    CTag* b = w.AddRect({140, 40, 160, 60});
    w.canvas.Select(a, false);
    w.canvas.Select(b, true);
    // The press lands inside a, which is already selected, so it starts a move of the whole
    // selection rather than a new selection.
    w.Drag({110, 50}, {110 + c.by.x, 50 + c.by.y});
    EXPECT_EQ(a->EditorRect(), (Rect{100, 40, 120, 60}.Offset(c.moved.x, c.moved.y)));
    EXPECT_EQ(b->EditorRect(), (Rect{140, 40, 160, 60}.Offset(c.moved.x, c.moved.y)));
    EXPECT_TRUE(w.host.Visible().empty());
    EXPECT_FALSE(w.host.captured);
  }
}

// With snap on, the moved rect's top-left lands on a multiple of the 16-unit pitch and is then
// kept on the display. In the first case the press at (34, 14) moves by (5, 3), so the origin (35,
// 13) drops to (32, 0). In the far-right case the left edge 510 is limited so the 100-wide rect
// still fits, giving 272. A zero drag leaves the rect off the grid at (30, 10).
TEST(EditorCanvasSelect, DragMoveWithSnapLandsOnTheGrid) {
  GridSettings grid;
  grid.snap = 1;  // pitch 8 dots: 16 units
  struct Case {
    const char* name;
    Rect rect;
    Point by;
    Rect expected;
  };
  const Case cases[] = {
      {"small drag snaps down", {30, 10, 50, 30}, {5, 3}, {32, 0, 52, 20}},
      {"no drag does not move", {30, 10, 50, 30}, {0, 0}, {30, 10, 50, 30}},
      {"far right keeps the right edge on the display", {10, 20, 110, 40}, {500, 0}, {272, 16, 372, 36}},
      {"far up-left stops at the origin", {100, 40, 120, 60}, {-300, -300}, {0, 0, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasWorld w(grid);
    CTag* tag = w.AddRect(c.rect);
    w.canvas.Select(tag, false);
    // The press sits four units inside the rect so that it hits the tag body and not a handle.
    const Point from{c.rect.left + 4, c.rect.top + 4};
    w.Drag(from, {from.x + c.by.x, from.y + c.by.y});
    EXPECT_EQ(tag->EditorRect(), c.expected);
    EXPECT_TRUE(w.host.Visible().empty());
  }
}

// With an x pitch of 600 units, no grid position other than zero fits on the display, so the
// snapped origin is expected at the top-left corner.
TEST(EditorCanvasSelect, SnapDragOriginWithHugePitchStaysOnTheDisplay) {
  GridSettings grid;
  grid.xDot = 300;  // 600 units: wider than the display
  grid.yDot = 100;
  CanvasWorld w(grid);
  CTag* tag = w.AddRect({30, 10, 50, 30});
  w.canvas.Select(tag, false);
  EXPECT_EQ(w.canvas.SnapDragOrigin({60, 60}, {40, 20}), (Point{0, 0}));
}

// Each arrow key moves every selected tag by one dot, which is two editor units. Three Right
// presses take a from 100 to 106. Up, Left and Down then bring it to {104, 40, 124, 60}. A true
// return means the key was consumed.
TEST(EditorCanvasSelect, ArrowKeysNudgeAllOrNothing) {
  CanvasWorld w;
  CTag* a = w.AddRect({100, 40, 120, 60});
  CTag* b = w.AddRect({200, 40, 220, 60});
  w.canvas.Select(a, false);
  w.canvas.Select(b, true);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kRight));
  EXPECT_EQ(a->EditorRect().left, 106);
  EXPECT_EQ(b->EditorRect().left, 206);
  EXPECT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kUp));
  EXPECT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kLeft));
  EXPECT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kDown));
  EXPECT_EQ(a->EditorRect(), (Rect{104, 40, 124, 60}));

  // One tag at the right edge blocks the whole selection.
  CTag* edge = w.AddRect({382, 40, 384, 60});
  ASSERT_EQ(edge->EditorRect().left, 382);
  w.canvas.Select(edge, true);
  // The edge tag's right side already touches the display edge. The key is still consumed, but no
  // tag in the selection moves, a included.
  EXPECT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kRight));
  EXPECT_EQ(a->EditorRect(), (Rect{104, 40, 124, 60}));
  EXPECT_EQ(edge->EditorRect().left, 382);

  // Without a selection the arrows go on to normal dispatch.
  w.canvas.Select(nullptr, false);
  EXPECT_FALSE(w.canvas.OnKeyPreview(CanvasKey::kRight));
}

// Dragging the bottom-right handle of the only selected tag resizes it while the top-left corner
// stays at (100, 40). The release at (181, 99) rounds up to even units, giving right 182 and
// bottom 100.
TEST(EditorCanvasSelect, ResizeByAHandleOfASingleSelection) {
  CanvasWorld w;
  CTag* tag = w.AddRect({100, 40, 140, 80});
  w.canvas.Select(tag, false);
  const Point handle = tag->GetHandlePoint(5);  // bottom-right
  // The test depends on the point returned for handle 5 hitting that handle when the tag is
  // selected.
  ASSERT_EQ(tag->HitTest(handle, true), 5);
  w.canvas.OnLButtonDown(0, handle);
  w.canvas.OnMouseMove(0, {170, 95});
  w.canvas.OnMouseMove(0, {181, 99});
  w.canvas.OnLButtonUp(0, {181, 99});
  // The point rounds up to whole dots.
  EXPECT_EQ(tag->EditorRect(), (Rect{100, 40, 182, 100}));
  EXPECT_TRUE(w.host.Visible().empty());
  EXPECT_FALSE(w.host.captured);
}

// Hovering over a handle of a single selection sets that handle's sizing cursor, and empty canvas
// sets the arrow. Once a second tag is selected, the same point gives the move cursor because
// handles are not hit on a multiple selection.
TEST(EditorCanvasSelect, HoverCursors) {
  CanvasWorld w;
  CTag* a = w.AddRect({100, 40, 140, 80});
  CTag* b = w.AddRect({200, 40, 240, 80});
  const Point handle = a->GetHandlePoint(5);
  w.canvas.Select(a, false);
  w.canvas.OnMouseMove(0, handle);
  EXPECT_EQ(w.host.cursor, SizingCursor(a->GetHandleCursor(5)));
  w.canvas.OnMouseMove(0, {300, 100});
  EXPECT_EQ(w.host.cursor, kCursorArrow);
  // Handles work only on a single selection.
  w.canvas.Select(b, true);
  w.canvas.OnMouseMove(0, handle);
  EXPECT_EQ(w.host.cursor, kCursorMove);
}

// A ctrl-click on a selected tag duplicates the whole selection. The two copies are appended at
// indices 2 and 3, take over the selection and sit on the originals' rects. The originals keep
// their place.
TEST(EditorCanvasSelect, CtrlClickLeavesSelectedCopiesOnTop) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* b = w.AddRect({100, 10, 140, 40});
  w.canvas.Select(a, false);
  w.canvas.Select(b, true);
  w.Click({20, 20}, kFlagCtrl);
  ASSERT_EQ(w.Screen().TagCount(), 4u);
  const std::vector<CTag*> copies = w.Selection();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0], w.Screen().TagAt(2));
  EXPECT_EQ(copies[1], w.Screen().TagAt(3));
  EXPECT_EQ(copies[0]->EditorRect(), a->EditorRect());
  EXPECT_EQ(copies[1]->EditorRect(), b->EditorRect());
  EXPECT_EQ(a->EditorRect(), (Rect{10, 10, 40, 40}));
  EXPECT_TRUE(w.host.Visible().empty());
}

// A ctrl-drag duplicates the selection and then moves the copy by (40, 10), leaving the original
// at {10, 10, 40, 40}.
TEST(EditorCanvasSelect, CtrlDragMovesTheCopies) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  w.canvas.Select(a, false);
  w.Drag({20, 20}, {60, 30}, kFlagCtrl);
  ASSERT_EQ(w.Screen().TagCount(), 2u);
  EXPECT_EQ(a->EditorRect(), (Rect{10, 10, 40, 40}));
  EXPECT_EQ(w.Screen().TagAt(1)->EditorRect(), (Rect{50, 20, 80, 50}));
}

// Room is checked for every copy before anything is added. With 49 data-bound digits, one more
// fits but two do not. The ctrl-press therefore adds nothing, keeps the selection, takes no
// capture, stays on the Selection tool and shows the tag-limit message exactly once.
TEST(EditorCanvasSelect, FailedDuplicationChangesNothing) {
  CanvasWorld w;
  // 49 of the 50 data-bound tags: the first copy fits, the second does not.
  std::vector<CTag*> digits;
  for (int i = 0; i < 49; ++i) {
    CTag* tag = nullptr;
    ASSERT_EQ(w.Screen().AddTag(kTagDigit, false, &tag), CScreenData::kAdded);
    digits.push_back(tag);
  }
  // Apart from the others, which all sit at the origin.
  digits[0]->SetPanelPos(100, 0);
  digits[1]->SetPanelPos(100, 30);
  w.canvas.Select(digits[0], false);
  w.canvas.Select(digits[1], true);
  // The press lands two units inside digits[0], which is selected, so the ctrl-press targets the
  // selection.
  const Point p{digits[0]->EditorRect().left + 2, digits[0]->EditorRect().top + 2};
  w.canvas.OnLButtonDown(kFlagCtrl, p);
  EXPECT_EQ(w.Screen().TagCount(), 49u);
  EXPECT_EQ(w.Selection(), (std::vector<CTag*>{digits[0], digits[1]}));
  EXPECT_FALSE(w.host.captured);
  EXPECT_EQ(w.canvas.ToolCode(), kToolSelection);
  ASSERT_EQ(w.host.messages.size(), 1u);
  EXPECT_EQ(w.host.messages[0], text::kMaxTagCount);
  // The button-up after the refused press must leave no feedback figure behind.
  w.canvas.OnLButtonUp(kFlagCtrl, p);
  EXPECT_TRUE(w.host.Visible().empty());
}

// Del removes only the selected tag and then shows the screen property pane. The pane list is
// cleared first so that its last entry can only come from the deletion.
TEST(EditorCanvasSelect, DeleteKeyRemovesTheSelection) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* keep = w.AddRect({100, 10, 140, 40});
  w.canvas.Select(a, false);
  w.host.panes.clear();
  w.canvas.OnKeyDown(CanvasKey::kDelete);
  ASSERT_EQ(w.Screen().TagCount(), 1u);
  EXPECT_EQ(w.Screen().TagAt(0), keep);
  EXPECT_TRUE(w.Selection().empty());
  ASSERT_FALSE(w.host.panes.empty());
  EXPECT_EQ(w.host.panes.back(), kScreenPropertyPane);
  // Nothing selected: Del does nothing.
  w.canvas.OnKeyDown(CanvasKey::kDelete);
  EXPECT_EQ(w.Screen().TagCount(), 1u);
}

// A single selection shows the pane of its tag kind, here kTagRect. Two selected tags switch to
// the screen pane.
TEST(EditorCanvasSelect, PropertyPaneFollowsTheSelection) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* b = w.AddRect({100, 10, 140, 40});
  w.canvas.Select(a, false);
  EXPECT_EQ(w.host.panes.back(), kTagRect);
  w.canvas.Select(b, true);
  EXPECT_EQ(w.host.panes.back(), kScreenPropertyPane);
}

// A right-click over a selected tag keeps a multiple selection. Over an unselected tag it makes
// that tag the only selection. Points off the canvas, x 400 or y -1, open no menu, so only the
// first two calls add popups.
TEST(EditorCanvasSelect, ContextMenu) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* b = w.AddRect({100, 10, 140, 40});
  w.canvas.Select(a, false);
  w.canvas.Select(b, true);
  // On a selected tag the selection stays.
  w.canvas.OnContextMenu({20, 20});
  EXPECT_EQ(w.Selection().size(), 2u);
  ASSERT_EQ(w.host.popups.size(), 1u);
  EXPECT_EQ(w.host.popups[0].first, kCanvasPopupMenu);
  // On an unselected tag it becomes the only selection.
  w.canvas.Select(nullptr, false);
  w.canvas.Select(a, false);
  w.canvas.OnContextMenu({120, 20});
  EXPECT_EQ(w.Selection(), std::vector<CTag*>{b});
  // Off the canvas nothing happens.
  w.canvas.OnContextMenu({400, 20});
  w.canvas.OnContextMenu({20, -1});
  EXPECT_EQ(w.host.popups.size(), 2u);
}

// UpdateHint with code 3 removes the tags of the given list from the selection. When the list
// passed is the selection itself, nothing is removed.
TEST(EditorCanvasSelect, UpdateHintThreeDeselectsAnotherList) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  CTag* b = w.AddRect({100, 10, 140, 40});
  w.canvas.Select(a, false);
  w.canvas.Select(b, true);
  std::vector<CTag*> gone{a};
  w.canvas.UpdateHint(3, &gone);
  EXPECT_EQ(w.Selection(), std::vector<CTag*>{b});
  // The selection itself is left alone.
  w.canvas.UpdateHint(3, &w.Screen().Selection());
  EXPECT_EQ(w.Selection(), std::vector<CTag*>{b});
}

// For the unselected tag only the call is exercised, because the list is cleared again after
// Select, which also invalidates. Once the tag is selected, the invalidated rect grows by 7 units
// on each side, from {10, 10, 40, 40} to {3, 3, 48, 48}, so the handle marks get repainted.
TEST(EditorCanvasSelect, InvalidateTagCoversTheHandleMarksOfASelectedTag) {
  CanvasWorld w;
  CTag* a = w.AddRect({10, 10, 40, 40});
  w.host.invalidated.clear();
  w.canvas.InvalidateTag(a);
  w.canvas.Select(a, false);
  w.host.invalidated.clear();
  w.canvas.InvalidateTag(a);
  ASSERT_EQ(w.host.invalidated.size(), 1u);
  EXPECT_EQ(w.host.invalidated[0], (Rect{3, 3, 48, 48}));
}

}  // namespace
}  // namespace orx::test
