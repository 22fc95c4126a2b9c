#pragma once
// The panel memory address rules used by a slot without a driver library:
// words 0..999, a bit address is the decimal word number followed by one hex
// digit for the bit (12F = bit 15 of word 12), a double word starts at 0..898.
#include <cstdint>
#include <string>

namespace orx::builtin {

// 0 when valid (the text is rewritten to its normal form "%s%X" for bits), -1
// otherwise.
int32_t ValidCheck(uint32_t dataType, std::string& address);
// Result 2 on success with stored = the word number as "%d" and bitNumber =
// the bit (0 for words and double words); the ValidCheck error otherwise, with
// stored emptied. The whole text is validated, not just a prefix.
int32_t BuildDownAddr(uint32_t dataType, const std::string& address, uint16_t* bitNumber,
                      std::string* stored);
// Result 3 when stored has a character that is not a hex digit; otherwise 2
// with address = "%d%X" (bits) or "%d".
int32_t BuildUpAddr(uint32_t dataType, const std::string& stored, std::string* address,
                    uint16_t bitNumber);

}  // namespace orx::builtin
