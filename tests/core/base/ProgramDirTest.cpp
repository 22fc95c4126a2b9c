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

// An installed program finds its files under ../share/orx-editor and its
// driver libraries under ../lib/orx-editor; a folder that holds APP.INI
// beside the executable (the build tree) always wins.
TEST(BaseProgramDir, FindsTheInstallationFromTheExecutablesPath) {
  namespace fs = std::filesystem;
  const struct {
    const char* name;
    bool appIniBeside;         // prefix/bin/APP.INI
    const char* shareEntry;    // what prefix/share/orx-editor/APP.INI is: "", "file" or "dir"
    bool installed;            // expected: the share folder is the program directory
  } cases[] = {
      {"build tree", true, "", false},
      {"installed", false, "file", true},
      {"both: the files beside the program win", true, "file", false},
      {"neither: the executable's folder", false, "", false},
      {"APP.INI under share is a folder", false, "dir", false},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string prefix = dir.File("prefix");
    fs::create_directories(prefix + "/bin");
    fs::create_directories(prefix + "/share/orx-editor");
    if (c.appIniBeside) WriteFile(prefix + "/bin/APP.INI", "");
    if (std::string(c.shareEntry) == "file") WriteFile(prefix + "/share/orx-editor/APP.INI", "");
    if (std::string(c.shareEntry) == "dir") fs::create_directories(prefix + "/share/orx-editor/APP.INI");
    const std::string exe = prefix + "/bin/orx-editor";
    EXPECT_EQ(ProgramDirForExecutable(exe), c.installed ? prefix + "/share/orx-editor" : prefix + "/bin") << c.name;
    EXPECT_EQ(DriverLibraryDirForExecutable(exe), c.installed ? prefix + "/lib/orx-editor" : "") << c.name;
  }
  EXPECT_EQ(ProgramDirForExecutable(""), ".");
  EXPECT_EQ(DriverLibraryDirForExecutable(""), "");
}

constexpr char kLayoutReportVariable[] = "ORX_TEST_REPORT_LAYOUT";

TEST(BaseProgramDir, ReportLayout) {
  const char* report = std::getenv(kLayoutReportVariable);
  if (report == nullptr) GTEST_SKIP() << "only runs inside InstalledCopyFindsShareAndLib";
  WriteFile(report, ProgramDir() + "|" + DriverLibraryDir());
}

// A copy of this test program in bin/ of a scratch installation sees the
// installation through /proc/self/exe; $ORX_HOME still overrides it.
TEST(BaseProgramDir, InstalledCopyFindsShareAndLib) {
  if (std::getenv(kLayoutReportVariable) != nullptr) GTEST_SKIP();
  namespace fs = std::filesystem;
  ScratchDir dir;
  const std::string prefix = dir.File("usr");
  fs::create_directories(prefix + "/bin");
  fs::create_directories(prefix + "/share/orx-editor");
  WriteFile(prefix + "/share/orx-editor/APP.INI", "");
  const std::string copy = prefix + "/bin/orx_core_tests";
  fs::copy_file("/proc/self/exe", copy);
  fs::permissions(copy, fs::perms::owner_exec, fs::perm_options::add);
  const std::string report = dir.File("report.txt");
  const auto run = [&](const std::string& env) {
    const std::string command = "env " + env + " " + kLayoutReportVariable + "='" + report + "' '" + copy +
                                "' --gtest_filter=BaseProgramDir.ReportLayout >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << env;
    return ReadFile(report);
  };
  EXPECT_EQ(run("-u ORX_HOME"), prefix + "/share/orx-editor|" + prefix + "/lib/orx-editor");
  EXPECT_EQ(run("ORX_HOME='" + dir.Path() + "'"), dir.Path() + "|");
  // The same copy with APP.INI beside it is a build tree again.
  WriteFile(prefix + "/bin/APP.INI", "");
  EXPECT_EQ(run("-u ORX_HOME"), prefix + "/bin|");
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
