// The text tag. Invariants: in the large font a text measures by its cells
// (16/32 units per single-byte character, 32/64 per double-byte one), in the
// small font by its glyphs; the small font only ever holds single-byte text;
// a text is at most 24 bytes and never ends in half a character the user did
// not type; a canonical record, a full 24-byte text included, decodes and
// encodes back to the same 32 bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tags/CTextTag.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

using test::kHangulGa;
using test::ValueWorld;

// Tests the text tag on a ValueWorld, whose fixture fonts give known sizes. At size 1 a large cell
// is 16 units per single-byte character and 32 per double-byte one; small glyphs have their listed
// dot widths at two units per dot. TextRecord builds a 32-byte record by hand: x at 0, y at 2, a
// 24-byte text field at 4, the font code at 28, outline at 30 and reverse at 31. The decode and
// encode tests compare against those exact bytes, and the other tests drive the setters and check
// the text kept, the editor rectangle and what Draw paints.
std::vector<uint8_t> TextRecord(uint16_t x, uint16_t y, const std::string& text, uint16_t font, uint8_t outline,
                                uint8_t reverse) {
  std::vector<uint8_t> bytes(CTextTag::kRecordSize, 0);
  ByteWriter out(bytes);
  out.U16(0, x);
  out.U16(2, y);
  out.FixedText(4, 24, text);
  out.U16(28, font);
  out.U8(30, outline);
  out.U8(31, reverse);
  return bytes;
}

class TagValueText : public testing::Test {
 protected:
  ValueWorld world;
};

TEST_F(TagValueText, SizeByCellsOrBySmallGlyphs) {
  struct Case {
    const char* name;
    std::string text;
    int size;
    bool outline;
    bool small;
    int width, height;
  };
  // Worked widths. "AB" plus one double-byte character is 16+16+32 = 64 at size 1, and twice that
  // at size 2. An outline adds 4 to width and height, so three double-byte cells give 96+4 by
  // 32+4. A lone lead byte still takes a 32-unit cell: 16+32 = 48. Small "Text" is T5+e4+x4+t3 =
  // 16 dots, which is 32 units.
  const Case cases[] = {
      {"AB + one double-byte", "AB" + kHangulGa, 1, false, false, 64, 32},
      {"AB + one double-byte, double", "AB" + kHangulGa, 2, false, false, 128, 64},
      {"three double-byte, double", kHangulGa + kHangulGa + kHangulGa, 2, false, false, 192, 64},
      {"three double-byte, outline", kHangulGa + kHangulGa + kHangulGa, 1, true, false, 100, 36},
      {"lone lead byte at the end", "A\xB0", 1, false, false, 48, 32},
      {"small Text", "Text", 1, false, true, 2 * (5 + 4 + 4 + 3), 16},
      {"small Text, outline", "Text", 1, true, true, 2 * 16 + 4, 20},
      {"small, no glyph for 'Q'", "Q", 1, false, true, 2 * PanelFonts::kSmallMissingDots, 16},
  };
  for (const Case& c : cases) {
    auto tag = world.Make<CTextTag>();
    tag->SetText(c.text);
    tag->SetSize(c.size);
    tag->SetOutline(c.outline);
    if (c.small) {
      // TrySetSmallFont refuses text with double-byte characters; every small case here is
      // single-byte, so a refusal is a failure.
      ASSERT_TRUE(tag->TrySetSmallFont(true)) << c.name;
    }
    EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, c.width, c.height})) << c.name;
  }
}

TEST_F(TagValueText, TextIsCutTo24BytesWithoutSplittingACharacter) {
  struct Case {
    const char* name;
    std::string typed;
    std::string kept;
  };
  const std::string twelve = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += kHangulGa;
    return s;
  }();
  // 23 ASCII bytes leave one byte free, too few for a two-byte character, so the character is
  // dropped whole. Twelve double-byte characters fill exactly 24 bytes, so the trailing x is cut.
  // A lead byte the user typed at the end is kept as typed.
  const Case cases[] = {
      {"24 ASCII", std::string(24, 'a'), std::string(24, 'a')},
      {"30 ASCII", std::string(30, 'a'), std::string(24, 'a')},
      {"23 ASCII then a double-byte", std::string(23, 'a') + kHangulGa, std::string(23, 'a')},
      {"twelve double-byte", twelve + "x", twelve},
      {"zero byte ends it", std::string("ab\0cd", 5), "ab"},
      {"typed lone lead byte", "ab\xB0", "ab\xB0"},
  };
  for (const Case& c : cases) {
    auto tag = world.Make<CTextTag>();
    tag->SetText(c.typed);
    EXPECT_EQ(tag->Text(), c.kept) << c.name;
  }
}

TEST_F(TagValueText, SmallFontHoldsOnlySingleByteText) {
  auto tag = world.Make<CTextTag>();
  tag->SetText("A" + kHangulGa);
  tag->SetSize(2);
  EXPECT_FALSE(CTextTag::CanUseSmallFont(tag->Text()));
  // Asking for the small font does not convert the text: the text stays as it was and the font
  // stays large.
  EXPECT_FALSE(tag->TrySetSmallFont(true)) << "the page must ask first";
  EXPECT_FALSE(tag->SmallFont());
  EXPECT_EQ(tag->Text(), "A" + kHangulGa);

  // Replacing puts the fixed text "Text" in, turns the small font on and resets the size to 1.
  tag->ReplaceTextForSmallFont();  // the user said yes
  EXPECT_EQ(tag->Text(), "Text");
  EXPECT_TRUE(tag->SmallFont());
  EXPECT_EQ(tag->Size(), 1);

  // While the small font is on, text with a double-byte character is refused and so is empty text,
  // and the old text stays; plain single-byte text is taken.
  tag->SetText(kHangulGa + "b");
  EXPECT_EQ(tag->Text(), "Text");
  tag->SetText("");
  EXPECT_EQ(tag->Text(), "Text");
  tag->SetText("ok");
  EXPECT_EQ(tag->Text(), "ok");

  ASSERT_TRUE(tag->TrySetSmallFont(false));
  tag->SetText("");
  EXPECT_EQ(tag->Text(), "") << "the large font takes any text";
}

TEST_F(TagValueText, SetterKeepsTheTagInPlace) {
  auto tag = world.Make<CTextTag>();
  tag->SetPanelPos(20, 10);
  world.canvas.allInvalidated = 0;
  tag->SetText("ABCDEF");
  // Panel (20,10) is editor (40,20), two units per panel unit, and six single-byte cells of 16
  // give 96 by 32. allInvalidated going from 0 to 1 means the setter invalidated the whole canvas
  // exactly once.
  EXPECT_EQ(tag->EditorRect(), (Rect{40, 20, 40 + 96, 20 + 32}));
  EXPECT_EQ(tag->X(), 20);
  EXPECT_EQ(tag->Y(), 10);
  EXPECT_EQ(world.canvas.allInvalidated, 1);
}

TEST_F(TagValueText, CanonicalRecordsComeBackByteForByte) {
  // Font codes 0, 1 and 2 are the ones these records use; record 1 fills all 24 text bytes with no
  // terminator and must still round trip.
  const std::vector<std::vector<uint8_t>> records = {
      TextRecord(0, 0, "Text", 0, 0, 0),
      TextRecord(191, 63, std::string(24, 'Z'), 1, 1, 1),  // no terminator
      TextRecord(5, 6, "AB" + kHangulGa, 0, 1, 0),
      TextRecord(7, 8, "small", 2, 0, 1),
  };
  for (size_t i = 0; i < records.size(); ++i) {
    auto tag = world.Make<CTextTag>();
    test::DecodeInto(*tag, records[i], world.Slots());
    EXPECT_EQ(test::EncodeRecord(*tag, world.Slots()), records[i]) << "record " << i;
  }
  auto full = world.Make<CTextTag>();
  test::DecodeInto(*full, records[1], world.Slots());
  EXPECT_EQ(full->Text(), std::string(24, 'Z'));
  // Panel (191,63) is editor (382,126). Font 1 gives 32-unit cells 64 high, so 24 cells are 768
  // wide, plus the 4 of the outline.
  EXPECT_EQ(full->EditorRect(), (Rect{382, 126, 382 + 24 * 32 + 4, 126 + 64 + 4}));
}

TEST_F(TagValueText, UnknownFontFieldLeavesTheDefaultFont) {
  auto tag = world.Make<CTextTag>();
  // Font code 3 is none of the codes the tag reads. The tag keeps size 1 and the large font, and
  // byte 29, the second byte of the font field, encodes as 0.
  test::DecodeInto(*tag, TextRecord(1, 1, "x", 3, 0, 0), world.Slots());
  EXPECT_EQ(tag->Size(), 1);
  EXPECT_FALSE(tag->SmallFont());
  EXPECT_EQ(test::EncodeRecord(*tag, world.Slots())[29], 0);
}

TEST_F(TagValueText, ClipboardRoundTrip) {
  auto source = world.Make<CTextTag>();
  source->SetText("AB" + kHangulGa);
  source->SetSize(2);
  source->SetOutline(true);
  source->SetReverse(true);
  source->SetPanelPos(12, 3);
  const std::vector<uint8_t> bytes = test::Store(*source);
  // The 51 bytes split as 12 ahead of the size, 2 for the size, then 4, then 25 for the text with
  // its terminator, then 4 and 4; so the text starts at byte 18.
  EXPECT_EQ(bytes.size(), 12u + 2 + 4 + 25 + 4 + 4);

  auto copy = world.Make<CTextTag>();
  ASSERT_TRUE(test::Load(*copy, bytes));
  copy->Rebuild();
  EXPECT_EQ(copy->Text(), source->Text());
  EXPECT_EQ(copy->EditorRect(), source->EditorRect());
  EXPECT_EQ(test::EncodeRecord(*copy, world.Slots()), test::EncodeRecord(*source, world.Slots()));

  // No terminator among the 25 bytes, and a size that does not exist.
  std::vector<uint8_t> damaged = bytes;
  // Filling all 25 text bytes leaves no terminator, and the loader keeps 24 of them. Zeroing byte
  // 12 gives a size the tag does not have, and the size falls back to 1.
  for (size_t i = 18; i < 18 + 25; ++i) damaged[i] = 'q';
  damaged[12] = 0;
  auto odd = world.Make<CTextTag>();
  ASSERT_TRUE(test::Load(*odd, damaged));
  EXPECT_EQ(odd->Text(), std::string(24, 'q'));
  EXPECT_EQ(odd->Size(), 1);

  auto cut = world.Make<CTextTag>();
  // A stream cut to 30 bytes must fail to load, either by Failed or by not being at the end.
  EXPECT_FALSE(test::Load(*cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 30)));
}

TEST_F(TagValueText, LargeTextIsDrawnCellByCell) {
  auto tag = world.Make<CTextTag>();
  tag->SetText("A" + kHangulGa + "1");
  test::RecordingPainter painter;
  tag->Draw(painter);
  // OnlyBitmap returns null unless Draw made exactly one call and that call was a bitmap.
  const test::PaintCall* call = test::OnlyBitmap(painter);
  ASSERT_NE(call, nullptr);
  // The bitmap is in font dots, not editor units: 8 for 'A', 16 for the double-byte glyph and 8
  // for '1', all 16 high.
  ASSERT_EQ(call->bitmap.Width(), 8 + 16 + 8);
  ASSERT_EQ(call->bitmap.Height(), 16);
  // 'A' is its top row; the double-byte glyph its first and last column of
  // a 16-dot cell; '1' the first column of the last cell.
  EXPECT_EQ(test::Row(call->bitmap, 0), "#########..............##.......");
  EXPECT_EQ(test::Row(call->bitmap, 9), "........#..............##.......");
}

TEST_F(TagValueText, DrawsNothingWithoutFonts) {
  auto tag = world.Make<CTextTag>();
  tag->SetSmallFont(true);
  const Rect before = tag->EditorRect();
  // Fonts are taken away after layout, so the tag already has its size; Draw then paints nothing
  // at all.
  world.env.fonts = nullptr;
  test::RecordingPainter painter;
  tag->Draw(painter);
  EXPECT_TRUE(painter.calls.empty());
  tag->SetPanelPos(4, 4);
  // Moving by (4,4) panel units shifts the editor rectangle by (8,8), keeping the size measured
  // while the fonts were present.
  EXPECT_EQ(tag->EditorRect(), before.Offset(8, 8)) << "keeps its size, moves to its place";
}

}  // namespace
}  // namespace orx
