/*
 * Drives screen copy, cut and paste through an in-memory clipboard against a started project. The
 * tests check how PasteScreens numbers the screens it adds, which key records travel, how
 * screen-memory limits stop a paste part way, and how damaged or mismatched streams are refused.
 * ScreenWorld builds the shared start: screens 0 and 3, with 3 carrying a name, links, one key
 * record and three tags. Each test first copies with CopyScreens, since PasteScreens only reads
 * what the clipboard holds. It then compares the outcome's result, pasted numbers and last screen
 * with the document and with the prompt's recorded messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "../project/ProjectTestWorld.h"
#include "ClipboardTestSupport.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "tags/CTextTag.h"

namespace orx {
namespace {

using test::ProjectWorld;

// A new project with screens 0 and 3; screen 3 has a name, links, a key
// assignment and three tags.
struct ScreenWorld : ProjectWorld {
  // keyCount 0 keeps the shipped GUI.INI; otherwise the panel is given that
  // many function keys before start-up.
  explicit ScreenWorld(int keyCount = 0) {
    // The profile is written before Start(), and the first test later reads a count of 4 back from
    // app.Gui() after ScreenWorld(4).
    if (keyCount > 0)
      IniProfile(File("GUI.INI")).WriteString("OPU_HARDWARE_IMAGE", "NUMBER_OF_FUNCTIONKEY",
                                               std::to_string(keyCount));
    Start();
    NewProject();
    doc->AddScreen(3, &three);
    three->SetName("Pumps");
    three->SetNext(7);
    three->SetPrevious(1);
    three->FunctionKeys()[2].address.SetAddressText("M12");
    three->FunctionKeys()[2].word64 = 9;
    // One tag of each of three kinds, each placed at 10+kind, 20+kind, so every tag sits somewhere
    // distinct and a lost or misplaced tag changes the snapshot.
    for (int kind : {kTagText, kTagDigit, kTagLine}) {
      CTag* tag = nullptr;
      three->AddTag(kind, false, &tag);
      tag->SetPanelPos(10 + kind, 20 + kind);
    }
  }
  DriverSlots Drivers() const { return DriverSlots(app.Drivers()); }
  // Describes the tags in screen order, so a pasted screen can be compared with its source one tag
  // at a time.
  std::vector<std::string> TagsOf(const CScreenData& s) const {
    std::vector<std::string> all;
    for (CTag* t : s.Tags()) all.push_back(test::Describe(*t, Drivers()));
    return all;
  }

  CScreenData* three = nullptr;
  MemoryClipboard clipboard;
};

TEST(EditorClipboardScreens, AScreenWhoseNumberIsTakenGetsTheProposedNumber) {
  // A panel with four keys, so that a record beyond the count can be seen
  // not to travel.
  ScreenWorld w(4);
  // Key record 6 lies beyond the four-key panel; it is given a non-default value so that, if it
  // travelled, the copy's record 6 would differ from the default.
  w.three->FunctionKeys()[6].word64 = 5;
  const std::vector<std::string> tags = w.TagsOf(*w.three);
  // Taken before the paste so the source's records can be compared with the copy's.
  const auto keys = w.three->FunctionKeys();
  ASSERT_TRUE(CopyScreens(*w.doc, {3}, w.clipboard));
  // With 0 and 3 in use, the proposed number is 4, not the free 1 or 2.
  const uint16_t proposal = w.doc->NextFreeScreenNumber();
  ASSERT_EQ(proposal, 4);

  const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard, &w.prompt);
  ASSERT_EQ(out.result, PasteResult::kPasted);
  EXPECT_EQ(out.pasted, std::vector<uint16_t>{4});
  EXPECT_EQ(out.lastScreen, 4);
  CScreenData* copy = w.doc->FindScreen(4);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Pumps");
  // Links are kept as they were, not renumbered.
  EXPECT_EQ(copy->Next(), 7);
  EXPECT_EQ(copy->Previous(), 1);
  EXPECT_EQ(w.TagsOf(*copy), tags);
  // The panel's four keys travel, the others keep defaults.
  const int n = w.app.Gui().functionKeyCount;
  ASSERT_EQ(n, 4);
  // Records below the panel count must match the source; the rest must equal a freshly built
  // screen's, which shows that record 6's value 5 did not travel.
  for (int k = 0; k < 8; ++k) {
    if (k < n) EXPECT_EQ(copy->FunctionKeys()[k], keys[k]) << k;
    else EXPECT_EQ(copy->FunctionKeys()[k], CScreenData(0, 0, 0, "").FunctionKeys()[k]) << k;
  }
  // Screens 0, 3 and 4 each cost kScreenCost, and screen 3's tags are counted twice: once on the
  // source and once on the copy.
  EXPECT_EQ(w.doc->ScreenUsage(), 10u + 3 * kScreenCost + 2 * w.three->TagBytes());
  EXPECT_TRUE(w.prompt.messages.empty());
}

TEST(EditorClipboardScreens, AFreeNumberIsKept) {
  ScreenWorld w;
  ASSERT_TRUE(CopyScreens(*w.doc, {0, 3}, w.clipboard));
  // Deleting 3 after the copy makes its number free again, while 0 stays in use.
  w.doc->DeleteScreen(3);
  const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard);
  ASSERT_EQ(out.result, PasteResult::kPasted);
  // Screen 0 is taken and becomes 1 (after 0); 3 is free again.
  EXPECT_EQ(out.pasted, (std::vector<uint16_t>{1, 3}));
  EXPECT_EQ(out.lastScreen, 3);
  ASSERT_NE(w.doc->FindScreen(3), nullptr);
  EXPECT_EQ(w.doc->FindScreen(3)->TagCount(), 3u);
  // The name travels unchanged; only the number moves.
  EXPECT_EQ(w.doc->FindScreen(1)->Name(), "Screen0");
}

TEST(EditorClipboardScreens, CutKeepsAtLeastOneScreen) {
  struct Case {
    const char* what;
    std::vector<uint16_t> screens;  // besides 0
    std::vector<uint16_t> marked;
    std::vector<uint16_t> deleted;
  };
  // Marked screens are deleted in turn until one would be left. With all three marked, 0 and 3 go
  // and 5 stays; a lone screen is never deleted.
  const Case cases[] = {
      {"the only screen", {}, {0}, {}},
      {"one of two", {3}, {3}, {3}},
      {"two of three", {3, 5}, {0, 5}, {0, 5}},
      {"all of three", {3, 5}, {0, 3, 5}, {0, 3}},
  };
  for (const Case& c : cases) {
    ProjectWorld w;
    w.Start();
    w.NewProject();
    for (uint16_t n : c.screens) w.doc->AddScreen(n);
    MemoryClipboard clipboard;
    // CutScreens returns the numbers it actually deleted; 4 is the key count the stream is written
    // with, and the parse below must use the same count.
    EXPECT_EQ(CutScreens(*w.doc, c.marked, clipboard, 4), c.deleted) << c.what;
    EXPECT_GE(w.doc->ScreenCount(), 1u) << c.what;
    // Whatever was deleted, every marked screen is on the clipboard.
    ScreenStream parsed;
    ASSERT_EQ(ParseScreenStream(clipboard.Read(kScreenClipboardFormat), 4, parsed), StreamStatus::kOk);
    ASSERT_EQ(parsed.screens.size(), c.marked.size()) << c.what;
    for (size_t i = 0; i < c.marked.size(); ++i) EXPECT_EQ(parsed.screens[i].number, c.marked[i]);
  }
}

TEST(EditorClipboardScreens, AFullScreenAreaKeepsTheScreensPastedBeforeIt) {
  ScreenWorld w;
  ASSERT_TRUE(CopyScreens(*w.doc, {0, 3}, w.clipboard));
  // Room for one more empty screen, not two.
  w.doc->AddScreenUsage(static_cast<int64_t>(kScreenUsageLimit) - w.doc->ScreenUsage() - kScreenCost -
                        kScreenCost / 2);
  // Screen 0 is in use and lands on 4. Screen 3 is also in use, but no room is left for it, so the
  // paste stops with 4 kept.
  const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard, &w.prompt);
  EXPECT_EQ(out.result, PasteResult::kMemoryFull);
  EXPECT_EQ(out.pasted, std::vector<uint16_t>{4});
  EXPECT_EQ(w.doc->ScreenCount(), 3u);
  EXPECT_EQ(w.prompt.messages, std::vector<std::string>{GetString(msg::kMemoryFull)});
}

TEST(EditorClipboardScreens, AScreenWhoseTagsNoLongerFitIsRemovedAgain) {
  ScreenWorld w;
  ASSERT_TRUE(CopyScreens(*w.doc, {3}, w.clipboard));
  // The screen itself fits, its tags do not.
  w.doc->AddScreenUsage(static_cast<int64_t>(kScreenUsageLimit) - w.doc->ScreenUsage() - kScreenCost - 20);
  const uint32_t usageBefore = w.doc->ScreenUsage();
  const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard, &w.prompt);
  EXPECT_EQ(out.result, PasteResult::kMemoryFull);
  EXPECT_TRUE(out.pasted.empty());
  EXPECT_EQ(out.lastScreen, -1);
  EXPECT_EQ(w.doc->ScreenCount(), 2u);
  // The half-added screen is removed again, so usage returns exactly to its value before the paste
  // and no screen number is reported.
  EXPECT_EQ(w.doc->ScreenUsage(), usageBefore);
  EXPECT_EQ(w.prompt.messages, std::vector<std::string>{GetString(msg::kMemoryFull)});
}

TEST(EditorClipboardScreens, DamagedOrForeignStreamsPasteNothing) {
  ScreenWorld w;
  ASSERT_TRUE(CopyScreens(*w.doc, {0, 3}, w.clipboard, 4));
  std::vector<uint8_t> good = w.clipboard.Read(kScreenClipboardFormat);
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 3));  // the second screen is cut short
  bad.push_back(good);
  // The first four bytes hold the screen count; raising it to 3 claims a screen the stream does
  // not hold.
  bad.back()[0] = 3;  // one screen more than it holds
  for (const auto& bytes : bad) {
    w.clipboard.Write(kScreenClipboardFormat, bytes);
    const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard, 4, &w.prompt);
    EXPECT_EQ(out.result, PasteResult::kDamaged);
    EXPECT_EQ(w.doc->ScreenCount(), 2u);
  }
  // Written for a panel with eight keys, read with four.
  ASSERT_TRUE(CopyScreens(*w.doc, {3}, w.clipboard, 8));
  EXPECT_EQ(PasteScreens(*w.doc, w.clipboard, 4, &w.prompt).result, PasteResult::kDamaged);
  EXPECT_EQ(w.doc->ScreenCount(), 2u);
  // One damaged-clipboard message per refused paste: two broken streams and one key-count
  // mismatch.
  EXPECT_EQ(w.prompt.messages, std::vector<std::string>(3, text::kClipboardDamaged));
}

TEST(EditorClipboardScreens, NoNumberLeftStopsWithoutAMessage) {
  ScreenWorld w;
  // With kMaxScreenNumber in use, the copy of 3 is refused without a prompt and the document keeps
  // its three screens.
  w.doc->AddScreen(kMaxScreenNumber);
  ASSERT_TRUE(CopyScreens(*w.doc, {3}, w.clipboard));
  const ScreenPasteOutcome out = PasteScreens(*w.doc, w.clipboard, &w.prompt);
  EXPECT_EQ(out.result, PasteResult::kScreenRefused);
  EXPECT_TRUE(out.pasted.empty());
  EXPECT_EQ(w.doc->ScreenCount(), 3u);
  EXPECT_TRUE(w.prompt.messages.empty());
}

TEST(EditorClipboardScreens, EnablingRules) {
  ScreenWorld w;
  EXPECT_FALSE(CanCopyScreens({}));
  EXPECT_TRUE(CanCopyScreens({3}));
  EXPECT_FALSE(CanPasteScreens(w.clipboard));
  // An empty clipboard pastes nothing and reports kEmpty rather than damage.
  EXPECT_EQ(PasteScreens(*w.doc, w.clipboard).result, PasteResult::kEmpty);
  ASSERT_TRUE(CopyScreens(*w.doc, {3}, w.clipboard));
  EXPECT_TRUE(CanPasteScreens(w.clipboard));
  // A screen stream on the clipboard does not enable tag paste.
  EXPECT_FALSE(CanPasteTags(w.three, w.clipboard));
  // A marked number the project no longer has copies nothing.
  EXPECT_FALSE(CopyScreens(*w.doc, {42}, w.clipboard));
  // The failed copy leaves the earlier stream on the clipboard.
  EXPECT_TRUE(CanPasteScreens(w.clipboard));
}

}  // namespace
}  // namespace orx
