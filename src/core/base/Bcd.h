#pragma once
// Binary-coded decimal as the panel keeps dates and times: the decimal digits
// of a value held as hexadecimal nibbles (2004 <-> 0x2004, 59 <-> 0x59).
#include <cstdint>

namespace orx {

// Decimal value -> BCD: written in decimal, read back as hexadecimal.
uint32_t ToBcd(uint32_t value);
// BCD -> decimal value: written in hexadecimal, read back as decimal. A nibble
// above 9 counts with its face value (0xA = 10) so nothing is lost silently.
uint32_t FromBcd(uint32_t bcd);
// True when every nibble is a decimal digit.
bool IsValidBcd(uint32_t bcd);

}  // namespace orx
