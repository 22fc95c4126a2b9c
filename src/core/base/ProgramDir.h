#pragma once
// The program directory: $ORX_HOME when set, else the folder of the running
// executable (read in full from /proc/self/exe, whatever its length).
#include <string>
#include <string_view>

namespace orx {

std::string ProgramDir();

// Joins a directory and a path written the Windows way ("\Protocols\x.drv"):
// backslashes become slashes and no doubled separators are produced.
std::string JoinProgramPath(std::string_view dir, std::string_view winPath);

// Turns backslashes into slashes (used for file names read from INI files).
std::string ToNativePath(std::string_view winPath);

bool FileExists(const std::string& path);

}  // namespace orx
