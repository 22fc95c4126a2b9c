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

}  // namespace

std::string ProgramDir() {
  const char* home = std::getenv("ORX_HOME");
  if (home != nullptr && home[0] != '\0') return WithoutTrailingSlashes(home);
  const std::string exe = ExecutablePath();
  // Without a readable executable path the working directory is the only
  // sensible place left to look for the installation files.
  if (exe.empty()) return ".";
  return DirName(exe);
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
