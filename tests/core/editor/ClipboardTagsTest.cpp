/*
 * Exercises tag copy, cut and paste through an in-memory clipboard on one screen and on a second
 * screen that shares the same usage counter. The tests cover the four-dot shift applied when
 * pasting onto the source screen, and exact positions when pasting onto another. They also cover
 * all-or-nothing refusal when memory or a per-screen kind limit would be exceeded, damaged
 * streams, and the rules that enable the commands. Each copy reads the screen's current selection,
 * and each successful paste makes the new tags the selection, in copied order. Tag and screen
 * streams share the clipboard, and writing one replaces the other.
 */
#include <gtest/gtest.h>

#include "ClipboardTestSupport.h"
#include "base/Strings.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "../project/ProjectTestWorld.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"

namespace orx {
namespace {

using test::RecordingPrompt;
using test::TagWorld;

// The tag world plus a second screen on the same area, as a project has.
struct ClipWorld : TagWorld {
  // The second screen points at the base's usage counter and tag environment, so tags pasted onto
  // it count against the same memory limit.
  ClipWorld() { other = std::make_unique<CScreenData>(1, 0, 2, "Screen1", &usage, &app.TagEnv()); }
  // other refers to objects owned by the base, so it is released first.
  ~ClipWorld() { other.reset(); }

  CTag* Place(int kind, int x, int y, CScreenData* on = nullptr) {
    CTag* tag = nullptr;
    // Returns null when the screen refuses the tag, which callers assert on.
    if ((on ? on : screen.get())->AddTag(kind, false, &tag) != CScreenData::kAdded) return nullptr;
    tag->SetPanelPos(x, y);
    return tag;
  }
  std::vector<std::string> Snapshot(const CScreenData& s) const {
    std::vector<std::string> all;
    for (CTag* t : s.Tags()) all.push_back(test::Describe(*t, Drivers()));
    return all;
  }

  std::unique_ptr<CScreenData> other;
  MemoryClipboard clipboard;
  RecordingPrompt prompt;
};

TEST(EditorClipboardTags, PasteOnItsOwnScreenShiftsByFourDots) {
  struct Case {
    int x, y, expectX, expectY;
  };
  // Copies move 4 right and 4 down while the tag starts at x 186, y 58 or less. Further out, they
  // move 4 left and up instead.
  const Case cases[] = {
      {10, 20, 14, 24},
      {186, 58, 190, 62},  // the last places that still move right and down
      {187, 59, 183, 55},
      {190, 60, 186, 56},
  };
  for (const Case& c : cases) {
    ClipWorld w;
    CTag* a = w.Place(kTagRect, c.x, c.y);
    CTag* b = w.Place(kTagCircle, 30, 10);
    ASSERT_TRUE(a && b);
    w.screen->SetSelection({a, b});
    ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
    const TagPasteOutcome out = PasteTags(*w.screen, w.clipboard, &w.prompt);
    ASSERT_EQ(out.result, PasteResult::kPasted);
    ASSERT_EQ(w.screen->TagCount(), 4u);
    CTag* copyA = w.screen->TagAt(2);
    CTag* copyB = w.screen->TagAt(3);
    EXPECT_EQ(copyA->X(), c.expectX) << c.x;
    EXPECT_EQ(copyA->Y(), c.expectY) << c.y;
    // The circle at (30, 10) still moves +4 in the same paste where the rectangle moves back, so
    // the direction is chosen per tag.
    EXPECT_EQ(copyB->X(), 34);
    EXPECT_EQ(copyB->Y(), 14);
    // The shift moves the tag without resizing it.
    EXPECT_EQ(copyA->EditorRect().Width(), a->EditorRect().Width());
    // The copies are the selection, in the order they were copied.
    EXPECT_EQ(w.screen->Selection(), (std::vector<CTag*>{copyA, copyB}));
    EXPECT_EQ(out.pasted, w.screen->Selection());
    // The pasted tags are brought into view on the canvas.
    EXPECT_GE(w.canvas.focused, 1);
    EXPECT_TRUE(w.prompt.messages.empty());
  }
}

TEST(EditorClipboardTags, APastedLineMovesBothEnds) {
  ClipWorld w;
  auto* line = dynamic_cast<CLineTag*>(w.Place(kTagLine, 0, 0));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetPoints(188, 10, 150, 30));  // span from x 150: moves right
  w.screen->SetSelection({line});
  ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
  ASSERT_EQ(PasteTags(*w.screen, w.clipboard).result, PasteResult::kPasted);
  auto* copy = dynamic_cast<CLineTag*>(w.screen->TagAt(1));
  ASSERT_NE(copy, nullptr);
  // Both ends move by the same +4, keeping the line's length and slope, even though the first
  // end's x of 188 would move left on its own.
  EXPECT_EQ(copy->X1(), 192);
  EXPECT_EQ(copy->Y1(), 14);
  EXPECT_EQ(copy->X2(), 154);
  EXPECT_EQ(copy->Y2(), 34);
}

TEST(EditorClipboardTags, EveryKindPastedOnAnotherScreenIsTheSameTag) {
  ClipWorld w;
  for (int kind = 0; kind < kTagKindCount; ++kind) ASSERT_NE(w.Place(kind, 4 + kind * 6, 3 + kind * 2), nullptr);
  w.screen->SetSelection(w.screen->Tags());
  ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
  const TagPasteOutcome out = PasteTags(*w.other, w.clipboard, &w.prompt);
  ASSERT_EQ(out.result, PasteResult::kPasted);
  // Other screens keep the positions.
  EXPECT_EQ(w.Snapshot(*w.other), w.Snapshot(*w.screen));
  EXPECT_EQ(w.other->Selection().size(), static_cast<size_t>(kTagKindCount));
}

TEST(EditorClipboardTags, ACountOfZeroOnlyEmptiesTheSelection) {
  ClipWorld w;
  CTag* a = w.Place(kTagRect, 5, 5);
  w.screen->SetSelection({a});
  // A valid stream with no tags.
  w.clipboard.Write(kTagClipboardFormat, BuildTagStream(0, {}));
  const TagPasteOutcome out = PasteTags(*w.screen, w.clipboard, &w.prompt);
  EXPECT_EQ(out.result, PasteResult::kEmpty);
  EXPECT_EQ(w.screen->TagCount(), 1u);
  // The old selection is cleared even though nothing is pasted.
  EXPECT_TRUE(w.screen->Selection().empty());
  EXPECT_TRUE(w.prompt.messages.empty());
}

TEST(EditorClipboardTags, APasteThatDoesNotFitLeavesTheScreenAsItWas) {
  struct Case {
    const char* what;
    bool memory;
    PasteResult result;
    std::string message;
  };
  const Case cases[] = {
      {"memory full", true, PasteResult::kMemoryFull, GetString(msg::kMemoryFull)},
      {"kind limit", false, PasteResult::kTagLimit, text::kMaxTagCount},
  };
  for (const Case& c : cases) {
    ClipWorld w;
    // Clocks are used because their kind is limited per screen, so the kind limit can be reached
    // with few tags.
    CTag* first = w.Place(kTagClock, 5, 5);
    CTag* second = w.Place(kTagClock, 50, 5);
    w.screen->SetSelection({first, second});
    ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
    // Room for exactly one more clock (a kind limited to a few per screen).
    if (c.memory) {
      // Leaves room for one clock record, but two are pasted.
      w.usage.Set(kScreenUsageLimit - TagRecordSize(kTagClock));
    } else {
      // Fills the screen with clocks until one more would reach the kind limit.
      while (w.screen->CountOfKind(kTagClock) + 1 < TagKindLimit(kTagClock))
        ASSERT_NE(w.Place(kTagClock, 1, 1), nullptr);
    }
    const std::vector<std::string> before = w.Snapshot(*w.screen);
    const uint32_t usageBefore = w.usage.Value();

    const TagPasteOutcome out = PasteTags(*w.screen, w.clipboard, &w.prompt);
    EXPECT_EQ(out.result, c.result) << c.what;
    // The paste is all or nothing: the one clock that would fit is not added either, and the
    // single message is both shown and returned in the outcome.
    EXPECT_TRUE(out.pasted.empty());
    EXPECT_EQ(w.Snapshot(*w.screen), before) << c.what;
    EXPECT_EQ(w.usage.Value(), usageBefore) << c.what;
    EXPECT_TRUE(w.screen->Selection().empty());
    EXPECT_EQ(w.prompt.messages, std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(out.message, c.message);
  }
}

TEST(EditorClipboardTags, ADamagedStreamPastesNothing) {
  ClipWorld w;
  CTag* a = w.Place(kTagDigit, 5, 5);
  w.screen->SetSelection({a});
  ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
  std::vector<uint8_t> bytes = w.clipboard.Read(kTagClipboardFormat);
  // Byte 2 is the low byte of the tag count, which follows the two-byte source screen.
  bytes[2] = 2;  // claims two tags, holds one
  w.clipboard.Write(kTagClipboardFormat, bytes);
  const std::vector<std::string> before = w.Snapshot(*w.screen);
  const TagPasteOutcome out = PasteTags(*w.screen, w.clipboard, &w.prompt);
  EXPECT_EQ(out.result, PasteResult::kDamaged);
  EXPECT_EQ(w.Snapshot(*w.screen), before);
  EXPECT_EQ(w.prompt.messages, std::vector<std::string>{text::kClipboardDamaged});
}

TEST(EditorClipboardTags, CutCopiesThenDeletesTheSelection) {
  ClipWorld w;
  CTag* keep = w.Place(kTagText, 5, 5);
  CTag* cut = w.Place(kTagRect, 40, 20);
  const std::string cutDescription = test::Describe(*cut, w.Drivers());
  // Cutting must give back exactly one rectangle's record size.
  const uint32_t usageWithout = w.usage.Value() - TagRecordSize(kTagRect);
  w.screen->SetSelection({cut});
  ASSERT_TRUE(CutTags(*w.screen, w.clipboard));
  EXPECT_EQ(w.screen->Tags(), std::vector<CTag*>{keep});
  EXPECT_TRUE(w.screen->Selection().empty());
  EXPECT_EQ(w.usage.Value(), usageWithout);
  // Onto another screen it comes back exactly as it was.
  ASSERT_EQ(PasteTags(*w.other, w.clipboard).result, PasteResult::kPasted);
  ASSERT_EQ(w.other->TagCount(), 1u);
  EXPECT_EQ(test::Describe(*w.other->TagAt(0), w.Drivers()), cutDescription);
}

TEST(EditorClipboardTags, EnablingRules) {
  ClipWorld w;
  CTag* a = w.Place(kTagRect, 5, 5);
  // A placed tag that is not selected gives nothing to copy, and the refused cut deletes nothing.
  EXPECT_FALSE(CanCopyTags(w.screen.get()));
  EXPECT_FALSE(CopyTags(*w.screen, w.clipboard));
  EXPECT_FALSE(CutTags(*w.screen, w.clipboard));
  EXPECT_EQ(w.screen->TagCount(), 1u);
  EXPECT_FALSE(CanCopyTags(nullptr));
  w.screen->SetSelection({a});
  EXPECT_TRUE(CanCopyTags(w.screen.get()));

  // Only a screen stream on the clipboard: no tag paste.
  w.clipboard.Write(kScreenClipboardFormat, BuildScreenStream({w.screen.get()}, 0));
  EXPECT_FALSE(CanPasteTags(w.screen.get(), w.clipboard));
  EXPECT_TRUE(CanPasteScreens(w.clipboard));
  // With only a screen stream present, a tag paste reports kEmpty rather than damage, and adds
  // nothing.
  EXPECT_EQ(PasteTags(*w.screen, w.clipboard).result, PasteResult::kEmpty);
  EXPECT_EQ(w.screen->TagCount(), 1u);

  // Copying tags replaces the screen stream.
  ASSERT_TRUE(CopyTags(*w.screen, w.clipboard));
  EXPECT_TRUE(CanPasteTags(w.screen.get(), w.clipboard));
  EXPECT_FALSE(CanPasteTags(nullptr, w.clipboard));
  // The clipboard then holds the tag stream alone, so screen paste is disabled.
  EXPECT_FALSE(CanPasteScreens(w.clipboard));
}

}  // namespace
}  // namespace orx
