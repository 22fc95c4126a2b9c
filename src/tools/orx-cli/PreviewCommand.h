#pragma once
#include <string>
#include <vector>

namespace orx::cli {

// orx-cli preview FILE SCRIPT [-o FOLDER] [--scale K]: runs the project as
// the panel would, driven by the script; `get` and `state` print on
// standard output, `snap NAME` writes FOLDER/NAME.png. Exit 0, 1 when the
// project cannot be read or a snapshot cannot be written, 2 for wrong
// arguments or a bad script line (named with its number).
int PreviewCommand(const std::vector<std::string>& args);

}  // namespace orx::cli
