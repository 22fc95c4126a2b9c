// The project's own NX driver libraries, loaded from Protocols/ beside the
// program as the editor loads them. Invariants: the area lists and read-only
// areas are the NX family's; every valid address is normalised and its stored
// form shows again as the same area and normalised text; invalid texts are
// refused with a non-zero result; NX leaves the port settings to the user and
// the Link-S module fixes them.
#include <gtest/gtest.h>

#include <cctype>

#include "plc/CPlcDriver.h"

namespace orx {
namespace {

// Both NX libraries are looked up in the Protocols folder under the runtime directory, the same
// folder the slot tests load from.
const std::string kProtocols = ORX_RUNTIME_DIR "/Protocols/";

class PlcNxDriver : public ::testing::TestWithParam<const char*> {
 protected:
  // A failed ASSERT here ends SetUp, so the test body does not run and the loader's error text is
  // printed. SetTypeCode(1) on channel 1 puts the slot in kModeDriver.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_slot.Load(kProtocols + GetParam(), &error)) << error;
    m_slot.SetTypeCode(1);
  }
  // Channel 1 is used because a slot on channel 0 refuses every library.
  CPlcDriver m_slot{1};
};

TEST_P(PlcNxDriver, AreaLists) {
  using V = std::vector<std::string>;
  EXPECT_EQ(m_slot.GetTypeAreaList(kPlcBit), (V{"X", "Y", "M", "L", "T", "C", "D"}));
  EXPECT_EQ(m_slot.GetTypeAreaList(kPlcWord), (V{"D", "W", "TN", "CN", "SD"}));
  EXPECT_EQ(m_slot.GetTypeAreaList(kPlcDword), (V{"D", "W"}));
  // Type 3 is none of bit, word or double word, so the list is empty.
  EXPECT_TRUE(m_slot.GetTypeAreaList(3).empty());
}

TEST_P(PlcNxDriver, ReadOnlyAreas) {
  struct Case {
    uint32_t type;
    const char* area;
    int32_t result;
    bool readOnly;
  };
  const Case cases[] = {
      {kPlcBit, "X", 1, true},   {kPlcBit, "Y", 1, false},  {kPlcBit, "T", 1, true},
      {kPlcBit, "C", 1, true},   {kPlcBit, "M", 1, false},  {kPlcWord, "SD", 1, true},
      {kPlcWord, "D", 1, false}, {kPlcDword, "W", 1, false},
      {kPlcWord, "X", 0, false},  // not a word area: no answer
      {kPlcBit, "Q", 0, false},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected flag proves the call wrote it, including the
    // unanswered cases, where it must end up false.
    bool readOnly = !c.readOnly;
    EXPECT_EQ(m_slot.GetAreaReadOnly(c.type, c.area, &readOnly), c.result) << c.area;
    EXPECT_EQ(readOnly, c.readOnly) << c.area;
  }
}

struct AddressCase {
  uint32_t type;
  const char* area;
  const char* text;
  const char* normal;  // nullptr: invalid
};

// Bit texts in X end in one hex bit digit after the word, so "1f" is word 1, bit 15; D bits take a
// decimal word, a dot and one hex digit. Leading zeros are dropped from the normalised text, and
// the area name may be lower case.
const AddressCase kAddressCases[] = {
    {kPlcBit, "X", "1f", "1F"},
    {kPlcBit, "X", "007FF", "7FF"},
    {kPlcBit, "X", "800", nullptr},
    {kPlcBit, "Y", "0", "0"},
    {kPlcBit, "M", "8191", "8191"},
    {kPlcBit, "M", "8192", nullptr},
    {kPlcBit, "M", "1A", nullptr},
    {kPlcBit, "m", "0100", "100"},
    {kPlcBit, "L", "", nullptr},
    {kPlcBit, "T", "511", "511"},
    {kPlcBit, "D", "100.f", "100.F"},
    {kPlcBit, "D", "0009999.0", "9999.0"},
    {kPlcBit, "D", "100", nullptr},
    {kPlcBit, "D", "100.10", nullptr},
    {kPlcBit, "D", ".1", nullptr},
    {kPlcBit, "D", "10000.0", nullptr},
    {kPlcWord, "D", "9999", "9999"},
    {kPlcWord, "D", "10000", nullptr},
    {kPlcWord, "D", "99999999999999999999", nullptr},
    {kPlcWord, "W", "1fff", "1FFF"},
    {kPlcWord, "W", "2000", nullptr},
    {kPlcWord, "W", "G", nullptr},
    {kPlcWord, "TN", "12", "12"},
    {kPlcWord, "SD", "1023", "1023"},
    {kPlcWord, "D", " 1", nullptr},
    {kPlcWord, "Q", "1", nullptr},
    {kPlcDword, "D", "9998", "9998"},
    {kPlcDword, "D", "101", nullptr},  // odd start
    {kPlcDword, "W", "1ffe", "1FFE"},
    {kPlcDword, "W", "1FFF", nullptr},
    {3, "D", "1", nullptr},
};

TEST_P(PlcNxDriver, ValidCheckAndRoundTrip) {
  for (const AddressCase& c : kAddressCases) {
    SCOPED_TRACE(std::string(c.area) + " \"" + c.text + "\" type " + std::to_string(c.type));
    std::string text = c.text;
    int32_t valid = m_slot.ValidCheck(c.type, c.area, text);
    uint16_t bit = 0;
    std::string stored;
    // The raw case text, not the text ValidCheck rewrote, goes to BuildDownAddr, so the two calls
    // are checked independently on the same input.
    int32_t down = m_slot.BuildDownAddr(c.type, c.area, c.text, &bit, &stored);
    if (!c.normal) {
      EXPECT_NE(valid, 0);
      EXPECT_EQ(text, c.text);
      EXPECT_NE(down, 0);
      EXPECT_EQ(stored, "");
      continue;
    }
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(text, c.normal);
    ASSERT_EQ(down, 0);
    // Every valid address stores as 8 characters, whatever its area or type.
    EXPECT_EQ(stored.size(), 8u);
    std::string area, shown;
    ASSERT_EQ(m_slot.BuildUpAddr(c.type, stored, &area, &shown, bit), 0) << stored;
    std::string upperArea = c.area;
    // The area comes back upper case, so "m" is compared as "M".
    for (char& ch : upperArea) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(area, upperArea);
    EXPECT_EQ(shown, c.normal);
  }
}

TEST_P(PlcNxDriver, StoredFormKeepsTheWordAndBit) {
  uint16_t bit = 0;
  std::string stored;
  ASSERT_EQ(m_slot.BuildDownAddr(kPlcBit, "X", "1F", &bit, &stored), 0);
  // The stored form reads as two hex digits for the area and six for the word: 01 is X. In
  // "10000064", 10 is D and 0x64 is word 100. The bit travels separately.
  EXPECT_EQ(stored, "01000001");  // X, word 1
  EXPECT_EQ(bit, 15);
  ASSERT_EQ(m_slot.BuildDownAddr(kPlcBit, "D", "100.3", &bit, &stored), 0);
  EXPECT_EQ(stored, "10000064");
  EXPECT_EQ(bit, 3);
  ASSERT_EQ(m_slot.BuildDownAddr(kPlcWord, "W", "1A0", &bit, &stored), 0);
  EXPECT_EQ(stored, "110001A0");
}

TEST_P(PlcNxDriver, DamagedStoredFormsAreRefused) {
  struct Case {
    uint32_t type;
    const char* stored;
    uint16_t bit;
  };
  // These are stored forms 7 and 9 characters long, a non-hex digit, an unknown area code, a bit
  // area asked for as a word, an out-of-range word, an odd double-word start, and bit numbers past
  // 15. In "10002710", 0x2710 is 10000.
  const Case cases[] = {
      {kPlcWord, "", 0},          {kPlcWord, "1000006", 0},   {kPlcWord, "100000640", 0},
      {kPlcWord, "1000006G", 0},  {kPlcWord, "7F000001", 0},  // unknown area code
      {kPlcWord, "01000001", 0},  // X is not a word area
      {kPlcWord, "10002710", 0},  // D10000
      {kPlcDword, "10000065", 0},  // odd start
      {kPlcBit, "01000080", 0},   // X800
      {kPlcBit, "01000001", 16},  // bit number past 15
      {kPlcBit, "10000064", 16},
  };
  for (const Case& c : cases) {
    std::string area, shown;
    EXPECT_NE(m_slot.BuildUpAddr(c.type, c.stored, &area, &shown, c.bit), 0) << c.stored;
    // A refused stored form leaves both outputs empty rather than half filled.
    EXPECT_EQ(area, "") << c.stored;
    EXPECT_EQ(shown, "") << c.stored;
  }
}

TEST_P(PlcNxDriver, DefaultAddressesAreWritableAndStorable) {
  for (uint32_t type : {kPlcBit, kPlcWord, kPlcDword}) {
    std::string area, text;
    ASSERT_EQ(m_slot.GetDefaultAddr(type, &area, &text), 0);
    EXPECT_EQ(area, type == kPlcBit ? "M" : "D");
    EXPECT_EQ(text, "0");
    bool readOnly = true;
    // The default area must answer as known and writable, so a new tag never starts on a read-only
    // area.
    EXPECT_EQ(m_slot.GetAreaReadOnly(type, area, &readOnly), 1);
    EXPECT_FALSE(readOnly);
    uint16_t bit = 0;
    std::string stored;
    EXPECT_EQ(m_slot.BuildDownAddr(type, area, text, &bit, &stored), 0);
  }
  std::string area, text;
  // A type outside bit, word and double word has no default and leaves the area empty.
  EXPECT_NE(m_slot.GetDefaultAddr(3, &area, &text), 0);
  EXPECT_EQ(area, "");
}

// Every TEST_P above runs once against each library.
INSTANTIATE_TEST_SUITE_P(PlcNx, PlcNxDriver,
                         ::testing::Values("nx_series.so", "nx_links.so"));

TEST(PlcNxLibraries, TransSizeAndCommSettings) {
  CPlcDriver series(1), link(2);
  ASSERT_TRUE(series.Load(kProtocols + "nx_series.so"));
  ASSERT_TRUE(link.Load(kProtocols + "nx_links.so"));
  EXPECT_EQ(series.GetTransSize(), 64u);
  EXPECT_EQ(link.GetTransSize(), 32u);

  PlcCommSetting setting;
  // The value 7 is a sentinel: a library that does not fix the settings must leave the struct
  // untouched.
  setting.baudIndex = 7;
  EXPECT_FALSE(CPlcDriver::QueryFixedCommSetting(kProtocols + "nx_series.so", &setting));
  EXPECT_EQ(setting.baudIndex, 7);

  // The same struct is reused, so the values checked next can only have come from the Link-S
  // library.
  ASSERT_TRUE(CPlcDriver::QueryFixedCommSetting(kProtocols + "nx_links.so", &setting));
  EXPECT_EQ(setting.baudIndex, 4);
  EXPECT_EQ(setting.dataBits, 0);
  EXPECT_EQ(setting.stopBits, 0);
  EXPECT_EQ(setting.parity, 1);
}

TEST(PlcNxLibraries, SlotsAreIndependent) {
  // Both channels may hold the same family's libraries at once; RTLD_LOCAL
  // keeps each slot's exports its own.
  CPlcDriver ch1(1), ch2(2);
  ASSERT_TRUE(ch1.Load(kProtocols + "nx_series.so"));
  ASSERT_TRUE(ch2.Load(kProtocols + "nx_links.so"));
  EXPECT_EQ(ch1.GetTransSize(), 64u);
  EXPECT_EQ(ch2.GetTransSize(), 32u);
  ch2.Unload();
  EXPECT_EQ(ch1.GetTransSize(), 64u);
  // The unloaded slot falls back to the panel memory rules and their transfer size of 1, while the
  // other slot keeps its own library.
  EXPECT_EQ(ch2.GetTransSize(), 1u);
}

}  // namespace
}  // namespace orx
