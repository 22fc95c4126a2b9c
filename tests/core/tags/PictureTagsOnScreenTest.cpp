// Lamp, button, rotate and move tags made by a screen (through the tag
// factory): copies, and what the screen's encoder does with them.
#include <gtest/gtest.h>

#include <vector>

#include "TagTestSupport.h"
#include "base/ByteReader.h"
#include "tags/CButtonTag.h"
#include "tags/CLampTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"

namespace orx::test {
namespace {

// A lamp (76 bytes, lastWord = on value) or button (82 bytes, lastWord =
// input order) record with the circle pictures.
std::vector<uint8_t> BitRecord(size_t size, uint16_t x, uint16_t y, uint16_t reserved, uint16_t lastWord) {
  std::vector<uint8_t> bytes(size, 0);
  ByteWriter out(bytes);
  TagAddressBlock block;
  block.SetAddressText("3");
  block.dataSize = kSizeBit;
  block.Encode(out, 0);
  out.U16(62, x);
  out.U16(64, y);
  out.U16(68, reserved);
  if (size == 76) {
    out.U16(70, 1000);
    out.U16(72, 1001);
    out.U16(74, lastWord);
  } else {
    out.U16(72, 2000);
    out.U16(74, 2001);
    out.U16(76, 1);
    out.U16(78, 3);
    out.U16(80, lastWord);
  }
  return bytes;
}

TEST(TagPicturesOnScreen, ScreenMakesEachKindAsItsOwnClass) {
  TagWorld world;
  EXPECT_NE(world.Add<CLampTag>(kTagLamp), nullptr);
  EXPECT_NE(world.Add<CButtonTag>(kTagButton), nullptr);
  EXPECT_NE(world.Add<CMotorTag>(kTagRotate), nullptr);
  EXPECT_NE(world.Add<CMobileTag>(kTagMove), nullptr);
}

TEST(TagPicturesOnScreen, CloneCopiesEverythingButTheReservedWord) {
  TagWorld world;
  const DriverSlots drivers = world.Drivers();
  CLampTag* lamp = world.Add<CLampTag>(kTagLamp);
  ASSERT_NE(lamp, nullptr);
  lamp->Decode(ByteReader(BitRecord(76, 30, 12, 0x77, 0)), 0, drivers);
  lamp->Rebuild();
  lamp->SetSize(2);
  ASSERT_EQ(lamp->RecordReserved(), 0x77);

  int result = -1;
  auto* copy = dynamic_cast<CLampTag*>(lamp->Clone(*world.screen, &result));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(copy->RecordReserved(), 0);
  EXPECT_EQ(copy->EditorRect(), lamp->EditorRect());
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_EQ(copy->OnValue(), 0);
  EXPECT_EQ(copy->Address().AddressText(), lamp->Address().AddressText());
  EXPECT_EQ(world.screen->TagAt(1), copy);

  // The copy's record differs from the source's in the reserved word only.
  auto a = EncodeRecord(*lamp, drivers);
  auto b = EncodeRecord(*copy, drivers);
  ASSERT_EQ(a.size(), b.size());
  a[68] = a[69] = 0;
  EXPECT_EQ(a, b);
}

TEST(TagPicturesOnScreen, CloneOfAMoveTagKeepsItsTravelAndPlace) {
  TagWorld world;
  CMobileTag* mobile = world.Add<CMobileTag>(kTagMove);
  ASSERT_NE(mobile, nullptr);
  mobile->Rebuild();
  mobile->SetPanelPos(8, 4);
  ASSERT_TRUE(mobile->SetWidth(25));
  mobile->SetXAxis(false);
  auto* copy = dynamic_cast<CMobileTag*>(mobile->Clone(*world.screen));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->TravelWidth(), 25);
  EXPECT_FALSE(copy->XAxis());
  EXPECT_EQ(copy->EditorRect(), mobile->EditorRect());
  EXPECT_EQ(copy->X(), 8);
}

TEST(TagPicturesOnScreen, EncodingRenumbersDecodedButtonsByPosition) {
  TagWorld world;
  const DriverSlots drivers = world.Drivers();
  // Stored orders 9 and 4; at the next encode the upper button comes first.
  CButtonTag* lower = world.Add<CButtonTag>(kTagButton);
  CButtonTag* upper = world.Add<CButtonTag>(kTagButton);
  CLampTag* lamp = world.Add<CLampTag>(kTagLamp);
  ASSERT_TRUE(lower && upper && lamp);
  lower->Decode(ByteReader(BitRecord(82, 0, 20, 0, 9)), 0, drivers);
  upper->Decode(ByteReader(BitRecord(82, 10, 0, 0, 4)), 0, drivers);
  lower->Rebuild();
  upper->Rebuild();
  EXPECT_EQ(lower->InputOrder(), 9);

  std::vector<uint8_t> area(0x10000, 0);
  ByteWriter out(area);
  world.screen->EncodeRecord(out, 0, drivers);
  ASSERT_FALSE(out.Failed());
  // Sections after the 696-byte header: digit (none), lamp, button.
  ByteReader in(area);
  const size_t buttons = 696 + 76;
  EXPECT_EQ(in.U16(buttons + 64), 20);  // lower first: the tag-list order
  EXPECT_EQ(in.U16(buttons + 80), 1);
  EXPECT_EQ(in.U16(buttons + 82 + 64), 0);
  EXPECT_EQ(in.U16(buttons + 82 + 80), 0);
}

}  // namespace
}  // namespace orx::test
