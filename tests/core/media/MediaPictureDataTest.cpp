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

TEST(MediaPictureData, ShortDataOrNoSizeGivesNoPicture) {
  std::vector<uint8_t> data(15, 0xFF);
  EXPECT_TRUE(FromPictureData(8, 9, data).IsEmpty());  // needs 16 bytes
  EXPECT_TRUE(FromPictureData(0, 8, data).IsEmpty());
  EXPECT_TRUE(FromPictureData(8, -1, data).IsEmpty());
  EXPECT_TRUE(ToPictureData(MonoBitmap()).empty());
}

}  // namespace
}  // namespace orx
