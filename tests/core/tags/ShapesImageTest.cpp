// The image tag. Invariants:
// - with its picture in the catalogue the tag is the picture's size in dots,
//   doubled into editor units and doubled again at double size; without one
//   it is the 64 x 64-unit "Bmp" placeholder, whatever its size setting;
// - black picture bits show in the dot colour and white ones in the
//   background colour, swapped when reversed;
// - a stored record survives decode and encode byte for byte, except that any
//   non-zero double-size word reads as double size and is written back as 1.
#include <gtest/gtest.h>

#include "../fonts/FontTestSupport.h"
#include "ShapesTestSupport.h"
#include "base/CodePage.h"
#include "project/CImageCatalogue.h"
#include "tags/CBitmapTag.h"
#include "tags/PanelFonts.h"
#include "tags/TagArchive.h"

namespace orx::test {
namespace {

// Glyphs of the fixture face (8 x 16 dots each).
constexpr char kHexB[] = "00007C4242427C4242424242007C0000";
// SetUp loads these glyph rows, and PlaceholderArt lays them side by side; their content matters
// only as part of the expected placeholder.
constexpr char kHexM[] = "00000000007649494949494900000000";
constexpr char kHexP[] = "00000000007C424242427C4040400000";

class TagShapesImage : public ::testing::Test {
 protected:
  // Loads the glyphs into the large face, requiring a clean load, then points the world's
  // environment at this fixture's catalogue and fonts, so that tags made later look up pictures
  // and glyphs here.
  void SetUp() override {
    const std::string face = std::string("0042:") + kHexB + "\n006D:" + kHexM + "\n0070:" + kHexP + "\n";
    ASSERT_TRUE(fonts.LargeGlyphs().LoadText(face).Clean());
    world.env.images = &images;
    world.env.fonts = &fonts;
  }

  // A picture with a recognisable pattern: black (lit) dots on the diagonal.
  static MonoBitmap Picture(int width, int height) {
    // The picture starts all true, and only the diagonal up to the shorter side is set false:
    // width 12 and height 6 give six changed bits.
    MonoBitmap picture(width, height, true);
    for (int i = 0; i < width && i < height; ++i) picture.Set(i, i, false);
    return picture;
  }

  static Art PlaceholderArt() {
    // Three 8-dot glyph cells and an 8-dot blank make 32 dots across 16 rows. 16 blank rows below
    // bring it to 32 x 32 dots, which doubles to the 64-unit placeholder box.
    Art art = Beside(Beside(Beside(ArtOfHex(kHexB, 8, 16), ArtOfHex(kHexM, 8, 16)), ArtOfHex(kHexP, 8, 16)),
                     Blank(8, 16));
    const Art below = Blank(32, 16);
    art.insert(art.end(), below.begin(), below.end());
    return art;
  }

  ShapeWorld world;
  CImageCatalogue images;
  PanelFonts fonts{CodePage("CP949")};
};

TEST_F(TagShapesImage, DefaultsToNoImageShownAsThePlaceholder) {
  auto tag = world.Make<CBitmapTag>();
  EXPECT_EQ(tag->ImageNumber(), -1);
  EXPECT_EQ(tag->Size(), 1);
  EXPECT_FALSE(tag->IsReversed());
  EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, 64, 64}));
  EXPECT_EQ(tag->GetHandleCount(), 0);
  // Record words are x, y, picture number, double-size word and reverse word, with number -1
  // written as 0xFFFF. GetHandleCount is 0, unlike the rect's 8.
  EXPECT_EQ(EncodeRecord(*tag, world.Drivers()), Words({0, 0, 0xFFFF, 0, 0}));
}

TEST_F(TagShapesImage, TakesThePictureSizeOnceThePictureIsThere) {
  auto tag = world.Make<CBitmapTag>();
  tag->SetPanelPos(10, 5);
  tag->SetImage(5);
  // (10, 5) doubles to (20, 10); with no picture 5 the box is the 64-unit placeholder.
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 84, 74}));  // no picture 5 yet

  ASSERT_EQ(images.Add(kCategoryUser, 5, "", Picture(20, 10)), CImageCatalogue::kAdded);
  // The size is taken when SetImage runs, so the tag is pointed at picture 5 again once it has
  // been added; 20 x 10 dots double to 40 x 20 units.
  tag->SetImage(5);
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 60, 30}));
  EXPECT_EQ(tag->MeasuredWidth(), 20);
  EXPECT_EQ(tag->MeasuredHeight(), 10);

  struct Case {
    int size;
    bool accepted;
    Rect after;
  } sizes[] = {{2, true, {20, 10, 100, 50}}, {3, false, {20, 10, 100, 50}}, {0, false, {20, 10, 100, 50}},
               {1, true, {20, 10, 60, 30}}};
  // Sizes 1 and 2 are accepted, doubling the picture once or twice, so size 2 gives 80 x 40 units.
  // 3 and 0 are refused and the box stays.
  for (const Case& c : sizes) {
    EXPECT_EQ(tag->SetSize(c.size), c.accepted) << c.size;
    EXPECT_EQ(tag->EditorRect(), c.after) << c.size;
  }

  // A picture of another category with the same number is not the tag's.
  ASSERT_EQ(images.Add(kCategoryLamp, 7, "", Picture(8, 8)), CImageCatalogue::kAdded);
  // Picture 7 exists only as a lamp, not in the user category, so the tag falls back to the
  // placeholder.
  tag->SetImage(7);
  EXPECT_EQ(tag->EditorRect(), (Rect{20, 10, 84, 74}));

  // Reopening a project measures the picture again.
  auto reopened = world.Make<CBitmapTag>();
  // Corner (3, 4) gives (6, 8), and double size turns 20 x 10 dots into 80 x 40 units.
  DecodeRecord(*reopened, Words({3, 4, 5, 1, 0}), world.Drivers());
  reopened->Rebuild();
  EXPECT_EQ(reopened->EditorRect(), (Rect{6, 8, 86, 48}));
}

TEST_F(TagShapesImage, RecordsSurviveDecodeAndEncodeButForTheDoubleSizeWord) {
  struct Case {
    std::vector<uint8_t> record;
    std::vector<uint8_t> written;
    int16_t image;
    int size;
    bool reversed;
  } cases[] = {
      {Words({3, 4, 5, 0, 0}), Words({3, 4, 5, 0, 0}), 5, 1, false},
      {Words({3, 4, 5, 1, 1}), Words({3, 4, 5, 1, 1}), 5, 2, true},
      {Words({0, 0, 0xFFFF, 0, 0}), Words({0, 0, 0xFFFF, 0, 0}), -1, 1, false},
      {Words({3, 4, 999, 5, 0}), Words({3, 4, 999, 1, 0}), 999, 2, false},
      {Words({1, 2, 7, 0, 7}), Words({1, 2, 7, 0, 7}), 7, 1, true},  // the reverse word is kept as stored
  };
  // The double-size word 5 reads as size 2 and is written back as 1, while a reverse word of 7
  // reads as reversed and is written back as 7. Picture 999 is kept although the catalogue has no
  // such picture.
  for (const Case& c : cases) {
    auto tag = world.Make<CBitmapTag>();
    DecodeRecord(*tag, c.record, world.Drivers());
    tag->Rebuild();
    EXPECT_EQ(tag->ImageNumber(), c.image);
    EXPECT_EQ(tag->Size(), c.size);
    EXPECT_EQ(tag->IsReversed(), c.reversed);
    EXPECT_EQ(EncodeRecord(*tag, world.Drivers()), c.written);
  }
}

TEST_F(TagShapesImage, DrawsThePictureInDotAndBackgroundColours) {
  const MonoBitmap picture = Picture(12, 6);
  ASSERT_EQ(images.Add(kCategoryUser, 2, "", picture), CImageCatalogue::kAdded);
  const TagColors& colors = world.env.colors;
  struct Case {
    int size;
    bool reversed;
    Rect rect;
    Color dot, back;
  } cases[] = {
      {1, false, {4, 6, 28, 18}, colors.dot, colors.back},
      {1, true, {4, 6, 28, 18}, colors.back, colors.dot},
      {2, false, {4, 6, 52, 30}, colors.dot, colors.back},
  };
  // Corner (2, 3) gives (4, 6); the 12 x 6 picture spans 24 x 12 units at size 1 and 48 x 24 at
  // size 2. The catalogue bitmap itself reaches the painter, and only the rectangle grows.
  for (const Case& c : cases) {
    auto tag = world.Make<CBitmapTag>();
    tag->SetImage(2);
    ASSERT_TRUE(tag->SetSize(c.size));
    tag->SetReverse(c.reversed);
    tag->SetPanelPos(2, 3);
    RecordingPainter painter;
    tag->Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const PaintCall& call = painter.calls[0];
    EXPECT_EQ(call.op, PaintCall::kBitmap);
    EXPECT_EQ(call.bitmap, picture);
    EXPECT_EQ(call.rect, c.rect);
    EXPECT_EQ(call.color, c.dot);
    EXPECT_EQ(call.back, c.back);
  }
}

TEST_F(TagShapesImage, WithoutItsPictureItDrawsBmpInTheLargeFont) {
  const TagColors& colors = world.env.colors;
  for (bool reversed : {false, true}) {
    auto tag = world.Make<CBitmapTag>();
    tag->SetImage(40);
    // SetSize(2) is accepted, yet the box stays 64 units from corner (2, 2).
    ASSERT_TRUE(tag->SetSize(2));  // the placeholder does not grow
    tag->SetReverse(reversed);
    tag->SetPanelPos(1, 1);
    RecordingPainter painter;
    tag->Draw(painter);
    ASSERT_EQ(painter.calls.size(), 1u);
    const PaintCall& call = painter.calls[0];
    EXPECT_EQ(call.op, PaintCall::kBitmap);
    EXPECT_EQ(call.rect, (Rect{2, 2, 66, 66}));
    // The placeholder bitmap is built from the large-font glyphs and drawn in the same dot and
    // background colours as a picture, swapped when reversed.
    EXPECT_EQ(ArtOf(call.bitmap), PlaceholderArt());
    EXPECT_EQ(call.color, reversed ? colors.back : colors.dot);
    EXPECT_EQ(call.back, reversed ? colors.dot : colors.back);
  }
}

TEST_F(TagShapesImage, ThePlaceholderNeedsNoFontsAndCoversPicturesWithoutDots) {
  // A catalogue entry without a bitmap (its file could not be read) is no
  // picture to size by.
  ASSERT_EQ(images.Add(kCategoryUser, 9, "", MonoBitmap()), CImageCatalogue::kAdded);
  // With fonts null and an entry holding an empty bitmap, FindImage returns null, the box falls
  // back to 64 units and the placeholder is drawn blank at 32 x 32 dots.
  world.env.fonts = nullptr;
  auto tag = world.Make<CBitmapTag>();
  tag->SetImage(9);
  EXPECT_EQ(tag->EditorRect(), (Rect{0, 0, 64, 64}));
  EXPECT_EQ(tag->FindImage(), nullptr);
  RecordingPainter painter;
  tag->Draw(painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_EQ(ArtOf(painter.calls[0].bitmap), Blank(32, 32));
}

TEST_F(TagShapesImage, FramedOnlyWhenItsPictureIsShown) {
  ASSERT_EQ(images.Add(kCategoryUser, 1, "", Picture(10, 10)), CImageCatalogue::kAdded);
  auto shown = world.Make<CBitmapTag>();
  shown->SetImage(1);
  auto missing = world.Make<CBitmapTag>();
  const TagColors& colors = world.env.colors;
  struct Case {
    const CBitmapTag* tag;
    int mode;
    bool drawn;
    Pen pen;
  } cases[] = {
      {shown.get(), 0, true, Pen::Solid(colors.frame, 1)},
      {missing.get(), 0, false, {}},
      {shown.get(), 1, true, {true, colors.select, 1, LineStyle::kDot}},
      {missing.get(), 2, true, {true, colors.select, 1, LineStyle::kDot}},
      {shown.get(), 3, false, {}},
  };
  // The frame is the box grown by one unit on each side and drawn hollow. Mode 0 frames only a
  // shown picture, with a one-unit solid pen in the frame colour. Mode 1 on the shown tag and mode
  // 2 on the placeholder both draw a dotted frame in the select colour, and mode 3 draws nothing.
  for (const Case& c : cases) {
    RecordingPainter painter;
    c.tag->DrawSelection(painter, c.mode);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.tag == shown.get() ? " shown" : " missing"));
    ASSERT_EQ(painter.calls.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(painter.calls[0].op, PaintCall::kRectangle);
    EXPECT_EQ(painter.calls[0].rect, c.tag->EditorRect().Inflated(1));
    EXPECT_EQ(painter.calls[0].pen, c.pen);
    EXPECT_EQ(painter.calls[0].brush, Brush::Hollow());
  }
}

TEST_F(TagShapesImage, ClipboardCarriesNumberSizeReverseAndTheMeasuredSize) {
  ASSERT_EQ(images.Add(kCategoryUser, 3, "", Picture(30, 12)), CImageCatalogue::kAdded);
  auto tag = world.Make<CBitmapTag>();
  tag->SetImage(3);
  ASSERT_TRUE(tag->SetSize(2));
  tag->SetReverse(true);
  tag->SetPanelPos(4, 8);
  TagArchive out;
  tag->Serialize(out);
  const std::vector<uint8_t>& bytes = out.Bytes();
  // 12 bytes, then the picture number as 32 bits, the size as 16 bits, the reverse flag as 32 bits
  // and four 32-bit words carrying the measured 30 x 12 dots twice.
  ASSERT_EQ(bytes.size(), 12u + 4u + 2u + 4u + 16u);
  ByteReader in(bytes);
  EXPECT_EQ(in.U32LE(12), 3u);
  EXPECT_EQ(in.U16LE(16), 2);
  EXPECT_EQ(in.U32LE(18), 1u);
  EXPECT_EQ((std::array{in.U32LE(22), in.U32LE(26), in.U32LE(30), in.U32LE(34)}), (std::array{30u, 12u, 30u, 12u}));

  auto copy = world.Make<CBitmapTag>();
  TagArchive back(bytes);
  copy->Serialize(back);
  copy->Rebuild();
  EXPECT_FALSE(back.Failed());
  // Corner (4, 8) doubles to (8, 16), and double size gives 30 x 12 dots as 120 x 48 units.
  EXPECT_EQ(copy->EditorRect(), (Rect{8, 16, 128, 64}));
  EXPECT_EQ(EncodeRecord(*copy, world.Drivers()), EncodeRecord(*tag, world.Drivers()));

  // Sizes and flags the panel does not know become its defaults.
  TagArchive hostile;
  for (int32_t v : {0, -40, 3, 3}) hostile.PutInt(v);
  hostile.PutShort(7);
  // After the first three ints, picture number 3 sits at offset 12, followed by size 7, reverse 5
  // and four zero measured words.
  for (int32_t v : {5, 0, 0, 0, 0}) hostile.PutInt(v);
  auto odd = world.Make<CBitmapTag>();
  TagArchive hostileIn(hostile.Bytes());
  odd->Serialize(hostileIn);
  odd->Rebuild();
  EXPECT_EQ(odd->Size(), 1);
  EXPECT_TRUE(odd->IsReversed());
  // Size 7 becomes 1 and reverse 5 reads as true. The box is picture 3's 30 x 12 dots doubled
  // once, taken from the catalogue rather than from the zero measured words, at top 6, and -40
  // does not take the left below 0.
  EXPECT_EQ(odd->EditorRect(), (Rect{0, 6, 60, 30}));
}

TEST_F(TagShapesImage, DescribesItsPictureAndLook) {
  auto tag = world.Make<CBitmapTag>();
  tag->SetReverse(true);
  // Without a picture, the reported width and height are those of the 64 x 64 placeholder box.
  EXPECT_EQ(PropertiesOf(*tag), (std::map<std::string, int64_t>{
                                    {"image", -1}, {"size", 1}, {"reverse", 1}, {"width", 64}, {"height", 64}}));
}

}  // namespace
}  // namespace orx::test
