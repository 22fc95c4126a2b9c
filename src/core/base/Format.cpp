#include "base/Format.h"

#include <cstdarg>
#include <cstdio>

namespace orx {

std::string Format(const char* fmt, ...) {
  if (fmt == nullptr) return {};
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  // Most texts are short: try a stack buffer first and size the string
  // exactly only when the result is longer.
  char small[256];
  const int needed = std::vsnprintf(small, sizeof small, fmt, args);
  va_end(args);
  std::string out;
  if (needed < 0) {
    va_end(again);
    return out;
  }
  if (static_cast<size_t>(needed) < sizeof small) {
    out.assign(small, static_cast<size_t>(needed));
  } else {
    out.resize(static_cast<size_t>(needed));
    std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  }
  va_end(again);
  return out;
}

}  // namespace orx
