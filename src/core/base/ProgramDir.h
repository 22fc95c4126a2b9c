#pragma once
// The program directory: $ORX_HOME when set, else the folder of the running
// executable (read in full from /proc/self/exe, whatever its length), or,
// for an installed program, the share folder of its installation.
#include <string>
#include <string_view>

namespace orx {

// Where an installation keeps its files, relative to the folder above the
// executable's bin/. The install rules in packaging/CMakeLists.txt use the
// same paths.
inline constexpr std::string_view kInstalledDataDir = "share/orx-editor";
inline constexpr std::string_view kInstalledDriverDir = "lib/orx-editor";

std::string ProgramDir();

// The driver libraries' folder when it is not the program directory's
// Protocols/ (an installed program keeps them under lib/): empty with
// $ORX_HOME or when the installation files sit beside the executable.
std::string DriverLibraryDir();

// The same two answers for an executable at `exePath` (no $ORX_HOME).
// The installation files are beside the executable when its folder holds
// APP.INI (the build tree, an unpacked folder); else, when
// ../share/orx-editor/APP.INI exists, that folder is the program directory
// and the driver libraries are in ../lib/orx-editor/.
std::string ProgramDirForExecutable(const std::string& exePath);
std::string DriverLibraryDirForExecutable(const std::string& exePath);

// Joins a directory and a path written the Windows way ("\Protocols\x.drv"):
// backslashes become slashes and no doubled separators are produced.
std::string JoinProgramPath(std::string_view dir, std::string_view winPath);

// Turns backslashes into slashes (used for file names read from INI files).
std::string ToNativePath(std::string_view winPath);

bool FileExists(const std::string& path);

}  // namespace orx
