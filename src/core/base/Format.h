#pragma once
// printf-style formatting into a std::string (the message texts keep their
// %d/%s/%X placeholders exactly as the panel tools show them).
#include <string>

namespace orx {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orx
