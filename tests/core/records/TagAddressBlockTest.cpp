// The 62-byte data-source block: field positions in the panel's byte order,
// bounded reading and writing, and the value range rule.
#include <gtest/gtest.h>

#include <vector>

#include "base/ByteReader.h"
#include "tags/TagAddressBlock.h"

namespace orx {
namespace {

TagAddressBlock SampleBlock() {
  TagAddressBlock b;
  b.SetAddressText("D100");
  b.dataSize = kSizeLong;
  b.driverValue = 0x0102;
  b.format = kFormatHex;
  b.isSigned = 1;
  b.reserved = 0xBEEF;
  b.minimum = 0x80000001u;
  // The minimum and maximum differ in their first and last bytes, so a swapped byte order would
  // show up in the expected bytes below.
  b.maximum = 0x7FFFFFFEu;
  b.channel = 2;
  b.station = 31;
  return b;
}

TEST(RecordsTagAddressBlock, EncodesEveryFieldBigEndianAtItsOffset) {
  // The block at 5 spans bytes 5 to 66, so bytes 4 and 67 must keep 0xAA.
  std::vector<uint8_t> buf(70, 0xAA);
  ByteWriter out(buf);
  SampleBlock().Encode(out, 5);
  ASSERT_FALSE(out.Failed());

  const std::vector<uint8_t> expectedTail = {
      0x00, 0x03,              // 40 data size
      0x01, 0x02,              // 42 driver value
      0x00, 0x02,              // 44 format
      0x00, 0x01,              // 46 signed
      0xBE, 0xEF,              // 48 reserved
      0x80, 0x00, 0x00, 0x01,  // 50 minimum
      0x7F, 0xFF, 0xFF, 0xFE,  // 54 maximum
      0x00, 0x02,              // 58 channel
      0x00, 0x1F,              // 60 station
  };
  EXPECT_EQ(buf[4], 0xAA);
  EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 5, buf.begin() + 9),
            (std::vector<uint8_t>{'D', '1', '0', '0'}));
  // "D100" fills bytes 5 to 8. The rest of the 40-byte address, bytes 9 to 44, must be zero.
  for (size_t i = 9; i < 45; ++i) EXPECT_EQ(buf[i], 0) << "address padding at " << i - 5;
  // The tail starts at 5 + 40 = 45 and covers 22 bytes up to 67, with each value high byte first:
  // station 31 is written as 0x00 0x1F.
  EXPECT_EQ(std::vector<uint8_t>(buf.begin() + 45, buf.begin() + 67), expectedTail);
  EXPECT_EQ(buf[67], 0xAA);

  EXPECT_EQ(TagAddressBlock::Decode(ByteReader(buf), 5), SampleBlock());
}

TEST(RecordsTagAddressBlock, OutOfRangeNeitherWritesNorReadsPastTheBuffer) {
  // 61 bytes is one short of the 62-byte block.
  std::vector<uint8_t> small(61, 0x55);
  ByteWriter out(small);
  SampleBlock().Encode(out, 0);
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(small, std::vector<uint8_t>(61, 0x55)) << "a block is written whole or not at all";

  ByteReader in(small);
  // Reading at 1 leaves 60 bytes, so the station word at bytes 61 and 62 lies past the end.
  TagAddressBlock b = TagAddressBlock::Decode(in, 1);
  EXPECT_TRUE(in.Failed());
  EXPECT_EQ(b.station, 0);  // the field past the end reads as zero
}

TEST(RecordsTagAddressBlock, AddressTextIsCutToTheFieldAndZeroPadded) {
  TagAddressBlock b;
  // The 'x' fill shows that SetAddressText zeroes the whole rest of the field, not only the byte
  // after the text.
  b.address.fill('x');
  b.SetAddressText("12");
  EXPECT_EQ(b.AddressText(), "12");
  EXPECT_EQ(b.address[2], 0);
  EXPECT_EQ(b.address[39], 0);

  b.SetAddressText(std::string(45, 'A'));
  EXPECT_EQ(b.AddressText(), std::string(40, 'A')) << "a full field has no terminator";
}

struct RangeCase {
  uint16_t format;
  uint16_t dataSize;
  bool isSigned;
  int64_t minimum;
  int64_t maximum;
  // The minimum as held in the 32-bit field, in two's complement: -32768 is 0xFFFF8000.
  uint32_t storedMinimum;
};

TEST(RecordsTagAddressBlock, ValueRangeRuleTable) {
  // For BCD, signed makes no difference either: 0x9999 is 39321 and 0x99999999 is 2576980377.
  const RangeCase cases[] = {
      {kFormatDec, kSizeWord, true, -32768, 32767, 0xFFFF8000u},
      {kFormatDec, kSizeWord, false, 0, 65535, 0},
      {kFormatDec, kSizeLong, true, -2147483648LL, 2147483647LL, 0x80000000u},
      {kFormatDec, kSizeLong, false, 0, 4294967295LL, 0},
      // signed does not matter outside DEC
      {kFormatHex, kSizeWord, true, 0, 65535, 0},
      {kFormatHex, kSizeWord, false, 0, 65535, 0},
      {kFormatHex, kSizeLong, true, 0, 4294967295LL, 0},
      {kFormatHex, kSizeLong, false, 0, 4294967295LL, 0},
      {kFormatBcd, kSizeWord, true, 0, 0x9999, 0},
      {kFormatBcd, kSizeWord, false, 0, 39321, 0},
      {kFormatBcd, kSizeLong, true, 0, 0x99999999LL, 0},
      {kFormatBcd, kSizeLong, false, 0, 2576980377LL, 0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " size " << c.dataSize
                                    << " signed " << c.isSigned);
    const ValueRange r = ValueRangeFor(c.dataSize, c.isSigned, c.format);
    EXPECT_EQ(r.minimum, c.minimum);
    EXPECT_EQ(r.maximum, c.maximum);

    TagAddressBlock b;
    b.dataSize = c.dataSize;
    b.format = c.format;
    b.isSigned = c.isSigned ? 1 : 0;
    // Neither value matches any row, so ResetToFullRange must overwrite both.
    b.minimum = 12345;
    b.maximum = 1;
    ResetToFullRange(b);
    EXPECT_EQ(b.minimum, c.storedMinimum);
    // The expected maximum is cut to 32 bits, so 4294967295 becomes 0xFFFFFFFF.
    EXPECT_EQ(b.maximum, static_cast<uint32_t>(c.maximum));
  }
}

TEST(RecordsTagAddressBlock, DamagedSizeOrFormatStillGetsAWordDecRange) {
  // A block read from a damaged file must not produce a range the panel
  // cannot hold.
  EXPECT_EQ(ValueRangeFor(0, false, 0).maximum, 65535);
  // A size or format outside the named constants still gets the unsigned word DEC range.
  EXPECT_EQ(ValueRangeFor(kSizeBit, false, 9).maximum, 65535);
  EXPECT_EQ(ValueRangeFor(7, true, kFormatDec).minimum, -32768);
}

}  // namespace
}  // namespace orx
