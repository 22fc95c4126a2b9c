/*
 * Holds the special buffers as one constant table of name and word pairs. Compile-time checks make
 * sure the words run without a gap from kFirstWord to kLastWord and that every name fits the
 * panel's field. Because of that, a word maps to its entry by subtraction alone, while a name
 * lookup scans the table.
 */
#include "plc/SpecialBuffers.h"

#include <array>

namespace orx {

namespace {

constexpr std::array<SpecialBuffer, SpecialBuffers::kCount> kBuffers{{
    {"RTC_C_Y", 900},       {"RTC_MON", 901},      {"RTC_DAY", 902},       {"RTC_HOUR", 903},
    {"RTC_MIN", 904},       {"RTC_SEC", 905},      {"RTC_WEEK", 906},      {"SCAN_MAX", 907},
    {"SCAN_MIN", 908},      {"SCAN_CUR", 909},     {"HMI_TYPE", 910},      {"HMI_VER", 911},
    {"VER_C_Y", 912},       {"VER_M_D", 913},      {"CUR_SCR", 914},       {"RESERVED", 915},
    {"COM1_COUNT", 916},    {"COM1_ERROR", 917},   {"COM2_COUNT", 918},    {"COM2_ERROR", 919},
    {"KEY_ESC", 920},       {"KEY_ALM", 921},      {"KEY_UP", 922},        {"KEY_DOWN", 923},
    {"KEY_LEFT", 924},      {"KEY_RIGHT", 925},    {"KEY_SET", 926},       {"KEY_ENT", 927},
    {"KEY_F1", 928},        {"KEY_F2", 929},       {"KEY_F3", 930},        {"KEY_F4", 931},
    {"W_ALWAYS_ON", 932},   {"W_ALWAYS_OFF", 933}, {"W_SCAN_TOGGLE", 934}, {"W_FATAL_ERR", 935},
    {"W_LIGHT_ERR", 936},   {"W_ERROR_KIND", 937}, {"W_RTC_DATA_ERR", 938}, {"W_WDT_COUNT", 939},
    {"W_20MS", 940},        {"W_100MS", 941},      {"W_200MS", 942},       {"W_1S", 943},
    {"W_2S", 944},          {"W_10S", 945},        {"W_20S", 946},         {"W_60S", 947},
    {"BACKUP_OK", 948},     {"CONST_ERROR", 949},  {"CALC_L_ERR", 950},    {"CALC_H_ERR", 951},
}};

// The buffers sit on consecutive words in list order, which lets a word be
// found by its offset from the first one.
constexpr bool IsConsecutive() {
  // Inserting or removing an entry without renumbering the words that follow breaks this check and
  // stops the build.
  for (size_t i = 0; i < kBuffers.size(); ++i)
    if (kBuffers[i].word != SpecialBuffers::kFirstWord + i) return false;
  return kBuffers.back().word == SpecialBuffers::kLastWord;
}
static_assert(IsConsecutive());

constexpr bool NamesFitTheirField() {
  for (const SpecialBuffer& b : kBuffers)
    if (b.name.empty() || b.name.size() >= SpecialBuffers::kNameFieldSize) return false;
  return true;
}
static_assert(NamesFitTheirField());

}  // namespace

std::span<const SpecialBuffer> SpecialBuffers::All() { return kBuffers; }

const SpecialBuffer* SpecialBuffers::FindByName(std::string_view name) {
  for (const SpecialBuffer& b : kBuffers)
    if (b.name == name) return &b;
  return nullptr;
}

const SpecialBuffer* SpecialBuffers::FindByWord(unsigned word) {
  // The table index equals the offset from word 900, so no search is needed.
  const int index = IndexOfWord(word);
  return index < 0 ? nullptr : &kBuffers[static_cast<size_t>(index)];
}

int SpecialBuffers::IndexOfWord(unsigned word) {
  // Example: word 905 gives index 5, which is RTC_SEC. Words 899 and 952 give -1.
  if (word < kFirstWord || word > kLastWord) return -1;
  return static_cast<int>(word - kFirstWord);
}

}  // namespace orx
