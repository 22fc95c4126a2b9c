// Format must produce texts of any length exactly as printf would; BCD is the
// panel's form of dates and times, so both directions must agree for every
// value a date or time can take and must not hide damaged nibbles.
#include <gtest/gtest.h>

#include <string>

#include "base/Bcd.h"
#include "base/Format.h"

namespace orx {
namespace {

TEST(BaseFormat, FormatsLikePrintf) {
  EXPECT_EQ(Format("%04X-%02X-%02X", 0x2004, 0x7, 0x30), "2004-07-30");
  EXPECT_EQ(Format("%d-%d-%s%s", 1, 31, "D", "100"), "1-31-D100");
  EXPECT_EQ(Format("%s", ""), "");
  EXPECT_EQ(Format("100%%"), "100%");
  // Longer than any first guess at a buffer, with text after the long part.
  const std::string longText(5000, 'x');
  const std::string result = Format("[%s]%d", longText.c_str(), 42);
  EXPECT_EQ(result, "[" + longText + "]42");
  // Exactly at the boundary of a short buffer.
  for (size_t n : {254u, 255u, 256u, 257u}) {
    const std::string text(n, 'y');
    EXPECT_EQ(Format("%s", text.c_str()), text) << n;
  }
}

TEST(BaseBcd, ConvertsBothWays) {
  const struct {
    uint32_t value;
    uint32_t bcd;
  } cases[] = {
      {0, 0x0},      {7, 0x7},       {10, 0x10},       {30, 0x30},          {31, 0x31},
      {59, 0x59},    {99, 0x99},     {2004, 0x2004},   {12345678, 0x12345678}, {99999999, 0x99999999},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToBcd(c.value), c.bcd) << c.value;
    EXPECT_EQ(FromBcd(c.bcd), c.value) << std::hex << c.bcd;
    EXPECT_TRUE(IsValidBcd(c.bcd)) << std::hex << c.bcd;
  }
  // Every value a date or time field can hold survives the round trip.
  for (uint32_t v = 0; v <= 9999; ++v) ASSERT_EQ(FromBcd(ToBcd(v)), v);
}

TEST(BaseBcd, DamagedNibblesAreNotHidden) {
  const struct {
    uint32_t bcd;
    uint32_t value;
  } cases[] = {
      {0x0A, 10}, {0x1A, 20}, {0xFF, 165}, {0x2A00, 3000},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(IsValidBcd(c.bcd)) << std::hex << c.bcd;
    EXPECT_EQ(FromBcd(c.bcd), c.value) << std::hex << c.bcd;
  }
  EXPECT_FALSE(IsValidBcd(0xA0000000));
  // Eight nibbles hold eight digits: the ninth and tenth are dropped.
  EXPECT_EQ(ToBcd(123456789), 0x23456789u);
  EXPECT_EQ(ToBcd(4294967295u), 0x94967295u);
}

}  // namespace
}  // namespace orx
