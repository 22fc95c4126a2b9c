#pragma once
// The panel commands of orx-cli: download, upload, clock, password and font,
// run through the same core code as the editor's dialogs. Progress goes to
// standard error; exit status 0 success, 1 a panel or link failure, 2 bad
// usage.
#include <cstdio>
#include <string>
#include <vector>

namespace orx::cli {

// True for the command names handled here.
bool IsPanelCommand(const std::string& command);

// Runs one panel command with the arguments after its name.
int PanelCommand(const std::string& command, const std::vector<std::string>& args);

// The usage lines of the panel commands.
void PanelUsage(FILE* out);

}  // namespace orx::cli
