// ProgramDir: every installation file is found from it, so it must hold for
// $ORX_HOME, for the executable's own folder however deep it is installed,
// and the Windows-style fragments must join without doubled separators.
#include "base/ProgramDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ScratchDir.h"

namespace orx {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvOverride() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

std::string ExecutableFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

TEST(BaseProgramDir, HonoursOrxHome) {
  {
    EnvOverride home("ORX_HOME", "/opt/orx");
    EXPECT_EQ(ProgramDir(), "/opt/orx");
  }
  {
    EnvOverride home("ORX_HOME", "/opt/orx//");
    EXPECT_EQ(ProgramDir(), "/opt/orx");
  }
  {
    EnvOverride home("ORX_HOME", "");  // set but empty: as if not set
    EXPECT_EQ(ProgramDir(), ExecutableFolder());
  }
  {
    EnvOverride home("ORX_HOME", nullptr);
    EXPECT_EQ(ProgramDir(), ExecutableFolder());
  }
}

// When the child copy of this test program runs with this variable set, the
// test below writes the program directory it sees to that file.
constexpr char kReportVariable[] = "ORX_TEST_REPORT_PROGRAM_DIR";

TEST(BaseProgramDir, ReportForDeepInstallation) {
  const char* report = std::getenv(kReportVariable);
  if (report == nullptr) GTEST_SKIP() << "only runs inside DeepInstallationPathIsReadInFull";
  WriteFile(report, ProgramDir());
}

TEST(BaseProgramDir, DeepInstallationPathIsReadInFull) {
  if (std::getenv(kReportVariable) != nullptr) GTEST_SKIP();
  ScratchDir dir;
  // A folder path several times longer than any fixed buffer would hold.
  std::filesystem::path deep = dir.Path();
  for (int i = 0; i < 12; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  ASSERT_GT(deep.string().size(), 700u);
  const std::filesystem::path copy = deep / "orx_core_tests";
  std::filesystem::copy_file("/proc/self/exe", copy);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const std::string report = dir.File("report.txt");
  const std::string command = std::string("env -u ORX_HOME ") + kReportVariable + "='" + report + "' '" +
                              copy.string() + "' --gtest_filter=BaseProgramDir.ReportForDeepInstallation >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(report), deep.string());
}

TEST(BaseProgramDir, JoinsWindowsStylePaths) {
  const struct {
    const char* dir;
    const char* path;
    const char* expected;
  } cases[] = {
      {"/opt/orx", "\\APP.INI", "/opt/orx/APP.INI"},
      {"/opt/orx", "\\Protocols\\x.drv", "/opt/orx/Protocols/x.drv"},
      {"/opt/orx/", "\\Protocols\\", "/opt/orx/Protocols/"},
      {"/opt/orx", "\\images\\\\Tag\\\\", "/opt/orx/images/Tag/"},
      {"/opt/orx", "images/Tag/a.bmp", "/opt/orx/images/Tag/a.bmp"},
      {"/opt/orx", "", "/opt/orx"},
      {"/", "\\APP.INI", "/APP.INI"},
      {"/opt/orx", "\\", "/opt/orx/"},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinProgramPath(c.dir, c.path), c.expected) << c.dir << " + " << c.path;
  EXPECT_EQ(ToNativePath("Fonts\\Korean\\K16.BMA"), "Fonts/Korean/K16.BMA");
}

TEST(BaseProgramDir, FileExistsOnlyForRegularFiles) {
  ScratchDir dir;
  WriteFile(dir.File("APP.INI"), "");
  EXPECT_TRUE(FileExists(dir.File("APP.INI")));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("GUI.INI")));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace orx
