// The texts the running panel shows for a value. Invariants: a digit's value
// text always has exactly its sample's length (so it fills the rect the
// sample measured), its places are the tag's digits with the point and the
// sign place of the sample, and a value that does not fit shows '*' in every
// digit place; a message tag shows the message of the entry whose value is
// the word's low 16 bits, or nothing at all.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/LiveRenderer.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"
#include "../tags/ValueTagTestSupport.h"

namespace orx {
namespace {

using test::ValueWorld;

struct DigitCase {
  const char* name;
  uint16_t dataSize;
  uint16_t format;
  bool isSigned;
  int total;
  int fraction;
  bool fillZero;
  uint32_t raw;
  const char* expected;
};

// Signed words are given as their 16-bit two's complement, longs as 32 bits.
const DigitCase kDigitCases[] = {
    {"signed fraction filled", kSizeWord, kFormatDec, true, 5, 2, true, 0xFB2E /* -1234 */, "-012.34"},
    {"signed fraction blanks", kSizeWord, kFormatDec, true, 5, 2, false, 0xFB2E, " -12.34"},
    {"signed positive keeps sign place", kSizeWord, kFormatDec, true, 5, 2, false, 1234, "  12.34"},
    {"signed minus one", kSizeWord, kFormatDec, true, 5, 0, false, 0xFFFF, "    -1"},
    {"signed word minimum", kSizeWord, kFormatDec, true, 5, 0, false, 0x8000, "-32768"},
    {"zero with fraction", kSizeWord, kFormatDec, false, 5, 2, false, 0, "  0.00"},
    {"small fraction", kSizeWord, kFormatDec, false, 5, 2, false, 5, "  0.05"},
    {"fill zeroes", kSizeWord, kFormatDec, false, 5, 0, true, 42, "00042"},
    {"blanks", kSizeWord, kFormatDec, false, 5, 0, false, 42, "   42"},
    {"word takes the low 16 bits", kSizeWord, kFormatDec, false, 5, 0, false, 0x12345, " 9029"},
    {"unsigned word top", kSizeWord, kFormatDec, false, 5, 0, false, 0xFFFF, "65535"},
    {"overflow", kSizeWord, kFormatDec, false, 3, 0, false, 1234, "***"},
    {"overflow keeps point", kSizeWord, kFormatDec, false, 3, 1, false, 1234, "**.*"},
    {"negative overflow keeps sign", kSizeWord, kFormatDec, true, 3, 1, false, 0xFB2E, "-**.*"},
    {"exactly full", kSizeWord, kFormatDec, false, 4, 2, false, 1234, "12.34"},
    {"long signed minimum", kSizeLong, kFormatDec, true, 10, 0, false, 0x80000000, "-2147483648"},
    {"long unsigned top", kSizeLong, kFormatDec, false, 10, 0, false, 0xFFFFFFFF, "4294967295"},
    {"long signed fraction", kSizeLong, kFormatDec, true, 10, 3, false, 0xFFFFFC18 /* -1000 */,
     "      -1.000"},
    {"hex blanks", kSizeWord, kFormatHex, false, 4, 0, false, 0x1A, "  1A"},
    {"hex filled", kSizeWord, kFormatHex, false, 4, 0, true, 0xbc, "00BC"},
    {"hex overflow", kSizeWord, kFormatHex, false, 2, 0, false, 0x1234, "**"},
    {"hex word ignores high bits", kSizeWord, kFormatHex, false, 4, 0, false, 0xABCD1234, "1234"},
    {"hex long", kSizeLong, kFormatHex, false, 8, 0, false, 0xDEADBEEF, "DEADBEEF"},
    {"hex zero", kSizeLong, kFormatHex, false, 8, 0, false, 0, "       0"},
    {"bcd", kSizeWord, kFormatBcd, false, 4, 0, false, 0x0981, " 981"},
    {"bcd filled", kSizeWord, kFormatBcd, false, 4, 0, true, 0x0981, "0981"},
    {"bcd nibble above nine", kSizeWord, kFormatBcd, false, 4, 0, false, 0x12A4, "12A4"},
    {"bcd long", kSizeLong, kFormatBcd, false, 8, 0, false, 0x20261213, "20261213"},
    {"bcd overflow", kSizeLong, kFormatBcd, false, 3, 0, false, 0x1234, "***"},
};

class DigitValueTextTest : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitValueTextTest, ShowsTheValueInTheSamplesPlaces) {
  const DigitCase& c = GetParam();
  ValueWorld world;
  auto digit = world.Make<CDigitTag>();
  digit->SetDisplayFormat(c.format);
  digit->SetDataSize(c.dataSize);
  digit->SetSigned(c.isSigned);
  digit->SetTotalDigits(c.total);
  digit->SetFraction(c.fraction);
  digit->SetFillZero(c.fillZero);
  ASSERT_EQ(digit->TotalDigits(), c.total);
  ASSERT_EQ(digit->Fraction(), c.fraction);

  const std::string text = DigitValueText(*digit, c.raw);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(text.size(), digit->Sample().size()) << "sample " << digit->Sample();
}

INSTANTIATE_TEST_SUITE_P(Table, DigitValueTextTest, ::testing::ValuesIn(kDigitCases),
                         [](const ::testing::TestParamInfo<DigitCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A record may hold digits the page would never offer: the text still has
// the sample's length, so nothing is drawn outside the tag.
TEST(DigitValueTextRecords, DamagedDigitCountsFollowTheSample) {
  ValueWorld world;
  auto digit = world.Make<CDigitTag>();
  std::vector<uint8_t> record(CDigitTag::kRecordSize, 0);
  ByteWriter out(record);
  digit->Encode(out, 0, world.Slots());
  struct Case {
    uint16_t total, fraction, isSigned;
  };
  for (const Case c : {Case{0, 0, 0}, Case{30, 0, 0}, Case{3, 5, 1}, Case{4, 4, 1}}) {
    out.U16(46, c.isSigned);
    out.U16(74, c.total);
    out.U16(76, c.fraction);
    test::DecodeInto(*digit, record, world.Slots());
    for (uint32_t raw : {0u, 7u, 0xFFFFu, 0x8000u}) {
      const std::string text = DigitValueText(*digit, raw);
      EXPECT_EQ(text.size(), digit->Sample().size()) << c.total << "/" << c.fraction << " raw " << raw;
      if (c.total == 0) {
        EXPECT_EQ(text, "");
      }
    }
  }
  // Signed with no place for the sign: a negative value cannot be shown.
  out.U16(46, 1);
  out.U16(74, 4);
  out.U16(76, 4);
  test::DecodeInto(*digit, record, world.Slots());
  EXPECT_EQ(DigitValueText(*digit, 0xFFFF), "****");
  EXPECT_EQ(DigitValueText(*digit, 12), "  12");
}

TEST(MessageValueTextTest, PicksTheEntryOfTheLowWord) {
  ValueWorld world;
  ASSERT_EQ(world.messages.Add(7, "Pump running"), 0);
  ASSERT_EQ(world.messages.Add(8, "Tank level above the limit!"), 0);  // 27 bytes
  auto tag = world.Make<CMessageTag>();
  ASSERT_EQ(tag->AddEntry(1, 7), CMessageTag::kAdded);
  ASSERT_EQ(tag->AddEntry(5, 8), CMessageTag::kAdded);
  ASSERT_EQ(tag->AddEntry(6, 99), CMessageTag::kAdded);  // no such message

  struct Case {
    uint32_t raw;
    const char* expected;
  };
  for (const Case c : {Case{1, "Pump running"}, Case{5, "Tank level above the lim"}, Case{0x10001, "Pump running"},
                       Case{0, ""}, Case{2, ""}, Case{6, ""}, Case{0xFFFF, ""}}) {
    EXPECT_EQ(MessageValueText(*tag, world.env, c.raw), c.expected) << c.raw;
  }
  TagEnvironment noTable = world.env;
  noTable.messages = nullptr;
  EXPECT_EQ(MessageValueText(*tag, noTable, 1), "");
}

}  // namespace
}  // namespace orx
