#pragma once
// The texts the runtime reports for digit and message tags (the preview's
// state line and device table). They follow the rules the live drawing uses
// for the same tags.
#include <cstdint>
#include <string>

namespace orx {

class CDigitTag;
class CMessageTag;
struct TagEnvironment;

// A digit's value as it shows: DEC with its sign and decimal point, HEX and
// BCD as their hexadecimal digits (BCD nibbles above 9 show as such); zeros
// in front when the tag fills them; as many '*' as total digits when the
// value does not fit them.
std::string RuntimeDigitText(const CDigitTag& tag, uint32_t raw);

// The message the value picks, cut to 24 bytes, in UTF-8; empty when the
// value has no entry or its message does not exist.
std::string RuntimeMessageText(const CMessageTag& tag, const TagEnvironment& env, uint32_t raw);

}  // namespace orx
