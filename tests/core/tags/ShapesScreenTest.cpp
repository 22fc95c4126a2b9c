// The shape tags on a screen: made by the screen's tag factory, copied with
// Clone, and carried through the screen area. Invariants:
// - a copy lands exactly on its original, even a line whose points sit on odd
//   editor units;
// - a screen of shapes encoded, read back tag by tag and encoded again gives
//   the same area, byte for byte.
#include <gtest/gtest.h>

#include <span>

#include "TagTestSupport.h"
#include "tags/CBitmapTag.h"
#include "tags/CCircleTag.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/ScreenArea.h"

namespace orx::test {
namespace {

// Fixture for the shape tests. Its world starts the application on the runtime installation and
// builds one screen whose canvas records changes, and each test gets a fresh world.
class TagShapesScreen : public ::testing::Test {
 protected:
  // Encodes the one screen into a zeroed buffer of full capacity, then trims it to the byte count
  // EncodeScreenArea returns. Two areas therefore compare equal only on the bytes actually
  // written.
  std::vector<uint8_t> EncodeArea(CScreenData& screen) {
    std::vector<uint8_t> area(kScreenAreaCapacity, 0);
    const uint32_t used = EncodeScreenArea(area, {&screen}, world.Drivers());
    area.resize(used);
    return area;
  }

  TagWorld world;
};

TEST_F(TagShapesScreen, CopiesLandExactlyOnTheirOriginals) {
  // Registers a 9 by 5 user picture under number 4, so that the bitmap tag's SetImage(4) below has
  // a picture to show.
  ASSERT_EQ(world.app.Images().Add(kCategoryUser, 4, "", MonoBitmap(9, 5)), CImageCatalogue::kAdded);
  auto* line = world.Add<CLineTag>(kTagLine);
  auto* rect = world.Add<CRectTag>(kTagRect);
  auto* circle = world.Add<CCircleTag>(kTagCircle);
  auto* image = world.Add<CBitmapTag>(kTagImage);
  // Add returns null both when the screen refuses the kind and when the made tag is not the
  // expected class, so this one check covers both cases.
  ASSERT_TRUE(line && rect && circle && image) << "the tag factory makes the shape classes";

  // The start ends at (7,3) and the end at (41,9), both odd. Their panel values are (3,1) and
  // (20,4), and doubling those would give (6,2) and (40,8), so only an exact copy keeps the odd
  // points.
  line->MoveHandleTo(2, {41, 9});
  line->MoveHandleTo(1, {7, 3});
  ASSERT_TRUE(line->SetThickness(3));
  rect->SetEditorRect({13, 21, 90, 40});
  rect->SetFill(true);
  circle->SetEditorRect({11, 20, 142, 151});
  image->SetImage(4);
  ASSERT_TRUE(image->SetSize(2));
  image->SetPanelPos(30, 20);

  // Each original is cloned onto the same screen. Clone must report 0 and give a tag of the same
  // kind, rectangle and record bytes.
  for (CTag* original : std::vector<CTag*>{line, rect, circle, image}) {
    SCOPED_TRACE(testing::Message() << "kind " << original->Kind());
    int result = -1;
    CTag* copy = original->Clone(*world.screen, &result);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(copy->Kind(), original->Kind());
    EXPECT_EQ(copy->EditorRect(), original->EditorRect());
    EXPECT_EQ(EncodeRecord(*copy, world.Drivers()), EncodeRecord(*original, world.Drivers()));
  }
  // The four originals take indices 0 to 3, and the line's copy, made first in the loop, is
  // expected at index 4.
  auto* lineCopy = dynamic_cast<CLineTag*>(world.screen->TagAt(4));
  ASSERT_NE(lineCopy, nullptr);
  EXPECT_EQ(lineCopy->StartPoint(), (Point{7, 3}));
  EXPECT_EQ(lineCopy->EndPoint(), (Point{41, 9}));
}

TEST_F(TagShapesScreen, AScreenOfShapesSurvivesTheScreenArea) {
  ASSERT_EQ(world.app.Images().Add(kCategoryUser, 2, "", MonoBitmap(16, 8)), CImageCatalogue::kAdded);
  // Added in an order unlike the section order: circle, line, image, rect,
  // line.
  auto* circle = world.Add<CCircleTag>(kTagCircle);
  auto* line = world.Add<CLineTag>(kTagLine);
  auto* image = world.Add<CBitmapTag>(kTagImage);
  auto* rect = world.Add<CRectTag>(kTagRect);
  auto* line2 = world.Add<CLineTag>(kTagLine);
  ASSERT_TRUE(circle && line && image && rect && line2) << "the tag factory makes the shape classes";
  ASSERT_TRUE(circle->SetRadius(5));
  circle->SetPanelPos(100, 10);
  ASSERT_TRUE(line->SetPoints(150, 60, 20, 2));
  image->SetImage(2);
  image->SetReverse(true);
  image->SetPanelPos(3, 3);
  ASSERT_TRUE(rect->SetWidth(50));
  rect->SetPanelPos(60, 40);
  ASSERT_TRUE(line2->SetPoints(0, 0, 0, 63));

  const std::vector<uint8_t> area = EncodeArea(*world.screen);
  std::vector<StoredScreen> stored;
  std::string reason;
  ASSERT_TRUE(ParseScreenArea(area, static_cast<uint32_t>(area.size()), &stored, &reason)) << reason;
  ASSERT_EQ(stored.size(), 1u);
  const auto& records = stored[0].sections;
  const auto bytesOf = [&](int kind) {
    const auto b = SectionBytes(area, stored[0], kind);
    return std::vector<uint8_t>(b.begin(), b.end());
  };
  // Both line records sit back to back in the order they were added, line before line2. The circle
  // added earlier does not affect them.
  EXPECT_EQ(records[kTagLine].count, 2);
  EXPECT_EQ(bytesOf(kTagLine), [&] {
    std::vector<uint8_t> both = EncodeRecord(*line, world.Drivers());
    const std::vector<uint8_t> second = EncodeRecord(*line2, world.Drivers());
    both.insert(both.end(), second.begin(), second.end());
    return both;
  }());
  EXPECT_EQ(records[kTagImage].count, 1);
  EXPECT_EQ(records[kTagRect].count, 1);
  EXPECT_EQ(records[kTagCircle].count, 1);

  // A fresh screen with the same number, name, usage and environment, and no canvas.
  CScreenData reread(0, 0, 1, "Screen0", &world.usage, &world.app.TagEnv());
  // Tags are rebuilt kind by kind in the decode order. Record i of a kind is read at offset i
  // times that kind's record size, and each tag is rebuilt right after decoding.
  for (int kind : DecodeOrder()) {
    const uint32_t size = TagRecordSize(kind);
    const std::vector<uint8_t> sectionBytes = bytesOf(kind);
    const ByteReader in(sectionBytes);
    for (uint16_t i = 0; i < records[kind].count; ++i) {
      CTag* tag = nullptr;
      ASSERT_EQ(reread.AddTag(kind, false, &tag), CScreenData::kAdded);
      tag->Decode(in, size_t{i} * size, world.Drivers());
      tag->Rebuild();
    }
  }
  // Re-encoding the reread screen must reproduce the original area exactly.
  EXPECT_EQ(EncodeArea(reread), area);
  // Only the single-instance kinds are matched back to their originals. Lines map to null and are
  // skipped, since two of them share the kind.
  for (size_t i = 0; i < reread.TagCount(); ++i) {
    const CTag* tag = reread.TagAt(i);
    const CTag* original = tag->Kind() == kTagImage    ? image
                           : tag->Kind() == kTagCircle ? static_cast<CTag*>(circle)
                           : tag->Kind() == kTagRect   ? static_cast<CTag*>(rect)
                                                       : nullptr;
    if (original) {
      EXPECT_EQ(tag->EditorRect(), original->EditorRect()) << "kind " << tag->Kind();
    }
  }
}

}  // namespace
}  // namespace orx::test
