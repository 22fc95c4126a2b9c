#pragma once
// orx-cli check and where: the project check and the where-used search of
// the editor, on a project file.
#include <string>
#include <vector>

namespace orx::cli {

// `check FILE [--json]` and `where FILE (--address CH:STATION:TEXT |
// --message ID | --image N | --screen N) [--json]`: the arguments after the
// command name. Returns the exit status: check 0 without errors, 1 with
// errors; where 0; both 2 when the file cannot be read or the arguments are
// wrong.
int CheckCommand(const std::vector<std::string>& args);
int WhereCommand(const std::vector<std::string>& args);

}  // namespace orx::cli
