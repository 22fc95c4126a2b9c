#include "base/Bcd.h"

namespace orx {

// A 32-bit word holds eight decimal digits; higher digits of a larger value
// have no nibble to go to and are dropped (the value is taken modulo 10^8).
uint32_t ToBcd(uint32_t value) {
  uint32_t bcd = 0;
  for (int shift = 0; shift < 32; shift += 4) {
    bcd |= (value % 10) << shift;
    value /= 10;
  }
  return bcd;
}

uint32_t FromBcd(uint32_t bcd) {
  uint32_t value = 0;
  for (int shift = 28; shift >= 0; shift -= 4) value = value * 10 + ((bcd >> shift) & 0xF);
  return value;
}

bool IsValidBcd(uint32_t bcd) {
  for (int shift = 0; shift < 32; shift += 4)
    if (((bcd >> shift) & 0xF) > 9) return false;
  return true;
}

}  // namespace orx
