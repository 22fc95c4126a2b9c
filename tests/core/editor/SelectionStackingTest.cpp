// The selection and the stacking order of a screen after the operations
// that change many tags at once. Invariants checked here:
// - the selection holds each selected tag once, in the order the tags were
//   selected; IsSelected agrees with it for every tag, and a tag of another
//   screen is never in it;
// - each tag knows its place: IndexOf(TagAt(i)) == i after every change;
// - Bring to Front puts the selected tags on top in selection order, Send to
//   Back at the bottom in reverse selection order; the others keep theirs;
// - deleting a mixed selection keeps the other tags in their order and gives
//   the deleted tags' bytes back to the area and their places back to the
//   limits of their kind;
// - the repaint the canvas asks for covers every tag whose look changed,
//   however few rectangles it uses;
// - undo brings back the stacking order and the selection of before.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../project/ProjectTestWorld.h"
#include "CanvasTestSupport.h"
#include "editor/Arrange.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "project/EditHistory.h"

namespace orx::test {
namespace {

// Six rectangles A to F side by side, stacked in that order.
class Lettered {
 public:
  explicit Lettered(CanvasWorld& w) : m_w(w) {
    for (int i = 0; i < 6; ++i) {
      CTag* tag = w.AddRect({10 + 40 * i, 20, 40 + 40 * i, 50});
      m_tags.push_back(tag);
      m_letters[tag] = static_cast<char>('A' + i);
    }
    w.host.invalidated.clear();
  }
  CTag* operator[](char letter) const { return m_tags[static_cast<size_t>(letter - 'A')]; }
  std::vector<CTag*> Tags(const std::string& letters) const {
    std::vector<CTag*> out;
    for (char c : letters) out.push_back((*this)[c]);
    return out;
  }
  std::string Letters(const std::vector<CTag*>& tags) const {
    std::string out;
    for (CTag* t : tags) out += m_letters.at(t);
    return out;
  }
  std::string Stacking() const { return Letters(m_w.Screen().Tags()); }
  std::string Selected() const { return Letters(m_w.Screen().Selection()); }

 private:
  CanvasWorld& m_w;
  std::vector<CTag*> m_tags;
  std::map<const CTag*, char> m_letters;
};

// The bookkeeping a screen keeps for each tag agrees with its lists.
void ExpectConsistent(const CScreenData& screen) {
  for (size_t i = 0; i < screen.TagCount(); ++i) EXPECT_EQ(screen.IndexOf(screen.TagAt(i)), i);
  size_t selected = 0;
  for (size_t i = 0; i < screen.TagCount(); ++i) selected += screen.IsSelected(screen.TagAt(i));
  EXPECT_EQ(selected, screen.Selection().size()) << "a tag is listed twice, or flagged without being listed";
  for (const CTag* t : screen.Selection()) EXPECT_LT(screen.IndexOf(t), screen.TagCount());
}

// Whether the host was asked to repaint the whole of `area`.
bool Covered(const FakeCanvasHost& host, const Rect& area) {
  for (const Rect& r : host.invalidated)
    if (r.left <= area.left && r.top <= area.top && r.right >= area.right && r.bottom >= area.bottom) return true;
  return false;
}

// A tag's place with its handle marks, as the canvas repaints it.
Rect MarkedArea(const CTag* tag) { return tag->EditorRect().Normalized().Inflated(7); }

TEST(SelectionOrder, SelectAllAppendsTheRestInStackingOrder) {
  struct Case {
    std::string before;
    std::string locked;
    std::string expected;
  };
  const Case cases[] = {
      {"", "", "ABCDEF"},
      {"DB", "", "DBACEF"},   // selected first stay first
      {"E", "BC", "EADF"},    // locked tags are passed over
      {"", "ABCDEF", ""},
  };
  for (const Case& c : cases) {
    CanvasWorld w;
    Lettered tags(w);
    for (char l : c.before) w.canvas.Select(tags[l], true);
    for (char l : c.locked) tags[l]->SetLocked(true);
    EXPECT_EQ(RunArrangeCommand(kCmdSelectAll, &w.Screen()), ArrangeResult::kSelectionChanged);
    EXPECT_EQ(tags.Selected(), c.expected) << "selected before: " << c.before << ", locked: " << c.locked;
    ExpectConsistent(w.Screen());
  }
}

TEST(SelectionOrder, ShiftClickTogglesAndATagSelectedAgainComesLast) {
  CanvasWorld w;
  Lettered tags(w);
  w.Click({20, 30});                // A
  w.Click({100, 30}, kFlagShift);   // C
  w.Click({180, 30}, kFlagShift);   // E
  EXPECT_EQ(tags.Selected(), "ACE");
  w.Click({100, 30}, kFlagShift);
  EXPECT_EQ(tags.Selected(), "AE");
  EXPECT_FALSE(w.Screen().IsSelected(tags['C']));
  w.Click({100, 30}, kFlagShift);
  EXPECT_EQ(tags.Selected(), "AEC");
  ExpectConsistent(w.Screen());
  // A plain click starts again.
  w.Click({60, 30});
  EXPECT_EQ(tags.Selected(), "B");
  ExpectConsistent(w.Screen());
}

TEST(SelectionOrder, RepeatsAndTagsOfOtherScreensAreNeverSelected) {
  CanvasWorld w;
  Lettered tags(w);
  CScreenData other(7, 0, 0, "Other", nullptr, &w.world.app.TagEnv());
  CTag* stranger = nullptr;
  ASSERT_EQ(other.AddTag(kTagRect, false, &stranger), CScreenData::kAdded);

  w.Screen().SetSelection({tags['B'], tags['B'], stranger, nullptr, tags['A']});
  EXPECT_EQ(tags.Selected(), "BA");
  EXPECT_FALSE(w.Screen().IsSelected(stranger));
  EXPECT_FALSE(w.Screen().AddToSelection(tags['A']));
  EXPECT_FALSE(w.Screen().AddToSelection(stranger));
  w.canvas.Select(stranger, true);
  EXPECT_EQ(tags.Selected(), "BA");
  // Selected on its own screen, the stranger is still not selected here.
  ASSERT_TRUE(other.AddToSelection(stranger));
  EXPECT_FALSE(w.Screen().IsSelected(stranger));
  EXPECT_EQ(w.Screen().IndexOf(stranger), w.Screen().TagCount());
  ExpectConsistent(w.Screen());
}

TEST(Stacking, FrontAndBackWithAPartialSelection) {
  struct Case {
    std::string selection;
    int command;
    std::string expected;
  };
  const Case cases[] = {
      {"DB", kCmdBringToFront, "ACEFDB"},
      {"DB", kCmdSendToBack, "BDACEF"},
      {"CA", kCmdBringToFront, "BDEFCA"},
      {"F", kCmdSendToBack, "FABCDE"},
      {"A", kCmdBringToFront, "BCDEFA"},
      {"ABCDEF", kCmdSendToBack, "FEDCBA"},
      {"FBD", kCmdSendToBack, "DBFACE"},
  };
  for (const Case& c : cases) {
    CanvasWorld w;
    Lettered tags(w);
    w.Screen().SetSelection(tags.Tags(c.selection));
    w.host.invalidated.clear();
    EXPECT_EQ(RunArrangeCommand(c.command, &w.Screen()), ArrangeResult::kDone);
    const char* name = c.command == kCmdBringToFront ? "front" : "back";
    EXPECT_EQ(tags.Stacking(), c.expected) << c.selection << " to the " << name;
    EXPECT_EQ(tags.Selected(), c.selection) << "the selection stays as it was";
    ExpectConsistent(w.Screen());
    for (CTag* t : w.Screen().Selection())
      EXPECT_TRUE(Covered(w.host, t->EditorRect().Inflated(4))) << "a moved tag is not repainted";
  }
}

TEST(Stacking, ADeletedMixedSelectionLeavesTheOthersInOrder) {
  struct Case {
    std::string selection;
    std::string expected;
  };
  const Case cases[] = {{"EB", "ACDF"}, {"F", "ABCDE"}, {"ACE", "BDF"}, {"FEDCBA", ""}};
  for (const Case& c : cases) {
    CanvasWorld w;
    Lettered tags(w);
    const uint32_t before = w.world.usage.Value();
    w.Screen().SetSelection(tags.Tags(c.selection));
    w.canvas.OnKeyDown(CanvasKey::kDelete);
    EXPECT_EQ(tags.Letters(w.Screen().Tags()), c.expected) << "deleting " << c.selection;
    EXPECT_TRUE(w.Screen().Selection().empty());
    EXPECT_EQ(w.world.usage.Value(), before - TagRecordSize(kTagRect) * c.selection.size());
    EXPECT_EQ(w.Screen().CountOfKind(kTagRect), c.expected.size());
    ExpectConsistent(w.Screen());
  }
}

TEST(Stacking, DeletedTagsGiveTheirPlacesBackToTheKindLimit) {
  CanvasWorld w;
  std::vector<CTag*> clocks;
  for (uint32_t i = 0; i < TagKindLimit(kTagClock); ++i) {
    CTag* tag = nullptr;
    ASSERT_EQ(w.Screen().AddTag(kTagClock, false, &tag), CScreenData::kAdded);
    clocks.push_back(tag);
  }
  EXPECT_EQ(w.Screen().AddTag(kTagClock, false), CScreenData::kLimit);
  w.Screen().SetSelection({clocks[7], clocks[2], clocks[4]});
  w.canvas.DeleteSelection();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.Screen().AddTag(kTagClock, true), CScreenData::kAdded);
  EXPECT_EQ(w.Screen().AddTag(kTagClock, false), CScreenData::kLimit);
  ExpectConsistent(w.Screen());
}

TEST(Stacking, RemovingAListPassesOverWhatTheScreenDoesNotHold) {
  CanvasWorld w;
  Lettered tags(w);
  CScreenData other(7, 0, 0, "Other", nullptr, &w.world.app.TagEnv());
  CTag* stranger = nullptr;
  ASSERT_EQ(other.AddTag(kTagRect, false, &stranger), CScreenData::kAdded);
  w.Screen().SetSelection(tags.Tags("CE"));
  w.Screen().RemoveTags({tags['B'], tags['B'], nullptr, stranger, tags['E']});
  EXPECT_EQ(tags.Letters(w.Screen().Tags()), "ACDF");
  EXPECT_EQ(tags.Selected(), "C");
  EXPECT_EQ(other.TagCount(), 1u);
  ExpectConsistent(w.Screen());
}

// A band over many tags asks for a few rectangles; over a few, for each
// tag's own, as before.
TEST(Repaint, ABandOverManyTagsAsksForFewRectanglesThatCoverThemAll) {
  for (int count : {3, 48}) {
    CanvasWorld w;
    std::vector<CTag*> all;
    for (int i = 0; i < count; ++i) {
      const int x = 8 + 30 * (i % 12), y = 8 + 28 * (i / 12);
      all.push_back(w.AddRect({x, y, x + 20, y + 20}));
    }
    w.host.invalidated.clear();
    w.Drag({1, 1}, {383, 127});
    ASSERT_EQ(w.Screen().Selection().size(), all.size());
    EXPECT_LE(w.host.invalidated.size(), DirtyArea::kMaxSeparate);
    for (const CTag* t : all) EXPECT_TRUE(Covered(w.host, MarkedArea(t)));
    if (count <= static_cast<int>(DirtyArea::kMaxSeparate)) {
      EXPECT_EQ(w.host.invalidated.size(), all.size());
    }

    // A nudge repaints where every tag was and where it is now.
    std::vector<Rect> before;
    for (const CTag* t : all) before.push_back(MarkedArea(t));
    w.host.invalidated.clear();
    ASSERT_TRUE(w.canvas.OnKeyPreview(CanvasKey::kRight));
    EXPECT_LE(w.host.invalidated.size(), 2 * DirtyArea::kMaxSeparate);
    for (size_t i = 0; i < all.size(); ++i) {
      EXPECT_TRUE(Covered(w.host, before[i].Inflated(-3)));
      EXPECT_TRUE(Covered(w.host, all[i]->EditorRect().Inflated(4)));
    }
  }
}

// The main window's usage gauge hears of a paste once, with the final value.
class CountingObserver : public UsageObserver {
 public:
  void OnAreaUsage(int area, unsigned bytes) override {
    if (area == kUsageScreen) values.push_back(bytes);
  }
  std::vector<unsigned> values;
};

TEST(Usage, APasteTellsTheGaugeOnceAndAFailedOneNotAtAll) {
  CanvasWorld w;
  for (int i = 0; i < 30; ++i) w.AddRect({8 + 12 * i, 8, 18 + 12 * i, 18});
  MemoryClipboard clipboard;
  clipboard.Write(kTagClipboardFormat, BuildTagStream(9, w.Screen().Tags()));
  CountingObserver gauge;
  w.world.usage.SetObserver(&gauge);
  gauge.values.clear();

  ASSERT_EQ(PasteTags(w.Screen(), clipboard, nullptr).result, PasteResult::kPasted);
  EXPECT_EQ(gauge.values, std::vector<unsigned>{w.world.usage.Value()});
  EXPECT_EQ(w.Screen().Selection().size(), 30u);

  // Room for only part of the next paste: all or nothing, and nothing heard.
  w.world.usage.Set(kScreenUsageLimit - 20 * TagRecordSize(kTagRect));
  const uint32_t before = w.world.usage.Value();
  gauge.values.clear();
  EXPECT_EQ(PasteTags(w.Screen(), clipboard, nullptr).result, PasteResult::kMemoryFull);
  EXPECT_EQ(w.world.usage.Value(), before);
  EXPECT_TRUE(gauge.values.empty());
  EXPECT_EQ(w.Screen().TagCount(), 60u);
  ExpectConsistent(w.Screen());
  w.world.usage.SetObserver(nullptr);
}

// ---------------------------------------------------------------- undo

class StackingUndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    world.NewProject();
    ASSERT_NE(Screen(), nullptr);
    const int kinds[] = {kTagRect, kTagLine, kTagCircle, kTagRect, kTagText, kTagCircle};
    for (int i = 0; i < 6; ++i) {
      CTag* tag = nullptr;
      ASSERT_EQ(Screen()->AddTag(kinds[i], false, &tag), CScreenData::kAdded);
      tag->SetPanelPos(10 + 20 * i, 10 + 3 * i);
    }
  }
  EditHistory& History() { return world.doc->History(); }
  // Undo and redo rebuild the screens: looked up afresh every time.
  CScreenData* Screen() { return world.doc->ScreenAt(1); }
  // The tags in stacking order, each as kind@x,y, and the selection as
  // stacking places.
  std::string Stacking() {
    std::string out;
    for (const CTag* t : Screen()->Tags())
      out += std::to_string(t->Kind()) + "@" + std::to_string(t->X()) + "," + std::to_string(t->Y()) + " ";
    return out;
  }
  std::vector<size_t> Selected() {
    std::vector<size_t> out;
    for (const CTag* t : Screen()->Selection()) out.push_back(Screen()->IndexOf(t));
    return out;
  }
  void Select(const std::vector<size_t>& places) {
    std::vector<CTag*> tags;
    for (size_t i : places) tags.push_back(Screen()->TagAt(i));
    Screen()->SetSelection(tags);
  }

  ProjectWorld world;
};

TEST_F(StackingUndoTest, FrontBackAndDeleteComeBackWithTheirSelection) {
  struct Step {
    int command;
    std::vector<size_t> selection;
  };
  const Step steps[] = {{kCmdBringToFront, {4, 0, 2}}, {kCmdSendToBack, {5, 1}}, {kCmdDelete, {3, 0, 5}}};
  for (const Step& step : steps) {
    Select(step.selection);
    History().Checkpoint("Select");
    const std::string stacking = Stacking();
    const std::vector<size_t> selected = Selected();
    ASSERT_NE(RunArrangeCommand(step.command, Screen()), ArrangeResult::kDisabled);
    ASSERT_TRUE(History().Checkpoint("Arrange"));
    const std::string after = Stacking();
    const std::vector<size_t> selectedAfter = Selected();
    ASSERT_NE(after, stacking);

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stacking(), stacking);
    EXPECT_EQ(Selected(), selected);
    ExpectConsistent(*Screen());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Stacking(), after);
    EXPECT_EQ(Selected(), selectedAfter);
    ExpectConsistent(*Screen());
  }
}

}  // namespace
}  // namespace orx::test
