// Lamp and button tags.
// Invariants checked here:
// - the size follows the off picture (16 x 16 dots when it is missing or its
//   file could not be read) times the zoom factor times the size setting;
// - the editor draws the off picture, never reversed, stretched onto rect,
//   and nothing when the picture is missing;
// - a canonical record decodes and encodes back to the same bytes; the only
//   normalisation is a non-zero double-size word reading as size 2;
// - the clipboard archive has the documented order and widths, and a damaged
//   one cannot give the tag a size the layout does not know.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TagTestSupport.h"
#include "base/ByteReader.h"
#include "tags/CButtonTag.h"
#include "tags/CLampTag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Fixture that owns one TagWorld. Every tag made through Make is attached to the world's canvas
// and application environment, while tags decoded straight from bytes below are attached with a
// null canvas instead.
class TagPicturesLampButton : public ::testing::Test {
 protected:
  // Builds a tag of type T ready for layout checks. It is attached first so that Rebuild can reach
  // the environment and its pictures, then rebuilt so EditorRect already reflects the default
  // pictures and size.
  template <typename T>
  std::unique_ptr<T> Make() {
    auto tag = std::make_unique<T>();
    tag->Attach(&world.canvas, &world.app.TagEnv());
    tag->Rebuild();
    return tag;
  }

  // Shared world. Tests that add or remove catalogue pictures do so here before calling Make, so
  // the next layout sees the change.
  TagWorld world;
};

// Address block for a one-bit address: the stored text, data size kSizeBit and the bit number held
// in driverValue, on the given channel and station.
TagAddressBlock BitBlock(uint16_t channel, uint16_t station, const char* stored, uint16_t bit) {
  TagAddressBlock b;
  b.SetAddressText(stored);
  b.dataSize = kSizeBit;
  b.driverValue = bit;
  b.channel = channel;
  b.station = station;
  return b;
}

// Lamp record words in stored order. Reserved is written back unchanged, and doubleSize is the
// word whose non-zero values all read as size 2.
struct LampFields {
  uint16_t x, y, doubleSize, reserved, off, on, onValue;
};

// Lays out a 76-byte lamp record: the address block encoded from offset 0, then seven 16-bit words
// from offset 62 up to 74, with every other byte zero.
std::vector<uint8_t> LampRecord(const TagAddressBlock& block, const LampFields& f) {
  std::vector<uint8_t> bytes(76, 0);
  ByteWriter out(bytes);
  block.Encode(out, 0);
  out.U16(62, f.x);
  out.U16(64, f.y);
  out.U16(66, f.doubleSize);
  out.U16(68, f.reserved);
  out.U16(70, f.off);
  out.U16(72, f.on);
  out.U16(74, f.onValue);
  return bytes;
}

// Button record words in stored order. Password, action and order add three words to the lamp's
// fields, so the record is 82 bytes.
struct ButtonFields {
  uint16_t x, y, doubleSize, reserved, password, off, on, onValue, action, order;
};

// Same layout as LampRecord up to offset 68. From 70 the words are password, off, on, on value,
// action and order, ending at offset 80.
std::vector<uint8_t> ButtonRecord(const TagAddressBlock& block, const ButtonFields& f) {
  std::vector<uint8_t> bytes(82, 0);
  ByteWriter out(bytes);
  block.Encode(out, 0);
  out.U16(62, f.x);
  out.U16(64, f.y);
  out.U16(66, f.doubleSize);
  out.U16(68, f.reserved);
  out.U16(70, f.password);
  out.U16(72, f.off);
  out.U16(74, f.on);
  out.U16(76, f.onValue);
  out.U16(78, f.action);
  out.U16(80, f.order);
  return bytes;
}

// ---- Defaults and sizes ----

TEST_F(TagPicturesLampButton, DefaultsAreCircleLampAndMomentaryRectButton) {
  auto lamp = Make<CLampTag>();
  EXPECT_EQ(lamp->OffImage(), 1000);
  EXPECT_EQ(lamp->OnImage(), 1001);
  EXPECT_EQ(lamp->CurrentShape(), CBitImageTag::kShapeCircle);
  // Size 1 is single size: with the 16 x 16 picture the editor box is 32 x 32, since each dot
  // takes two editor units.
  EXPECT_EQ(lamp->Size(), 1);
  EXPECT_EQ(lamp->OnValue(), 1);
  EXPECT_EQ(lamp->Address().DataSize(), kSizeBit);
  EXPECT_EQ(lamp->Address().Channel(), 0);
  EXPECT_EQ(lamp->Address().AddressText(), "0");
  // No resize handles: the box changes only through the picture and the size setting.
  EXPECT_EQ(lamp->GetHandleCount(), 0);
  // The lamp only shows a bit; the button is the one that takes input.
  EXPECT_FALSE(lamp->TakesInput());

  auto button = Make<CButtonTag>();
  EXPECT_EQ(button->OffImage(), 2002);
  EXPECT_EQ(button->OnImage(), 2003);
  EXPECT_EQ(button->CurrentShape(), CBitImageTag::kShapeRect);
  EXPECT_EQ(button->ActionCode(), CButtonTag::kActionMomentaryOn);
  EXPECT_FALSE(button->UsePassword());
  EXPECT_EQ(button->Address().DataSize(), kSizeBit);
  EXPECT_EQ(button->GetHandleCount(), 0);
  EXPECT_TRUE(button->TakesInput());
}

TEST_F(TagPicturesLampButton, SizeFollowsOffPictureAndSizeSetting) {
  // Pictures added beside the shipped ones: a 12 x 10 lamp picture, and a
  // reserved number whose file could not be read (kept with no picture).
  world.app.Images().Add(kCategoryLamp, 1010, "small", MonoBitmap(12, 10));
  // An empty MonoBitmap stored under kReservedImageName is how the catalogue holds such a number.
  world.app.Images().Add(kCategoryLamp, 1011, kReservedImageName, MonoBitmap());
  struct Case {
    const char* what;
    int kind;
    uint16_t off;
    int size;
    int width, height;
  } cases[] = {
      {"shipped lamp 16x16", kTagLamp, 1000, 1, 32, 32},
      {"shipped lamp doubled", kTagLamp, 1000, 2, 64, 64},
      {"12x10 lamp", kTagLamp, 1010, 1, 24, 20},
      {"12x10 lamp doubled", kTagLamp, 1010, 2, 48, 40},
      {"unreadable picture", kTagLamp, 1011, 1, 32, 32},
      {"unknown lamp number", kTagLamp, 1234, 2, 64, 64},
      {"shipped button 24x16", kTagButton, 2002, 1, 48, 32},
      {"shipped button doubled", kTagButton, 2000, 2, 96, 64},
      {"button with a lamp's number", kTagButton, 1000, 1, 32, 32},
  };
  // Width = picture width x 2 editor units x size. For example, the 12 x 10 picture doubled gives
  // 12 x 2 x 2 = 48 by 10 x 2 x 2 = 40. A missing or unreadable picture counts as 16 x 16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CBitImageTag> tag;
    if (c.kind == kTagLamp) tag = Make<CLampTag>();
    else tag = Make<CButtonTag>();
    // The on picture is off + 1 here; only the off picture decides the size.
    tag->SetImages(c.off, static_cast<uint16_t>(c.off + 1));
    tag->SetSize(c.size);
    // RecalcSize is called after SetSize, so these cases do not depend on SetSize re-laying out by
    // itself.
    tag->RecalcSize();
    EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, c.width, c.height}));
  }
}

TEST_F(TagPicturesLampButton, SetSizeKeepsTopLeftAndRefusesOtherValues) {
  auto lamp = Make<CLampTag>();
  // Panel position (11, 7) maps to editor (22, 14), and the shipped 16 x 16 lamp at size 1 adds 32
  // to each.
  lamp->SetPanelPos(11, 7);
  ASSERT_EQ(lamp->EditorRect(), (Rect{22, 14, 54, 46}));
  // Cleared so that only the repaints caused by SetSize are counted.
  world.canvas.invalidated.clear();

  // Size 2 doubles the box to 64 while X and Y, the top-left in panel dots, stay put.
  EXPECT_TRUE(lamp->SetSize(2));
  EXPECT_EQ(lamp->EditorRect(), (Rect{22, 14, 86, 78}));
  EXPECT_EQ(lamp->X(), 11);
  EXPECT_EQ(lamp->Y(), 7);
  // Both the old and the new area are repainted.
  ASSERT_EQ(world.canvas.invalidated.size(), 2u);
  // Each repainted area is the box grown by 4 units on every side, old box first.
  EXPECT_EQ(world.canvas.invalidated[0], (Rect{22, 14, 54, 46}.Inflated(4)));
  EXPECT_EQ(world.canvas.invalidated[1], (Rect{22, 14, 86, 78}.Inflated(4)));

  // Only 1 and 2 are sizes; a refused value changes neither the size nor the box.
  for (int bad : {0, 3, -1}) {
    EXPECT_FALSE(lamp->SetSize(bad));
    EXPECT_EQ(lamp->Size(), 2);
    EXPECT_EQ(lamp->EditorRect(), (Rect{22, 14, 86, 78}));
  }
}

TEST_F(TagPicturesLampButton, ChoosingAShapeKeepsTheSizeUntilTheNextRelayout) {
  // A larger circle picture, so that the re-layout shows.
  ASSERT_TRUE(world.app.Images().Remove(kCategoryButton, 2000));
  // 2000 is the circle's off picture; at 20 x 20 it differs from the 24 x 16 the shipped one has.
  world.app.Images().Add(kCategoryButton, 2000, "round", MonoBitmap(20, 20));
  auto button = Make<CButtonTag>();
  const Rect before = button->EditorRect();
  // The rectangular default pair 2002/2003 is 24 x 16, so the box is 48 x 32.
  ASSERT_EQ(before, (Rect{0, 0, 48, 32}));

  button->SetShape(CBitImageTag::kShapeCircle);
  EXPECT_EQ(button->OffImage(), 2000);
  EXPECT_EQ(button->OnImage(), 2001);
  EXPECT_EQ(button->CurrentShape(), CBitImageTag::kShapeCircle);
  // SetShape swaps the pictures only; the old 48 x 32 box stays.
  EXPECT_EQ(button->EditorRect(), before);

  button->SetSize(1);
  // SetSize with the unchanged value 1 still re-lays out, now from the 20 x 20 circle picture: 40
  // x 40.
  EXPECT_EQ(button->EditorRect(), (Rect{0, 0, 40, 40}));

  button->SetImages(2001, 2000);  // not one of the offered pairs
  // CurrentShape is found from the picture pair, so a pair that matches no shape reads as -1.
  EXPECT_EQ(button->CurrentShape(), -1);
}

// ---- Drawing ----

TEST_F(TagPicturesLampButton, DrawsTheOffPictureUnreversedOntoRect) {
  auto lamp = Make<CLampTag>();
  lamp->SetPanelPos(5, 3);
  // Position (5, 3) and size 2 give the box (10, 6) to (74, 70).
  lamp->SetSize(2);
  const CatalogueImage* off = world.app.Images().Find(kCategoryLamp, 1000);
  ASSERT_NE(off, nullptr);
  ASSERT_FALSE(off->picture.IsEmpty());

  RecordingPainter painter;
  lamp->Draw(painter);
  // Exactly one bitmap call: no background fill or frame around the picture.
  ASSERT_EQ(painter.calls.size(), 1u);
  const PaintCall& call = painter.calls[0];
  EXPECT_EQ(call.op, PaintCall::kBitmap);
  EXPECT_EQ(call.rect, (Rect{10, 6, 74, 70}));
  // The off picture itself is drawn, not the on one.
  EXPECT_EQ(call.bitmap, off->picture);
  // Set bits go in the dot colour on the back colour, which is the unreversed drawing.
  EXPECT_EQ(call.color, world.app.TagEnv().colors.dot);
  EXPECT_EQ(call.back, world.app.TagEnv().colors.back);
}

TEST_F(TagPicturesLampButton, MissingPicturesDrawNothing) {
  // 2010 is in the catalogue without a picture; 2999 is not in it at all.
  world.app.Images().Add(kCategoryButton, 2010, kReservedImageName, MonoBitmap());
  for (uint16_t off : {uint16_t{2010}, uint16_t{2999}}) {
    auto button = Make<CButtonTag>();
    button->SetImages(off, 2011);
    button->SetSize(1);
    // Both fall back to the 16 x 16 size, so the box still exists though nothing is painted in it.
    EXPECT_EQ(button->EditorRect(), (Rect{0, 0, 32, 32}));
    RecordingPainter painter;
    button->Draw(painter);
    EXPECT_TRUE(painter.calls.empty()) << off;
  }
}

TEST_F(TagPicturesLampButton, SelectionIsTheDottedFrameOnlyWhenSelected) {
  auto lamp = Make<CLampTag>();
  lamp->SetPanelPos(10, 10);
  RecordingPainter unselected;
  // Passing 0 as the second argument draws nothing.
  lamp->DrawSelection(unselected, 0);
  EXPECT_TRUE(unselected.calls.empty());

  RecordingPainter selected;
  lamp->DrawSelection(selected, 1);
  ASSERT_EQ(selected.calls.size(), 1u);
  EXPECT_EQ(selected.calls[0].op, PaintCall::kRectangle);
  // The box (20, 20, 52, 52) grown by one unit each way, drawn dotted with no fill so the picture
  // stays visible.
  EXPECT_EQ(selected.calls[0].rect, (Rect{19, 19, 53, 53}));
  EXPECT_EQ(selected.calls[0].pen.style, LineStyle::kDot);
  EXPECT_FALSE(selected.calls[0].brush.visible);
}

// ---- Records ----

TEST_F(TagPicturesLampButton, CanonicalLampRecordsRoundTrip) {
  // Driver slots are needed by both Decode and Encode to handle the address block.
  const DriverSlots drivers = world.Drivers();
  const std::vector<std::vector<uint8_t>> records = {
      LampRecord(BitBlock(0, 0, "12", 5), {10, 20, 0, 0, 1000, 1001, 1}),
      LampRecord(BitBlock(0, 0, "0", 0), {0, 0, 1, 0, 1002, 1003, 0}),
      LampRecord(BitBlock(1, 3, "M100", 0), {191, 63, 1, 0, 1002, 1003, 1}),
      // A reserved word that is not 0 is still written back as read.
      LampRecord(BitBlock(2, 31, "X7", 0), {4, 4, 0, 0x1234, 1000, 1001, 1}),
  };
  for (const auto& record : records) {
    // Attached with no canvas: decoding needs only the environment, and no layout is checked here.
    CLampTag lamp;
    lamp.Attach(nullptr, &world.app.TagEnv());
    lamp.Decode(ByteReader(record), 0, drivers);
    // EncodeRecord must reproduce all 76 bytes, address block included.
    EXPECT_EQ(EncodeRecord(lamp, drivers), record);
  }
}

TEST_F(TagPicturesLampButton, DecodeReadsFieldsAndNormalisesDoubleSize) {
  const DriverSlots drivers = world.Drivers();
  // Two records back to back: the second is read at its own offset.
  std::vector<uint8_t> area = LampRecord(BitBlock(0, 0, "1", 0), {1, 1, 0, 0, 1000, 1001, 1});
  // The first record fills offsets 0 to 75, so the second starts at 76.
  const auto second = LampRecord(BitBlock(1, 4, "D5", 0), {30, 12, 7, 9, 1002, 1003, 0});
  area.insert(area.end(), second.begin(), second.end());

  CLampTag lamp;
  lamp.Attach(nullptr, &world.app.TagEnv());
  // Every field is read relative to offset 76, so the X word at 62 comes from byte 138 of the
  // area.
  lamp.Decode(ByteReader(area), 76, drivers);
  // Rebuild lays out from the decoded values before EditorRect is checked.
  lamp.Rebuild();
  EXPECT_EQ(lamp.X(), 30);
  EXPECT_EQ(lamp.Y(), 12);
  // The stored double-size word 7 becomes size 2.
  EXPECT_EQ(lamp.Size(), 2);
  // The reserved word is kept as read, 9 here.
  EXPECT_EQ(lamp.RecordReserved(), 9);
  EXPECT_EQ(lamp.OffImage(), 1002);
  EXPECT_EQ(lamp.OnImage(), 1003);
  EXPECT_EQ(lamp.OnValue(), 0);
  EXPECT_EQ(lamp.Address().Channel(), 1);
  EXPECT_EQ(lamp.Address().Station(), 4);
  // (30, 12) in panel dots is (60, 24) in editor units; the 16 x 16 picture at size 2 adds 64.
  EXPECT_EQ(lamp.EditorRect(), (Rect{60, 24, 124, 88}));

  // Double size 7 goes back as 1; everything else as read.
  std::vector<uint8_t> expected = second;
  // Words are stored high byte first, so the value 1 at offset 66 is the byte 0 followed by the
  // byte 1.
  expected[66] = 0;
  expected[67] = 1;
  EXPECT_EQ(EncodeRecord(lamp, drivers), expected);
}

TEST_F(TagPicturesLampButton, CanonicalButtonRecordsRoundTrip) {
  const DriverSlots drivers = world.Drivers();
  const std::vector<std::vector<uint8_t>> records = {
      ButtonRecord(BitBlock(0, 0, "0", 0), {0, 0, 0, 0, 0, 2002, 2003, 1, 3, 0}),
      ButtonRecord(BitBlock(0, 0, "44", 15), {100, 40, 1, 0, 1, 2000, 2001, 0, 2, 7}),
      ButtonRecord(BitBlock(1, 2, "M1", 0), {8, 8, 0, 0, 0, 2002, 2003, 1, 0, 1}),
  };
  for (const auto& record : records) {
    CButtonTag button;
    button.Attach(nullptr, &world.app.TagEnv());
    button.Decode(ByteReader(record), 0, drivers);
    // As with the lamp, decode then encode returns every byte, here with action codes 3, 2 and 0
    // and input orders 0, 7 and 1.
    EXPECT_EQ(EncodeRecord(button, drivers), record);
  }
}

TEST_F(TagPicturesLampButton, ButtonRecordCarriesItsOwnFieldsAndTheInputOrder) {
  const DriverSlots drivers = world.Drivers();
  auto button = Make<CButtonTag>();
  button->SetPanelPos(40, 30);
  button->SetSize(2);
  button->SetShape(CBitImageTag::kShapeCircle);
  button->SetUsePassword(true);
  ASSERT_TRUE(button->SetAction(CButtonTag::kActionToggle));
  ASSERT_TRUE(button->SetOnValue(0));
  button->SetInputOrder(5);

  const auto bytes = EncodeRecord(*button, drivers);
  ByteReader in(bytes);
  // Offset 40 lies inside the address block and holds its data-size word.
  EXPECT_EQ(in.U16(40), kSizeBit);
  EXPECT_EQ(in.U16(62), 40);
  EXPECT_EQ(in.U16(64), 30);
  // Size 2 is written as double-size word 1.
  EXPECT_EQ(in.U16(66), 1);
  EXPECT_EQ(in.U16(68), 0);
  EXPECT_EQ(in.U16(70), 1);
  // The circle shape gives pictures 2000 and 2001.
  EXPECT_EQ(in.U16(72), 2000);
  EXPECT_EQ(in.U16(74), 2001);
  EXPECT_EQ(in.U16(76), 0);
  // kActionToggle is stored as 2.
  EXPECT_EQ(in.U16(78), 2);
  EXPECT_EQ(in.U16(80), 5);
}

TEST_F(TagPicturesLampButton, SettersRefuseValuesThePagesDoNotOffer) {
  auto button = Make<CButtonTag>();
  // 4 and -1 are refused, and the default action stays.
  EXPECT_FALSE(button->SetAction(4));
  EXPECT_FALSE(button->SetAction(-1));
  EXPECT_EQ(button->ActionCode(), CButtonTag::kActionMomentaryOn);
  // Only 0 and 1 are on values for a bit; 2 is refused.
  EXPECT_FALSE(button->SetOnValue(2));
  EXPECT_EQ(button->OnValue(), 1);
}

TEST_F(TagPicturesLampButton, RecordOutsideTheBufferIsNeitherReadNorWritten) {
  const DriverSlots drivers = world.Drivers();
  auto lamp = Make<CLampTag>();
  // 70 bytes is shorter than the 76-byte lamp record, and the 0xAA filler shows whether any byte
  // was written.
  std::vector<uint8_t> small(70, 0xAA);
  ByteWriter out(small);
  lamp->Encode(out, 0, drivers);
  // The writer reports failure, and no part of the record is written.
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(small, std::vector<uint8_t>(70, 0xAA));

  CButtonTag button;
  button.Attach(nullptr, &world.app.TagEnv());
  // One byte short of the 82-byte button record, so Decode takes nothing even though the 0xFF
  // bytes would make valid words.
  const std::vector<uint8_t> shortRecord(81, 0xFF);
  button.Decode(ByteReader(shortRecord), 0, drivers);
  EXPECT_EQ(button.OffImage(), 2002);  // defaults kept
  EXPECT_EQ(button.ActionCode(), CButtonTag::kActionMomentaryOn);
}

// ---- Addresses ----

TEST_F(TagPicturesLampButton, AddressesAreBitsReadOnlyOnlyForTheLamp) {
  auto lamp = Make<CLampTag>();
  auto button = Make<CButtonTag>();
  // Holds the last values passed to each callback plus the number of calls.
  struct Seen {
    uint32_t valueSize;
    bool readOnly;
    int count = 0;
  };
  Seen l{}, b{};
  lamp->ForEachAddress([&](CTagAddress& a, uint32_t size, bool ro) {
    // The lamp hands out its single address by reference, so a callback changes the tag's own
    // address.
    EXPECT_EQ(&a, &lamp->Address());
    l = {size, ro, l.count + 1};
  });
  button->ForEachAddress([&](CTagAddress&, uint32_t size, bool ro) { b = {size, ro, b.count + 1}; });
  EXPECT_EQ(l.count, 1);
  // A bit value takes one byte. The lamp's address is read-only; the button's is writable.
  EXPECT_EQ(l.valueSize, 1u);
  EXPECT_TRUE(l.readOnly);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.valueSize, 1u);
  EXPECT_FALSE(b.readOnly);
}

TEST_F(TagPicturesLampButton, PanelMemoryChannelResetsToBitZero) {
  auto lamp = Make<CLampTag>();
  lamp->Address().SetChannel(1);
  lamp->Address().SetStation(5);
  lamp->Address().SetAddress("", "M12", "M12");
  // Choosing channel 0 puts the address back to its start: station 0 and address text "00",
  // whatever the old text was.
  lamp->SelectChannel(0, 9, world.Drivers());
  EXPECT_EQ(lamp->Address().Channel(), 0);
  EXPECT_EQ(lamp->Address().Station(), 0);
  EXPECT_EQ(lamp->Address().AddressText(), "00");
}

TEST_F(TagPicturesLampButton, StationAndDriverChangesFollowTheChannel) {
  auto button = Make<CButtonTag>();
  button->Address().SetChannel(2);
  button->Address().SetStation(1);
  button->Address().SetAddress("", "Y17", "Y17");

  // The station follows only when the call names this address's channel. Channel 1 differs from 2,
  // so station 1 is kept; a change on channel 2 gives 9.
  button->OnStationChanged(1, 9);
  EXPECT_EQ(button->Address().Station(), 1);
  button->OnStationChanged(2, 9);
  EXPECT_EQ(button->Address().Station(), 9);

  // With the address on channel 2, the flag pair (true, false) keeps the text and (false, true)
  // replaces it.
  button->OnDriverChanged(true, false);
  EXPECT_EQ(button->Address().AddressText(), "Y17");
  button->OnDriverChanged(false, true);
  EXPECT_NE(button->Address().AddressText(), "Y17");
  // The replacement is what the channel itself gives a new bit address.
  CTagAddress fresh(kSizeBit);
  // A fresh bit address on channel 2, reset the same way, gives the text the tag must now hold.
  fresh.SetChannel(2);
  fresh.ResetAddress(world.Drivers(), 1);
  EXPECT_EQ(button->Address().AddressText(), fresh.AddressText());
}

// ---- Clipboard ----

// Reads the archive fields after the base fields and the address archives.
std::vector<uint32_t> ArchiveTail(const std::vector<uint8_t>& bytes, size_t start, const std::vector<int>& widths) {
  // Fields are little-endian, 2 or 4 bytes each. The tail must end exactly at the archive's end,
  // with no failed read.
  ByteReader in(bytes);
  std::vector<uint32_t> values;
  size_t pos = start;
  for (int w : widths) {
    values.push_back(w == 2 ? in.U16LE(pos) : in.U32LE(pos));
    pos += static_cast<size_t>(w);
  }
  EXPECT_EQ(pos, bytes.size());
  EXPECT_FALSE(in.Failed());
  return values;
}

size_t AddressArchiveSize(const CTagAddress& address) {
  // Serialize takes a non-const address, so a copy is archived into an empty TagArchive, and its
  // byte count is the address archive's length.
  CTagAddress copy = address;
  TagArchive ar;
  copy.Serialize(ar);
  return ar.Bytes().size();
}

TEST_F(TagPicturesLampButton, ArchiveOrderAndWidths) {
  auto lamp = Make<CLampTag>();
  lamp->SetPanelPos(7, 9);
  lamp->SetSize(2);
  lamp->SetShape(CBitImageTag::kShapeRect);
  lamp->SetOnValue(0);
  TagArchive lampAr;
  lamp->Serialize(lampAr);
  // Three 4-byte base fields come first (x at 4, y at 8), then the address archive, then the
  // lamp's own fields.
  const size_t lampStart = 12 + AddressArchiveSize(lamp->Address());
  // Lamp tail: size as a 2-byte short, then on value, off picture and on picture as 4-byte values.
  // The rect shape gives 1002 and 1003.
  EXPECT_EQ(ArchiveTail(lampAr.Bytes(), lampStart, {2, 4, 4, 4}), (std::vector<uint32_t>{2, 0, 1002, 1003}));
  ByteReader base(lampAr.Bytes());
  EXPECT_EQ(base.U32LE(4), 7u);
  EXPECT_EQ(base.U32LE(8), 9u);

  auto button = Make<CButtonTag>();
  button->SetUsePassword(true);
  button->SetAction(CButtonTag::kActionOn);
  button->SetInputOrder(4);
  TagArchive buttonAr;
  button->Serialize(buttonAr);
  const size_t buttonStart = 12 + AddressArchiveSize(button->Address());
  // Button tail: two 4-byte fields, both 1 here (the password flag and kActionOn), then input
  // order 4. Size comes next as the only short, followed by on value 1 and pictures 2002 and 2003.
  EXPECT_EQ(ArchiveTail(buttonAr.Bytes(), buttonStart, {4, 4, 4, 2, 4, 4, 4}),
            (std::vector<uint32_t>{1, 1, 4, 1, 1, 2002, 2003}));
}

TEST_F(TagPicturesLampButton, ArchiveRoundTripLeavesOutTheReservedWord) {
  const DriverSlots drivers = world.Drivers();
  CButtonTag source;
  source.Attach(nullptr, &world.app.TagEnv());
  // The decoded source has position (20, 10), double size 1, reserved 0x55, password on, pictures
  // 2000/2001, on value 0, action 1 and order 3.
  source.Decode(ByteReader(ButtonRecord(BitBlock(1, 6, "M3", 0), {20, 10, 1, 0x55, 1, 2000, 2001, 0, 1, 3})),
                0, drivers);
  TagArchive out;
  source.Serialize(out);

  auto copy = Make<CButtonTag>();
  TagArchive in(out.Bytes());
  // Serialize on an archive built from bytes reads into the tag, and it must consume every byte
  // without failing.
  copy->Serialize(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_TRUE(in.AtEnd());
  copy->Rebuild();
  EXPECT_EQ(copy->X(), 20);
  EXPECT_EQ(copy->Y(), 10);
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_TRUE(copy->UsePassword());
  EXPECT_EQ(copy->OffImage(), 2000);
  EXPECT_EQ(copy->OnImage(), 2001);
  EXPECT_EQ(copy->OnValue(), 0);
  EXPECT_EQ(copy->ActionCode(), 1);
  EXPECT_EQ(copy->InputOrder(), 3);
  EXPECT_EQ(copy->Address().Channel(), 1);
  EXPECT_EQ(copy->Address().Station(), 6);
  EXPECT_EQ(copy->Address().AddressText(), source.Address().AddressText());
  // The archive has no reserved field, so the copy keeps 0 rather than 0x55.
  EXPECT_EQ(copy->RecordReserved(), 0);
  // (20, 10) becomes (40, 20); the shipped 24 x 16 picture 2000 at size 2 adds 96 by 64.
  EXPECT_EQ(copy->EditorRect(), (Rect{40, 20, 136, 84}));
}

TEST_F(TagPicturesLampButton, DamagedArchiveGivesAKnownSize) {
  auto lamp = Make<CLampTag>();
  TagArchive out;
  lamp->Serialize(out);
  std::vector<uint8_t> bytes = out.Bytes();
  // Offset of the lamp's size short, the first field after the address archive.
  const size_t sizeAt = 12 + AddressArchiveSize(lamp->Address());
  // The value is little-endian, so setting the low byte turns the stored 1 into 9.
  bytes[sizeAt] = 9;  // size 9

  auto loaded = Make<CLampTag>();
  TagArchive in(bytes);
  loaded->Serialize(in);
  // A size other than 1 or 2 read from the archive leaves size 1.
  EXPECT_EQ(loaded->Size(), 1);

  // A stream cut short fails the archive; the tag still lays out.
  const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sizeAt + 3));
  auto partial = Make<CLampTag>();
  TagArchive shortIn(cut);
  partial->Serialize(shortIn);
  EXPECT_TRUE(shortIn.Failed());
  partial->Rebuild();
  // Rebuild still gives a box that is not empty.
  EXPECT_FALSE(partial->EditorRect().IsEmpty());
}

}  // namespace
}  // namespace orx::test
