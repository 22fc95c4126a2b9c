/*
 * Builds the user's settings and projects paths from HOME and XDG_CONFIG_HOME, taking only
 * absolute values, and makes folder chains one part at a time from the root down.
 */
#include "base/UserSettingsDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orx {

namespace {

constexpr char kFolderName[] = "orx-editor";

std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // An unset, empty or relative value counts as missing; an empty value fails because its first
  // character is the terminator, not '/'.
  if (value == nullptr || value[0] != '/') return {};
  std::string path(value);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Trailing slashes are dropped but a lone "/" stays, e.g. "/home/u//" gives "/home/u".
  return path;
}

}  // namespace

std::string UserSettingsDir() {
  std::string base = AbsoluteVariable("XDG_CONFIG_HOME");
  if (base.empty()) {
    base = AbsoluteVariable("HOME");
    if (base.empty()) return {};
    // Avoids a double slash: HOME "/" gives "/.config", HOME "/home/u" gives "/home/u/.config".
    if (base != "/") base.push_back('/');
    base.append(".config");
  }
  // E.g. XDG_CONFIG_HOME "/" gives "/orx-editor", "/home/u/.config" gives
  // "/home/u/.config/orx-editor".
  if (base != "/") base.push_back('/');
  return base + kFolderName;
}

std::string UserProjectsDir() {
  const std::string home = AbsoluteVariable("HOME");
  if (home.empty()) return {};
  // A HOME of "/" becomes empty so the joined paths start "/Documents" rather than "//Documents".
  const std::string root = home == "/" ? std::string() : home;
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as a Documents folder.
  if (::stat((root + "/Documents").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return root + "/Documents/ORX-Editor";
  return root + "/ORX-Editor";
}

std::string UserSettingsPath(std::string_view fileName) {
  const std::string dir = UserSettingsDir();
  if (dir.empty()) return {};
  return dir + "/" + std::string(fileName);
}

bool MakeFolders(const std::string& dir, std::string* reason) {
  auto fail = [reason](const std::string& why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  // The search starts at index 1, so "/a/b" yields the parts "/a" then "/a/b", never an empty root
  // part; a relative "a/b" yields "a" then "a/b".
  if (dir.empty()) return fail("no folder was given");
  // Each part from the root down: made when missing, refused when it is
  // something other than a folder.
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    const std::string part = dir.substr(0, end);
    struct stat st {};
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return fail(part + " is not a folder");
    } else if (errno != ENOENT) {
      return fail(part + ": " + std::strerror(errno));
    } else if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      return fail("cannot create " + part + ": " + std::strerror(errno));
    }
    // The part at npos is the whole string, including any trailing slash, so the loop ends once
    // the full path has passed.
    if (end == std::string::npos) return true;
  }
}

}  // namespace orx
