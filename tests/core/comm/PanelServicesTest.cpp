// The records the panel services send, checked byte for byte. Invariants:
// - a password record is length 18, the sum of bytes 6..17, the marker and
//   the zero-padded password; a text the panel cannot take builds nothing;
// - a clock record is eight BCD bytes with the weekday worked out from the
//   date; a record that is not BCD or not a real date does not decode;
// - the font image is the file behind a 6-byte header and holds at most
//   262144 bytes; a refused file leaves the buffer alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "comm/PanelServices.h"

namespace orx {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies a fixed-size record into a vector so gtest can compare it with a Bytes literal and print
// both on a mismatch.
template <size_t N>
Bytes ToBytes(const std::array<uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}

TEST(PasswordRecordTest, SixCharacterPasswordIsMarkedSummedAndPadded) {
  // Bytes 0..3 hold the length 18 as 0x00000012, bytes 4..5 the sum with the high byte first, then
  // the F5 FA marker from byte 6 and the password from byte 8.
  const auto record = BuildPasswordRecord("Pass12");
  ASSERT_TRUE(record.has_value());
  // F5 + FA + 'P' 'a' 's' 's' '1' '2' = 0x03E9
  EXPECT_EQ(ToBytes(*record), (Bytes{0x00, 0x00, 0x00, 0x12, 0x03, 0xE9, 0xF5, 0xFA, 'P', 'a', 's', 's', '1', '2',
                                     0x00, 0x00, 0x00, 0x00}));
}

// Ten is the most the field takes: the last letter lands in byte 17 and no zero padding is left.
TEST(PasswordRecordTest, TenCharactersFillTheField) {
  const auto record = BuildPasswordRecord("zzzzzzzzzz");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)[17], 'z');
  // 0xF5 + 0xFA + 10 * 0x7A = 0x06B3
  EXPECT_EQ((*record)[4], 0x06);
  EXPECT_EQ((*record)[5], 0xB3);
}

// Only the length field survives in the cleared record; the sum, marker and password bytes are all
// zero, so no F5 FA appears.
TEST(PasswordRecordTest, ClearedRecordIsLengthAndZeros) {
  Bytes expected(18, 0);
  expected[3] = 0x12;
  EXPECT_EQ(ToBytes(ClearedPasswordRecord()), expected);
}

TEST(PasswordRecordTest, TextsThePanelCannotTakeBuildNothing) {
  // One text per rule: empty, a hyphen, a space, eleven letters (one past the field), and bytes
  // outside A-Z, a-z and 0-9.
  for (const char* text : {"", "ab-c", "pass word", "abcdefghijk", "\xC3\xA9t\xC3\xA9"}) {
    EXPECT_FALSE(BuildPasswordRecord(text).has_value()) << text;
  }
}

TEST(ClockRecordTest, KnownDateEncodesAndDecodes) {
  const auto value = MakeDateTime(2004, 6, 1, 13, 5, 9);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->weekday, 2);  // a Tuesday
  // Record order is two-digit year, month, day, hour, minute, second, century, weekday, each byte
  // in BCD, so 2004 splits into 0x04 in byte 0 and 0x20 in byte 6.
  const auto record = EncodeClockRecord(*value);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(ToBytes(*record), (Bytes{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02}));
  const auto back = DecodeClockRecord(*record);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, *value);
  EXPECT_EQ(FormatDateTime(*back), "2004-06-01 Tue 13:05:09");
}

TEST(ClockRecordTest, WeekdayComesFromTheDateNotTheCaller) {
  PanelDateTime value{2004, 6, 1, 13, 5, 9, 5};
  // The caller's weekday 5 is ignored; byte 7 gets 2, the weekday of 1 June 2004.
  const auto record = EncodeClockRecord(value);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)[7], 0x02);
  // A panel that reports a wrong weekday byte still shows the right day.
  const auto decoded = DecodeClockRecord(Bytes{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x05});
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->weekday, 2);
}

// Each case crosses a century or leap rule: 2000 is a leap year because it divides by 400, and
// 2100 gives year byte 0x00 with century byte 0x21. Weekdays count from Sunday as 0.
TEST(ClockRecordTest, CenturiesAndWeekdays) {
  struct Case {
    int year, month, day, weekday;
    uint8_t yy, century;
  };
  const Case cases[] = {
      {1999, 12, 31, 5, 0x99, 0x19},  // Friday
      {2000, 2, 29, 2, 0x00, 0x20},   // Tuesday, leap day of a 400-year
      {2026, 12, 13, 0, 0x26, 0x20},  // Sunday
      {2100, 3, 1, 1, 0x00, 0x21},    // Monday
  };
  for (const Case& c : cases) {
    const auto value = MakeDateTime(c.year, c.month, c.day, 0, 0, 0);
    ASSERT_TRUE(value.has_value()) << c.year;
    EXPECT_EQ(value->weekday, c.weekday) << c.year;
    const auto record = EncodeClockRecord(*value);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ((*record)[0], c.yy);
    EXPECT_EQ((*record)[6], c.century);
    EXPECT_EQ((*record)[7], c.weekday);
  }
}

// Each record breaks one rule; the two February cases fail because 2003 is not a leap year and
// 1900 divides by 100 but not by 400. Records shorter than eight bytes are refused too.
TEST(ClockRecordTest, RecordsThatAreNotARealDateDoNotDecode) {
  const Bytes cases[] = {
      {0x04, 0x06, 0x01, 0x13, 0x05, 0x1A, 0x20, 0x02},  // second not BCD
      {0x04, 0x0C, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02},  // month nibble above 9
      {0x04, 0x13, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02},  // month 13
      {0x04, 0x00, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02},  // month 0
      {0x03, 0x02, 0x29, 0x13, 0x05, 0x09, 0x20, 0x06},  // 29 February 2003
      {0x00, 0x02, 0x29, 0x00, 0x00, 0x00, 0x19, 0x04},  // 29 February 1900
      {0x04, 0x06, 0x31, 0x13, 0x05, 0x09, 0x20, 0x02},  // 31 June
      {0x04, 0x06, 0x01, 0x24, 0x05, 0x09, 0x20, 0x02},  // hour 24
      {0x04, 0x06, 0x01, 0x13, 0x60, 0x09, 0x20, 0x02},  // minute 60
      {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0xA0, 0x02},  // century not BCD
      {0x04, 0x06, 0x01, 0x13, 0x05, 0x09},              // cut short
      {},
  };
  for (const Bytes& record : cases) {
    EXPECT_FALSE(DecodeClockRecord(record).has_value()) << ::testing::PrintToString(record);
  }
  // The contrast case: 29 February with century byte 0x20 is the year 2000, a leap year, and
  // 23:59:59 is the latest time accepted.
  EXPECT_TRUE(DecodeClockRecord(Bytes{0x00, 0x02, 0x29, 0x23, 0x59, 0x59, 0x20, 0x02}).has_value());
}

TEST(ClockRecordTest, InvalidValuesEncodeNothing) {
  // Month 13 and second 60 are out of range; years 10000 and -1 cannot be written in the two BCD
  // year bytes, whose top is 9999.
  EXPECT_FALSE(EncodeClockRecord(PanelDateTime{2004, 13, 1, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(EncodeClockRecord(PanelDateTime{2004, 6, 1, 0, 0, 60, 0}).has_value());
  EXPECT_FALSE(EncodeClockRecord(PanelDateTime{10000, 1, 1, 0, 0, 0, 0}).has_value());
  EXPECT_FALSE(EncodeClockRecord(PanelDateTime{-1, 1, 1, 0, 0, 0, 0}).has_value());
}

TEST(ClockRecordTest, CommandLineValues) {
  // Only the exact form YYYY-MM-DD HH:MM:SS parses, and the result has its weekday filled in, 2
  // for this Tuesday.
  const auto good = ParseDateTime("2004-06-01 13:05:09");
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(*good, (PanelDateTime{2004, 6, 1, 13, 5, 9, 2}));
  // Refused in turn: a one-digit month, a T separator, 30 February, trailing text, a date with no
  // time, empty text, letters in place of digits and hour 25.
  for (const char* bad : {"2004-6-01 13:05:09", "2004-06-01T13:05:09", "2004-02-30 00:00:00",
                          "2004-06-01 13:05:09x", "2004-06-01", "", "abcd-ef-gh ij:kl:mn", "2004-06-01 25:00:00"}) {
    EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
  }
}

// The host clock must give a value that passes the same checks and whose weekday agrees with
// WeekdayOf.
TEST(ClockRecordTest, LocalNowIsAValidValue) {
  const PanelDateTime now = LocalNow();
  EXPECT_TRUE(IsValidDateTime(now));
  EXPECT_EQ(now.weekday, WeekdayOf(now.year, now.month, now.day));
}

// Each test gets its own temporary folder named by process id and test name, so concurrent runs
// and other tests share no files; TearDown deletes it with everything inside.
class FontImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("orx_font_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  std::string WriteFile(const std::string& name, size_t size) {
    const std::string path = (m_dir / name).string();
    std::ofstream out(path, std::ios::binary);
    // Byte i is (i * 7 + 1) cut to eight bits, so each position of the copied image can be checked
    // against its source.
    for (size_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 7 + 1));
    return path;
  }

  std::filesystem::path m_dir;
};

TEST_F(FontImageTest, FileBehindTheHeader) {
  const std::string path = WriteFile("small.BMA", 300);
  std::vector<uint8_t> buffer;
  // The buffer starts empty; a successful build resizes it to the full capacity whatever the file
  // size.
  const FontImage image = BuildFontImage(path, buffer);
  ASSERT_EQ(image.status, FontImage::kOk) << image.message;
  EXPECT_EQ(image.size, 306u);
  ASSERT_EQ(buffer.size(), kFontImageCapacity);
  uint16_t sum = 0;
  for (size_t i = 0; i < 300; ++i) {
    EXPECT_EQ(buffer[6 + i], static_cast<uint8_t>(i * 7 + 1));
    sum = static_cast<uint16_t>(sum + buffer[6 + i]);
  }
  // Header for 300 bytes: 306 as 0x00000132 in bytes 0..3, then the 16-bit sum of the file bytes,
  // wrapping on overflow, high byte first. Bytes past the image stay zero.
  EXPECT_EQ((Bytes{buffer.begin(), buffer.begin() + 6}),
            (Bytes{0x00, 0x00, 0x01, 0x32, static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum & 0xFF)}));
  EXPECT_EQ(buffer[306], 0);
}

TEST_F(FontImageTest, ExactlyFullIsAcceptedOneMoreIsTooBig) {
  std::vector<uint8_t> buffer;
  // A file of capacity minus 6 bytes fills the buffer exactly, and its size field reads
  // 0x00040000, that is 262144.
  const FontImage full = BuildFontImage(WriteFile("full.BMA", kFontImageCapacity - 6), buffer);
  ASSERT_EQ(full.status, FontImage::kOk);
  EXPECT_EQ(full.size, kFontImageCapacity);
  EXPECT_EQ((Bytes{buffer.begin(), buffer.begin() + 4}), (Bytes{0x00, 0x04, 0x00, 0x00}));

  // The snapshot proves that the refused build below writes nothing into the buffer.
  const Bytes before = buffer;
  const FontImage over = BuildFontImage(WriteFile("over.BMA", kFontImageCapacity - 5), buffer);
  EXPECT_EQ(over.status, FontImage::kTooBig);
  EXPECT_EQ(over.message, "Cannot download the file because that is too big.");
  EXPECT_EQ(buffer, before);
}

TEST_F(FontImageTest, MissingFileNamesThePath) {
  // The 0xEE bytes show that a file that cannot be opened leaves the buffer's size and contents
  // alone.
  std::vector<uint8_t> buffer(5, 0xEE);
  const std::string path = (m_dir / "none.BMA").string();
  const FontImage image = BuildFontImage(path, buffer);
  EXPECT_EQ(image.status, FontImage::kCannotOpen);
  EXPECT_EQ(image.message, "cannot open the file[Font File: " + path + "]");
  EXPECT_EQ(buffer, Bytes(5, 0xEE));
}

TEST_F(FontImageTest, EmptyFileIsJustTheHeader) {
  std::vector<uint8_t> buffer;
  // A zero-byte file still yields the header: size 6 and a zero sum.
  const FontImage image = BuildFontImage(WriteFile("empty.BMA", 0), buffer);
  ASSERT_EQ(image.status, FontImage::kOk);
  EXPECT_EQ(image.size, 6u);
  EXPECT_EQ((Bytes{buffer.begin(), buffer.begin() + 6}), (Bytes{0, 0, 0, 6, 0, 0}));
}

}  // namespace
}  // namespace orx
