// CTagAddress: a block read from a file and written back without an edit keeps
// every one of its 62 bytes; panel memory bit addresses keep their bit across
// save and reopen; the channel buttons and the list text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "plc/CPlcDriver.h"
#include "tags/CTagAddress.h"

namespace orx {
namespace {

class RecordsCTagAddress : public testing::Test {
 protected:
  RecordsCTagAddress() : m_panel(0), m_ch1(1), m_ch2(2), m_slots(m_panel, m_ch1, m_ch2) {}

  CPlcDriver m_panel;
  CPlcDriver m_ch1;
  CPlcDriver m_ch2;
  DriverSlots m_slots;
};

TagAddressBlock Block(const std::string& stored, uint16_t dataSize, uint16_t driverValue,
                      uint16_t channel, uint16_t station = 0, uint16_t reserved = 0) {
  TagAddressBlock b;
  b.SetAddressText(stored);
  b.dataSize = dataSize;
  b.driverValue = driverValue;
  b.channel = channel;
  b.station = station;
  b.reserved = reserved;
  ResetToFullRange(b);
  return b;
}

std::vector<uint8_t> Bytes(const TagAddressBlock& b) {
  std::vector<uint8_t> out(TagAddressBlock::kSize);
  ByteWriter w(out);
  b.Encode(w, 0);
  return out;
}

struct RoundTripCase {
  const char* name;
  TagAddressBlock block;
  uint32_t valueSize;
  std::string shownAddress;
};

TEST_F(RecordsCTagAddress, DecodeThenEncodeGivesBackIdenticalBytes) {
  m_ch1.SetTypeCode(1);  // channel 1 has a PLC type (mode 3), no library loaded

  TagAddressBlock trailing = Block("12", kSizeBit, 15, 0);
  trailing.address[5] = 0x7E;  // a byte after the terminator
  TagAddressBlock full = Block(std::string(40, '9'), kSizeWord, 0, 0);
  TagAddressBlock odd = Block("77", kSizeWord, 0, 0);
  odd.format = 9;
  odd.isSigned = 5;
  odd.minimum = 0xDEADBEEF;
  odd.maximum = 3;

  const RoundTripCase cases[] = {
      {"panel bit 12F", Block("12", kSizeBit, 15, 0), 1, "12F"},
      {"panel bit of word 100", Block("100", kSizeBit, 0, 0), 1, "1000"},
      {"panel word", Block("123", kSizeWord, 0, 0), 2, "123"},
      {"panel dword", Block("898", kSizeLong, 0, 0), 4, "898"},
      {"word with a stray converter value", Block("5", kSizeWord, 9, 0), 2, "5"},
      {"leading zero", Block("0123", kSizeBit, 3, 0), 1, "0123"},
      {"hand-written text", Block("XYZ!", kSizeWord, 0, 0), 2, "XYZ!"},
      {"bit beyond F", Block("12", kSizeBit, 16, 0), 1, "12"},
      {"empty stored form", Block("", kSizeWord, 0, 0), 2, ""},
      {"new record text 00", Block("00", kSizeBit, 0, 0), 1, "00"},
      {"bytes after the terminator", trailing, 1, "12F"},
      {"forty digits", full, 2, std::string(40, '9')},
      {"non-zero reserved word", Block("7", kSizeWord, 0, 0, 0, 0xA5A5), 2, "7"},
      {"odd numeric fields", odd, 2, "77"},
      {"channel 1 with a PLC type", Block("5", kSizeBit, 4, 1, 17), 1, "54"},
      {"channel 2 without PLC", Block("42", kSizeBit, 10, 2, 3), 1, "42A"},
      {"constant operand", Block("-32768", kSizeWord, 0, 3), 2, "-32768"},
      {"unknown channel", Block("abc", kSizeWord, 0, 9, 4), 2, "abc"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    CTagAddress a;
    a.DecodeBlock(c.block, m_slots, c.valueSize);
    EXPECT_EQ(a.AddressText(), c.shownAddress);
    EXPECT_EQ(Bytes(a.EncodeBlock(m_slots, c.valueSize)), Bytes(c.block));
  }
}

TEST_F(RecordsCTagAddress, PanelBitAddressSurvivesSaveAndReopen) {
  CTagAddress typed(kSizeBit);
  typed.SetAddress("", "12F", "12F");
  bool encoded = false;
  const TagAddressBlock saved = typed.EncodeBlock(m_slots, 1, &encoded);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(saved.AddressText(), "12");  // the panel keeps the word number
  EXPECT_EQ(saved.driverValue, 15);      // and the bit beside it

  CTagAddress reopened(kSizeBit);
  reopened.DecodeBlock(saved, m_slots, 1);
  EXPECT_EQ(reopened.AddressText(), "12F");
  EXPECT_EQ(reopened.DisplayText(m_slots), "0-0-12F");

  // Saving again, even after the address was set to the same text, gives the
  // same block.
  reopened.SetAddress("", reopened.AddressText(), reopened.DisplayName());
  EXPECT_EQ(reopened.EncodeBlock(m_slots, 1), saved);
}

TEST_F(RecordsCTagAddress, AnEditedAddressGoesThroughTheConverter) {
  CTagAddress a(kSizeBit);
  a.DecodeBlock(Block("12", kSizeBit, 15, 0), m_slots, 1);
  a.SetAddress("", "1000", "1000");
  const TagAddressBlock b = a.EncodeBlock(m_slots, 1);
  EXPECT_EQ(b.AddressText(), "100");
  EXPECT_EQ(b.driverValue, 0);
}

TEST_F(RecordsCTagAddress, ChangedValueSizeIsConvertedAgainAndARefusalKeepsTheText) {
  CTagAddress a;
  a.DecodeBlock(Block("900", kSizeWord, 0, 0), m_slots, 2);
  EXPECT_EQ(a.EncodeBlock(m_slots, 2).AddressText(), "900");

  // As a double word, 900 is past the last start word 898.
  bool encoded = true;
  const TagAddressBlock asLong = a.EncodeBlock(m_slots, 4, &encoded);
  EXPECT_FALSE(encoded);
  EXPECT_EQ(asLong.AddressText(), "900");

  a.SetAddress("", "898", "898");
  EXPECT_EQ(a.EncodeBlock(m_slots, 4, &encoded).AddressText(), "898");
  EXPECT_TRUE(encoded);
}

TEST_F(RecordsCTagAddress, ChangedChannelIsConvertedAgain) {
  m_ch1.SetTypeCode(1);
  CTagAddress a;
  a.DecodeBlock(Block("0123", kSizeWord, 0, 0), m_slots, 2);
  a.SetChannel(1);
  // No longer the block that was read: the text is converted for channel 1.
  EXPECT_EQ(a.EncodeBlock(m_slots, 2).AddressText(), "123");
}

TEST_F(RecordsCTagAddress, ConstantOperandIsStoredAsTyped) {
  CTagAddress a;
  a.SetConstant("0x12");
  const TagAddressBlock b = a.EncodeBlock(m_slots, 2);
  EXPECT_EQ(b.channel, 3);
  EXPECT_EQ(b.AddressText(), "0x12");
  EXPECT_TRUE(a.IsConstant());
}

TEST_F(RecordsCTagAddress, ChannelButtons) {
  m_ch2.SetTypeCode(5);  // mode 3, but no library answers GetDefaultAddr

  CTagAddress a;
  a.SetAddress("", "77", "77");
  ASSERT_TRUE(a.SelectChannel(1, 7, m_slots, 2));
  EXPECT_EQ(a.Channel(), 1);
  EXPECT_EQ(a.Station(), 7);
  EXPECT_EQ(a.AddressText(), "0");

  a.SetAddress("", "77", "77");
  ASSERT_TRUE(a.SelectChannel(2, 3, m_slots, 2));
  EXPECT_EQ(a.Channel(), 2);
  EXPECT_EQ(a.Station(), 3);
  EXPECT_EQ(a.AddressText(), "0") << "a driver without a default leaves a usable address";

  a.SetAddress("", "77", "77");
  ASSERT_TRUE(a.SelectChannel(0, 9, m_slots, 2));
  EXPECT_EQ(a.Channel(), 0);
  EXPECT_EQ(a.Station(), 0) << "the panel's own memory has no stations";
  EXPECT_EQ(a.AddressText(), "0");
  EXPECT_EQ(a.AreaName(), "");

  a.SetAddress("", "77", "77");
  EXPECT_FALSE(a.SelectChannel(3, 1, m_slots, 2));
  EXPECT_EQ(a.AddressText(), "77");
  EXPECT_EQ(a.Channel(), 0);
}

TEST_F(RecordsCTagAddress, ListTextShowsTheAreaOnlyForAChannelWithADriver) {
  CTagAddress a;
  a.SelectChannel(1, 5, m_slots, 2);
  a.SetAddress("D", "100", "D100");
  EXPECT_EQ(a.DisplayText(m_slots), "1-5-100");
  m_ch1.SetTypeCode(1);
  EXPECT_EQ(a.DisplayText(m_slots), "1-5-D100");

  CTagAddress word;
  word.SetAddress("", "123", "123");
  EXPECT_EQ(word.DisplayText(m_slots), "0-0-123");
}

TEST_F(RecordsCTagAddress, NewBlockDefaults) {
  CTagAddress lamp(kSizeBit);
  const TagAddressBlock b = lamp.EncodeBlock(m_slots, 1);
  EXPECT_EQ(b.dataSize, kSizeBit);
  EXPECT_EQ(b.AddressText(), "0");  // "0" as a bit: bit 0 of word 0
  EXPECT_EQ(b.driverValue, 0);
  EXPECT_EQ(b.format, kFormatDec);
  EXPECT_EQ(b.maximum, 65535u);
  EXPECT_EQ(b.channel, 0);
}

// With a real driver library on channel 1 (the NX series driver built beside
// the program) the texts are the driver's, and the stored form is its own.
class RecordsCTagAddressDriver : public RecordsCTagAddress {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_ch1.Load(std::string(ORX_RUNTIME_DIR) + "/Protocols/nx_series.so"));
    m_ch1.SetTypeCode(0x0101);
    ASSERT_EQ(m_ch1.Mode(), kModeDriver);
  }
};

TEST_F(RecordsCTagAddressDriver, ChannelButtonTakesTheDriversDefaultAddress) {
  CTagAddress a;
  ASSERT_TRUE(a.SelectChannel(1, 4, m_slots, 2));
  EXPECT_EQ(a.AreaName(), "D");
  EXPECT_EQ(a.AddressText(), "0");
  EXPECT_EQ(a.DisplayName(), "D0");
  EXPECT_EQ(a.DisplayText(m_slots), "1-4-D0");

  CTagAddress lamp(kSizeBit);
  ASSERT_TRUE(lamp.SelectChannel(1, 0, m_slots, 1));
  EXPECT_EQ(lamp.AreaName(), "M");
}

TEST_F(RecordsCTagAddressDriver, AddressGoesThroughTheDriverBothWays) {
  CTagAddress lamp(kSizeBit);
  lamp.SelectChannel(1, 2, m_slots, 1);
  lamp.SetAddress("M", "100", "M100");
  bool encoded = false;
  const TagAddressBlock saved = lamp.EncodeBlock(m_slots, 1, &encoded);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(saved.AddressText(), "03000006");  // word 6 of the M area
  EXPECT_EQ(saved.driverValue, 4);             // holds M100 as its bit 4

  CTagAddress reopened(kSizeBit);
  reopened.DecodeBlock(saved, m_slots, 1);
  EXPECT_EQ(reopened.AreaName(), "M");
  EXPECT_EQ(reopened.AddressText(), "100");
  EXPECT_EQ(reopened.DisplayText(m_slots), "1-2-M100");
  EXPECT_EQ(Bytes(reopened.EncodeBlock(m_slots, 1)), Bytes(saved));
}

TEST_F(RecordsCTagAddressDriver, StoredFormTheDriverRefusesIsShownAndKept) {
  const TagAddressBlock odd = Block("not-nx", kSizeWord, 0, 1, 6);
  CTagAddress a;
  a.DecodeBlock(odd, m_slots, 2);
  EXPECT_EQ(a.AddressText(), "not-nx");
  EXPECT_EQ(Bytes(a.EncodeBlock(m_slots, 2)), Bytes(odd));

  // Typed text the driver cannot store is kept rather than lost.
  bool encoded = true;
  a.SetAddress("Q", "5", "Q5");
  const TagAddressBlock b = a.EncodeBlock(m_slots, 2, &encoded);
  EXPECT_FALSE(encoded);
  EXPECT_EQ(b.AddressText(), "5");
}

// A PLC type with bit 15 set leaves addressing to the panel even though it
// names a library: the Input Address dialog offers the panel memory form, so
// the record stores it by the panel's rules and reads it back the same way.
TEST_F(RecordsCTagAddressDriver, PanelFormChannelStoresByThePanelRulesDespiteItsLibrary) {
  m_ch1.SetTypeCode(0x8101);
  ASSERT_EQ(m_ch1.Mode(), kModeNoDriverSettings);
  ASSERT_TRUE(m_ch1.HasLibrary());
  CTagAddress lamp(kSizeBit);
  lamp.SetChannel(1);
  lamp.SetAddress("", "12F", "12F");
  bool encoded = false;
  const TagAddressBlock saved = lamp.EncodeBlock(m_slots, 1, &encoded);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(saved.AddressText(), "12");
  EXPECT_EQ(saved.driverValue, 15);

  CTagAddress reopened(kSizeBit);
  reopened.DecodeBlock(saved, m_slots, 1);
  EXPECT_EQ(reopened.AreaName(), "");
  EXPECT_EQ(reopened.AddressText(), "12F");
  EXPECT_EQ(Bytes(reopened.EncodeBlock(m_slots, 1)), Bytes(saved));

  // What the panel memory refuses is refused here too.
  CTagAddress word;
  word.SetChannel(1);
  word.SetAddress("", "1000", "1000");
  word.EncodeBlock(m_slots, 2, &encoded);
  EXPECT_FALSE(encoded);
}

}  // namespace
}  // namespace orx
