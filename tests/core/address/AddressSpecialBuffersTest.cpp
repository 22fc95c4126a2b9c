// The panel's special buffers. Invariants: 52 buffers on words 900..951 in
// list order; every name finds its own word and every word its own name; no
// ordinary word (or a name in the wrong case) finds a buffer.
#include <gtest/gtest.h>

#include <set>

#include "plc/SpecialBuffers.h"

namespace orx {
namespace {

TEST(AddressSpecialBuffers, ListOrderAndNames) {
  const auto all = SpecialBuffers::All();
  ASSERT_EQ(all.size(), 52u);
  struct Spot {
    size_t index;
    const char* name;
    uint16_t word;
  };
  const Spot spots[] = {
      {0, "RTC_C_Y", 900},      {5, "RTC_SEC", 905},      {15, "RESERVED", 915},
      {28, "KEY_F1", 928},      {38, "W_RTC_DATA_ERR", 938}, {43, "W_1S", 943},
      {47, "W_60S", 947},       {51, "CALC_H_ERR", 951},
  };
  for (const Spot& s : spots) {
    EXPECT_EQ(all[s.index].name, s.name) << s.index;
    EXPECT_EQ(all[s.index].word, s.word) << s.index;
  }
}

TEST(AddressSpecialBuffers, EveryEntryFindsItselfByNameAndWord) {
  std::set<std::string_view> names;
  for (const SpecialBuffer& b : SpecialBuffers::All()) {
    EXPECT_TRUE(names.insert(b.name).second) << "duplicate " << b.name;
    EXPECT_LT(b.name.size(), SpecialBuffers::kNameFieldSize);
    EXPECT_EQ(SpecialBuffers::FindByName(b.name), &b);
    EXPECT_EQ(SpecialBuffers::FindByWord(b.word), &b);
    EXPECT_EQ(&SpecialBuffers::All()[static_cast<size_t>(SpecialBuffers::IndexOfWord(b.word))], &b);
  }
}

TEST(AddressSpecialBuffers, OtherWordsAndNamesFindNothing) {
  for (unsigned word : {0u, 123u, 899u, 952u, 999u, 65536u + 905u})
    EXPECT_EQ(SpecialBuffers::FindByWord(word), nullptr) << word;
  EXPECT_EQ(SpecialBuffers::IndexOfWord(899), -1);
  EXPECT_EQ(SpecialBuffers::IndexOfWord(952), -1);
  for (const char* name : {"", "rtc_sec", "RTC_SEC ", " RTC_SEC", "RTC_SE", "905"})
    EXPECT_EQ(SpecialBuffers::FindByName(name), nullptr) << '"' << name << '"';
}

}  // namespace
}  // namespace orx
