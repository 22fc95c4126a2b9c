// The installation's INI files are read-only defaults with the user's file
// of the same name over them. Invariants: a key in the user's file wins,
// else the installation's, else the default; every write lands in the
// user's file (its folder made on the first write) and never changes a byte
// of the installation; a write that fails returns false and is told to the
// user once per file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "ScratchDir.h"
#include "base/IniProfile.h"
#include "base/SettingsWriteReport.h"
#include "base/Strings.h"
#include "base/UserSettingsDir.h"

namespace orx {
namespace {

using test::ReadFile;
using test::ScopedEnv;
using test::ScratchDir;
using test::WriteFile;

constexpr char kInstalled[] =
    "[GridSnap]\r\n"
    "XDot=8\r\n"
    "Both=installed\r\n"
    "; a comment kept by hand\r\n"
    "[LOG]\r\n"
    "LOG_ENABLE=0\r\n";

constexpr char kUser[] =
    "[gridsnap]\n"
    "Both=mine\n"
    "YDot=4\n"
    "[Extra]\n"
    "Empty=\n";

struct OverlayWorld {
  ScratchDir dir;
  std::shared_ptr<SettingsWriteReport> report = std::make_shared<SettingsWriteReport>();
  std::string Installed() const { return dir.File("install/APP.INI"); }
  std::string User() const { return dir.File("config/orx-editor/APP.INI"); }
  IniProfile Profile() const { return IniProfile::Overlay(Installed(), User(), report); }
  OverlayWorld() {
    std::filesystem::create_directories(dir.File("install"));
    WriteFile(Installed(), kInstalled);
  }
};

TEST(BaseIniOverlay, UserKeyWinsThenInstallationThenDefault) {
  OverlayWorld w;
  std::filesystem::create_directories(w.dir.File("config/orx-editor"));
  WriteFile(w.User(), kUser);
  const IniProfile ini = w.Profile();
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
    bool present;
  } cases[] = {
      {"GridSnap", "XDot", "8", true},           // only in the installation
      {"GridSnap", "YDot", "4", true},           // only in the user's file (section named in another case)
      {"GRIDSNAP", "both", "mine", true},        // in both: the user's wins
      {"Extra", "Empty", "", true},              // an empty user value still wins over the default
      {"GridSnap", "Style", "default", false},   // in neither
      {"Nowhere", "XDot", "default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.GetString(c.section, c.key, "default", 100), c.expected);
    EXPECT_EQ(ini.HasKey(c.section, c.key), c.present);
  }
  EXPECT_EQ(ini.GetInt("GridSnap", "XDot", -1), 8);
  EXPECT_EQ(ini.GetInt("GridSnap", "YDot", -1), 4);
  EXPECT_EQ(ini.GetInt("GridSnap", "Style", -1), -1);
}

TEST(BaseIniOverlay, WriteGoesToTheUserFileAndMakesItsFolder) {
  OverlayWorld w;
  const IniProfile ini = w.Profile();
  ASSERT_FALSE(std::filesystem::exists(w.dir.File("config")));
  std::string error;
  ASSERT_TRUE(ini.WriteString("GridSnap", "XDot", "16", &error)) << error;
  ASSERT_TRUE(ini.WriteString("LOG", "LOG_ENABLE", "1", &error)) << error;
  EXPECT_EQ(ReadFile(w.Installed()), kInstalled);  // byte for byte
  EXPECT_EQ(ReadFile(w.User()), "[GridSnap]\nXDot=16\n[LOG]\nLOG_ENABLE=1\n");
  EXPECT_EQ(ini.WritePath(), w.User());
  // Read back through the overlay and by a fresh one, as the next start would.
  EXPECT_EQ(ini.GetInt("GridSnap", "XDot", 0), 16);
  EXPECT_EQ(w.Profile().GetInt("LOG", "LOG_ENABLE", 0), 1);
  EXPECT_EQ(w.Profile().GetString("GridSnap", "Both", "", 50), "installed");
  EXPECT_TRUE(w.report->FailedFiles().empty());
}

TEST(BaseIniOverlay, UnwritableUserFolderFailsAndIsToldOnce) {
  OverlayWorld w;
  // A file where the folder should be: no mkdir or write can get past it,
  // whoever runs the test.
  WriteFile(w.dir.File("config"), "not a folder");
  const IniProfile ini = w.Profile();
  std::vector<std::string> told;
  w.report->SetListener([&](const std::string& text) { told.push_back(text); });
  std::string error;
  EXPECT_FALSE(ini.WriteString("GridSnap", "XDot", "16", &error));
  EXPECT_NE(error.find(w.User()), std::string::npos) << error;
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  EXPECT_FALSE(ini.WriteString("GridSnap", "YDot", "16"));
  EXPECT_FALSE(w.Profile().WriteString("Color", "Back", "0"));  // another profile of the same file
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind(text::kSettingsNotSaved, 0), 0u) << told[0];
  EXPECT_NE(told[0].find(error), std::string::npos) << told[0];
  EXPECT_EQ(w.report->FailedFiles(), std::vector<std::string>{w.User()});
  EXPECT_EQ(ReadFile(w.Installed()), kInstalled);
  // The new value is not taken from anywhere it was not written.
  EXPECT_EQ(ini.GetInt("GridSnap", "XDot", 0), 8);
}

TEST(BaseIniOverlay, FailureBeforeAnyListenerWaitsForOne) {
  OverlayWorld w;
  const IniProfile ini = IniProfile::Overlay(w.Installed(), "", w.report);  // no user folder at all
  std::string error;
  EXPECT_FALSE(ini.WriteString("GridSnap", "XDot", "16", &error));
  EXPECT_NE(error.find("no folder for the user's settings"), std::string::npos) << error;
  EXPECT_EQ(ReadFile(w.Installed()), kInstalled);
  EXPECT_EQ(ini.GetInt("GridSnap", "XDot", 0), 8);  // the installation still reads
  std::vector<std::string> told;
  w.report->SetListener([&](const std::string& text) { told.push_back(text); });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(error), std::string::npos);
  EXPECT_TRUE(w.report->TakePending().empty());
}

TEST(BaseIniOverlay, TwoFilesFailingAreEachToldOnce) {
  ScratchDir dir;
  WriteFile(dir.File("config"), "not a folder");
  auto report = std::make_shared<SettingsWriteReport>();
  const IniProfile app = IniProfile::Overlay(dir.File("APP.INI"), dir.File("config/x/APP.INI"), report);
  const IniProfile gui = IniProfile::Overlay(dir.File("GUI.INI"), dir.File("config/x/GUI.INI"), report);
  EXPECT_FALSE(app.WriteString("A", "k", "1"));
  EXPECT_FALSE(gui.WriteString("A", "k", "1"));
  EXPECT_FALSE(app.WriteString("A", "k", "2"));
  EXPECT_EQ(report->TakePending().size(), 2u);
  EXPECT_EQ(report->FailedFiles().size(), 2u);
}

TEST(BaseUserSettingsDir, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/config", "/home/u", "/x/config/orx-editor"},
      {"/x/config/", "/home/u", "/x/config/orx-editor"},
      {"relative/config", "/home/u", "/home/u/.config/orx-editor"},  // a relative XDG path is ignored
      {nullptr, "/home/u", "/home/u/.config/orx-editor"},
      {"", "/home/u", "/home/u/.config/orx-editor"},
      {nullptr, nullptr, ""},
      {nullptr, "not/absolute", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(UserSettingsDir(), c.expected);
    EXPECT_EQ(UserSettingsPath("APP.INI"), *c.expected ? std::string(c.expected) + "/APP.INI" : "");
  }
}

}  // namespace
}  // namespace orx
