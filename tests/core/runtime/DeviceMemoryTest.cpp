// The simulated device memory: how typed addresses name words and bits on
// the panel's own area and on a driver's channel, that a bit, a word and a
// long that share a word share its storage, and how stored values read as
// numbers and back.
#include <gtest/gtest.h>

#include "RuntimeTestWorld.h"
#include "runtime/DeviceMemory.h"

namespace orx {
namespace {

using test::RuntimeTest;

class DeviceRefs : public RuntimeTest {};

struct ParseCase {
  const char* text;
  uint16_t channel;
  const char* stored;
  DeviceType type;
  uint16_t bit;
  const char* described;
};

TEST_F(DeviceRefs, PanelMemoryTextsNameWordsBitsAndBuffers) {
  const ParseCase cases[] = {
      {"0:0:100", 0, "100", DeviceType::kWord, 0, "0:0:100"},
      {"0:0:12F", 0, "12", DeviceType::kBit, 15, "0:0:12F"},
      {"0:0:12f", 0, "12", DeviceType::kBit, 15, "0:0:12F"},
      {"0:0:1230", 0, "123", DeviceType::kBit, 0, "0:0:1230"},
      // A text that is a word is a word unless the type is named.
      {"0:0:120@bit", 0, "12", DeviceType::kBit, 0, "0:0:120@bit"},
      {"0:0:RTC_SEC", 0, "905", DeviceType::kWord, 0, "0:0:RTC_SEC"},
      {"0:0:KEY_F1@bit", 0, "928", DeviceType::kBit, 0, "0:0:9280"},
      {"0:0:905", 0, "905", DeviceType::kWord, 0, "0:0:RTC_SEC"},
      {"0:0:898@long", 0, "898", DeviceType::kLong, 0, "0:0:898@long"},
      // Channel 2 has no PLC: its addresses take the panel-memory form.
      {"2:5:100", 2, "100", DeviceType::kWord, 0, "2:5:100"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto ref = ParseDeviceRef(c.text, Drivers(), &error);
    ASSERT_TRUE(ref) << c.text << ": " << error;
    EXPECT_EQ(ref->word.channel, c.channel) << c.text;
    EXPECT_EQ(ref->word.stored, c.stored) << c.text;
    EXPECT_FALSE(ref->word.driverForm) << c.text;
    EXPECT_EQ(ref->type, c.type) << c.text;
    EXPECT_EQ(ref->bit, c.bit) << c.text;
    EXPECT_EQ(DescribeDeviceRef(*ref, Drivers()), c.described) << c.text;
    // What is shown reads back as the same device.
    const auto again = ParseDeviceRef(DescribeDeviceRef(*ref, Drivers()), Drivers(), &error);
    ASSERT_TRUE(again) << c.text;
    EXPECT_EQ(*again, *ref) << c.text;
  }
}

TEST_F(DeviceRefs, RefusedTextsSayWhy) {
  const char* bad[] = {"100",      "3:0:100",      "0:1:100",       "1:32:D100",        "0:0:",
                       "0:0:100G", "0:0:899@long", "0:0:100@dword", "0:0:RTC_SEC@long", "1:0:Q100",
                       "x:0:1",    "0:0:10000"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseDeviceRef(text, Drivers(), &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST_F(DeviceRefs, DriverChannelUsesTheDriversSyntaxAndStoredForm) {
  ASSERT_TRUE(Drivers().HasDriver(1));
  std::string error;
  const auto word = ParseDeviceRef("1:3:D100", Drivers(), &error);
  ASSERT_TRUE(word) << error;
  EXPECT_TRUE(word->word.driverForm);
  EXPECT_EQ(word->word.station, 3);
  EXPECT_EQ(word->type, DeviceType::kWord);
  EXPECT_EQ(DescribeDeviceRef(*word, Drivers()), "1:3:D100");

  // The same word as a tag stores it meets the same storage.
  CTagAddress a(kSizeWord);
  a.SetChannel(1);
  a.SetStation(3);
  a.SetAddress("D", "100", "D100");
  const auto fromTag = ResolveAddress(a, 2, Drivers());
  ASSERT_TRUE(fromTag);
  EXPECT_EQ(*fromTag, *word);

  // A bit of a data register is a bit of that word.
  const auto bit = ParseDeviceRef("1:3:D100.3", Drivers(), &error);
  ASSERT_TRUE(bit) << error;
  EXPECT_EQ(bit->type, DeviceType::kBit);
  EXPECT_EQ(bit->word, word->word);
  DeviceMemory memory;
  memory.Write(*bit, 1);
  EXPECT_EQ(memory.Read(*word), 8u);
  EXPECT_EQ(DescribeDeviceRef(*bit, Drivers()), "1:3:D100.3");

  // A long on the driver's channel spans D100 and D101.
  const auto along = ParseDeviceRef("1:3:D100@long", Drivers(), &error);
  ASSERT_TRUE(along) << error;
  EXPECT_EQ(DescribeDeviceRef(*along, Drivers()), "1:3:D100@long");
  memory.Write(*along, 0x00120034);
  EXPECT_EQ(memory.Read(*word), 0x34u);
  EXPECT_EQ(memory.Read(*ParseDeviceRef("1:3:D101", Drivers(), &error)), 0x12u);
  // Another station is another PLC.
  EXPECT_EQ(memory.Read(*ParseDeviceRef("1:4:D100", Drivers(), &error)), 0u);
}

TEST(DeviceMemory, LongIsLowWordThenHighWordAndBitsShareTheirWord) {
  DeviceMemory memory;
  const DeviceWord w100{0, 0, "100", false};
  const DeviceRef along{w100, DeviceType::kLong, 0};
  memory.Write(along, 0xABCD1234);
  EXPECT_EQ(memory.ReadWord(w100), 0x1234);
  EXPECT_EQ(memory.ReadWord(DeviceWord{0, 0, "101", false}), 0xABCD);
  EXPECT_EQ(memory.Read(along), 0xABCD1234u);

  const DeviceRef bit15{w100, DeviceType::kBit, 15};
  memory.Write(bit15, 0);
  EXPECT_EQ(memory.ReadWord(w100), 0x1234);
  memory.Write(bit15, 7);  // any non-zero value sets a bit
  EXPECT_EQ(memory.ReadWord(w100), 0x9234);
  EXPECT_EQ(memory.Read(bit15), 1u);
  // A word takes its low 16 bits only.
  memory.Write(DeviceRef{w100, DeviceType::kWord, 0}, 0x12345);
  EXPECT_EQ(memory.ReadWord(w100), 0x2345);
  EXPECT_EQ(memory.ReadWord(DeviceWord{0, 0, "101", false}), 0xABCD);
}

TEST(DeviceMemory, NextWordOfADriverFormCountsItsTrailingHexDigitsUp) {
  const struct {
    const char* stored;
    const char* next;
  } cases[] = {{"0A000064", "0A000065"}, {"0A0001FF", "0A000200"}, {"0a00000f", "0a000010"},
               {"D9", "DA"}, {"AREA", "AREB"}};
  for (const auto& c : cases)
    EXPECT_EQ(DeviceMemory::NextWord(DeviceWord{1, 0, c.stored, true}).stored, c.next) << c.stored;
  EXPECT_EQ(DeviceMemory::NextWord(DeviceWord{0, 0, "99", false}).stored, "100");
}

TEST(DeviceValues, DecodeAndEncodeBySizeSignAndFormat) {
  const struct {
    uint32_t raw;
    uint16_t size;
    bool isSigned;
    uint16_t format;
    int64_t value;
  } cases[] = {
      {0xFFFF, kSizeWord, true, kFormatDec, -1},
      {0xFFFF, kSizeWord, false, kFormatDec, 65535},
      {0x8000, kSizeWord, true, kFormatDec, -32768},
      {0xFFFFFFFF, kSizeLong, true, kFormatDec, -1},
      {0x80000000, kSizeLong, true, kFormatDec, -2147483648LL},
      {0xFFFFFFFF, kSizeLong, false, kFormatDec, 4294967295LL},
      {0x1234, kSizeWord, false, kFormatBcd, 1234},
      {0x12345678, kSizeLong, false, kFormatBcd, 12345678},
      {0xFFFF, kSizeWord, true, kFormatHex, 65535},  // HEX is never signed
      {0x00010005, kSizeWord, false, kFormatDec, 5},  // a word is 16 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeDeviceValue(c.raw, c.size, c.isSigned, c.format), c.value) << std::hex << c.raw;
    EXPECT_EQ(EncodeDeviceValue(c.value, c.size, c.format),
              c.raw & (c.size == kSizeLong ? 0xFFFFFFFFu : 0xFFFFu))
        << std::hex << c.raw;
  }
  // A BCD nibble above 9 counts with its face value, and BCD wraps in digits.
  EXPECT_EQ(DecodeDeviceValue(0x001A, kSizeWord, false, kFormatBcd), 20);
  EXPECT_EQ(EncodeDeviceValue(12345, kSizeWord, kFormatBcd), 0x2345u);
  EXPECT_EQ(EncodeDeviceValue(-1, kSizeWord, kFormatDec), 0xFFFFu);
}

TEST_F(DeviceRefs, BlocksResolveOnlyToWordsThePanelHas) {
  // A stored form the panel rules cannot have made names no word.
  TagAddressBlock bad = Block("100", 2);
  bad.SetAddressText("10X");
  EXPECT_FALSE(ResolveBlock(bad, 2, Drivers()));
  // A constant operand is no device.
  TagAddressBlock constant = Block("100", 2);
  constant.channel = 3;
  EXPECT_FALSE(ResolveBlock(constant, 2, Drivers()));
  // A station on the panel's own area is ignored.
  TagAddressBlock stationed = Block("100", 2);
  stationed.station = 7;
  const auto ref = ResolveBlock(stationed, 2, Drivers());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->word.station, 0);
  // Without the slots at hand, a plain word number on a channel is the
  // panel form and anything else the driver's; with them, the slot decides.
  CTagAddress d100(kSizeWord);
  d100.SetChannel(1);
  d100.SetAddress("D", "100", "D100");
  const TagAddressBlock driverBlock = d100.EncodeBlock(Drivers(), 2);
  ASSERT_TRUE(ResolveBlock(driverBlock, 2));
  EXPECT_EQ(*ResolveBlock(driverBlock, 2), *ResolveBlock(driverBlock, 2, Drivers()));
  TagAddressBlock ch2 = Block("100", 2);
  ch2.channel = 2;
  ASSERT_TRUE(ResolveBlock(ch2, 2));
  EXPECT_FALSE(ResolveBlock(ch2, 2)->word.driverForm);
  EXPECT_EQ(*ResolveBlock(ch2, 2), *ResolveBlock(ch2, 2, Drivers()));
  // A bit number past 15 would reach into another word.
  TagAddressBlock bit = Block("1230", 1);
  bit.driverValue = 16;
  EXPECT_FALSE(ResolveBlock(bit, 1, Drivers()));
}

}  // namespace
}  // namespace orx
