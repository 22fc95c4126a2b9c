#include "plc/BuiltinAddressRules.h"

#include <cstdio>

#include "plc/CPlcDriver.h"

namespace orx::builtin {

namespace {

constexpr unsigned kMaxWord = 999;
// A double word takes two words, and the panel's last general word is 899.
constexpr unsigned kMaxDwordStart = 898;
constexpr size_t kMaxBitTextLength = 19;

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses a non-empty run of decimal digits no larger than `max`. Long texts of
// leading zeros are fine; the value is capped while reading so that a long
// digit string cannot overflow into a small number.
bool ParseDecimal(std::string_view text, unsigned max, unsigned* value) {
  if (text.empty()) return false;
  unsigned v = 0;
  for (char c : text) {
    if (!IsDecimal(c)) return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
    if (v > max) return false;
  }
  *value = v;
  return true;
}

// Splits a bit address into word and bit; the word part of a one-character
// text is "0". Nothing is checked beyond the shape.
struct BitParts {
  std::string word;
  int bit = -1;
};

BitParts SplitBit(const std::string& address) {
  BitParts parts;
  if (address.empty()) return parts;
  parts.bit = HexValue(address.back());
  parts.word = address.substr(0, address.size() - 1);
  if (parts.word.empty()) parts.word = "0";
  return parts;
}

}  // namespace

int32_t ValidCheck(uint32_t dataType, std::string& address) {
  unsigned word = 0;
  switch (dataType) {
    case kPlcBit: {
      if (address.empty() || address.size() > kMaxBitTextLength) return -1;
      BitParts parts = SplitBit(address);
      if (parts.bit < 0 || !ParseDecimal(parts.word, kMaxWord, &word)) return -1;
      address = parts.word + "0123456789ABCDEF"[parts.bit];
      return 0;
    }
    case kPlcWord:
      return ParseDecimal(address, kMaxWord, &word) ? 0 : -1;
    case kPlcDword:
      return ParseDecimal(address, kMaxDwordStart, &word) ? 0 : -1;
    default:
      return -1;
  }
}

int32_t BuildDownAddr(uint32_t dataType, const std::string& address, uint16_t* bitNumber,
                      std::string* stored) {
  if (stored) stored->clear();
  // The whole text is checked: checking only a prefix would store "00012" as
  // word 1.
  std::string text = address;
  int32_t err = ValidCheck(dataType, text);
  if (err != 0) return err;

  unsigned word = 0;
  uint16_t bit = 0;
  if (dataType == kPlcBit) {
    BitParts parts = SplitBit(text);
    ParseDecimal(parts.word, kMaxWord, &word);
    bit = static_cast<uint16_t>(parts.bit);
  } else {
    ParseDecimal(text, kMaxWord, &word);
  }
  if (bitNumber) *bitNumber = bit;
  if (stored) *stored = std::to_string(word);
  return 2;
}

int32_t BuildUpAddr(uint32_t dataType, const std::string& stored, std::string* address,
                    uint16_t bitNumber) {
  for (char c : stored)
    if (HexValue(c) < 0) return 3;

  // The stored form is read as a decimal number (stopping at the first other
  // character). The digits are copied rather than converted so that a damaged
  // long form cannot overflow; leading zeros go as they would in "%d".
  size_t end = 0;
  while (end < stored.size() && IsDecimal(stored[end])) ++end;
  size_t start = 0;
  while (start + 1 < end && stored[start] == '0') ++start;
  std::string word = end == 0 ? std::string("0") : stored.substr(start, end - start);

  if (address) {
    if (dataType == kPlcBit) {
      char bitDigits[8];
      std::snprintf(bitDigits, sizeof bitDigits, "%X", static_cast<unsigned>(bitNumber));
      *address = word + bitDigits;
    } else {
      *address = word;
    }
  }
  return 2;
}

}  // namespace orx::builtin
