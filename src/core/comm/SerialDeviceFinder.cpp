/*
 * Lists the serial devices under a /dev folder in a fixed order. The plain ports come first,
 * family by family and sorted by number, followed by the by-id links sorted by path. The root is
 * read once into a list of names, and each family then picks out its own entries from that list.
 * Every candidate path must pass m_check before it is kept.
 */
#include "comm/SerialDeviceFinder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orx {

namespace fs = std::filesystem;

namespace {

// The order of this array decides the family order of Find's result.
constexpr const char* kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};

// The number after a family's prefix, or -1 when the rest is not all digits
// ("ttySAC0" is not a ttyS port, "ttyUSB" alone is no port at all).
long PortNumber(const std::string& name, const std::string& prefix) {
  // A name no longer than the prefix has no digits, so "ttyUSB" gives -1.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = name.substr(prefix.size());
  // The nine-digit limit keeps stol within even a 32-bit long.
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stol(digits);
}

}  // namespace

// Trailing slashes are trimmed so that root + "/" + name has exactly one slash ("/dev/" becomes
// "/dev"), but "/" itself is kept.
SerialDeviceFinder::SerialDeviceFinder(std::string devRoot) : m_root(std::move(devRoot)), m_check(IsCharacterDevice) {
  while (m_root.size() > 1 && m_root.back() == '/') m_root.pop_back();
}

bool SerialDeviceFinder::IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::vector<SerialDevice> SerialDeviceFinder::Find() const {
  std::vector<SerialDevice> found;
  std::error_code ec;

  std::vector<std::string> names;
  // A missing or unreadable root ends the listing silently and leaves no names.
  for (fs::directory_iterator it(m_root, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  for (const char* family : kFamilies) {
    std::vector<std::pair<long, std::string>> ports;
    for (const std::string& name : names) {
      const long number = PortNumber(name, family);
      if (number < 0) continue;
      const std::string path = m_root + "/" + name;
      if (m_check(path)) ports.emplace_back(number, path);
    }
    // Pairs sort by their number first, so ttyS2 comes before ttyS10.
    std::sort(ports.begin(), ports.end());
    for (auto& [number, path] : ports) found.push_back({std::move(path), {}});
  }

  // udev's links are relative ("../../ttyUSB0"); the device they stand for
  // is shown as the plain /dev path.
  const fs::path byId = fs::path(m_root) / "serial" / "by-id";
  std::vector<SerialDevice> links;
  ec.clear();
  for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code linkError;
    if (!it->is_symlink(linkError)) continue;
    const fs::path link = it->path();
    fs::path target = fs::read_symlink(link, linkError);
    if (linkError) continue;
    // A relative target is resolved from the by-id folder: "../../ttyUSB0" becomes
    // "/dev/serial/by-id/../../ttyUSB0", which normalises to "/dev/ttyUSB0".
    if (target.is_relative()) target = byId / target;
    target = target.lexically_normal();
    // The check is given the link's own path, so the link is kept only when the device at its end
    // passes.
    if (!m_check(link.string())) continue;
    links.push_back({link.string(), target.string()});
  }
  std::sort(links.begin(), links.end(), [](const SerialDevice& a, const SerialDevice& b) { return a.path < b.path; });
  found.insert(found.end(), links.begin(), links.end());
  return found;
}

}  // namespace orx
