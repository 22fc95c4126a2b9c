// The panel-memory address rules a slot without a driver library follows.
// Invariants: a bit text is a decimal word 0..999 followed by one hex digit;
// a word is 0..999, a double word 0..898; the whole text is validated, and a
// valid text always builds a stored form that shows again as the same address.
#include <gtest/gtest.h>

#include "plc/BuiltinAddressRules.h"
#include "plc/CPlcDriver.h"

namespace orx {
namespace {

struct ValidCase {
  uint32_t type;
  const char* text;
  bool valid;
  const char* normal;  // the rewritten text when valid
};

TEST(PlcBuiltinRules, ValidCheckTable) {
  const ValidCase cases[] = {
      {kPlcBit, "999F", true, "999F"},
      {kPlcBit, "12f", true, "12F"},
      {kPlcBit, "1000", true, "1000"},   // word 100, bit 0
      {kPlcBit, "0012F", true, "0012F"},  // the word part stays as typed
      {kPlcBit, "F", true, "0F"},        // no word digits: word 0
      {kPlcBit, "100G", false, ""},
      {kPlcBit, "1000F", false, ""},     // word 1000
      {kPlcBit, "", false, ""},
      {kPlcBit, "1A2F", false, ""},      // the word part must be decimal
      {kPlcBit, "-12F", false, ""},
      {kPlcBit, "000000000000000012F", true, "000000000000000012F"},   // 19 characters
      {kPlcBit, "0000000000000000012F", false, ""},                    // 20 characters
      {kPlcBit, "99999999999999999999F", false, ""},
      {kPlcWord, "0", true, "0"},
      {kPlcWord, "999", true, "999"},
      {kPlcWord, "1000", false, ""},
      {kPlcWord, "", false, ""},
      {kPlcWord, "12A", false, ""},
      {kPlcWord, " 12", false, ""},
      // Would wrap to 0 in 32 bits if the value were not capped while read.
      {kPlcWord, "4294967296", false, ""},
      {kPlcDword, "898", true, "898"},
      {kPlcDword, "899", false, ""},
      {kPlcDword, "", false, ""},
      {3, "1", false, ""},
      {0, "1", false, ""},
  };
  for (const ValidCase& c : cases) {
    std::string text = c.text;
    int32_t result = builtin::ValidCheck(c.type, text);
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text \"" + c.text + "\"");
    if (c.valid) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(text, c.normal);
    } else {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(text, c.text);  // a refused text is left as typed
    }
  }
}

struct DownCase {
  uint32_t type;
  const char* text;
  int32_t result;
  const char* stored;
  uint16_t bit;
};

TEST(PlcBuiltinRules, BuildDownAddrTable) {
  const DownCase cases[] = {
      {kPlcBit, "12F", 2, "12", 15},
      {kPlcBit, "1000", 2, "100", 0},
      {kPlcBit, "9280", 2, "928", 0},
      {kPlcBit, "f", 2, "0", 15},
      {kPlcWord, "123", 2, "123", 0},
      {kPlcDword, "898", 2, "898", 0},
      // The whole text is validated, not its first four characters: "00012"
      // is word 12 (not word 1) and "0001X" is refused.
      {kPlcWord, "00012", 2, "12", 0},
      {kPlcWord, "0001X", -1, "", 0},
      {kPlcBit, "0012F", 2, "12", 15},
      {kPlcBit, "100G", -1, "", 0},
      {kPlcWord, "1000", -1, "", 0},
      {kPlcDword, "899", -1, "", 0},
  };
  for (const DownCase& c : cases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " text \"" + c.text + "\"");
    uint16_t bit = 0xBEEF;
    std::string stored = "previous";
    EXPECT_EQ(builtin::BuildDownAddr(c.type, c.text, &bit, &stored), c.result);
    EXPECT_EQ(stored, c.stored);
    if (c.result == 2) {
      EXPECT_EQ(bit, c.bit);
    }
  }
}

struct UpCase {
  uint32_t type;
  const char* stored;
  uint16_t bit;
  int32_t result;
  const char* text;
};

TEST(PlcBuiltinRules, BuildUpAddrTable) {
  const UpCase cases[] = {
      {kPlcBit, "123", 10, 2, "123A"},
      {kPlcBit, "0", 0, 2, "00"},
      {kPlcWord, "905", 0, 2, "905"},
      {kPlcWord, "0012", 0, 2, "12"},
      {kPlcDword, "898", 0, 2, "898"},
      {kPlcWord, "12G", 0, 3, ""},
      {kPlcWord, "-1", 0, 3, ""},
      {kPlcWord, "1 2", 0, 3, ""},
      // Hex letters pass the character test; reading stops at the first one.
      {kPlcWord, "1A", 0, 2, "1"},
      {kPlcWord, "A1", 0, 2, "0"},
      // A damaged, over-long number is shown as it is, not wrapped.
      {kPlcWord, "99999999999999999999", 0, 2, "99999999999999999999"},
  };
  for (const UpCase& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    std::string text;
    EXPECT_EQ(builtin::BuildUpAddr(c.type, c.stored, &text, c.bit), c.result);
    EXPECT_EQ(text, c.text);
  }
}

TEST(PlcBuiltinRules, EveryValidAddressRoundTrips) {
  for (uint32_t type : {kPlcBit, kPlcWord, kPlcDword}) {
    const unsigned last = type == kPlcDword ? 898 : 999;
    for (unsigned word = 0; word <= last; ++word) {
      for (unsigned bit = 0; bit < (type == kPlcBit ? 16u : 1u); ++bit) {
        char text[16];
        if (type == kPlcBit)
          std::snprintf(text, sizeof text, "%u%X", word, bit);
        else
          std::snprintf(text, sizeof text, "%u", word);
        uint16_t bitNumber = 0;
        std::string stored;
        ASSERT_EQ(builtin::BuildDownAddr(type, text, &bitNumber, &stored), 2) << text;
        std::string shown;
        ASSERT_EQ(builtin::BuildUpAddr(type, stored, &shown, bitNumber), 2) << text;
        ASSERT_EQ(shown, text);
      }
    }
  }
}

}  // namespace
}  // namespace orx
