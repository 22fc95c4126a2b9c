#include "base/ProgramDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace orx {

namespace {

// The folder part of an absolute path, without a trailing separator ("/" for
// a file in the root).
std::string DirName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The executable's path as the kernel knows it. An installation may sit at
// any depth, so the buffer grows until the whole path fits.
std::string ExecutablePath() {
  constexpr size_t kLimit = size_t{1} << 20;  // far beyond any real path
  std::vector<char> buffer(256);
  while (buffer.size() <= kLimit) {
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);  // possibly cut: try again with more room
  }
  return {};
}

std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string Joined(const std::string& dir, std::string_view name) {
  std::string out = dir;
  if (out.empty() || out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

// The installed layout's share folder for an executable, or empty when the
// executable does not sit in such a layout (its own folder holds APP.INI, or
// no ../share/orx-editor/APP.INI exists).
std::string InstalledDataDir(const std::string& exePath) {
  const std::string exeDir = DirName(exePath);
  if (FileExists(Joined(exeDir, "APP.INI"))) return {};
  const std::string dataDir = Joined(DirName(exeDir), kInstalledDataDir);
  if (!FileExists(Joined(dataDir, "APP.INI"))) return {};
  return dataDir;
}

bool HomeIsSet() {
  const char* home = std::getenv("ORX_HOME");
  return home != nullptr && home[0] != '\0';
}

}  // namespace

std::string ProgramDirForExecutable(const std::string& exePath) {
  // Without a readable executable path the working directory is the only
  // sensible place left to look for the installation files.
  if (exePath.empty()) return ".";
  const std::string installed = InstalledDataDir(exePath);
  return installed.empty() ? DirName(exePath) : installed;
}

std::string DriverLibraryDirForExecutable(const std::string& exePath) {
  if (exePath.empty() || InstalledDataDir(exePath).empty()) return {};
  return Joined(DirName(DirName(exePath)), kInstalledDriverDir);
}

std::string ProgramDir() {
  if (HomeIsSet()) return WithoutTrailingSlashes(std::getenv("ORX_HOME"));
  return ProgramDirForExecutable(ExecutablePath());
}

std::string DriverLibraryDir() {
  if (HomeIsSet()) return {};
  return DriverLibraryDirForExecutable(ExecutablePath());
}

std::string ToNativePath(std::string_view winPath) {
  std::string out(winPath);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string JoinProgramPath(std::string_view dir, std::string_view winPath) {
  std::string out(dir);
  const bool rooted = !out.empty() && out.front() == '/';
  while (!out.empty() && (out.back() == '/' || out.back() == '\\')) out.pop_back();
  if (rooted && out.empty()) out = "/";  // the root folder keeps its slash
  // The Windows-style paths are fragments written to be appended
  // ("\Protocols\") and are often built from pieces that each carry a
  // separator, so runs of separators become one.
  bool pendingSeparator = !out.empty() && out.back() != '/';
  bool sawSeparator = false;
  for (char c : winPath) {
    if (c == '\\' || c == '/') {
      sawSeparator = true;
      continue;
    }
    if (pendingSeparator || (sawSeparator && !out.empty() && out.back() != '/')) out.push_back('/');
    pendingSeparator = false;
    sawSeparator = false;
    out.push_back(c);
  }
  // A fragment that ends in a separator names a folder: keep one.
  if (sawSeparator && !out.empty() && out.back() != '/') out.push_back('/');
  return out;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace orx
