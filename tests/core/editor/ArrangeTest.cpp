// The arrangement commands on a screen of rectangle tags. Invariants:
// - without a screen every command is disabled and does nothing;
// - alignment, centring and spacing move each tag on its own: a tag that
//   cannot take its new rectangle stays put while the others move;
// - a locked tag never ends up in the selection;
// - Space Evenly either spaces the tags or, when they do not fit, moves none.
#include <gtest/gtest.h>

#include "base/Strings.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "../tags/TagTestSupport.h"
#include "editor/Arrange.h"
#include "tags/CRectTag.h"

namespace orx {
// Failure messages show rectangles as their four edges.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
}  // namespace orx

namespace orx::test {
namespace {

// Fixture around a TagWorld, whose canvas counts full repaints and focus calls and records the
// tags whose geometry changed.
class EditorArrange : public ::testing::Test {
 protected:
  // The check after SetEditorRect catches a rect the tag refused. A refused fixture rect would
  // make every later expectation in that test wrong.
  CTag* AddRect(const Rect& r) {
    auto* tag = world.Add<CRectTag>(kTagRect);
    EXPECT_NE(tag, nullptr);
    if (!tag) return nullptr;
    tag->SetEditorRect(r);
    EXPECT_EQ(tag->EditorRect(), r) << "the fixture rect must be one a tag accepts";
    return tag;
  }

  // Adds one tag per rect and selects them all in that order.
  std::vector<CTag*> AddSelected(const std::vector<Rect>& rects) {
    std::vector<CTag*> tags;
    for (const Rect& r : rects) tags.push_back(AddRect(r));
    // Selection order matters. Space Evenly breaks ties by it, and Send to Back reverses it.
    world.screen->SetSelection(tags);
    return tags;
  }

  // Rects come back in the order given, so expected vectors line up with the order the tags were
  // added.
  static std::vector<Rect> RectsOf(const std::vector<CTag*>& tags) {
    std::vector<Rect> out;
    for (const CTag* t : tags) out.push_back(t->EditorRect());
    return out;
  }

  // The screen's tag list, whose order is the stacking order that Bring to Front and Send to Back
  // change.
  std::vector<CTag*> ListOrder() const { return world.screen->Tags(); }

  CScreenData* Screen() { return world.screen.get(); }

  TagWorld world;
};

// ---- Enabling ----

TEST_F(EditorArrange, EnablingFollowsTheSelectionSize) {
  // Each row gives the fewest selected tags that enable the command. All three tags exist
  // throughout, which is why Select All counts as enabled with none selected.
  struct Row {
    int id;
    size_t minSelected;
  };
  const Row rows[] = {
      {kCmdBringToFront, 1}, {kCmdSendToBack, 1},         {kCmdAlignLeft, 2},          {kCmdAlignRight, 2},
      {kCmdAlignTop, 2},     {kCmdAlignBottom, 2},        {kCmdScreenLeft, 1},         {kCmdScreenRight, 1},
      {kCmdScreenTop, 1},    {kCmdScreenBottom, 1},       {kCmdCenterHorizontally, 1}, {kCmdCenterVertically, 1},
      {kCmdLockTag, 1},      {kCmdSpaceEvenlyAcross, 3},  {kCmdSpaceEvenlyDown, 3},    {kCmdDelete, 1},
      {kCmdUnlockTag, 0},    {kCmdSelectAll, 0},
  };
  const std::vector<CTag*> tags = {AddRect({0, 0, 10, 10}), AddRect({20, 0, 30, 10}), AddRect({40, 0, 50, 10})};
  // selected runs from 0 to 3 and takes a prefix of the tags each time. Each command must be
  // enabled exactly when the prefix reaches its minimum, and never with a null screen.
  for (size_t selected = 0; selected <= tags.size(); ++selected) {
    Screen()->SetSelection(std::vector<CTag*>(tags.begin(), tags.begin() + static_cast<std::ptrdiff_t>(selected)));
    for (const Row& row : rows) {
      EXPECT_EQ(CommandEnabled(row.id, Screen()), selected >= row.minSelected)
          << "command " << row.id << " with " << selected << " selected";
      EXPECT_FALSE(CommandEnabled(row.id, nullptr)) << "command " << row.id << " without a screen";
    }
  }
}

// With no tags on the screen Select All is disabled while Unlock is enabled. A single added tag
// enables Select All.
TEST_F(EditorArrange, SelectAllNeedsATagButUnlockOnlyAScreen) {
  EXPECT_FALSE(CommandEnabled(kCmdSelectAll, Screen()));
  EXPECT_TRUE(CommandEnabled(kCmdUnlockTag, Screen()));
  AddRect({0, 0, 10, 10});
  EXPECT_TRUE(CommandEnabled(kCmdSelectAll, Screen()));
}

// An id outside the arrangement commands returns kNotArrangement and is not enabled. A known
// command short of its minimum selection returns kDisabled, and no tag moves.
TEST_F(EditorArrange, UnknownOrDisabledCommandsDoNothing) {
  const std::vector<CTag*> tags = AddSelected({{40, 0, 60, 10}, {10, 20, 30, 30}});
  EXPECT_EQ(RunArrangeCommand(32839, Screen()), ArrangeResult::kNotArrangement);
  EXPECT_FALSE(CommandEnabled(32839, Screen()));
  EXPECT_EQ(RunArrangeCommand(kCmdSpaceEvenlyAcross, Screen()), ArrangeResult::kDisabled);
  Screen()->SetSelection({tags[0]});
  EXPECT_EQ(RunArrangeCommand(kCmdAlignLeft, Screen()), ArrangeResult::kDisabled);
  EXPECT_EQ(RectsOf(tags), (std::vector<Rect>{{40, 0, 60, 10}, {10, 20, 30, 30}}));
}

// Through RunArrangeCommand every command reports kDisabled with a null screen. SpaceEvenlyDown
// called directly with null reports kDone instead.
TEST_F(EditorArrange, NoScreenDisablesEveryCommand) {
  for (int id : {kCmdDelete, kCmdSendToBack, kCmdBringToFront, kCmdSelectAll, kCmdAlignLeft, kCmdAlignRight,
                 kCmdAlignTop, kCmdAlignBottom, kCmdLockTag, kCmdUnlockTag, kCmdScreenLeft, kCmdScreenRight,
                 kCmdScreenTop, kCmdScreenBottom, kCmdSpaceEvenlyAcross, kCmdSpaceEvenlyDown,
                 kCmdCenterHorizontally, kCmdCenterVertically}) {
    EXPECT_EQ(RunArrangeCommand(id, nullptr), ArrangeResult::kDisabled) << id;
  }
  // The single commands are safe to call without a screen too.
  AlignLeft(nullptr);
  CenterVertically(nullptr);
  LockSelected(nullptr);
  SelectAll(nullptr);
  DeleteSelected(nullptr);
  EXPECT_EQ(SpaceEvenlyDown(nullptr), ArrangeResult::kDone);
}

// ---- Moves: alignment, display edges, centring ----

struct MoveCase {
  const char* name;
  int id;
  std::vector<Rect> before;  // selected in this order
  std::vector<Rect> after;
};

TEST_F(EditorArrange, MovesTheSelectedTags) {
  // The cases use a 384 by 128 display. Screen Right puts a 60-wide tag at 324..384 and a 384-wide
  // one at 0..384. Centring a 30-wide tag at 10 gives (384 - 30) / 2 = 177. Vertical centring
  // moves the pair as a block: the span 10..50 is 40 high, (128 - 40) / 2 = 44, so each tag shifts
  // by 34. In the last case the span 0..400 gives an offset of -8, so the first tag cannot move
  // and the second lands at 362.
  const MoveCase cases[] = {
      {"left to the smallest left edge", kCmdAlignLeft,
       {{40, 0, 60, 10}, {10, 20, 40, 30}, {90, 40, 100, 50}},
       {{10, 0, 30, 10}, {10, 20, 40, 30}, {10, 40, 20, 50}}},
      {"right to the largest right edge", kCmdAlignRight,
       {{50, 0, 100, 10}, {250, 20, 300, 30}},
       {{250, 0, 300, 10}, {250, 20, 300, 30}}},
      {"right edge touching the display: not aligned", kCmdAlignRight,
       {{50, 0, 100, 10}, {300, 20, 384, 30}},
       {{50, 0, 100, 10}, {300, 20, 384, 30}}},
      {"right edge past the display: not aligned", kCmdAlignRight,
       {{50, 0, 100, 10}, {300, 20, 390, 30}},
       {{50, 0, 100, 10}, {300, 20, 390, 30}}},
      {"top to the smallest top edge", kCmdAlignTop,
       {{0, 30, 10, 40}, {20, 6, 30, 26}},
       {{0, 6, 10, 16}, {20, 6, 30, 26}}},
      {"bottom to the largest bottom edge", kCmdAlignBottom,
       {{0, 40, 10, 50}, {20, 60, 30, 90}},
       {{0, 80, 10, 90}, {20, 60, 30, 90}}},
      {"bottom edge touching the display: not aligned", kCmdAlignBottom,
       {{0, 40, 10, 50}, {20, 100, 30, 128}},
       {{0, 40, 10, 50}, {20, 100, 30, 128}}},
      {"screen left, each tag on its own", kCmdScreenLeft,
       {{40, 10, 60, 30}, {100, 50, 160, 60}},
       {{0, 10, 20, 30}, {0, 50, 60, 60}}},
      {"screen right: exactly display-wide fits, wider is skipped", kCmdScreenRight,
       {{10, 0, 70, 10}, {2, 20, 386, 30}, {0, 40, 400, 50}},
       {{324, 0, 384, 10}, {0, 20, 384, 30}, {0, 40, 400, 50}}},
      {"screen top", kCmdScreenTop,
       {{40, 10, 60, 30}, {80, 100, 90, 110}},
       {{40, 0, 60, 20}, {80, 0, 90, 10}}},
      {"screen bottom: taller than the display is skipped", kCmdScreenBottom,
       {{40, 10, 60, 30}, {0, 0, 10, 130}},
       {{40, 108, 60, 128}, {0, 0, 10, 130}}},
      {"horizontal centre of one tag", kCmdCenterHorizontally,
       {{10, 0, 40, 10}},
       {{177, 0, 207, 10}}},
      {"vertical centre keeps the arrangement", kCmdCenterVertically,
       {{0, 10, 10, 20}, {20, 30, 30, 50}},
       {{0, 44, 10, 54}, {20, 64, 30, 84}}},
      {"centring is not all-or-nothing", kCmdCenterHorizontally,
       {{0, 0, 20, 10}, {370, 20, 400, 30}},
       {{0, 0, 20, 10}, {362, 20, 392, 30}}},
  };
  // Each case starts from an empty screen, adds and selects the before rects, and runs the
  // command. It checks the rects and that the selection kept its members and order.
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen()->RemoveAll();
    const std::vector<CTag*> tags = AddSelected(c.before);
    EXPECT_EQ(RunArrangeCommand(c.id, Screen()), ArrangeResult::kDone);
    EXPECT_EQ(RectsOf(tags), c.after);
    EXPECT_EQ(Screen()->Selection(), tags) << "moving keeps the selection";
  }
}

TEST_F(EditorArrange, OddOffsetRoundsThePanelPositionDown) {
  // A 30-unit tag at 10 is offset by 167: it lands on 177, panel dot 88.
  CTag* across = AddSelected({{10, 0, 40, 10}})[0];
  CenterHorizontally(Screen());
  EXPECT_EQ(across->EditorRect().left, 177);
  EXPECT_EQ(across->X(), 88);

  // An 11-unit tag lands at editor top 59, an odd position, and its panel Y rounds down to 29.
  Screen()->RemoveAll();
  CTag* down = AddSelected({{0, 0, 10, 11}})[0];
  CenterVertically(Screen());
  EXPECT_EQ(down->EditorRect(), (Rect{0, 59, 10, 70}));
  EXPECT_EQ(down->Y(), 29);
  // The open property page hears about the move.
  ASSERT_FALSE(world.canvas.geometryChanged.empty());
  EXPECT_EQ(world.canvas.geometryChanged.back(), down);
}

// ---- Space Evenly ----

struct SpanCase {
  const char* name;
  std::vector<std::pair<int, int>> before;  // near and far edges, in selection order
  std::vector<std::pair<int, int>> after;
  // kNoSpace when the tags together are longer than the span from the first near edge to the last
  // far edge. In that case nothing moves.
  ArrangeResult result;
};

// The gap is the free space in the span divided by (n - 1), with tags taken by near edge and ties
// kept in selection order. For 0..20, 30..40, 90..100: (100 - 40) / 2 = 30, so the middle tag goes
// to 50..60. For four tags spanning 0..134 with 40 units of tags: 94 / 3 = 31, giving 41, 82 and
// 123, and the remainder of 1 falls after the last tag.
TEST_F(EditorArrange, SpacesEvenlyAcrossAndDown) {
  const SpanCase cases[] = {
      {"gap from the free space", {{0, 20}, {30, 40}, {90, 100}}, {{0, 20}, {50, 60}, {90, 100}},
       ArrangeResult::kDone},
      {"ordered by position, not by selection", {{90, 100}, {0, 20}, {30, 40}}, {{90, 100}, {0, 20}, {50, 60}},
       ArrangeResult::kDone},
      {"remainder left after the last tag", {{0, 10}, {20, 30}, {40, 50}, {124, 134}},
       {{0, 10}, {41, 51}, {82, 92}, {123, 133}}, ArrangeResult::kDone},
      {"no gap at all still spaces", {{0, 10}, {5, 15}, {20, 30}}, {{0, 10}, {10, 20}, {20, 30}},
       ArrangeResult::kDone},
      {"equal edges keep selection order", {{10, 20}, {10, 30}, {60, 70}}, {{10, 20}, {30, 50}, {60, 70}},
       ArrangeResult::kDone},
      {"equal edges, other selection order", {{10, 30}, {10, 20}, {60, 70}}, {{10, 30}, {40, 50}, {60, 70}},
       ArrangeResult::kDone},
      {"wider than the span: nothing moves", {{0, 50}, {10, 60}, {55, 100}}, {{0, 50}, {10, 60}, {55, 100}},
       ArrangeResult::kNoSpace},
      // The third tag would land past the display's usable area and stays;
      // the fourth follows the edge computed for it, not where it stayed.
      {"a refusing tag still passes its edge on", {{0, 2}, {30, 400}, {40, 42}, {60, 62}},
       {{0, 2}, {10, 380}, {40, 42}, {60, 62}}, ArrangeResult::kDone},
      {"two tags are not spaced", {{0, 10}, {50, 60}}, {{0, 10}, {50, 60}}, ArrangeResult::kDone},
  };
  // Every case runs twice: as x edges with height 4 and as y edges with width 4. The same numbers
  // then check both directions.
  for (bool across : {true, false}) {
    auto toRect = [&](std::pair<int, int> e) {
      return across ? Rect{e.first, 0, e.second, 4} : Rect{0, e.first, 4, e.second};
    };
    for (const SpanCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (across ? " (across)" : " (down)"));
      Screen()->RemoveAll();
      std::vector<Rect> before, after;
      for (auto e : c.before) before.push_back(toRect(e));
      for (auto e : c.after) after.push_back(toRect(e));
      const std::vector<CTag*> tags = AddSelected(before);
      EXPECT_EQ(across ? SpaceEvenlyAcross(Screen()) : SpaceEvenlyDown(Screen()), c.result);
      EXPECT_EQ(RectsOf(tags), after);
    }
  }
}

// Through the command, a lack of room reports kNoSpace with no tag moved. The message text for it
// is pinned word for word.
TEST_F(EditorArrange, NoSpaceIsReportedThroughTheCommand) {
  const std::vector<CTag*> tags = AddSelected({{0, 0, 50, 4}, {10, 0, 60, 4}, {55, 0, 100, 4}});
  EXPECT_EQ(RunArrangeCommand(kCmdSpaceEvenlyAcross, Screen()), ArrangeResult::kNoSpace);
  EXPECT_EQ(RectsOf(tags), (std::vector<Rect>{{0, 0, 50, 4}, {10, 0, 60, 4}, {55, 0, 100, 4}}));
  EXPECT_STREQ(orx::text::kSpaceEvenlyNoRoom,
               "Evenly cannot space Because there is no space among selected tags. Select again.");
}

// ---- Stacking order ----

TEST_F(EditorArrange, BringToFrontKeepsSelectionOrderSendToBackReversesIt) {
  // Four stacked tags in list order a, b, c, d. Bringing c then a to the front puts them last in
  // selection order, giving b d c a. Sending a then b to the back gives b a d c, and the selection
  // stays a, b.
  CTag* a = AddRect({0, 0, 10, 10});
  CTag* b = AddRect({0, 0, 10, 10});
  CTag* c = AddRect({0, 0, 10, 10});
  CTag* d = AddRect({0, 0, 10, 10});

  Screen()->SetSelection({c, a});
  EXPECT_EQ(RunArrangeCommand(kCmdBringToFront, Screen()), ArrangeResult::kDone);
  EXPECT_EQ(ListOrder(), (std::vector<CTag*>{b, d, c, a}));

  Screen()->SetSelection({a, b});
  EXPECT_EQ(RunArrangeCommand(kCmdSendToBack, Screen()), ArrangeResult::kDone);
  EXPECT_EQ(ListOrder(), (std::vector<CTag*>{b, a, d, c})) << "the last selected ends up lowest";
  EXPECT_EQ(Screen()->Selection(), (std::vector<CTag*>{a, b}));
}

// ---- Lock, unlock, Select All, Delete ----

TEST_F(EditorArrange, LockedTagsLeaveAndStayOutOfTheSelection) {
  CTag* a = AddRect({0, 0, 10, 10});
  CTag* b = AddRect({20, 0, 30, 10});
  CTag* c = AddRect({40, 0, 50, 10});
  CTag* d = AddRect({60, 0, 70, 10});

  // Locking b and d empties the selection and repaints everything. Select All then picks only the
  // unlocked a and c and focuses the canvas once.
  Screen()->SetSelection({b, d});
  const int repaintsBefore = world.canvas.allInvalidated;
  EXPECT_EQ(RunArrangeCommand(kCmdLockTag, Screen()), ArrangeResult::kSelectionChanged);
  EXPECT_TRUE(b->IsLocked());
  EXPECT_TRUE(d->IsLocked());
  EXPECT_FALSE(a->IsLocked());
  EXPECT_TRUE(Screen()->Selection().empty());
  EXPECT_GT(world.canvas.allInvalidated, repaintsBefore) << "the selection marks must disappear";

  const int focusBefore = world.canvas.focused;
  EXPECT_EQ(RunArrangeCommand(kCmdSelectAll, Screen()), ArrangeResult::kSelectionChanged);
  EXPECT_EQ(Screen()->Selection(), (std::vector<CTag*>{a, c}));
  EXPECT_EQ(world.canvas.focused, focusBefore + 1);

  // Unlocking reaches every tag and leaves the selection alone.
  EXPECT_EQ(RunArrangeCommand(kCmdUnlockTag, Screen()), ArrangeResult::kDone);
  for (CTag* t : {a, b, c, d}) EXPECT_FALSE(t->IsLocked());
  EXPECT_EQ(Screen()->Selection(), (std::vector<CTag*>{a, c}));

  // Select All appends, never duplicates: the selected tags keep their place.
  SelectAll(Screen());
  EXPECT_EQ(Screen()->Selection(), (std::vector<CTag*>{a, c, b, d}));
}

// Deleting c and a leaves b alone in the list, clears the selection and repaints. With nothing
// selected, a second Delete is disabled.
TEST_F(EditorArrange, DeleteRemovesOnlyTheSelectedTags) {
  CTag* a = AddRect({0, 0, 10, 10});
  CTag* b = AddRect({20, 0, 30, 10});
  CTag* c = AddRect({40, 0, 50, 10});
  Screen()->SetSelection({c, a});
  const int repaintsBefore = world.canvas.allInvalidated;
  EXPECT_EQ(RunArrangeCommand(kCmdDelete, Screen()), ArrangeResult::kSelectionChanged);
  EXPECT_EQ(ListOrder(), (std::vector<CTag*>{b}));
  EXPECT_TRUE(Screen()->Selection().empty());
  EXPECT_GT(world.canvas.allInvalidated, repaintsBefore);
  EXPECT_EQ(RunArrangeCommand(kCmdDelete, Screen()), ArrangeResult::kDisabled);
}

}  // namespace
}  // namespace orx::test
