// The digit tag. Invariants: the sample follows the digits, the point, the
// sign and the display format; the page's setters keep total and fraction in
// their ranges with the fraction below the total, and reset the operator
// limits whenever the data size, format or sign changes; a canonical record
// decodes and encodes back to the same 80 bytes; the tag paints its sample as
// one picture of panel dots, with the outline inside and the colours swapped
// when reversed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tags/CDigitTag.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

using test::ValueWorld;

// The defaults describe an unsigned, word-sized decimal tag with 5 digits, no fraction and "123"
// as its address text. DigitRecord encodes exactly these unless a test changes a field.
struct DigitFields {
  uint16_t dataSize = kSizeWord;
  uint16_t format = kFormatDec;
  uint16_t isSigned = 0;
  uint16_t x = 0, y = 0;
  uint16_t font = 0;
  uint8_t outline = 0, reverse = 0, fillZero = 0, writeEnable = 0;
  uint16_t usePassword = 0;
  uint16_t total = 5, fraction = 0, inputOrder = 0;
  uint16_t channel = 0, station = 0;
  std::string stored = "123";
};

// The address block is encoded at offset 0 and fills the bytes before 62. The tag's own fields
// follow at fixed offsets up to inputOrder at 78, the end of the 80-byte record.
std::vector<uint8_t> DigitRecord(const DigitFields& f) {
  std::vector<uint8_t> bytes(CDigitTag::kRecordSize, 0);
  ByteWriter out(bytes);
  TagAddressBlock block;
  block.SetAddressText(f.stored);
  block.dataSize = f.dataSize;
  block.format = f.format;
  block.isSigned = f.isSigned;
  block.channel = f.channel;
  block.station = f.station;
  // The limits depend on size, format and sign, so they are reset only after those three are set.
  // This matches what the tag writes back.
  ResetToFullRange(block);
  block.Encode(out, 0);
  out.U16(62, f.x);
  out.U16(64, f.y);
  out.U16(66, f.font);
  out.U8(68, f.outline);
  out.U8(69, f.reverse);
  out.U8(70, f.fillZero);
  out.U8(71, f.writeEnable);
  out.U16(72, f.usePassword);
  out.U16(74, f.total);
  out.U16(76, f.fraction);
  out.U16(78, f.inputOrder);
  return bytes;
}

class TagValueDigit : public testing::Test {
 protected:
  ValueWorld world;
};

TEST_F(TagValueDigit, SampleFollowsDigitsPointSignAndFormat) {
  struct Case {
    const char* name;
    DigitFields fields;
    const char* sample;
  };
  // Builds fields that differ from the defaults only in size, format, sign, total and fraction.
  auto f = [](uint16_t ds, uint16_t fmt, uint16_t sgn, uint16_t total, uint16_t fraction) {
    DigitFields d;
    d.dataSize = ds;
    d.format = fmt;
    d.isSigned = sgn;
    d.total = total;
    d.fraction = fraction;
    return d;
  };
  // The samples are cut from the digits "0123456789". For example, word DEC signed 5.2 takes
  // "01234", puts the point before the last two digits to give "012.34", and prefixes "-".
  const Case cases[] = {
      {"word DEC signed 5.2", f(kSizeWord, kFormatDec, 1, 5, 2), "-012.34"},
      {"word DEC 5", f(kSizeWord, kFormatDec, 0, 5, 0), "01234"},
      {"long DEC 10.9", f(kSizeLong, kFormatDec, 0, 10, 9), "0.123456789"},
      {"long HEX 8", f(kSizeLong, kFormatHex, 0, 8, 0), "FFFFFFFF"},
      {"word BCD 4", f(kSizeWord, kFormatBcd, 0, 4, 0), "0123"},
      // HEX ignores a sign and a fraction left in a damaged record.
      {"HEX with sign and fraction", f(kSizeWord, kFormatHex, 1, 4, 2), "FFFF"},
      // No whole digits: neither point nor sign.
      {"fraction equal to total", f(kSizeWord, kFormatDec, 1, 3, 3), "012"},
      // More digits than the source holds: the point goes at the end of
      // what there is instead of outside the text.
      {"damaged digit count", f(kSizeWord, kFormatDec, 0, 12, 1), "0123456789."},
      {"no digits", f(kSizeWord, kFormatDec, 1, 0, 0), ""},
  };
  for (const Case& c : cases) {
    auto tag = world.Make<CDigitTag>();
    // The cases are decoded from records rather than set through the setters. The setters would
    // pull the damaged combinations, such as HEX with a sign, back into range.
    test::DecodeInto(*tag, DigitRecord(c.fields), world.Slots());
    EXPECT_EQ(tag->Sample(), c.sample) << c.name;
  }
}

TEST_F(TagValueDigit, SizeComesFromTheSampleInTheTagsFont) {
  auto tag = world.Make<CDigitTag>();  // "01234"
  // The default sample "01234" is 5 characters of 16 by 32, giving an 80 by 32 rect.
  EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, 80, 32}));

  tag->SetPanelPos(10, 5);
  tag->SetSize(2);
  // Double size doubles only the width and height, to 160 by 64. The corner stays at twice the
  // panel position.
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 20 + 160, 10 + 64})) << "re-laid out at its place";
  tag->SetOutline(true);
  // The outline adds 4 at double size too, as it does at single size.
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 20 + 164, 10 + 68}));

  // The small face: five glyphs of 5 dots, 8 dots high; double size goes.
  tag->SetSmallFont(true);
  EXPECT_EQ(tag->Size(), 1);
  // The size drops back to 1 and the outline still adds 4, giving 50 + 4 by 16 + 4.
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 20 + 50 + 4, 10 + 16 + 4}));
  tag->SetSize(2);
  EXPECT_FALSE(tag->SmallFont());

  // Neither 0 nor 3 may leave a size outside 1 and 2. After both calls the tag reports 2.
  tag->SetSize(0);
  tag->SetSize(3);
  EXPECT_EQ(tag->Size(), 2) << "only 1 and 2 exist";
  // At least one of these changes has to invalidate the whole canvas.
  EXPECT_GT(world.canvas.allInvalidated, 0);
}

TEST_F(TagValueDigit, WithoutDigitsTheTagKeepsAPickableSize) {
  auto tag = world.Make<CDigitTag>();
  DigitFields f;
  f.total = 0;
  f.x = 10;
  f.y = 5;
  f.outline = 1;
  test::DecodeInto(*tag, DigitRecord(f), world.Slots());
  // With no digits the sample is empty, yet the rect stays 50 by 10, so the tag can still be
  // clicked. X and Y still report the panel position (10,5), not the doubled editor coordinates.
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 70, 20}));
  EXPECT_EQ(tag->X(), 10);
  EXPECT_EQ(tag->Y(), 5);
}

TEST_F(TagValueDigit, DisplayFormatAndDataSizeBringTheDigitsIntoRange) {
  auto tag = world.Make<CDigitTag>();
  tag->SetDataSize(kSizeLong);
  tag->SetTotalDigits(10);
  tag->SetSigned(true);
  tag->SetFraction(3);
  // A long of 10 digits with fraction 3 gives "0123456" then ".789", with the sign in front.
  // Becoming signed also moves the minimum to INT32_MIN.
  EXPECT_EQ(tag->Sample(), "-0123456.789");
  EXPECT_EQ(static_cast<int32_t>(tag->Address().Minimum()), INT32_MIN);

  // HEX removes the sign and the fraction, clamps the total to 8 digits for a long, and resets the
  // limits to 0 through 0xFFFFFFFF.
  tag->SetDisplayFormat(kFormatHex);
  EXPECT_FALSE(tag->Address().IsSigned());
  EXPECT_EQ(tag->Fraction(), 0);
  EXPECT_EQ(tag->TotalDigits(), 8);
  EXPECT_EQ(tag->Sample(), "FFFFFFFF");
  EXPECT_EQ(tag->Address().Minimum(), 0u);
  EXPECT_EQ(tag->Address().Maximum(), 0xFFFFFFFFu);

  tag->SetDataSize(kSizeWord);
  // A word in HEX allows only 4 digits, so the 8 are cut to 4 and the maximum becomes 0xFFFF.
  EXPECT_EQ(tag->TotalDigits(), 4);
  EXPECT_EQ(tag->Sample(), "FFFF");
  EXPECT_EQ(tag->Address().Maximum(), 0xFFFFu);

  tag->SetSigned(true);
  EXPECT_FALSE(tag->Address().IsSigned()) << "HEX has no sign";

  // BCD keeps 4 digits for a word, and its maximum becomes 0x9999.
  tag->SetDisplayFormat(kFormatBcd);
  EXPECT_EQ(tag->Sample(), "0123");
  EXPECT_EQ(tag->Address().Maximum(), 0x9999u);
  tag->SetFraction(2);
  EXPECT_EQ(tag->Fraction(), 0) << "BCD has no fraction";

  tag->SetDisplayFormat(kFormatDec);
  // A bit size is refused and the word size stays.
  tag->SetDataSize(kSizeBit);  // not a digit's size
  EXPECT_EQ(tag->Address().DataSize(), kSizeWord);
  // Format 7 is refused and the format stays decimal.
  tag->SetDisplayFormat(7);
  EXPECT_EQ(tag->Address().Format(), kFormatDec);
}

TEST_F(TagValueDigit, FractionStaysBelowTotal) {
  struct Case {
    int total, fraction;        // starting point (word DEC)
    bool setTotal;              // which value the edit changes
    int value;
    int wantTotal, wantFraction;
  };
  // The edit starts from a word DEC tag. A word allows at most 5 digits, and the fraction stays
  // strictly below the total. So the largest fraction is 4, and a negative fraction becomes 0.
  const Case cases[] = {
      {3, 2, true, 2, 2, 1},    // lowering the total pulls the fraction down
      {3, 2, false, 3, 4, 3},   // raising the fraction pushes the total up
      {5, 4, false, 9, 5, 4},   // fraction kept to its maximum
      {5, 0, true, 0, 1, 0},    // at least one digit
      {5, 0, true, 12, 5, 0},   // at most five for a word
      {4, 1, false, -3, 4, 0},
  };
  for (const Case& c : cases) {
    auto tag = world.Make<CDigitTag>();
    tag->SetTotalDigits(c.total);
    tag->SetFraction(c.fraction);
    if (c.setTotal) tag->SetTotalDigits(c.value);
    else tag->SetFraction(c.value);
    EXPECT_EQ(tag->TotalDigits(), c.wantTotal) << c.total << "/" << c.fraction << " -> " << c.value;
    EXPECT_EQ(tag->Fraction(), c.wantFraction) << c.total << "/" << c.fraction << " -> " << c.value;
  }
}

TEST_F(TagValueDigit, TypedLimitsMustFitTheRangeAndEachOther) {
  struct Case {
    uint16_t dataSize, format;
    bool isSigned;
    const char* text;
    bool accepted;
    int64_t value;
  };
  // Limits are typed as plain decimal text, with a leading minus only when signed; spaces, a lone
  // minus and an inner minus are refused. The BCD word maximum 39321 is 0x9999 written in decimal.
  const Case cases[] = {
      {kSizeWord, kFormatDec, true, "-32768", true, -32768},
      {kSizeWord, kFormatDec, true, "-32769", false, 0},
      {kSizeWord, kFormatDec, false, "-1", false, 0},
      {kSizeWord, kFormatDec, true, "-", false, 0},
      {kSizeWord, kFormatDec, true, "", false, 0},
      {kSizeWord, kFormatDec, false, "65535", true, 65535},
      {kSizeWord, kFormatDec, false, "65536", false, 0},
      {kSizeWord, kFormatDec, false, " 12", false, 0},
      {kSizeWord, kFormatDec, false, "1-2", false, 0},
      {kSizeLong, kFormatDec, false, "4294967295", true, 4294967295LL},
      {kSizeLong, kFormatDec, false, "99999999999999999999999", false, 0},
      {kSizeLong, kFormatDec, true, "-2147483648", true, -2147483648LL},
      {kSizeWord, kFormatBcd, false, "39321", true, 39321},
      {kSizeWord, kFormatBcd, false, "39322", false, 0},
      {kSizeWord, kFormatHex, true, "-5", false, 0},  // typed in decimal, never negative
  };
  for (const Case& c : cases) {
    const auto value = CDigitTag::ParseLimit(c.text, c.dataSize, c.isSigned, c.format);
    EXPECT_EQ(value.has_value(), c.accepted) << c.text;
    // The value is compared only when a value was both expected and returned. This keeps a wrong
    // acceptance from also being compared against the placeholder 0.
    if (value && c.accepted) {
      EXPECT_EQ(*value, c.value) << c.text;
    }
  }

  auto tag = world.Make<CDigitTag>();
  tag->SetSigned(true);
  // A signed word starts with its full range as the two limits.
  EXPECT_EQ(tag->MinimumText(), "-32768");
  EXPECT_EQ(tag->MaximumText(), "32767");
  // The limits may be equal but never cross. Minimum -9 is above maximum -10 and is refused; -10
  // is accepted. Maximum -11 is then below the minimum and is refused.
  EXPECT_TRUE(tag->SetMaximumText("-10"));
  EXPECT_FALSE(tag->SetMinimumText("-9")) << "above the maximum";
  EXPECT_TRUE(tag->SetMinimumText("-10"));
  EXPECT_FALSE(tag->SetMaximumText("-11")) << "below the minimum";
  EXPECT_EQ(tag->MinimumText(), "-10");
  // Maximum is kept as an unsigned value, so it is cast back to int32 to read -10.
  EXPECT_EQ(static_cast<int32_t>(tag->Address().Maximum()), -10);
}

TEST_F(TagValueDigit, CanonicalRecordsComeBackByteForByte) {
  std::vector<DigitFields> records(4);
  // Record 1 sets the input fields and a position. Record 2 is a signed long 10.9 in font 2.
  // Record 3 is BCD with address "0" on channel 2, station 31. Each must encode back to its own
  // bytes.
  records[1].font = 1;
  records[1].outline = 1;
  records[1].writeEnable = 1;
  records[1].usePassword = 1;
  records[1].inputOrder = 7;
  records[1].x = 191;
  records[1].y = 63;
  records[2].font = 2;
  records[2].reverse = 1;
  records[2].fillZero = 1;
  records[2].dataSize = kSizeLong;
  records[2].isSigned = 1;
  records[2].total = 10;
  records[2].fraction = 9;
  records[3].format = kFormatBcd;
  records[3].total = 4;
  records[3].stored = "0";
  records[3].channel = 2;
  records[3].station = 31;
  for (size_t i = 0; i < records.size(); ++i) {
    const std::vector<uint8_t> bytes = DigitRecord(records[i]);
    auto tag = world.Make<CDigitTag>();
    test::DecodeInto(*tag, bytes, world.Slots());
    EXPECT_EQ(test::EncodeRecord(*tag, world.Slots()), bytes) << "record " << i;
  }
}

TEST_F(TagValueDigit, UnknownFontFieldLeavesTheDefaultFont) {
  DigitFields f;
  f.font = 7;
  auto tag = world.Make<CDigitTag>();
  // The size is set to 2 before the decode. The decode must still leave size 1 and no small font,
  // because font 7 is not a known font.
  tag->SetSize(2);  // whatever it had before, a record sets the font anew
  test::DecodeInto(*tag, DigitRecord(f), world.Slots());
  EXPECT_EQ(tag->Size(), 1);
  EXPECT_FALSE(tag->SmallFont());
  // Byte 67 lies in the font field written at 66, and it must be written back as 0.
  EXPECT_EQ(test::EncodeRecord(*tag, world.Slots())[67], 0);
}

TEST_F(TagValueDigit, ClipboardRoundTrip) {
  auto source = world.Make<CDigitTag>();
  source->SetDataSize(kSizeLong);
  source->SetTotalDigits(7);
  source->SetSigned(true);
  source->SetFraction(2);
  source->SetWriteEnable(true);
  source->SetUsePassword(true);
  source->SetFillZero(true);
  source->SetOutline(true);
  source->SetReverse(true);
  source->SetSmallFont(true);
  source->SetInputOrder(4);
  ASSERT_TRUE(source->SetMinimumText("-100"));
  source->Address().SetAddress("", "77", "77");
  source->SetPanelPos(30, 12);

  auto copy = world.Make<CDigitTag>();
  ASSERT_TRUE(test::Load(*copy, test::Store(*source)));
  copy->Rebuild();
  EXPECT_EQ(copy->X(), 30);
  EXPECT_EQ(copy->Y(), 12);
  // A signed long of 7 digits with fraction 2 cuts "0123456" into "-01234.56". The full source
  // stays "0123456789".
  EXPECT_EQ(copy->Sample(), "-01234.56");
  EXPECT_EQ(copy->SampleSource(), "0123456789");
  EXPECT_TRUE(copy->WriteEnable() && copy->UsePassword() && copy->FillZero());
  EXPECT_TRUE(copy->Outline() && copy->Reverse() && copy->SmallFont());
  EXPECT_EQ(copy->InputOrder(), 4);
  EXPECT_EQ(copy->Address().AddressText(), "77");
  EXPECT_EQ(copy->Address().Minimum(), source->Address().Minimum());
  EXPECT_EQ(copy->EditorRect(), source->EditorRect());
  EXPECT_EQ(test::EncodeRecord(*copy, world.Slots()), test::EncodeRecord(*source, world.Slots()));
}

TEST_F(TagValueDigit, DamagedClipboardStreamsLeaveASaneTag) {
  auto source = world.Make<CDigitTag>();
  std::vector<uint8_t> bytes = test::Store(*source);
  // Cut anywhere: the load fails without reading outside the stream.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    auto copy = world.Make<CDigitTag>();
    EXPECT_FALSE(test::Load(*copy, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)));
    copy->Rebuild();
    EXPECT_TRUE(copy->Size() == 1 || copy->Size() == 2);
  }
  // A size that does not exist, and a sample that disagrees with the rest.
  // The size follows the base fields (12 bytes) and the address block.
  std::vector<uint8_t> patched = bytes;
  // A default address block is serialized to learn its stream length. The size byte can then be
  // found without writing that length into the test.
  CTagAddress probe;
  TagArchive sizing;
  probe.Serialize(sizing);
  patched[12 + sizing.Bytes().size()] = 9;
  patched[patched.size() - 2] = 'X';  // the stored sample "01234" ends the stream
  auto copy = world.Make<CDigitTag>();
  // Size 9 comes back as 1. The damaged stored sample is ignored, because the sample is rebuilt
  // from the tag's settings as "01234".
  ASSERT_TRUE(test::Load(*copy, patched));
  EXPECT_EQ(copy->Size(), 1);
  EXPECT_EQ(copy->Sample(), "01234");
}

TEST_F(TagValueDigit, PaintsTheSampleAsPanelDots) {
  auto tag = world.Make<CDigitTag>();
  tag->SetTotalDigits(2);  // "01": a solid block and a left column
  tag->SetPanelPos(3, 4);
  {
    test::RecordingPainter painter;
    tag->Draw(painter);
    const test::PaintCall* call = test::OnlyBitmap(painter);
    ASSERT_NE(call, nullptr);
    // The rect starts at twice the panel position (3,4). It covers the 16 by 16 dot picture at two
    // pixels per dot, 32 by 32.
    EXPECT_EQ(call->rect, (Rect{6, 8, 6 + 32, 8 + 32}));
    EXPECT_EQ(call->color, world.env.colors.dot);
    EXPECT_EQ(call->back, world.env.colors.back);
    ASSERT_EQ(call->bitmap.Width(), 16);
    ASSERT_EQ(call->bitmap.Height(), 16);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(test::Row(call->bitmap, y), "#########.......") << y;
  }
  // The outline adds a one-dot border inside the picture, making it 18 by 18 drawn over 36 pixels.
  // Each inner row is the border '#', the same 9 '#' and 7 '.' as before, then the border again.
  // Reverse swaps the dot and background colours.
  tag->SetOutline(true);
  tag->SetReverse(true);
  {
    test::RecordingPainter painter;
    tag->Draw(painter);
    const test::PaintCall* call = test::OnlyBitmap(painter);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->rect, (Rect{6, 8, 6 + 36, 8 + 36}));
    EXPECT_EQ(call->color, world.env.colors.back) << "reversed";
    EXPECT_EQ(call->back, world.env.colors.dot);
    ASSERT_EQ(call->bitmap.Width(), 18);
    EXPECT_EQ(test::Row(call->bitmap, 0), std::string(18, '#'));
    EXPECT_EQ(test::Row(call->bitmap, 1), "##########.......#");
    EXPECT_EQ(test::Row(call->bitmap, 16), "##########.......#");
    EXPECT_EQ(test::Row(call->bitmap, 17), std::string(18, '#'));
  }
}

TEST_F(TagValueDigit, SelectionMarks) {
  auto tag = world.Make<CDigitTag>();
  tag->SetPanelPos(5, 5);
  // The tag offers no resize handles.
  EXPECT_EQ(tag->GetHandleCount(), 0);
  struct Case {
    bool outline;
    int mode;
    bool drawsFrame;
    Color color;
    LineStyle style;
  };
  // Without an outline, mode 0 draws a solid frame-coloured rectangle; with an outline it draws
  // nothing. Modes 1 and 2 draw a dotted rectangle in the selection colour, and mode 3 draws
  // nothing.
  const Case cases[] = {
      {false, 0, true, world.env.colors.frame, LineStyle::kSolid},
      {true, 0, false, 0, LineStyle::kSolid},
      {true, 1, true, world.env.colors.select, LineStyle::kDot},
      {false, 2, true, world.env.colors.select, LineStyle::kDot},
      {false, 3, false, 0, LineStyle::kSolid},
  };
  for (const Case& c : cases) {
    tag->SetOutline(c.outline);
    test::RecordingPainter painter;
    tag->DrawSelection(painter, c.mode);
    if (!c.drawsFrame) {
      EXPECT_TRUE(painter.calls.empty()) << c.mode;
      continue;
    }
    ASSERT_EQ(painter.calls.size(), 1u) << c.mode;
    EXPECT_EQ(painter.calls[0].op, test::PaintCall::kRectangle);
    // Each frame is a hollow rectangle one pixel outside the editor rect, drawn with a 1-pixel
    // pen.
    EXPECT_EQ(painter.calls[0].rect, tag->EditorRect().Inflated(1));
    EXPECT_EQ(painter.calls[0].pen.color, c.color);
    EXPECT_EQ(painter.calls[0].pen.width, 1);
    EXPECT_EQ(painter.calls[0].pen.style, c.style);
    EXPECT_FALSE(painter.calls[0].brush.visible);
  }
}

TEST_F(TagValueDigit, AddressFollowsTheChannelsDriverAndStation) {
  auto tag = world.Make<CDigitTag>();
  bool called = false;
  // The callback runs for the tag's own address. A word is 2 bytes, and the address is read-only
  // while writing is disabled.
  tag->ForEachAddress([&](CTagAddress& a, uint32_t valueSize, bool readOnly) {
    called = true;
    EXPECT_EQ(&a, &tag->Address());
    EXPECT_EQ(valueSize, 2u);
    EXPECT_TRUE(readOnly);
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(tag->TakesInput());
  tag->SetWriteEnable(true);
  // With writing enabled and a long size, the value becomes 4 bytes and writable, and the tag
  // takes input.
  tag->SetDataSize(kSizeLong);
  tag->ForEachAddress([&](CTagAddress&, uint32_t valueSize, bool readOnly) {
    EXPECT_EQ(valueSize, 4u);
    EXPECT_FALSE(readOnly);
  });
  EXPECT_TRUE(tag->TakesInput());

  std::string error;
  // A protocol driver is loaded into slot 1, so that channel 1 has a driver for SelectChannel to
  // use.
  ASSERT_TRUE(world.drivers[1].Load(ORX_RUNTIME_DIR "/Protocols/nx_series.so", &error)) << error;
  world.drivers[1].SetTypeCode(1);
  // This selects channel 1 with station 3; the station checks below read 3 back.
  ASSERT_TRUE(tag->Address().SelectChannel(1, 3, world.Slots(), tag->ValueSize()));
  tag->Address().SetAddress("W", "10", "W10");

  // The change is flagged for channel 2 only, so the channel 1 address "10" must not move. A
  // change on channel 1 resets the address to area D, address 0.
  tag->OnDriverChanged(false, true);
  EXPECT_EQ(tag->Address().AddressText(), "10") << "channel 2's driver is not this tag's";
  tag->OnDriverChanged(true, false);
  EXPECT_EQ(tag->Address().AreaName(), "D");
  EXPECT_EQ(tag->Address().AddressText(), "0");

  // A station change on channel 2 is ignored. The same change on channel 1 sets the station to 9.
  tag->OnStationChanged(2, 9);
  EXPECT_EQ(tag->Address().Station(), 3);
  tag->OnStationChanged(1, 9);
  EXPECT_EQ(tag->Address().Station(), 9);
}

}  // namespace
}  // namespace orx
