// Panel picture data: bands of 8 rows from the top, one byte per column, bit k
// = row band*8+k, 1 white; rows below the picture in the last band are 1.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MediaTestSupport.h"
#include "project/ImageArea.h"

namespace orx {
namespace {

TEST(MediaPictureData, EightByEightIsOneBand) {
  MonoBitmap picture(8, 8, false);
  for (int i = 0; i < 8; ++i) picture.Set(i, i, true);  // diagonal
  picture.Set(0, 7, true);
  std::vector<uint8_t> data = ToPictureData(picture);
  EXPECT_EQ(data, (std::vector<uint8_t>{0x81, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}));
}

TEST(MediaPictureData, PartialLastBandIsPaddedWithOnes) {
  MonoBitmap picture(8, 9, false);
  picture.Set(1, 8, true);  // only row 8 of column 1 lit in the second band
  picture.Set(3, 0, true);
  std::vector<uint8_t> data = ToPictureData(picture);
  ASSERT_EQ(data.size(), 16u);
  EXPECT_EQ(data[3], 0x01);
  EXPECT_EQ(data[8], 0xFE);  // bit 0 = row 8 black, bits 1..7 padding
  EXPECT_EQ(data[9], 0xFF);
  for (int x = 2; x < 8; ++x) EXPECT_EQ(data[8 + x], 0xFE) << x;
}

TEST(MediaPictureData, RoundTripOddSizes) {
  std::mt19937 rng(77);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 64}, {7, 13}, {3, 17}, {191, 63}, {192, 64}, {9, 8}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    MonoBitmap picture = test::RandomPicture(w, h, rng);
    std::vector<uint8_t> data = ToPictureData(picture);
    EXPECT_EQ(data.size(), size_t(w) * size_t((h + 7) / 8));
    EXPECT_EQ(FromPictureData(w, h, data), picture);
  }
}

// The conversion works on 8 x 8 blocks; every width and height that ends a
// block anywhere inside is checked dot by dot against the layout itself, both
// ways. The data bytes are random, padding rows included, which the picture
// must ignore; the picture built dot by dot must compare equal, so the dots
// past its right edge stay clear.
TEST(MediaPictureData, EveryBlockEdgeMatchesTheLayoutDotByDot) {
  std::mt19937 rng(5);
  std::vector<int> widths;
  for (int w = 1; w <= 24; ++w) widths.push_back(w);
  for (int w = 183; w <= 192; ++w) widths.push_back(w);
  for (int w : widths) {
    for (int h = 1; h <= 64; ++h) {
      SCOPED_TRACE(::testing::Message() << w << "x" << h);
      const MonoBitmap picture = test::RandomPicture(w, h, rng);
      const std::vector<uint8_t> data = ToPictureData(picture);
      ASSERT_EQ(data.size(), size_t(w) * size_t((h + 7) / 8));
      bool same = true;
      for (int band = 0; band * 8 < h; ++band)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 8; ++k) {
            const int y = band * 8 + k;
            const bool expected = y < h ? picture.Get(x, y) : true;
            same &= ((data[size_t(band * w + x)] >> k) & 1) == (expected ? 1 : 0);
          }
      EXPECT_TRUE(same) << "encoded";

      std::vector<uint8_t> stored(data.size());
      for (uint8_t& byte : stored) byte = static_cast<uint8_t>(rng());
      MonoBitmap expected(w, h, false);
      for (int band = 0; band * 8 < h; ++band)
        for (int x = 0; x < w; ++x)
          for (int k = 0; k < 8 && band * 8 + k < h; ++k)
            expected.Set(x, band * 8 + k, (stored[size_t(band * w + x)] >> k) & 1);
      EXPECT_EQ(FromPictureData(w, h, stored), expected) << "decoded";
    }
  }
}

TEST(MediaPictureData, ShortDataOrNoSizeGivesNoPicture) {
  std::vector<uint8_t> data(15, 0xFF);
  EXPECT_TRUE(FromPictureData(8, 9, data).IsEmpty());  // needs 16 bytes
  EXPECT_TRUE(FromPictureData(0, 8, data).IsEmpty());
  EXPECT_TRUE(FromPictureData(8, -1, data).IsEmpty());
  EXPECT_TRUE(ToPictureData(MonoBitmap()).empty());
}

}  // namespace
}  // namespace orx
