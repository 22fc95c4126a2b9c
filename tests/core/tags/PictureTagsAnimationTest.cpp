// Rotate and move tags.
// Invariants checked here:
// - rotate: the size follows the first motor picture and the size setting;
//   a decoded record lists the panel's own pictures 3000 + i for its first n
//   entries, n never above the eight the record holds; the minimum is 0;
// - move: the area is picture plus travel (+2 dots with outline); the
//   setters and the rect checks keep the tag inside the panel by the
//   documented rules; a disabled axis is stored with no travel; the picture
//   is always 4000 after a decode;
// - canonical records decode and encode back to the same bytes; archives
//   keep the documented order and damaged ones give safe values.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "TagTestSupport.h"
#include "base/ByteReader.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Tests for two kinds of panel tag: the rotate tag, CMotorTag, and the move tag, CMobileTag. The
// fixture builds tags against a test world that holds a canvas and a picture catalogue. Helper
// functions write raw records at fixed byte offsets, so each test can run Decode, then
// EncodeRecord, and compare the bytes. Archive tests serialize one tag, read fields back by
// offset, and load the bytes into a fresh tag, first unchanged and then patched. Drawing checks
// read the calls captured by RecordingPainter. Panel positions are in dots, and editor rects are
// in twice those units.
class TagPicturesAnimation : public ::testing::Test {
 protected:
  // Attaches the tag to the world's canvas and tag environment, then runs Rebuild. This lets sizes
  // and pictures be worked out before a test reads them. Tags built by hand with Attach(nullptr,
  // ...) have no canvas.
  template <typename T>
  std::unique_ptr<T> Make() {
    auto tag = std::make_unique<T>();
    tag->Attach(&world.canvas, &world.app.TagEnv());
    tag->Rebuild();
    return tag;
  }

  // The shipped mobile picture, whose size the move tag measures.
  int MobileWidth() const { return Mobile().Width(); }
  int MobileHeight() const { return Mobile().Height(); }
  // Looks up picture 4000 in the move category and reads it straight away, so that picture must be
  // in the catalogue when this is called. The test that removes it never calls this after the
  // removal.
  const MonoBitmap& Mobile() const { return world.app.Images().Find(kCategoryMove, 4000)->picture; }

  // gtest makes a new fixture for each test, so a picture removed in one test is back in the next.
  TagWorld world;
};

// The parameter order (channel, station, text, size, min, max) differs from the order of the
// assignments below. Callers pass arguments by position, so the order matters.
TagAddressBlock WordBlock(uint16_t channel, uint16_t station, const char* stored, uint16_t dataSize,
                          uint32_t minimum, uint32_t maximum) {
  TagAddressBlock b;
  b.SetAddressText(stored);
  b.dataSize = dataSize;
  b.channel = channel;
  b.station = station;
  b.minimum = minimum;
  b.maximum = maximum;
  return b;
}

// Mirrors the 16-bit fields at offsets 62 to 72, followed by the eight picture numbers.
struct RotateFields {
  uint16_t x, y, doubleSize, reverse, direction, count;
  std::array<uint16_t, 8> images;
};

// The record is 90 bytes. The address block starts at 0, the fields run from 62 to 73, and the
// pictures sit at 74 + 2i; the last one ends at 88 + 2 = 90. The buffer starts zero-filled, so any
// byte not written stays 0.
std::vector<uint8_t> RotateRecord(const TagAddressBlock& block, const RotateFields& f) {
  std::vector<uint8_t> bytes(90, 0);
  ByteWriter out(bytes);
  block.Encode(out, 0);
  out.U16(62, f.x);
  out.U16(64, f.y);
  out.U16(66, f.doubleSize);
  out.U16(68, f.reverse);
  out.U16(70, f.direction);
  out.U16(72, f.count);
  for (size_t i = 0; i < 8; ++i) out.U16(74 + 2 * i, f.images[i]);
  return bytes;
}

struct MoveFields {
  uint16_t x, y, reverse, travelHeight, travelWidth;
  uint8_t axes, outline;
  uint16_t image;
};

// The record is 140 bytes. The X block is at 0, the Y block at 62, and the move fields from 124
// on. Offset 128 is never written and stays 0, which the decode test checks after encoding.
std::vector<uint8_t> MoveRecord(const TagAddressBlock& xBlock, const TagAddressBlock& yBlock, const MoveFields& f) {
  std::vector<uint8_t> bytes(140, 0);
  ByteWriter out(bytes);
  xBlock.Encode(out, 0);
  yBlock.Encode(out, 62);
  out.U16(124, f.x);
  out.U16(126, f.y);
  out.U16(130, f.reverse);
  out.U16(132, f.travelHeight);
  out.U16(134, f.travelWidth);
  out.U8(136, f.axes);
  out.U8(137, f.outline);
  out.U16(138, f.image);
  return bytes;
}

// Serializes a copy into an empty archive and returns the byte count. Tests add this to the
// 12-byte header to find where the tag's own archive fields begin.
size_t AddressArchiveSize(const CTagAddress& address) {
  CTagAddress copy = address;
  TagArchive ar;
  copy.Serialize(ar);
  return ar.Bytes().size();
}

// ======== Rotate ========

TEST_F(TagPicturesAnimation, RotateDefaultsAndSize) {
  auto motor = Make<CMotorTag>();
  EXPECT_EQ(motor->ImageCount(), 4);
  EXPECT_EQ(motor->Images(), (std::array<uint16_t, 8>{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007}));
  EXPECT_EQ(motor->DirectionCode(), CMotorTag::kClockwise);
  EXPECT_EQ(motor->Size(), 1);
  EXPECT_FALSE(motor->IsReverse());
  EXPECT_EQ(motor->Address().DataSize(), kSizeWord);
  EXPECT_EQ(motor->Address().Minimum(), 0u);
  EXPECT_EQ(motor->GetHandleCount(), 0);
  // At size 1 the 16-dot picture takes 32 editor units.
  EXPECT_EQ(motor->EditorRect(), (Rect{0, 0, 32, 32}));

  // Position (20, 10) doubles to (40, 20). Size 2 gives 64 units, so the right edge is 40 + 64 =
  // 104 and the bottom is 20 + 64 = 84.
  motor->SetPanelPos(20, 10);
  EXPECT_TRUE(motor->SetSize(2));
  EXPECT_EQ(motor->EditorRect(), (Rect{40, 20, 104, 84}));
  // A size of 0 is refused, and the size stays at 2.
  EXPECT_FALSE(motor->SetSize(0));
  EXPECT_EQ(motor->Size(), 2);
}

TEST_F(TagPicturesAnimation, RotateDrawsTheFirstPictureWithTheReverseFlag) {
  auto motor = Make<CMotorTag>();
  motor->SetPanelPos(3, 4);
  const TagColors& c = world.app.TagEnv().colors;
  const MonoBitmap& first = world.app.Images().Find(kCategoryRotate, 3000)->picture;
  ASSERT_FALSE(first.IsEmpty());
  // The picture is drawn once either way. Reverse only swaps the dot and background colours, and
  // the rect (6, 8, 38, 40) is position (3, 4) doubled plus 32.
  for (bool reverse : {false, true}) {
    motor->SetReverse(reverse);
    RecordingPainter painter;
    motor->Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].op, PaintCall::kBitmap);
    EXPECT_EQ(painter.calls[0].rect, (Rect{6, 8, 38, 40}));
    EXPECT_EQ(painter.calls[0].bitmap, first);
    EXPECT_EQ(painter.calls[0].color, reverse ? c.back : c.dot);
    EXPECT_EQ(painter.calls[0].back, reverse ? c.dot : c.back);
  }
}

TEST_F(TagPicturesAnimation, RotateWithoutItsFirstPictureIs16DotsAndDrawsNothing) {
  const DriverSlots drivers = world.Drivers();
  // n = 0: the first picture number is taken from the record as is.
  CMotorTag motor;
  // The picture list [77, ...] is kept as given, since n is 0. Picture 77 is not in the catalogue,
  // so the size falls back to 16 dots: position (2, 2) doubled plus 32 gives (4, 4, 36, 36).
  motor.Attach(nullptr, &world.app.TagEnv());
  motor.Decode(ByteReader(RotateRecord(WordBlock(0, 0, "1", 2, 0, 100), {2, 2, 0, 0, 0, 0, {77, 0, 0, 0, 0, 0, 0, 0}})),
               0, drivers);
  motor.Rebuild();
  EXPECT_EQ(motor.EditorRect(), (Rect{4, 4, 36, 36}));
  RecordingPainter painter;
  motor.Draw(painter);
  EXPECT_TRUE(painter.calls.empty());
}

TEST_F(TagPicturesAnimation, RotateDecodeUsesThePanelsOwnPictures) {
  const DriverSlots drivers = world.Drivers();
  struct Case {
    const char* what;
    uint16_t storedCount;
    std::array<uint16_t, 8> stored;
    uint16_t count;
    std::array<uint16_t, 8> images;
  } cases[] = {
      {"four listed", 4, {5, 6, 7, 8, 0, 0, 0, 0}, 4, {3000, 3001, 3002, 3003, 0, 0, 0, 0}},
      {"two listed, the rest kept", 2, {9, 9, 9, 9, 9, 9, 9, 9}, 2, {3000, 3001, 9, 9, 9, 9, 9, 9}},
      {"eight", 8, {}, 8, {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007}},
      {"more than the record holds", 500, {}, 8, {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMotorTag motor;
    motor.Attach(nullptr, &world.app.TagEnv());
    // The fields are x = 1, y = 2, single size, not reversed, direction 1, the stored count, and
    // the stored pictures.
    const auto record = RotateRecord(WordBlock(0, 0, "10", 2, 0, 1500), {1, 2, 0, 0, 1, c.storedCount, c.stored});
    motor.Decode(ByteReader(record), 0, drivers);
    EXPECT_EQ(motor.ImageCount(), c.count);
    EXPECT_EQ(motor.Images(), c.images);
    const auto bytes = EncodeRecord(motor, drivers);
    // Offset 72 holds the count written back. It is the clamped value, so the 500 case writes 8.
    EXPECT_EQ(ByteReader(bytes).U16(72), c.count);
  }
}

TEST_F(TagPicturesAnimation, CanonicalRotateRecordsRoundTrip) {
  const DriverSlots drivers = world.Drivers();
  // These records list the panel's own pictures and have a minimum of 0. The rules that replace
  // pictures and zero the minimum therefore leave the bytes unchanged.
  const std::array<uint16_t, 8> own = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007};
  const std::vector<std::vector<uint8_t>> records = {
      RotateRecord(WordBlock(0, 0, "0", 2, 0, 65535), {0, 0, 0, 0, 0, 4, own}),
      RotateRecord(WordBlock(0, 0, "120", 3, 0, 3000), {100, 30, 1, 1, 1, 4, own}),
      RotateRecord(WordBlock(1, 7, "D200", 2, 0, 1800), {150, 40, 0, 1, 0, 8, own}),
  };
  for (const auto& record : records) {
    CMotorTag motor;
    motor.Attach(nullptr, &world.app.TagEnv());
    motor.Decode(ByteReader(record), 0, drivers);
    EXPECT_EQ(EncodeRecord(motor, drivers), record);
  }
}

TEST_F(TagPicturesAnimation, RotateNormalisesDoubleSizeAndWritesMinimumZero) {
  const DriverSlots drivers = world.Drivers();
  const std::array<uint16_t, 8> own = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007};
  // The doubleSize field 0x0100 is nonzero, and it is read as size 2. The address minimum of 250
  // is not kept.
  auto record = RotateRecord(WordBlock(0, 0, "5", 2, 250, 900), {10, 10, 0x0100, 0, 0, 4, own});
  CMotorTag motor;
  motor.Attach(nullptr, &world.app.TagEnv());
  motor.Decode(ByteReader(record), 0, drivers);
  EXPECT_EQ(motor.Size(), 2);
  EXPECT_EQ(motor.Address().Minimum(), 0u);
  EXPECT_EQ(motor.Address().Maximum(), 900u);

  // A minimum set by hand still goes out as 0.
  motor.Address().SetMinimum(40);
  const auto bytes = EncodeRecord(motor, drivers);
  ByteReader in(bytes);
  EXPECT_EQ(in.U32(50), 0u);
  EXPECT_EQ(in.U32(54), 900u);
  EXPECT_EQ(in.U16(66), 1);
}

TEST_F(TagPicturesAnimation, RotateArchiveOrderRoundTripAndDamage) {
  auto motor = Make<CMotorTag>();
  motor->SetPanelPos(12, 5);
  motor->SetDirection(CMotorTag::kCounterClockwise);
  motor->SetSize(2);
  motor->SetReverse(true);
  motor->Address().SetMaximum(1200);
  TagArchive out;
  motor->Serialize(out);

  // count, eight pictures, direction, size (16-bit each), reverse (32-bit)
  const size_t start = 12 + AddressArchiveSize(motor->Address());
  ASSERT_EQ(out.Bytes().size(), start + 2 + 16 + 2 + 2 + 4);
  ByteReader in(out.Bytes());
  EXPECT_EQ(in.U16LE(start), 4);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(in.U16LE(start + 2 + 2 * i), 3000 + i);
  // The counter-clockwise direction is stored as 1.
  EXPECT_EQ(in.U16LE(start + 18), 1);
  EXPECT_EQ(in.U16LE(start + 20), 2);
  EXPECT_EQ(in.U32LE(start + 22), 1u);

  auto copy = Make<CMotorTag>();
  TagArchive back(out.Bytes());
  copy->Serialize(back);
  EXPECT_TRUE(back.AtEnd());
  copy->Rebuild();
  EXPECT_EQ(copy->DirectionCode(), 1);
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_TRUE(copy->IsReverse());
  EXPECT_EQ(copy->Address().Maximum(), 1200u);
  // Position (12, 5) doubles to (24, 10). Size 2 adds 64, giving a right edge of 88 and a bottom
  // of 74.
  EXPECT_EQ(copy->EditorRect(), (Rect{24, 10, 88, 74}));

  // A count past the record's eight entries and an unknown size.
  std::vector<uint8_t> damaged = out.Bytes();
  ByteWriter patch(damaged);
  // A count of 300 is brought down to 8. The unknown size 7 goes back to 1, not to the size saved
  // before.
  patch.U16LE(start, 300);
  patch.U16LE(start + 20, 7);
  auto hurt = Make<CMotorTag>();
  TagArchive bad(damaged);
  hurt->Serialize(bad);
  EXPECT_EQ(hurt->ImageCount(), 8);
  EXPECT_EQ(hurt->Size(), 1);
}

TEST_F(TagPicturesAnimation, RotateAddressIsAReadOnlyWordOrLong) {
  auto motor = Make<CMotorTag>();
  for (uint16_t size : {uint16_t{kSizeWord}, uint16_t{kSizeLong}}) {
    motor->Address().SetDataSize(size);
    int calls = 0;
    // The callback runs once per setting. The value size is 2 bytes for a word and 4 for a long,
    // and the address is always reported as read-only.
    motor->ForEachAddress([&](CTagAddress&, uint32_t valueSize, bool readOnly) {
      ++calls;
      EXPECT_EQ(valueSize, size == kSizeWord ? 2u : 4u);
      EXPECT_TRUE(readOnly);
    });
    EXPECT_EQ(calls, 1);
  }
}

// ======== Move ========

TEST_F(TagPicturesAnimation, NewMoveTagTravelsItsPictureSize) {
  ASSERT_GT(MobileWidth(), 0);
  auto mobile = Make<CMobileTag>();
  EXPECT_EQ(mobile->Image(), 4000);
  EXPECT_TRUE(mobile->HasOutline());
  EXPECT_TRUE(mobile->XAxis());
  EXPECT_TRUE(mobile->YAxis());
  EXPECT_FALSE(mobile->IsReverse());
  EXPECT_EQ(mobile->GetHandleCount(), 8);
  EXPECT_EQ(mobile->ImageWidth(), MobileWidth());
  EXPECT_EQ(mobile->ImageHeight(), MobileHeight());
  EXPECT_EQ(mobile->TravelWidth(), MobileWidth());
  EXPECT_EQ(mobile->TravelHeight(), MobileHeight());
  // Travel equal to the picture size, plus 2 dots of outline on each axis, doubled: 2 × (iw + iw +
  // 2) = 4iw + 4.
  EXPECT_EQ(mobile->EditorRect(), (Rect{0, 0, 4 * MobileWidth() + 4, 4 * MobileHeight() + 4}));
}

TEST_F(TagPicturesAnimation, MoveTagWithoutItsPictureStartsWithNoTravel) {
  // With picture 4000 gone, the size and travel start at 0. Only the outline is left: 2 dots,
  // which is 4 editor units.
  ASSERT_TRUE(world.app.Images().Remove(kCategoryMove, 4000));
  auto mobile = Make<CMobileTag>();
  EXPECT_EQ(mobile->ImageWidth(), 0);
  EXPECT_EQ(mobile->TravelWidth(), 0);
  EXPECT_EQ(mobile->EditorRect(), (Rect{0, 0, 4, 4}));
  RecordingPainter painter;
  mobile->Draw(painter);
  // Only bitmap calls are filtered here, so fill or frame calls may still happen.
  EXPECT_TRUE(painter.Of(PaintCall::kBitmap).empty());
}

TEST_F(TagPicturesAnimation, MoveSizeIsPictureAndTravelPlusOutline) {
  auto mobile = Make<CMobileTag>();
  const int iw = MobileWidth(), ih = MobileHeight();
  ASSERT_TRUE(mobile->SetWidth(40));
  ASSERT_TRUE(mobile->SetHeight(20));
  // With travel 40 and picture width iw, the width is (40 + iw) × 2 plus 4 for the outline.
  // Turning the outline off removes just those 4 units.
  EXPECT_EQ(mobile->EditorRect(), (Rect{0, 0, (40 + iw) * 2 + 4, (20 + ih) * 2 + 4}));
  mobile->SetOutline(false);
  EXPECT_EQ(mobile->EditorRect(), (Rect{0, 0, (40 + iw) * 2, (20 + ih) * 2}));
}

TEST_F(TagPicturesAnimation, MoveTravelSettersKeepTheTagInThePanel) {
  const int iw = MobileWidth(), ih = MobileHeight();
  struct Case {
    bool outline;
    int x, y;
    bool width;  // SetWidth, else SetHeight
    int value;
    bool accepted;
  } cases[] = {
      {true, 140, 0, true, 190 - 140 - iw, true},
      {true, 140, 0, true, 191 - 140 - iw, false},
      {false, 140, 0, true, 192 - 140 - iw, true},
      {false, 140, 0, true, 193 - 140 - iw, false},
      {true, 0, 30, false, 62 - 30 - ih, true},
      {true, 0, 30, false, 63 - 30 - ih, false},
      {false, 0, 30, false, 64 - 30 - ih, true},
      {false, 0, 30, false, 65 - 30 - ih, false},
      {true, 0, 0, true, 0, false},
      {true, 0, 0, false, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "outline " << c.outline << " x " << c.x << " y " << c.y << " value "
                                    << c.value);
    auto mobile = Make<CMobileTag>();
    // The travel starts at 1, so a refused setter can be shown to leave it at 1 and the rect
    // unchanged.
    mobile->SetWidth(1);
    mobile->SetHeight(1);
    mobile->SetOutline(c.outline);
    mobile->SetPanelPos(c.x, c.y);
    const Rect before = mobile->EditorRect();
    const bool done = c.width ? mobile->SetWidth(c.value) : mobile->SetHeight(c.value);
    EXPECT_EQ(done, c.accepted);
    if (done) {
      EXPECT_EQ(c.width ? mobile->TravelWidth() : mobile->TravelHeight(), c.value);
      // An accepted change keeps the position, doubled.
      EXPECT_EQ(mobile->EditorRect().left, 2 * c.x);
      EXPECT_EQ(mobile->EditorRect().top, 2 * c.y);
    } else {
      EXPECT_EQ(mobile->EditorRect(), before);
      EXPECT_EQ(c.width ? mobile->TravelWidth() : mobile->TravelHeight(), 1);
    }
  }
}

TEST_F(TagPicturesAnimation, MoveIsInPanelCountsTravelPictureAndOutline) {
  auto mobile = Make<CMobileTag>();
  const int iw = MobileWidth(), ih = MobileHeight();
  mobile->SetWidth(10);
  mobile->SetHeight(5);
  // The last position that fits is where x + travel (10) + picture + outline (2) reaches 192
  // across and 64 down. Without the outline, 2 more dots fit on each axis.
  const int lastX = 192 - 10 - iw - 2, lastY = 64 - 5 - ih - 2;
  EXPECT_TRUE(mobile->IsInPanel(lastX, lastY));
  EXPECT_FALSE(mobile->IsInPanel(lastX + 1, 0));
  EXPECT_FALSE(mobile->IsInPanel(0, lastY + 1));
  EXPECT_FALSE(mobile->IsInPanel(-1, 0));
  EXPECT_FALSE(mobile->IsInPanel(0, -1));
  mobile->SetOutline(false);
  EXPECT_TRUE(mobile->IsInPanel(lastX + 2, lastY + 2));
  EXPECT_FALSE(mobile->IsInPanel(lastX + 3, 0));
}

TEST_F(TagPicturesAnimation, MoveValidRectNeedsRoomForPictureFrameAndTravel) {
  const int iw = MobileWidth(), ih = MobileHeight();
  struct Case {
    bool outline, xAxis, yAxis;
    Rect rect;
    bool valid;
  } cases[] = {
      {true, true, true, {0, 0, 2 * iw + 6, 2 * ih + 6}, true},
      {true, true, true, {0, 0, 2 * iw + 5, 2 * ih + 6}, false},
      {true, true, true, {0, 0, 2 * iw + 6, 2 * ih + 5}, false},
      {true, false, false, {0, 0, 2 * iw + 4, 2 * ih + 4}, true},
      {false, true, true, {0, 0, 2 * iw + 2, 2 * ih + 2}, true},
      {false, false, false, {0, 0, 2 * iw, 2 * ih}, true},
      {false, false, false, {0, 0, 2 * iw - 1, 2 * ih}, false},
      {true, true, true, {0, 0, 384, 128}, true},
      {true, true, true, {0, 0, 385, 128}, false},
      {true, true, true, {0, 0, 384, 129}, false},
      {true, true, true, {382, 126, 382 + 40, 126 + 40}, true},
      {true, true, true, {383, 0, 383 + 40, 40}, false},
      {true, true, true, {-2, 0, 40, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    auto mobile = Make<CMobileTag>();
    mobile->SetOutline(c.outline);
    mobile->SetXAxis(c.xAxis);
    mobile->SetYAxis(c.yAxis);
    EXPECT_EQ(mobile->IsValidRect(c.rect), c.valid);
    // The tag's current editor rect is valid for every combination of flags.
    EXPECT_TRUE(mobile->IsValidRect(mobile->EditorRect()));
  }
}

TEST_F(TagPicturesAnimation, MoveResizeSetsTravelAndDisabledAxisStoresNone) {
  const DriverSlots drivers = world.Drivers();
  auto mobile = Make<CMobileTag>();
  const int iw = MobileWidth(), ih = MobileHeight();
  world.canvas.geometryChanged.clear();

  // Position (10, 20) halves to (5, 10). The width is 2 × (iw + 30) + 4, so the travel is half the
  // width minus the outline and the picture: 30. One geometry change is reported.
  mobile->SetEditorRect({10, 20, 10 + 2 * (iw + 30) + 4, 20 + 2 * (ih + 8) + 4});
  EXPECT_EQ(mobile->X(), 5);
  EXPECT_EQ(mobile->Y(), 10);
  EXPECT_EQ(mobile->TravelWidth(), 30);
  EXPECT_EQ(mobile->TravelHeight(), 8);
  ASSERT_EQ(world.canvas.geometryChanged.size(), 1u);

  // A handle drag goes the same way.
  mobile->MoveHandleTo(5, {10 + 2 * (iw + 50) + 4, 20 + 2 * (ih + 8) + 4});
  EXPECT_EQ(mobile->TravelWidth(), 50);

  mobile->SetXAxis(false);
  EXPECT_GT(world.canvas.focused, 0);
  const Rect dragged{10, 20, 10 + 2 * (iw + 20) + 4, 20 + 2 * (ih + 8) + 4};
  // With the X axis off, the width travel is stored as 0, while the rect keeps the dragged size
  // until the next layout. The encoded travel width at offset 134 is also 0.
  mobile->SetEditorRect(dragged);
  EXPECT_EQ(mobile->TravelWidth(), 0);
  EXPECT_EQ(mobile->TravelHeight(), 8);
  EXPECT_EQ(mobile->EditorRect(), dragged);
  EXPECT_EQ(ByteReader(EncodeRecord(*mobile, drivers)).U16(134), 0);

  // The next re-layout shrinks the drawn area to the picture.
  mobile->SetYAxis(true);
  // The relayout shrinks the width to the picture plus the outline, 2iw + 4. The height keeps its
  // travel of 8.
  EXPECT_EQ(mobile->EditorRect(), (Rect{10, 20, 10 + 2 * iw + 4, dragged.bottom}));
}

TEST_F(TagPicturesAnimation, TurningTheOutlineOnFitsTheTagIntoThePanel) {
  const DriverSlots drivers = world.Drivers();
  const int iw = MobileWidth(), ih = MobileHeight();
  struct Case {
    const char* what;
    int x, travelWidth, y, travelHeight;
    uint8_t axes;
    int newX, newTravelWidth, newY, newTravelHeight;
  } cases[] = {
      {"fits already", 10, 20, 5, 10, 0x11, 10, 20, 5, 10},
      {"travel shrinks", 192 - iw - 30, 30, 0, 10, 0x11, 192 - iw - 30, 28, 0, 10},
      {"no travel left, axis on", 192 - iw - 1, 1, 0, 10, 0x11, 192 - iw - 3, 1, 0, 10},
      {"no travel left, axis off", 192 - iw - 1, 1, 0, 10, 0x01, 192 - iw - 2, 0, 0, 10},
      {"vertical, travel shrinks to none", 0, 10, 64 - ih - 2, 2, 0x11, 0, 10, 64 - ih - 3, 1},
      {"vertical, axis off", 0, 10, 64 - ih - 2, 2, 0x10, 0, 10, 64 - ih - 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TagAddressBlock block;
    block.SetAddressText("0");
    const auto record =
        MoveRecord(block, block,
                   {static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y), 0, static_cast<uint16_t>(c.travelHeight),
                    static_cast<uint16_t>(c.travelWidth), c.axes, 0, 4000});
    auto mobile = Make<CMobileTag>();
    mobile->Decode(ByteReader(record), 0, drivers);
    mobile->Rebuild();
    ASSERT_FALSE(mobile->HasOutline());
    mobile->SetOutline(true);
    EXPECT_EQ(mobile->X(), c.newX);
    EXPECT_EQ(mobile->TravelWidth(), c.newTravelWidth);
    EXPECT_EQ(mobile->Y(), c.newY);
    EXPECT_EQ(mobile->TravelHeight(), c.newTravelHeight);
    EXPECT_EQ(mobile->EditorRect(),
              (Rect{2 * c.newX, 2 * c.newY, 2 * (c.newX + iw + c.newTravelWidth + 2),
                    2 * (c.newY + ih + c.newTravelHeight + 2)}));
  }
}

TEST_F(TagPicturesAnimation, MoveDrawsPictureAtBottomLeftInsideTheFrame) {
  auto mobile = Make<CMobileTag>();
  const int iw = MobileWidth(), ih = MobileHeight();
  mobile->SetPanelPos(10, 5);
  const Rect r = mobile->EditorRect();
  const TagColors& c = world.app.TagEnv().colors;
  struct Case {
    bool outline, reverse;
  } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "outline " << k.outline << " reverse " << k.reverse);
    mobile->SetOutline(k.outline);
    // Toggling the outline can move the tag, so the position is set again before each draw.
    mobile->SetPanelPos(10, 5);
    mobile->SetReverse(k.reverse);
    const Rect area = mobile->EditorRect();
    RecordingPainter painter;
    mobile->Draw(painter);
    ASSERT_EQ(painter.calls.size(), k.outline ? 3u : 2u);
    EXPECT_EQ(painter.calls[0].op, PaintCall::kFill);
    EXPECT_EQ(painter.calls[0].rect, area);
    EXPECT_EQ(painter.calls[0].color, c.back);
    const PaintCall& picture = painter.calls[1];
    EXPECT_EQ(picture.op, PaintCall::kBitmap);
    const int inset = k.outline ? 2 : 0;
    // The picture sits in the bottom-left corner, inset by the 2-unit outline when there is one,
    // and is drawn at twice its size.
    EXPECT_EQ(picture.rect, (Rect{area.left + inset, area.bottom - inset - 2 * ih, area.left + inset + 2 * iw,
                                  area.bottom - inset}));
    EXPECT_EQ(picture.bitmap, Mobile());
    EXPECT_EQ(picture.color, k.reverse ? c.back : c.dot);
    EXPECT_EQ(picture.back, k.reverse ? c.dot : c.back);
    if (k.outline) {
      const PaintCall& frame = painter.calls[2];
      EXPECT_EQ(frame.op, PaintCall::kRectangle);
      EXPECT_EQ(frame.rect, area);
      // The frame is drawn last, as a 2-wide solid dot-colour pen with no fill, over the whole
      // area.
      EXPECT_EQ(frame.pen, Pen::Solid(c.dot, 2));
      EXPECT_FALSE(frame.brush.visible);
    }
  }
  // At position (10, 5) with the defaults: (20, 10) to 20 + 4iw + 4 across and 10 + 4ih + 4 down.
  EXPECT_EQ(r, (Rect{20, 10, 20 + 4 * iw + 4, 10 + 4 * ih + 4}));
}

TEST_F(TagPicturesAnimation, MoveSelectionFrameOnlyWithoutOutline) {
  auto mobile = Make<CMobileTag>();
  mobile->SetPanelPos(4, 4);
  RecordingPainter framed;
  // With the outline on, state 0 draws nothing, because the outline already marks the tag.
  mobile->DrawSelection(framed, 0);
  EXPECT_TRUE(framed.calls.empty());

  mobile->SetOutline(false);
  RecordingPainter bare;
  mobile->DrawSelection(bare, 0);
  ASSERT_EQ(bare.calls.size(), 1u);
  // Without the outline, a 1-wide frame is drawn one unit outside the editor rect.
  EXPECT_EQ(bare.calls[0].rect, mobile->EditorRect().Inflated(1));
  EXPECT_EQ(bare.calls[0].pen, Pen::Solid(world.app.TagEnv().colors.frame, 1));

  RecordingPainter selected;
  // State 1 draws only the 8 handle ellipses.
  mobile->DrawSelection(selected, 1);
  EXPECT_EQ(selected.Of(PaintCall::kEllipse).size(), 8u);
  EXPECT_EQ(selected.calls.size(), 8u);
}

TEST_F(TagPicturesAnimation, CanonicalMoveRecordsRoundTrip) {
  const DriverSlots drivers = world.Drivers();
  const auto x1 = WordBlock(0, 0, "100", 2, 0, 100);
  const auto y1 = WordBlock(0, 0, "101", 3, 0, 5000);
  const auto x2 = WordBlock(1, 3, "D10", 2, 0, 65535);
  const std::vector<std::vector<uint8_t>> records = {
      MoveRecord(x1, y1, {10, 5, 0, 20, 40, 0x11, 1, 4000}),
      MoveRecord(x2, y1, {0, 0, 1, 0, 40, 0x10, 0, 4000}),
      MoveRecord(x1, x2, {150, 30, 0, 12, 0, 0x01, 1, 4000}),
      MoveRecord(x2, x2, {3, 3, 1, 0, 0, 0x00, 0, 4000}),
  };
  for (const auto& record : records) {
    CMobileTag mobile;
    mobile.Attach(nullptr, &world.app.TagEnv());
    mobile.Decode(ByteReader(record), 0, drivers);
    mobile.Rebuild();
    EXPECT_EQ(EncodeRecord(mobile, drivers), record);
  }
}

TEST_F(TagPicturesAnimation, MoveDecodeReadsAxisFlagsAndForcesThePicture) {
  const DriverSlots drivers = world.Drivers();
  struct Case {
    uint8_t axes;
    bool x, y;
  } cases[] = {{0x11, true, true}, {0x10, true, false}, {0x01, false, true}, {0x00, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.axes));
    TagAddressBlock block;
    block.SetAddressText("0");
    CMobileTag mobile;
    mobile.Attach(nullptr, &world.app.TagEnv());
    // The record's travels are 9 (height) and 7 (width), the outline is 1, and the picture is
    // 4321.
    mobile.Decode(ByteReader(MoveRecord(block, block, {1, 2, 0, 9, 7, c.axes, 1, 4321})), 0, drivers);
    EXPECT_EQ(mobile.XAxis(), c.x);
    EXPECT_EQ(mobile.YAxis(), c.y);
    // The picture is forced to 4000. Both travels are kept in memory even when their axis is off.
    EXPECT_EQ(mobile.Image(), 4000);
    EXPECT_EQ(mobile.TravelWidth(), 7);
    EXPECT_EQ(mobile.TravelHeight(), 9);
    const auto bytes = EncodeRecord(mobile, drivers);
    ByteReader in(bytes);
    EXPECT_EQ(in.U8(136), c.axes);
    // On encode, a disabled axis writes 0 travel, the stored picture is 4000, and offset 128 stays
    // 0.
    EXPECT_EQ(in.U16(134), c.x ? 7 : 0);
    EXPECT_EQ(in.U16(132), c.y ? 9 : 0);
    EXPECT_EQ(in.U16(138), 4000);
    EXPECT_EQ(in.U16(128), 0);
  }
}

TEST_F(TagPicturesAnimation, MoveArchiveOrderRoundTripAndDamage) {
  auto mobile = Make<CMobileTag>();
  mobile->SetPanelPos(6, 2);
  mobile->SetWidth(33);
  mobile->SetHeight(11);
  mobile->SetYAxis(false);
  mobile->SetReverse(true);
  mobile->YAddress().SetChannel(2);
  TagArchive out;
  mobile->Serialize(out);

  // Two addresses follow the 12-byte header here.
  const size_t start = 12 + AddressArchiveSize(mobile->XAddress()) + AddressArchiveSize(mobile->YAddress());
  // travel height, travel width, outline (16), x axis, y axis, reverse,
  // picture (16), picture width, picture height
  ASSERT_EQ(out.Bytes().size(), start + 4 + 4 + 2 + 4 + 4 + 4 + 2 + 4 + 4);
  ByteReader in(out.Bytes());
  EXPECT_EQ(in.U32LE(start), 11u);
  EXPECT_EQ(in.U32LE(start + 4), 33u);
  EXPECT_EQ(in.U16LE(start + 8), 1);
  EXPECT_EQ(in.U32LE(start + 10), 1u);
  EXPECT_EQ(in.U32LE(start + 14), 0u);
  EXPECT_EQ(in.U32LE(start + 18), 1u);
  EXPECT_EQ(in.U16LE(start + 22), 4000);
  EXPECT_EQ(in.U32LE(start + 24), static_cast<uint32_t>(MobileWidth()));
  EXPECT_EQ(in.U32LE(start + 28), static_cast<uint32_t>(MobileHeight()));

  auto copy = Make<CMobileTag>();
  TagArchive back(out.Bytes());
  copy->Serialize(back);
  EXPECT_TRUE(back.AtEnd());
  copy->Rebuild();
  EXPECT_EQ(copy->TravelWidth(), 33);
  EXPECT_EQ(copy->TravelHeight(), 11);
  EXPECT_FALSE(copy->YAxis());
  EXPECT_TRUE(copy->IsReverse());
  EXPECT_EQ(copy->YAddress().Channel(), 2);
  EXPECT_EQ(copy->EditorRect(), mobile->EditorRect());

  // Negative travel and a huge picture size from a damaged stream.
  std::vector<uint8_t> damaged = out.Bytes();
  ByteWriter patch(damaged);
  // 0xFFFFFFF0 in the travel-height slot is read back as 0 travel. A picture width of 100000 is
  // cut down to at most the 192-dot panel width.
  patch.U32LE(start, 0xFFFFFFF0u);
  patch.U32LE(start + 24, 100000);
  // This tag was not built through Make, so it has no environment to measure pictures with and
  // uses the size from the archive.
  auto hurt = std::make_unique<CMobileTag>();  // no catalogue: keeps what it loads
  TagArchive bad(damaged);
  hurt->Serialize(bad);
  hurt->Rebuild();
  EXPECT_EQ(hurt->TravelHeight(), 0);
  EXPECT_LE(hurt->ImageWidth(), 192);
  EXPECT_GE(hurt->EditorRect().Width(), 0);
}

TEST_F(TagPicturesAnimation, MoveAddressesFollowTheirOwnChannels) {
  auto mobile = Make<CMobileTag>();
  mobile->XAddress().SetChannel(1);
  mobile->XAddress().SetAddress("", "D1", "D1");
  mobile->YAddress().SetChannel(2);
  mobile->YAddress().SetAddress("", "D2", "D2");
  mobile->YAddress().SetDataSize(kSizeLong);

  std::vector<std::pair<uint32_t, bool>> seen;
  mobile->ForEachAddress([&](CTagAddress&, uint32_t size, bool ro) { seen.emplace_back(size, ro); });
  // Addresses are reported X first, then Y, each read-only, with sizes 2 (word) and 4 (long).
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, bool>>{{2, true}, {4, true}}));

  // Only the address on channel 2 (Y) takes the new station 12. X, on channel 1, keeps station 0.
  mobile->OnStationChanged(2, 12);
  EXPECT_EQ(mobile->XAddress().Station(), 0);
  EXPECT_EQ(mobile->YAddress().Station(), 12);

  // With X on channel 1 and Y on channel 2, the second flag reset Y's address text and left X's
  // alone. The first flag then reset X's.
  mobile->OnDriverChanged(false, true);
  EXPECT_EQ(mobile->XAddress().AddressText(), "D1");
  EXPECT_NE(mobile->YAddress().AddressText(), "D2");
  mobile->OnDriverChanged(true, false);
  EXPECT_NE(mobile->XAddress().AddressText(), "D1");
}

}  // namespace
}  // namespace orx::test
