// The core tests never read or write the real user's settings: before any
// test runs, XDG_CONFIG_HOME points at a fresh folder of this process,
// removed when it ends. Worlds that start the application narrow it further
// to a folder of their own.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class PrivateConfigHome {
 public:
  PrivateConfigHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orx-config-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
    ::setenv("XDG_CONFIG_HOME", m_dir.empty() ? "/nonexistent/orx-test-config" : m_dir.c_str(), 1);
  }
  ~PrivateConfigHome() {
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }

 private:
  std::string m_dir;
};

const PrivateConfigHome kPrivateConfigHome;

}  // namespace
