// The image catalogue: five categories with unique IDs, and a memory counter
// of 10 + (width * ceil(height / 8) + 12) per image that never passes 0x10000.
// Reserved pictures come from the files APP.INI names; a missing file leaves
// the ID with an empty picture that counts 0 data bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "MediaTestSupport.h"
#include "base/BmpReader.h"
#include "base/IniProfile.h"
#include "project/CImageCatalogue.h"

namespace orx {
namespace {

const std::string kAssets = ORX_SOURCE_DIR "/assets";

TEST(MediaImageCatalogue, NextIdPerCategory) {
  CImageCatalogue catalogue;
  EXPECT_EQ(catalogue.NextId(kCategoryUser), 0);
  catalogue.Add(kCategoryUser, 3, "", MonoBitmap(8, 8));
  catalogue.Add(kCategoryUser, 7, "", MonoBitmap(8, 8));
  catalogue.Add(kCategoryLamp, 1003, kReservedImageName, MonoBitmap(8, 8));
  EXPECT_EQ(catalogue.NextId(kCategoryUser), 8);
  EXPECT_EQ(catalogue.NextId(kCategoryLamp), 1004);
  EXPECT_EQ(catalogue.NextId(kCategoryButton), 0);
}

TEST(MediaImageCatalogue, AddResultsAndCounter) {
  CImageCatalogue catalogue;
  test::RecordingUsage usage;
  catalogue.SetObserver(&usage);
  EXPECT_EQ(catalogue.MemoryCount(), 10u);

  EXPECT_EQ(catalogue.Add(kCategoryUser, 1, "a.bmp", MonoBitmap(16, 16)), CImageCatalogue::kAdded);
  EXPECT_EQ(catalogue.MemoryCount(), 10u + 32 + 12);
  EXPECT_EQ(catalogue.Add(kCategoryUser, 1, "b.bmp", MonoBitmap(8, 8)), CImageCatalogue::kDuplicate);
  EXPECT_EQ(catalogue.Find(kCategoryUser, 1)->name, "a.bmp");
  // The same ID in another category is a different picture.
  EXPECT_EQ(catalogue.Add(kCategoryButton, 1, "", MonoBitmap(8, 9)), CImageCatalogue::kAdded);
  EXPECT_EQ(catalogue.MemoryCount(), 54u + 16 + 12);
  // A reserved picture without a file takes only its header and index entry.
  EXPECT_EQ(catalogue.Add(kCategoryLamp, 1000, kReservedImageName, MonoBitmap()), CImageCatalogue::kAdded);
  EXPECT_EQ(catalogue.MemoryCount(), 82u + 12);
  EXPECT_EQ(catalogue.Add(5, 1, "", MonoBitmap(8, 8)), CImageCatalogue::kNoCategory);

  EXPECT_TRUE(catalogue.Remove(kCategoryUser, 1));
  EXPECT_FALSE(catalogue.Remove(kCategoryUser, 1));
  EXPECT_EQ(catalogue.MemoryCount(), 50u);
  catalogue.Clear(kCategoryButton);
  EXPECT_EQ(catalogue.MemoryCount(), 22u);
  EXPECT_TRUE(catalogue.Contains(kCategoryLamp, 1000));

  // Only changes are reported; refused adds and removes of nothing are not.
  std::vector<std::pair<int, unsigned>> expected = {
      {kUsageImage, 54}, {kUsageImage, 82}, {kUsageImage, 94}, {kUsageImage, 50}, {kUsageImage, 22}};
  EXPECT_EQ(usage.reports, expected);
}

TEST(MediaImageCatalogue, FullAtExactlyTheAreaCapacity) {
  CImageCatalogue catalogue;
  // 42 panel-sized pictures take 10 + 42 * 1548 = 65026 bytes.
  for (uint16_t id = 0; id < 42; ++id)
    ASSERT_EQ(catalogue.Add(kCategoryUser, id, "", MonoBitmap(192, 64)), CImageCatalogue::kAdded);
  EXPECT_EQ(catalogue.Add(kCategoryUser, 50, "", MonoBitmap(83, 49)), CImageCatalogue::kFull);  // 581 + 12
  EXPECT_EQ(catalogue.Add(kCategoryUser, 50, "", MonoBitmap(83, 48)), CImageCatalogue::kAdded);  // 498 + 12
  EXPECT_EQ(catalogue.MemoryCount(), 65536u);
  EXPECT_EQ(catalogue.Add(kCategoryUser, 51, "", MonoBitmap(1, 1)), CImageCatalogue::kFull);
  EXPECT_EQ(catalogue.Add(kCategoryLamp, 1000, "", MonoBitmap()), CImageCatalogue::kFull);
  // A picture far larger than the area cannot wrap the counter.
  CImageCatalogue empty;
  EXPECT_EQ(empty.Add(kCategoryUser, 0, "", MonoBitmap(8192, 8192)), CImageCatalogue::kFull);
  EXPECT_EQ(empty.MemoryCount(), 10u);
}

TEST(MediaImageCatalogue, ImagesKeepInsertionOrder) {
  CImageCatalogue catalogue;
  for (uint16_t id : {9, 2, 5}) catalogue.Add(kCategoryUser, id, "", MonoBitmap(4, 4));
  catalogue.Remove(kCategoryUser, 2);
  catalogue.Add(kCategoryUser, 2, "", MonoBitmap(4, 4));
  std::vector<uint16_t> ids;
  for (const CatalogueImage* image : catalogue.Images(kCategoryUser)) ids.push_back(image->id);
  EXPECT_EQ(ids, (std::vector<uint16_t>{9, 5, 2}));
  EXPECT_TRUE(catalogue.Images(42).empty());
}

// A scratch folder with an APP.INI written by the test.
class MediaReservedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("orx-media-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string WriteIni(const std::string& text) {
    std::string path = (m_dir / "APP.INI").string();
    std::ofstream(path) << text;
    return path;
  }

  // The installation's APP.INI entries for the reserved pictures.
  static std::string StandardEntries() {
    std::string ini = "[DIR_INFO]\nIMAGES_DIR=\\images\\Reserved\\\n[LAMP_IMG_FILES]\n";
    for (int i = 0; i < 4; ++i) ini += "LAMP_IMG_" + std::to_string(i) + "=LAMP" + std::to_string(i) + ".BMP\n";
    ini += "[BUTTON_IMG_FILES]\n";
    for (int i = 0; i < 4; ++i) ini += "BUTTON_IMG_" + std::to_string(i) + "=BUTTON" + std::to_string(i) + ".BMP\n";
    ini += "[MOTOR_IMG_FILES]\n";
    for (int i = 0; i < 8; ++i) ini += "MOTOR_IMG_" + std::to_string(i) + "=MOTOR" + std::to_string(i) + ".BMP\n";
    ini += "[MOBILE_IMG_FILES]\nMOBILE_IMG_0=MOBILE0.BMP\n";
    return ini;
  }

  std::filesystem::path m_dir;
};

TEST_F(MediaReservedPictures, InstallationLoadsSeventeenPictures) {
  IniProfile appIni(kAssets + "/APP.INI");
  CImageCatalogue catalogue;
  ASSERT_EQ(catalogue.LoadReserved(appIni, kAssets), 0);

  struct Expect {
    int category;
    uint16_t first;
    int count;
    int width;
    int height;
  } sets[] = {{kCategoryLamp, 1000, 4, 16, 16},
              {kCategoryButton, 2000, 4, 24, 16},
              {kCategoryRotate, 3000, 8, 16, 16},
              {kCategoryMove, 4000, 1, 16, 12}};
  uint32_t expectedCount = 10;
  for (const Expect& s : sets) {
    auto images = catalogue.Images(s.category);
    ASSERT_EQ(images.size(), size_t(s.count));
    for (int i = 0; i < s.count; ++i) {
      SCOPED_TRACE(s.first + i);
      EXPECT_EQ(images[i]->id, s.first + i);
      EXPECT_EQ(images[i]->name, kReservedImageName);
      EXPECT_EQ(images[i]->picture.Width(), s.width);
      EXPECT_EQ(images[i]->picture.Height(), s.height);
      expectedCount += uint32_t(s.width * ((s.height + 7) / 8) + 12);
    }
  }
  EXPECT_EQ(catalogue.MemoryCount(), expectedCount);
  // Off and on states must be told apart on the panel.
  EXPECT_NE(catalogue.Find(kCategoryLamp, 1000)->picture, catalogue.Find(kCategoryLamp, 1001)->picture);
  EXPECT_NE(catalogue.Find(kCategoryButton, 2002)->picture, catalogue.Find(kCategoryButton, 2003)->picture);

  // Loading again replaces rather than piles up.
  EXPECT_EQ(catalogue.LoadReserved(appIni, kAssets), 0);
  EXPECT_EQ(catalogue.MemoryCount(), expectedCount);
}

TEST_F(MediaReservedPictures, RotateFramesTurnClockwiseByEighths) {
  IniProfile appIni(WriteIni(StandardEntries()));
  CImageCatalogue catalogue;
  ASSERT_EQ(catalogue.LoadReserved(appIni, kAssets), 0);
  // Two frames on is a quarter turn clockwise: dot (x, y) of frame k appears
  // at (15 - y, x) in frame k + 2. All eight frames differ.
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const MonoBitmap& a = catalogue.Find(kCategoryRotate, uint16_t(3000 + k))->picture;
    const MonoBitmap& b = catalogue.Find(kCategoryRotate, uint16_t(3000 + (k + 2) % 8))->picture;
    const MonoBitmap& next = catalogue.Find(kCategoryRotate, uint16_t(3000 + (k + 1) % 8))->picture;
    EXPECT_NE(a, next);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(a.Get(x, y), b.Get(15 - y, x)) << x << "," << y;
  }
}

TEST_F(MediaReservedPictures, UnreadableFilesKeepIdWithEmptyPicture) {
  std::string ini = StandardEntries();
  ini.replace(ini.find("LAMP1.BMP"), 9, "NOPE1.BMP");      // missing file
  ini.replace(ini.find("MOTOR_IMG_7=MOTOR7.BMP\n"), 23, "");  // missing key
  ini.replace(ini.find("BUTTON3.BMP"), 11, "JUNK.BMP");    // not a bitmap
  std::filesystem::create_directories(m_dir / "images" / "Reserved");
  std::ofstream(m_dir / "images" / "Reserved" / "JUNK.BMP") << "BM this is not a bitmap";
  std::filesystem::copy_file(kAssets + "/images/Reserved/LAMP0.BMP", m_dir / "images" / "Reserved" / "LAMP0.BMP");
  IniProfile appIni(WriteIni(ini));

  // Program dir = the scratch folder: only LAMP0 and the junk file exist there.
  CImageCatalogue catalogue;
  EXPECT_EQ(catalogue.LoadReserved(appIni, m_dir.string()), 16);
  EXPECT_EQ(catalogue.MemoryCount(), 10u + 17 * 12 + 32);
  ASSERT_TRUE(catalogue.Contains(kCategoryLamp, 1000));
  EXPECT_EQ(catalogue.Find(kCategoryLamp, 1000)->picture.Width(), 16);
  for (auto [category, id] : {std::pair{kCategoryLamp, 1001}, {kCategoryButton, 2003}, {kCategoryRotate, 3007}}) {
    SCOPED_TRACE(id);
    const CatalogueImage* image = catalogue.Find(category, uint16_t(id));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->picture.IsEmpty());
    EXPECT_EQ(image->DataSize(), 0u);
  }

  // With the real program dir only the three damaged entries fail.
  CImageCatalogue installed;
  EXPECT_EQ(installed.LoadReserved(appIni, kAssets), 3);
  EXPECT_TRUE(installed.Find(kCategoryLamp, 1001)->picture.IsEmpty());
  EXPECT_FALSE(installed.Find(kCategoryLamp, 1002)->picture.IsEmpty());
}

TEST_F(MediaReservedPictures, NoIniGivesSeventeenEmptyPictures) {
  IniProfile appIni((m_dir / "missing.ini").string());
  CImageCatalogue catalogue;
  EXPECT_EQ(catalogue.LoadReserved(appIni, kAssets), 17);
  EXPECT_EQ(catalogue.MemoryCount(), 10u + 17 * 12);
  EXPECT_EQ(catalogue.Images(kCategoryRotate).size(), 8u);
}

}  // namespace
}  // namespace orx
