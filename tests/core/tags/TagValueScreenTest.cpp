// The text-showing tags on a screen, made by the screen's tag factory.
// Invariants: write-enabled digits (with the buttons) are numbered for input
// by y, then x, then list order, and the number reaches their records; a screen holding every
// one of these kinds survives encode, parse, decode and encode again byte for
// byte; a clone is the same record at the same place.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tags/CButtonTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"
#include "tags/CTextTag.h"
#include "tags/ScreenArea.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

// Builds each test on a TagWorld whose tag environment gets panel fonts loaded from the fixture
// faces, so the factory-made tags can measure themselves. Tests add tags through world.Add and set
// them through their setters. They then check what the screen's encoder produces: input numbers
// assigned while encoding, a full encode, parse, decode and encode round trip compared byte for
// byte, and clones compared with their sources by layout and by encoded record. The fonts member
// must outlive every tag that measures with it; it does, because world is declared after it and so
// is destroyed first.
class TagValueScreen : public testing::Test {
 protected:
  TagValueScreen() {
    fonts.LargeGlyphs().LoadText(test::FixtureLargeFace());
    fonts.SmallGlyphs().LoadText(test::FixtureSmallFace());
    world.app.TagEnv().fonts = &fonts;
  }

  // Returns null when world.Add does not make a digit, so callers assert every pointer before
  // using it.
  CDigitTag* Digit(int x, int y, bool writeEnable) {
    CDigitTag* tag = world.Add<CDigitTag>(kTagDigit);
    if (tag == nullptr) return nullptr;
    tag->SetWriteEnable(writeEnable);
    tag->SetPanelPos(x, y);
    return tag;
  }

  PanelFonts fonts;
  test::TagWorld world;
};

TEST_F(TagValueScreen, WriteEnabledDigitsAreNumberedByPosition) {
  CDigitTag* a = Digit(10, 0, true);
  CDigitTag* shown = Digit(5, 5, false);
  CDigitTag* b = Digit(0, 0, true);
  CDigitTag* c = Digit(0, 20, true);
  CDigitTag* d = Digit(10, 0, true);  // same place as a, later in the list
  ASSERT_TRUE(a && shown && b && c && d) << "the factory makes digit tags";
  // A number set by hand on a digit without write-enable; the encoder must leave it untouched.
  shown->SetInputOrder(9);

  std::vector<uint8_t> area(kScreenAreaCapacity, 0);
  ByteWriter out(area);
  // Encoding at offset 10 is what numbers the write-enabled digits. b at (0,0) gets 0. a and d
  // both sit at (10,0), so list order decides and they get 1 and 2. c at (0,20) gets 3.
  world.screen->EncodeRecord(out, 10, world.Drivers());
  EXPECT_EQ(b->InputOrder(), 0);
  EXPECT_EQ(a->InputOrder(), 1);
  EXPECT_EQ(d->InputOrder(), 2);
  EXPECT_EQ(c->InputOrder(), 3);
  EXPECT_EQ(shown->InputOrder(), 9) << "a digit without input keeps its number";

  // The digit section follows the header; records in tag-list order.
  const ByteReader in(area);
  // The screen header starts at the encode offset of 10, and the digit section starts right after
  // it.
  const size_t digits = 10 + kScreenHeaderSize;
  const uint16_t want[] = {1, 9, 0, 3, 2};
  // Each digit record holds its input number as a 16-bit value at byte 78; in list order a, shown,
  // b, c, d carry 1, 9, 0, 3, 2.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(in.U16(digits + CDigitTag::kRecordSize * i + 78), want[i]) << i;
}

TEST_F(TagValueScreen, DigitsAndButtonsShareOneSequence) {
  CDigitTag* right = Digit(10, 0, true);
  CButtonTag* button = world.Add<CButtonTag>(kTagButton);
  CDigitTag* left = Digit(0, 0, true);
  ASSERT_TRUE(right && button && left);
  button->SetPanelPos(0, 20);
  // Called directly, without an encode. left at (0,0) gets 0, right at (10,0) gets 1, and the
  // button at (0,20) gets 2, so the button is ranked by the same y-then-x rule as the digits.
  world.screen->NumberInputOrder();
  EXPECT_EQ(right->InputOrder(), 1);
  EXPECT_EQ(button->InputOrder(), 2);
  EXPECT_EQ(left->InputOrder(), 0);
}

TEST_F(TagValueScreen, AScreenOfTextTagsSurvivesTheArea) {
  // Adds message 3 to the application's table before the message tag is set up; the test expects 0
  // back.
  ASSERT_EQ(world.app.Messages().Add(3, "Alarm"), 0);
  CTextTag* text = world.Add<CTextTag>(kTagText);
  CDigitTag* digit = world.Add<CDigitTag>(kTagDigit);
  CMessageTag* message = world.Add<CMessageTag>(kTagMessage);
  CClockTag* clock = world.Add<CClockTag>(kTagClock);
  ASSERT_TRUE(text && digit && message && clock) << "the factory makes these kinds";
  text->SetText("Hello");
  text->SetOutline(true);
  text->SetPanelPos(1, 2);
  digit->SetWriteEnable(true);
  digit->SetSigned(true);
  digit->SetFraction(1);
  digit->SetPanelPos(50, 10);
  message->AddEntry(4, 3);
  message->AddEntry(1, 3);
  message->SetSize(2);
  message->SetPanelPos(0, 30);
  clock->SetDisplayFormat(1);
  clock->SetSmallFont(true);
  clock->SetPanelPos(120, 50);

  const DriverSlots drivers = world.Drivers();
  std::vector<uint8_t> first(kScreenAreaCapacity, 0);
  const uint32_t used = EncodeScreenArea(first, {world.screen.get()}, drivers);

  std::vector<StoredScreen> stored;
  std::string reason;
  ASSERT_TRUE(ParseScreenArea(first, used, &stored, &reason)) << reason;
  ASSERT_EQ(stored.size(), 1u);
  test::RecordingCanvas canvas;
  // A fresh screen on the same tag environment, drawing on a recording canvas, receives the
  // decoded tags.
  CScreenData again(0, 0, 1, "Screen0", nullptr, &world.app.TagEnv());
  again.SetCanvas(&canvas);
  // Each kind's section is decoded in DecodeOrder; record i of a section sits at i times that
  // kind's record size.
  for (int kind : DecodeOrder()) {
    const auto& records = stored[0].sections[kind];
    const ByteReader in(SectionBytes(std::span<const uint8_t>(first).first(used), stored[0], kind));
    for (uint16_t i = 0; i < records.count; ++i) {
      CTag* tag = nullptr;
      ASSERT_EQ(again.AddTag(kind, false, &tag), CScreenData::kAdded);
      tag->Decode(in, size_t{i} * TagRecordSize(kind), drivers);
      // Rebuild lays the tag out after decoding, as the screen decoder does.
      tag->Rebuild();
    }
  }
  std::vector<uint8_t> second(kScreenAreaCapacity, 0);
  // Same length first, then the same bytes: any field that a decoder drops or defaults shows up as
  // a difference.
  ASSERT_EQ(EncodeScreenArea(second, {&again}, drivers), used);
  EXPECT_EQ(second, first);

  // Laid out as before.
  for (CTag* tag : again.Tags()) {
    for (CTag* original : world.screen->Tags()) {
      // Each kind occurs once on the screen, so matching by kind pairs every decoded tag with its
      // original.
      if (original->Kind() == tag->Kind()) {
        EXPECT_EQ(tag->EditorRect(), original->EditorRect()) << tag->Kind();
      }
    }
  }
}

TEST_F(TagValueScreen, CloneIsTheSameRecordAtTheSamePlace) {
  CDigitTag* digit = Digit(7, 9, true);
  CMessageTag* message = world.Add<CMessageTag>(kTagMessage);
  ASSERT_TRUE(digit && message);
  digit->SetTotalDigits(3);
  message->AddEntry(2, 2);
  message->SetPanelPos(20, 20);
  for (CTag* source : std::vector<CTag*>{digit, message}) {
    int result = -1;
    // Clone reports through result, which must be 0, and returns the copy that is then compared by
    // rectangle and by record.
    CTag* copy = source->Clone(*world.screen, &result);
    ASSERT_EQ(result, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->EditorRect(), source->EditorRect());
    EXPECT_EQ(test::EncodeRecord(*copy, world.Drivers()), test::EncodeRecord(*source, world.Drivers()));
  }
}

}  // namespace
}  // namespace orx
