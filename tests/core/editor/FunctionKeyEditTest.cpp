// A function key record as the Function Key Property dialog edits it: the
// function change rule, the value check against the block's range, and the
// record OK hands back (address through the channel's converter).
#include <gtest/gtest.h>

#include "editor/FunctionKeyEdit.h"

namespace orx {
namespace {

// Only RecordWithChannelDriver loads this driver, into channel 1; every other test runs with no
// driver loaded in any slot.
const std::string kNxSeries = ORX_RUNTIME_DIR "/Protocols/nx_series.so";

// Each test builds a FunctionKeyEdit over a record and three driver slots: the panel as slot 0 and
// channels 1 and 2.
class FunctionKeyEditTest : public ::testing::Test {
 protected:
  // A default record with address text "0"; NoneAfterAnotherFunctionIsAFreshRecord expects a key
  // set back to no function to equal exactly this.
  FunctionKeyRecord Fresh() const {
    FunctionKeyRecord r;
    r.address.SetAddressText("0");
    return r;
  }
  // Members are built in declaration order, so the three drivers exist before m_slots is built
  // from them.
  CPlcDriver m_panel{0}, m_ch1{1}, m_ch2{2};
  DriverSlots m_slots{m_panel, m_ch1, m_ch2};
};

// Indices 0 to 3 name F1 to F4 and 4 to 7 the arrow keys; any index outside 0 to 7, above or
// below, gives an empty title.
TEST_F(FunctionKeyEditTest, Titles) {
  EXPECT_EQ(FunctionKeyEdit::Title(0), "[ Function Key F1 ]");
  EXPECT_EQ(FunctionKeyEdit::Title(3), "[ Function Key F4 ]");
  EXPECT_EQ(FunctionKeyEdit::Title(4), "[ Function Key Upward ]");
  EXPECT_EQ(FunctionKeyEdit::Title(7), "[ Function Key Rightward ]");
  EXPECT_EQ(FunctionKeyEdit::Title(8), "");
  EXPECT_EQ(FunctionKeyEdit::Title(-1), "");
}

// Switching to a different function resets value, password, data size, format, range and address,
// while choosing the current function again changes nothing.
TEST_F(FunctionKeyEditTest, ChangingFunctionStartsTheKeyAfresh) {
  FunctionKeyEdit edit(Fresh(), m_slots);
  ASSERT_TRUE(edit.SetFunction(kKeyBit));
  EXPECT_EQ(edit.Value(), kBitMomentaryOn);
  EXPECT_EQ(edit.Address().DataSize(), kSizeBit);
  edit.SetBitAction(kBitToggle);
  edit.SetUsePassword(true);

  // Choosing the same function again keeps what was set.
  ASSERT_TRUE(edit.SetFunction(kKeyBit));
  EXPECT_EQ(edit.Value(), kBitToggle);
  EXPECT_TRUE(edit.UsePassword());

  // Leaving the bit function drops the toggle action and the password: a drive-out key starts at
  // value 0 with a word-sized address.
  ASSERT_TRUE(edit.SetFunction(kKeyDriveOut));
  EXPECT_EQ(edit.Value(), 0u);
  EXPECT_FALSE(edit.UsePassword());
  EXPECT_EQ(edit.Address().DataSize(), kSizeWord);
  edit.SetDataSize(kSizeLong);
  edit.SetFormat(kFormatHex);
  ASSERT_TRUE(edit.SetValueText("ABCD"));

  // Coming back to bit throws away the long size, HEX format and value "ABCD"; the address text
  // returns to "0".
  ASSERT_TRUE(edit.SetFunction(kKeyBit));
  EXPECT_EQ(edit.Value(), kBitMomentaryOn);
  EXPECT_EQ(edit.Address().DataSize(), kSizeBit);
  EXPECT_EQ(edit.Address().Format(), kFormatDec);
  EXPECT_EQ(edit.Address().Maximum(), 65535u);
  EXPECT_EQ(edit.Address().AddressText(), "0");

  // Function 6 is refused and the previous function stays.
  EXPECT_FALSE(edit.SetFunction(6));
  EXPECT_EQ(edit.Function(), kKeyBit);
}

TEST_F(FunctionKeyEditTest, ValueCheckFollowsFunctionFormatAndRange) {
  struct Case {
    uint16_t function;
    uint16_t dataSize;
    uint16_t format;
    bool sign;
    const char* text;
    bool ok;
    uint32_t stored;
  };
  // The stored column is the 32-bit pattern CheckValue writes: a signed word -32768 comes out
  // sign-extended as 0xFFFF8000, and a signed long -2147483648 as 0x80000000. A screen key accepts
  // 999 but not 1000.
  const Case cases[] = {
      {kKeyScreen, kSizeWord, kFormatDec, false, "999", true, 999},
      {kKeyScreen, kSizeWord, kFormatDec, false, "1000", false, 0},
      {kKeyScreen, kSizeWord, kFormatDec, false, "-1", false, 0},
      {kKeyScreen, kSizeWord, kFormatDec, false, "", false, 0},
      {kKeyScreen, kSizeWord, kFormatDec, false, "12a", false, 0},
      {kKeyDriveOut, kSizeWord, kFormatDec, false, "65535", true, 65535},
      {kKeyDriveOut, kSizeWord, kFormatDec, false, "65536", false, 0},
      {kKeyDriveOut, kSizeWord, kFormatDec, false, "-1", false, 0},
      {kKeyDriveOut, kSizeWord, kFormatDec, true, "-32768", true, 0xFFFF8000u},
      {kKeyDriveOut, kSizeWord, kFormatDec, true, "-32769", false, 0},
      {kKeyDriveOut, kSizeWord, kFormatDec, true, "32767", true, 32767},
      {kKeyDriveOut, kSizeWord, kFormatDec, true, "40000", false, 0},
      {kKeyDriveOut, kSizeLong, kFormatDec, true, "-2147483648", true, 0x80000000u},
      {kKeyDriveOut, kSizeLong, kFormatDec, false, "4294967295", true, 0xFFFFFFFFu},
      {kKeyDriveOut, kSizeLong, kFormatDec, false, "99999999999", false, 0},
      {kKeyIncrement, kSizeWord, kFormatHex, false, "FFFF", true, 0xFFFF},
      {kKeyIncrement, kSizeWord, kFormatHex, false, "10000", false, 0},
      {kKeyDecrement, kSizeLong, kFormatHex, false, "ffffffff", true, 0xFFFFFFFFu},
      {kKeyDecrement, kSizeLong, kFormatHex, false, "-1", false, 0},
      {kKeyDecrement, kSizeLong, kFormatHex, false, "G", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " function " + std::to_string(c.function));
    FunctionKeyEdit edit(Fresh(), m_slots);
    edit.SetFunction(c.function);
    // Screen keys skip the size, format and sign setters, so their check depends on the function
    // alone.
    if (c.function != kKeyScreen) {
      edit.SetDataSize(c.dataSize);
      edit.SetFormat(c.format);
      edit.SetSigned(c.sign);
    }
    // v is compared only for accepted text; after a refusal its value is not checked.
    uint32_t v = 0;
    EXPECT_EQ(edit.CheckValue(c.text, &v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.stored);
    }
  }
}

// Choosing HEX turns signed off and disables the sign box, so a later SetSigned(true) is ignored
// and the range falls back to unsigned word, 0 to 0xFFFF.
TEST_F(FunctionKeyEditTest, HexClearsSignAndRangeFollows) {
  FunctionKeyEdit edit(Fresh(), m_slots);
  edit.SetFunction(kKeyDriveOut);
  edit.SetSigned(true);
  // Minimum is held as an unsigned 32-bit value; the cast reads it back as the signed word limit.
  EXPECT_EQ(static_cast<int32_t>(edit.Address().Minimum()), -32768);
  edit.SetFormat(kFormatHex);
  EXPECT_FALSE(edit.Address().IsSigned());
  EXPECT_FALSE(edit.SignEnabled());
  edit.SetSigned(true);  // the box is disabled with HEX
  EXPECT_FALSE(edit.Address().IsSigned());
  EXPECT_EQ(edit.Address().Minimum(), 0u);
  EXPECT_EQ(edit.Address().Maximum(), 0xFFFFu);
}

// The record's own range of 10 to 20 is narrower than a word's; both bounds are inclusive, so 20
// passes while 9 and 21 fail.
TEST_F(FunctionKeyEditTest, NarrowerRangeFromTheRecordIsChecked) {
  FunctionKeyRecord r = Fresh();
  r.word64 = kKeyDriveOut;
  r.address.minimum = 10;
  r.address.maximum = 20;
  FunctionKeyEdit edit(r, m_slots);
  EXPECT_FALSE(edit.CheckValue("9"));
  EXPECT_TRUE(edit.CheckValue("20"));
  EXPECT_FALSE(edit.CheckValue("21"));
}

TEST_F(FunctionKeyEditTest, RecordEncodesTheAddressAtTheKeysValueSize) {
  FunctionKeyEdit edit(Fresh(), m_slots);
  edit.SetFunction(kKeyBit);
  // With no driver in slot 0, "12F" is kept as word "12" plus bit 15 (hex F) in driverValue;
  // word62 holds the password flag and dword66 the bit action.
  edit.SetAddress("", "12F", "12F");
  edit.SetUsePassword(true);
  edit.SetBitAction(kBitOn);
  bool encoded = false;
  const FunctionKeyRecord bit = edit.Record(&encoded);
  EXPECT_TRUE(encoded);
  EXPECT_EQ(bit.address.AddressText(), "12");
  EXPECT_EQ(bit.address.driverValue, 15);
  EXPECT_EQ(bit.address.dataSize, kSizeBit);
  EXPECT_EQ(bit.word62, 1);
  EXPECT_EQ(bit.word64, kKeyBit);
  EXPECT_EQ(bit.dword66, kBitOn);

  // Read back, the key shows the same address text.
  FunctionKeyEdit again(bit, m_slots);
  // Building an edit from the encoded record reassembles "12F", and encoding it again gives an
  // identical record.
  EXPECT_EQ(again.Address().AddressText(), "12F");
  EXPECT_EQ(again.Record(), bit);
}

TEST_F(FunctionKeyEditTest, RecordWithChannelDriver) {
  std::string error;
  // Channel 1 gets a real driver, so Record must produce the address text the driver's
  // BuildDownAddr gives for D100 at double-word size.
  ASSERT_TRUE(m_ch1.Load(kNxSeries, &error)) << error;
  m_ch1.SetTypeCode(1);
  FunctionKeyEdit edit(Fresh(), m_slots);
  edit.SetFunction(kKeyDriveOut);
  ASSERT_TRUE(edit.SelectChannel(1, 7));
  EXPECT_EQ(edit.Address().Station(), 7);
  edit.SetStation(9);
  edit.SetDataSize(kSizeLong);
  edit.SetAddress("D", "100", "D100");
  const FunctionKeyRecord r = edit.Record();

  // BuildDownAddr fills bit as well, but only the stored text is compared.
  uint16_t bit = 0;
  std::string stored;
  m_ch1.BuildDownAddr(kPlcDword, "D", "100", &bit, &stored);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(r.address.AddressText(), stored);
  EXPECT_EQ(r.address.channel, 1);
  EXPECT_EQ(r.address.station, 9);
  EXPECT_EQ(r.address.dataSize, kSizeLong);

  // "S" takes the station back to 0 and the address to "0".
  ASSERT_TRUE(edit.SelectChannel(0, 9));
  EXPECT_EQ(edit.Address().Station(), 0);
  EXPECT_EQ(edit.Address().AddressText(), "0");
  edit.SetStation(5);
  EXPECT_EQ(edit.Address().Station(), 0);
}

// Address 905 is shown by its buffer name only at word size; at long size the plain number is
// shown.
TEST_F(FunctionKeyEditTest, SpecialBufferNameFollowsDataSize) {
  FunctionKeyEdit edit(Fresh(), m_slots);
  edit.SetFunction(kKeyDriveOut);
  edit.SetAddress("", "905", "RTC_SEC");
  edit.SetDataSize(kSizeLong);  // a double word is never named
  EXPECT_EQ(edit.AddressDisplay(), "905");
  edit.SetDataSize(kSizeWord);
  EXPECT_EQ(edit.AddressDisplay(), "RTC_SEC");
}

// With unknown function 77 any value text passes the check, and Record returns the record
// unchanged, junk address and all.
TEST_F(FunctionKeyEditTest, DamagedRecordIsKeptAsRead) {
  FunctionKeyRecord r = Fresh();
  r.word64 = 77;  // no such function
  r.dword66 = 1234;
  r.address.SetAddressText("junk");
  FunctionKeyEdit edit(r, m_slots);
  EXPECT_TRUE(edit.CheckValue("anything"));
  EXPECT_EQ(edit.Record(), r);
}

// Choosing none from a screen key that had a password and a value gives the same record as
// Fresh().
TEST_F(FunctionKeyEditTest, NoneAfterAnotherFunctionIsAFreshRecord) {
  FunctionKeyRecord r = Fresh();
  r.word64 = kKeyScreen;
  r.word62 = 1;
  r.dword66 = 12;
  FunctionKeyEdit edit(r, m_slots);
  edit.SetFunction(kKeyNone);
  EXPECT_EQ(edit.Record(), Fresh());
}

}  // namespace
}  // namespace orx
