#pragma once
// The table of the project check's problem codes. The codes are stable: the
// editor, scripts and the README name them, so a code is never reused for
// another meaning. E01xx addresses and drivers, E02xx references to
// messages, pictures and screens, E03xx geometry, E04xx memory areas; W0xxx
// are warnings.
#include <span>
#include <string_view>

#include "check/ProjectCheck.h"

namespace orx {

struct ProblemCode {
  const char* code;
  ProblemSeverity severity;
  const char* meaning;  // what the code stands for, as the README lists it
};

// Every code, in code order.
std::span<const ProblemCode> ProblemCodes();
// The entry of `code`, or null.
const ProblemCode* FindProblemCode(std::string_view code);

namespace code {
inline constexpr char kBadAddress[] = "E0101";
inline constexpr char kNoPlc[] = "E0102";
inline constexpr char kDriverNotLoaded[] = "E0103";
inline constexpr char kReadOnlyWrite[] = "E0104";
inline constexpr char kBadStation[] = "E0105";
inline constexpr char kMissingMessage[] = "E0201";
inline constexpr char kMissingImage[] = "E0202";
inline constexpr char kKeyScreenMissing[] = "E0203";
inline constexpr char kLinkScreenMissing[] = "E0204";
inline constexpr char kInitialScreenMissing[] = "E0205";
inline constexpr char kSaverScreenMissing[] = "E0206";
inline constexpr char kTagOutside[] = "E0301";
inline constexpr char kTagRunsPast[] = "E0302";
inline constexpr char kAreaFull[] = "E0401";
inline constexpr char kUnreachable[] = "W0101";
inline constexpr char kOverlap[] = "W0102";
inline constexpr char kEmptyScreen[] = "W0103";
inline constexpr char kAreaNearlyFull[] = "W0104";
inline constexpr char kLinkNowhere[] = "W0105";
}  // namespace code

}  // namespace orx
