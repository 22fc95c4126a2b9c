// The image area: index of (panel address, ID), then records of width,
// height, data size and band-format picture data; reserved pictures first
// (lamp, button, rotate, move) and user images last. Decoding replaces only
// the user images, never trusts an address or size from the area, and leaves
// the user images empty when it refuses an area.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "MediaTestSupport.h"
#include "base/BmpReader.h"
#include "base/Checksum.h"
#include "base/IniProfile.h"
#include "project/CImageCatalogue.h"
#include "project/ImageArea.h"

namespace orx {
namespace {

// Root of the installed assets; InstalledCatalogue reads APP.INI and the reserved pictures from
// here.
const std::string kAssets = ORX_SOURCE_DIR "/assets";

// Area fields are big-endian: Get16 puts the byte at p high, so bytes 0x01 0x00 read as 0x0100,
// and Get32 joins two such halves, high half first.
uint16_t Get16(const std::vector<uint8_t>& a, size_t p) { return uint16_t((a[p] << 8) | a[p + 1]); }
uint32_t Get32(const std::vector<uint8_t>& a, size_t p) { return (uint32_t(Get16(a, p)) << 16) | Get16(a, p + 2); }
// Writers that match Get16 and Get32, so an area can be built byte by byte without the encoder.
void Put16(std::vector<uint8_t>& a, size_t p, uint16_t v) { a[p] = uint8_t(v >> 8); a[p + 1] = uint8_t(v); }
void Put32(std::vector<uint8_t>& a, size_t p, uint32_t v) { Put16(a, p, uint16_t(v >> 16)); Put16(a, p + 2, uint16_t(v)); }

// The entry count sits at offset 8 and the index starts at 10 with 6-byte entries (a 32-bit record
// address, then a 16-bit ID), so entry i's ID is at 10 + 6 * i + 4.
std::vector<uint16_t> IndexIds(const std::vector<uint8_t>& a) {
  std::vector<uint16_t> ids;
  for (size_t i = 0; i < Get16(a, 8); ++i) ids.push_back(Get16(a, 10 + 6 * i + 4));
  return ids;
}

// User IDs in the order the catalogue returns them, so a test checks both which IDs decoding kept
// and their order.
std::vector<uint16_t> UserIds(const CImageCatalogue& catalogue) {
  std::vector<uint16_t> ids;
  for (const CatalogueImage* image : catalogue.Images(kCategoryUser)) ids.push_back(image->id);
  return ids;
}

// The catalogue as installed: reserved pictures only, with LoadReserved expected to return 0.
CImageCatalogue InstalledCatalogue() {
  CImageCatalogue catalogue;
  EXPECT_EQ(catalogue.LoadReserved(IniProfile(kAssets + "/APP.INI"), kAssets), 0);
  return catalogue;
}

TEST(MediaImageArea, ReservedPicturesFirstInCategoryOrder) {
  // Categories filled out of order: the area order is still 3, 4, 9, 10, 6.
  CImageCatalogue catalogue;
  catalogue.Add(kCategoryUser, 12, "", MonoBitmap(8, 8));
  catalogue.Add(kCategoryMove, 4000, kReservedImageName, MonoBitmap(16, 12));
  for (uint16_t i = 0; i < 8; ++i) catalogue.Add(kCategoryRotate, uint16_t(3000 + i), kReservedImageName, MonoBitmap(16, 16));
  for (uint16_t i = 0; i < 4; ++i) catalogue.Add(kCategoryButton, uint16_t(2000 + i), kReservedImageName, MonoBitmap(24, 16));
  for (uint16_t i = 0; i < 4; ++i) catalogue.Add(kCategoryLamp, uint16_t(1000 + i), kReservedImageName, MonoBitmap(16, 16));
  catalogue.Add(kCategoryUser, 3, "", MonoBitmap(8, 8));

  // Filled with 0xEE so that the zero expected at area[used] can only have been written by the
  // encoder.
  std::vector<uint8_t> area(kImageAreaCapacity, 0xEE);
  const uint32_t used = EncodeImageArea(area, catalogue);
  // The encoder's used length equals the catalogue's own memory count, so the counter and the area
  // agree.
  EXPECT_EQ(used, catalogue.MemoryCount());
  // User images follow the reserved ones in the order they were added (12 before 3), not sorted by
  // ID.
  std::vector<uint16_t> expected = {1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003, 3000, 3001,
                                    3002, 3003, 3004, 3005, 3006, 3007, 4000, 12, 3};
  EXPECT_EQ(IndexIds(area), expected);
  // Header layout: used length at 0, checksum over the used bytes at 4, the fixed value 0x0100 at
  // 6 and the entry count at 8.
  EXPECT_EQ(Get16(area, 6), 0x0100);
  EXPECT_EQ(Get32(area, 0), used);
  EXPECT_EQ(Get16(area, 4), AreaChecksum(area, used));
  EXPECT_EQ(area[used], 0);
}

TEST(MediaImageArea, InstalledProjectWithoutUserImages) {
  CImageCatalogue catalogue = InstalledCatalogue();
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, catalogue);
  EXPECT_EQ(used, catalogue.MemoryCount());
  std::vector<uint16_t> expected = {1000, 1001, 1002, 1003, 2000, 2001, 2002, 2003, 3000,
                                    3001, 3002, 3003, 3004, 3005, 3006, 3007, 4000};
  EXPECT_EQ(IndexIds(area), expected);

  // The records follow the index back to back: the first lamp right after it.
  EXPECT_EQ(Get32(area, 10), kImageAreaBase + 10 + 6 * 17);
  // 17 entries of 6 bytes after the 10-byte header put the first record at offset 112; each record
  // starts with width, height and data size, 6 bytes before its data.
  const size_t lamp = 10 + 6 * 17;
  EXPECT_EQ(Get16(area, lamp), 16);
  EXPECT_EQ(Get16(area, lamp + 2), 16);
  // A 16 x 16 picture takes 32 data bytes: one byte per column for each band of 8 rows, 16 columns
  // times 2 bands.
  EXPECT_EQ(Get16(area, lamp + 4), 32);
  const std::vector<uint8_t> data = ToPictureData(catalogue.Find(kCategoryLamp, 1000)->picture);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), area.begin() + lamp + 6));
  // The second entry, at offset 16, points past the lamp's 6 + 32 bytes, to offset 150.
  EXPECT_EQ(Get32(area, 16), kImageAreaBase + lamp + 6 + 32);
}

TEST(MediaImageArea, DecodeReplacesUserImagesAndKeepsPcReservedPictures) {
  std::mt19937 rng(5);
  // The project was saved on a PC whose lamp 1000 looked different.
  CImageCatalogue saved = InstalledCatalogue();
  saved.Remove(kCategoryLamp, 1000);
  saved.Add(kCategoryLamp, 1000, kReservedImageName, test::RandomPicture(16, 16, rng));
  const MonoBitmap user5 = test::RandomPicture(13, 21, rng);
  const MonoBitmap user2 = test::RandomPicture(192, 64, rng);
  saved.Add(kCategoryUser, 5, "C:/pics/a.bmp", user5);
  saved.Add(kCategoryUser, 2, "C:/pics/b.bmp", user2);
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, saved);

  // This catalogue differs from the saved one: it has its own lamp picture and a user image 9 that
  // decoding must drop.
  CImageCatalogue here = InstalledCatalogue();
  const MonoBitmap localLamp = here.Find(kCategoryLamp, 1000)->picture;
  here.Add(kCategoryUser, 9, "old.bmp", MonoBitmap(8, 8));
  test::RecordingUsage usage;
  here.SetObserver(&usage);
  ASSERT_TRUE(DecodeImageArea(area, used, here));

  // User 9 is gone, and the area's users come back in area order.
  EXPECT_EQ(UserIds(here), (std::vector<uint16_t>{5, 2}));
  EXPECT_EQ(here.Find(kCategoryUser, 5)->picture, user5);
  EXPECT_EQ(here.Find(kCategoryUser, 2)->picture, user2);
  // Names are not stored in the area, so decoded user images have none.
  EXPECT_EQ(here.Find(kCategoryUser, 5)->name, "");
  // Reserved pictures in the area are ignored: the local lamp stays, and no fifth lamp is added.
  EXPECT_EQ(here.Find(kCategoryLamp, 1000)->picture, localLamp);
  EXPECT_EQ(here.Images(kCategoryLamp).size(), 4u);
  // Both sides hold pictures of the same sizes, so the counts match even though the lamp pictures
  // differ.
  EXPECT_EQ(here.MemoryCount(), saved.MemoryCount());
  ASSERT_FALSE(usage.reports.empty());
  // The observer's last report carries the image usage with the new count.
  EXPECT_EQ(usage.reports.back(), std::make_pair(int(kUsageImage), unsigned(here.MemoryCount())));
}

TEST(MediaImageArea, MissingReservedPictureIsStoredAsZeroSizeAndSkipped) {
  CImageCatalogue catalogue;
  catalogue.Add(kCategoryLamp, 1000, kReservedImageName, MonoBitmap());
  catalogue.Add(kCategoryUser, 0, "", MonoBitmap(8, 9, false));
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, catalogue);
  // 10 header bytes, two 6-byte entries, the empty lamp's 6-byte header with no data, then user
  // 0's header and 8 columns times 2 bands of data for its 9 rows.
  EXPECT_EQ(used, 10u + 12 + 6 + 6 + 16);
  const size_t first = Get32(area, 10) - kImageAreaBase;
  EXPECT_EQ(Get16(area, first), 0);
  EXPECT_EQ(Get16(area, first + 2), 0);
  EXPECT_EQ(Get16(area, first + 4), 0);
  EXPECT_EQ(Get32(area, 16) - kImageAreaBase, first + 6);

  CImageCatalogue back;
  ASSERT_TRUE(DecodeImageArea(area, used, back));
  EXPECT_EQ(UserIds(back), (std::vector<uint16_t>{0}));
  // Decoding into an empty catalogue does not add the lamp: reserved pictures never come from the
  // area.
  EXPECT_FALSE(back.Contains(kCategoryLamp, 1000));
}

TEST(MediaImageArea, ImagesThatDoNotFitAreLeftOutWithoutIndexEntries) {
  // 1 x 64 pictures take 8 data bytes but 256 as a bitmap; the counter lets
  // in 3276 of them, the fit rule below 65530 does not.
  CImageCatalogue catalogue;
  uint16_t id = 0;
  while (catalogue.Add(kCategoryUser, id, "", MonoBitmap(1, 64)) == CImageCatalogue::kAdded) ++id;
  // IDs 0 to 3275 were added, and Add refused ID 3276.
  ASSERT_EQ(id, 3276);
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, catalogue);
  const size_t stored = Get16(area, 8);
  EXPECT_LT(stored, 3276u);
  EXPECT_GT(stored, 3000u);
  EXPECT_LE(used, 65530u);
  // Each stored image costs a 6-byte entry plus a 14-byte record (6 header, 8 data); images left
  // out get no entry at all.
  EXPECT_EQ(used, 10 + 6 * stored + 14 * stored);
  // Every entry points at its own record inside the used length, in order.
  for (size_t i = 0; i < stored; ++i) {
    ASSERT_EQ(Get32(area, 10 + 6 * i), kImageAreaBase + 10 + 6 * stored + 14 * i) << i;
    ASSERT_EQ(Get16(area, 10 + 6 * i + 4), i) << i;
  }
  CImageCatalogue back;
  ASSERT_TRUE(DecodeImageArea(area, used, back));
  // Reading back takes the user IDs below 1000 and skips the rest.
  EXPECT_EQ(back.Images(kCategoryUser).size(), 1000u);
  // IDs 0 to 999 are taken, so the next free user ID is 1000.
  EXPECT_EQ(back.NextId(kCategoryUser), 1000);
}

TEST(MediaImageArea, IdsFromOneThousandInTheAreaAreSkipped) {
  // Built by hand: two entries share one record at offset 22, the length and checksum fields stay
  // zero, and decode is given the used length 30 directly.
  std::vector<uint8_t> a(kImageAreaCapacity, 0);
  Put16(a, 8, 2);
  Put32(a, 10, kImageAreaBase + 22);
  Put16(a, 14, 1500);
  Put32(a, 16, kImageAreaBase + 22);
  Put16(a, 20, 999);
  Put16(a, 22, 2);
  Put16(a, 24, 3);
  // A 2 x 3 picture fits in one band: 2 data bytes, one per column, at offsets 28 and 29.
  Put16(a, 26, 2);
  a[28] = 0xFA;  // column 0: rows 0 and 2 black
  a[29] = 0xFF;
  CImageCatalogue catalogue;
  ASSERT_TRUE(DecodeImageArea(a, 30, catalogue));
  EXPECT_EQ(UserIds(catalogue), (std::vector<uint16_t>{999}));
  const MonoBitmap& p = catalogue.Find(kCategoryUser, 999)->picture;
  // A 0 bit reads as false from Get, and bit y of a column byte is row y, so 0xFA, with bits 0 and
  // 2 clear, darkens rows 0 and 2.
  EXPECT_FALSE(p.Get(0, 0));
  EXPECT_TRUE(p.Get(0, 1));
  EXPECT_FALSE(p.Get(0, 2));
  // Column 1's byte 0xFF leaves every row true.
  EXPECT_TRUE(p.Get(1, 2));
}

TEST(MediaImageArea, DamagedAreaIsRefusedAndUserImagesLeftEmpty) {
  CImageCatalogue source;
  source.Add(kCategoryLamp, 1000, kReservedImageName, MonoBitmap(16, 16));
  source.Add(kCategoryUser, 4, "", MonoBitmap(10, 12));  // record at 22, 20 data bytes
  std::vector<uint8_t> good(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(good, source);
  // The lamp record at 22 takes 6 + 32 bytes, so the user record starts at 60 and, with 10 columns
  // times 2 bands of data, ends the area at 86.
  ASSERT_EQ(Get32(good, 16), kImageAreaBase + 22 + 6 + 32);
  const size_t rec = 22 + 6 + 32;
  ASSERT_EQ(used, rec + 6 + 20);

  // Each case patches bytes of the good area at the given offset, or only changes the used length
  // passed to decode.
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    uint32_t used;
  } cases[] = {
      {"record address below the area", 16, {0x00, 0x41, 0xFF, 0xFF}, used},
      {"record header past the used length", 16, {0x00, 0x42, 0x00, 0x54}, used},
      {"record address far outside", 16, {0xFF, 0xFF, 0xFF, 0xF0}, used},
      {"data size differs from the picture", rec + 4, {0x00, 0x15}, used},
      {"picture data past the used length", 0, {}, used - 1},
      {"width 0", rec, {0x00, 0x00}, used},
      {"height 0", rec + 2, {0x00, 0x00}, used},
      {"wider than the panel", rec, {0x00, 193}, used},
      {"higher than the panel", rec + 2, {0x00, 65}, used},
      {"count larger than the index room", 8, {0x00, 0x0D}, used},
      {"count at its maximum", 8, {0xFF, 0xFF}, used},
      {"used length shorter than the prefix", 0, {}, 9},
      {"used length past the buffer", 0, {}, kImageAreaCapacity + 1},
  };
  // Worked cases: data size 0x15 is 21 where 10 x 12 needs 20; a count of 13 needs 10 + 78 index
  // bytes, past 86; a used length of 9 leaves no room for the 10-byte header.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> a = good;
    std::copy(c.bytes.begin(), c.bytes.end(), a.begin() + c.offset);
    CImageCatalogue catalogue;
    // Prefilled so that a refusal can be seen clearing user 77 while the reserved lamp survives.
    catalogue.Add(kCategoryUser, 77, "", MonoBitmap(8, 8));
    catalogue.Add(kCategoryLamp, 1000, kReservedImageName, MonoBitmap(16, 16));
    EXPECT_FALSE(DecodeImageArea(a, c.used, catalogue));
    EXPECT_TRUE(catalogue.Images(kCategoryUser).empty());
    EXPECT_TRUE(catalogue.Contains(kCategoryLamp, 1000));
    // After a refusal the count is the header plus the lamp's 44 bytes: 6 entry, 6 record header
    // and 32 data.
    EXPECT_EQ(catalogue.MemoryCount(), 10u + 44);
  }
}

// 192 x 64 is the largest size decode accepts, and 1 x 1 the smallest.
TEST(MediaImageArea, PanelSizedPictureAcceptedOnDecode) {
  CImageCatalogue source;
  source.Add(kCategoryUser, 1, "", MonoBitmap(192, 64, false));
  source.Add(kCategoryUser, 2, "", MonoBitmap(1, 1, true));
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, source);
  CImageCatalogue back;
  ASSERT_TRUE(DecodeImageArea(area, used, back));
  EXPECT_EQ(back.Find(kCategoryUser, 1)->picture, MonoBitmap(192, 64, false));
  EXPECT_EQ(back.Find(kCategoryUser, 2)->picture, MonoBitmap(1, 1, true));
}

// The catalogue keeps each picture's band data for saving; bits a file holds
// below the picture in its last band are not kept: a save writes them as 1,
// as it always has, so a damaged padding cannot travel on into new files.
TEST(MediaImageArea, BandDataKeptIsWhatTheEncoderWrites) {
  std::mt19937 rng(9);
  CImageCatalogue source;
  const MonoBitmap picture = test::RandomPicture(13, 21, rng);  // 3 rows below it in its last band
  source.Add(kCategoryUser, 4, "", picture);
  std::vector<uint8_t> area(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(area, source);
  // The encoder's own bytes, kept to compare against the re-encoding; 21 rows are two full bands
  // plus 5 rows, and keeping bits 0 to 4 clears the padding bits 5 to 7.
  const std::vector<uint8_t> clean(area.begin(), area.begin() + used);
  // The last band's 13 bytes end the area: clear their padding bits.
  for (size_t i = used - 13; i < used; ++i) area[i] &= 0x1F;

  CImageCatalogue back;
  ASSERT_TRUE(DecodeImageArea(area, used, back));
  EXPECT_EQ(back.Find(kCategoryUser, 4)->picture, picture);
  // panelData is rebuilt from the picture, so its padding is 1 again, not the cleared bits read
  // from the area.
  EXPECT_EQ(back.Find(kCategoryUser, 4)->panelData, ToPictureData(picture));
  std::vector<uint8_t> again(kImageAreaCapacity);
  ASSERT_EQ(EncodeImageArea(again, back), used);
  // Re-encoding the decoded catalogue reproduces the original bytes exactly.
  EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + used), clean);
}

TEST(MediaImageArea, RepeatedIdAndSharedRecordsCannotOverfill) {
  // Entries 0..59 all point at one 192 x 64 record: the area is small, but
  // the pictures would need 60 * 1548 bytes of the catalogue.
  const size_t n = 60;
  std::vector<uint8_t> a(kImageAreaCapacity, 0);
  Put16(a, 8, uint16_t(n + 1));
  // 61 entries put the shared record at offset 376; 1548 is a 6-byte entry, a 6-byte header and
  // 1536 data bytes (192 columns times 8 bands).
  const uint32_t rec = uint32_t(10 + 6 * (n + 1));
  for (size_t i = 0; i < n; ++i) {
    Put32(a, 10 + 6 * i, kImageAreaBase + rec);
    Put16(a, 10 + 6 * i + 4, uint16_t(i));
  }
  Put32(a, 10 + 6 * n, kImageAreaBase + rec);  // and a repeat of ID 0
  Put16(a, 10 + 6 * n + 4, 0);
  Put16(a, rec, 192);
  Put16(a, rec + 2, 64);
  Put16(a, rec + 4, 1536);
  CImageCatalogue catalogue;
  // Refused even though every entry is in bounds; the catalogue keeps only its 10-byte base count.
  EXPECT_FALSE(DecodeImageArea(a, rec + 6 + 1536, catalogue));
  EXPECT_TRUE(catalogue.Images(kCategoryUser).empty());
  EXPECT_EQ(catalogue.MemoryCount(), 10u);

  // Three entries for the same ID: the first is kept.
  Put16(a, 8, 3);
  // Entries 0 to 2 all get ID 6; decode reuses the catalogue the refusal above left empty.
  Put16(a, 10 + 4, 6);
  Put16(a, 16 + 4, 6);
  Put16(a, 22 + 4, 6);
  std::vector<uint8_t> small(a);
  ASSERT_TRUE(DecodeImageArea(small, rec + 6 + 1536, catalogue));
  EXPECT_EQ(UserIds(catalogue), (std::vector<uint16_t>{6}));
}

TEST(MediaImageArea, MutatedAreasNeverBreakTheCatalogue) {
  std::mt19937 rng(99);
  CImageCatalogue source;
  source.Add(kCategoryLamp, 1000, kReservedImageName, test::RandomPicture(16, 16, rng));
  for (uint16_t id = 0; id < 12; ++id) source.Add(kCategoryUser, id, "", test::RandomPicture(5 + id * 7, 3 + id * 5, rng));
  std::vector<uint8_t> good(kImageAreaCapacity);
  const uint32_t used = EncodeImageArea(good, source);
  // Mutations fall in the 10-byte header, the 13 index entries and about 13 record headers after
  // them.
  std::uniform_int_distribution<size_t> pos(0, 10 + 6 * 13 + 6 * 13);  // index and nearby headers
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> a = good;
    // Three random bytes change per round, while the used length stays as the encoder wrote it.
    for (int k = 0; k < 3; ++k) a[pos(rng)] = uint8_t(byte(rng));
    CImageCatalogue catalogue;
    // An accepted area must still respect the capacity, the ID limit and the panel size, and a
    // refused one must leave no user images.
    if (DecodeImageArea(a, used, catalogue)) {
      EXPECT_LE(catalogue.MemoryCount(), kImageAreaCapacity);
      for (const CatalogueImage* image : catalogue.Images(kCategoryUser)) {
        EXPECT_LT(image->id, 1000);
        EXPECT_LE(image->picture.Width(), 192);
        EXPECT_LE(image->picture.Height(), 64);
      }
    } else {
      EXPECT_TRUE(catalogue.Images(kCategoryUser).empty());
    }
  }
}

}  // namespace
}  // namespace orx
