#pragma once
// A file the program needed at start-up (or when a project named it) and
// could not use: a driver library, a font, a reserved picture. The program
// goes on without it, so the user must be told which file and why.
#include <string>

namespace orx {

struct LoadProblem {
  std::string path;    // the file, or the INI entry that should have named one
  std::string reason;  // a short phrase: "the file does not exist", ...

  bool operator==(const LoadProblem&) const = default;
};

}  // namespace orx
