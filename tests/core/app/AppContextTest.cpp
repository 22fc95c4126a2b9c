// Start-up reads the installation's INI files with their defaults, loads the
// reserved pictures and lists, and shut-down releases them in order.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../project/ProjectTestWorld.h"
#include "app/AppContext.h"
#include "base/IniProfile.h"
#include "project/CImageCatalogue.h"

namespace orx {
namespace {

class RecordingHost : public AppHost {
 public:
  void RegisterClipboardFormats() override { calls.push_back("clipboard"); }
  bool InitComponentSystem() override {
    calls.push_back("components");
    return componentsOk;
  }
  void DestroyDrawingResources() override { calls.push_back("drawing"); }
  std::vector<std::string> calls;
  bool componentsOk = true;
};

TEST(AppStartup, EmptyInstallationGivesDefaults) {
  char dir[] = "/tmp/orx-app-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  RecordingHost host;
  AppContext app;
  ASSERT_TRUE(app.Startup(host, dir));
  const AppSettings& s = app.Settings();
  EXPECT_EQ(s.port.port, 1);
  EXPECT_EQ(s.port.baudRate, 115200);
  EXPECT_EQ(s.port.dataBits, 8);
  EXPECT_EQ(s.autosaveMinutes, 0);
  EXPECT_EQ(s.log.folder, "C:\\LOG");
  EXPECT_EQ(s.log.timeoutMs, 3000);
  EXPECT_EQ(s.grid.showGrid, 1);
  EXPECT_EQ(s.grid.xDot, 8);
  EXPECT_EQ(s.colors.back, 2509065u);
  EXPECT_EQ(s.colors.focus, 3841821u);
  EXPECT_EQ(s.codePage, "CP949");
  EXPECT_EQ(app.Gui().imageFile, "xxxx-.bmp");
  EXPECT_EQ(app.Gui().functionKeyCount, 0);
  EXPECT_TRUE(app.Plc().List(1).empty());
  EXPECT_TRUE(app.Languages().Entries().empty());
  EXPECT_EQ(app.MissingReservedImages(), 17);
  // Every reserved ID is still there, with no picture and no size.
  EXPECT_TRUE(app.Images().Contains(kCategoryMove, 4000));
  EXPECT_EQ(app.Images().MemoryCount(), 10u + 17 * 12);
  EXPECT_EQ(app.Driver(1).Channel(), 1);
  EXPECT_EQ(app.Driver(2).Channel(), 2);
  EXPECT_EQ((std::vector<std::string>{"clipboard", "components"}), host.calls);
  app.Shutdown(host);
  EXPECT_EQ(host.calls.back(), "drawing");
  EXPECT_FALSE(app.IsStarted());
  app.Shutdown(host);  // twice is harmless
  EXPECT_EQ(host.calls.size(), 3u);
  std::filesystem::remove_all(dir);
}

TEST(AppStartup, ComponentFailureStopsStartup) {
  char dir[] = "/tmp/orx-app-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  RecordingHost host;
  host.componentsOk = false;
  AppContext app;
  EXPECT_FALSE(app.Startup(host, dir));
  std::filesystem::remove_all(dir);
}

TEST(AppStartup, ShippedInstallation) {
  test::ProjectWorld w;
  IniProfile app(w.File("APP.INI"));
  app.WriteString("AutoSave", "Interval", "500");
  app.WriteString("SerialDevices", "COM2", "/tmp/pty-x");
  w.Start();
  EXPECT_EQ(w.app.Settings().autosaveMinutes, 120);
  EXPECT_EQ(w.app.MissingReservedImages(), 0);
  EXPECT_EQ(w.app.Images().Images(kCategoryRotate).size(), 8u);
  // F1 to F4 and the four arrow keys.
  EXPECT_EQ(w.app.Gui().functionKeyCount, 8);
  EXPECT_EQ(w.app.Gui().functionKeys.size(), 8u);
  EXPECT_EQ(SerialDevicePath(w.app.AppIni(), 2), "/tmp/pty-x");
  EXPECT_EQ(SerialDevicePath(IniProfile(w.File("none.ini")), 3), "/dev/ttyS2");
  EXPECT_EQ(w.app.Settings().ConnectionDiagramPath(w.Dir()), w.Dir() + "/images/Connect/PC_PANEL.bmp");
  EXPECT_TRUE(std::filesystem::exists(w.app.Settings().ConnectionDiagramPath(w.Dir())));
  EXPECT_EQ(w.app.ProtocolFolder(), w.Dir() + "/Protocols/");
}

TEST(AppStartup, ComPortChangeIsWrittenBack) {
  test::ProjectWorld w;
  w.Start();
  PanelPortSettings heard;
  w.doc->SetPortListener([&](const PanelPortSettings& p) { heard = p; });
  PanelPortSettings p;
  p.port = 3;
  p.baudRate = 38400;
  p.parity = 2;
  w.doc->ChangeComPort(p);
  EXPECT_EQ(heard, p);
  EXPECT_EQ(w.doc->Port(), p);
  // The port lands in the user's APP.INI; the installation's stays as shipped.
  EXPECT_EQ(PanelPortSettings::Read(IniProfile(w.UserFile("APP.INI"))), p);
  EXPECT_NE(PanelPortSettings::Read(IniProfile(w.File("APP.INI"))), p);
  EXPECT_EQ(PanelPortSettings::Read(w.app.AppIni()), p);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The overlay as start-up builds it: the user's APP.INI, GUI.INI and PLC.INI
// over the installation's, and what the program writes survives a restart.
TEST(AppStartup, UserSettingsLieOverTheInstallation) {
  test::ProjectWorld w;
  const std::string installedApp = ReadAll(w.File("APP.INI"));
  std::filesystem::create_directories(w.Dir() + "/config/orx-editor");
  {
    std::ofstream(w.UserFile("GUI.INI")) << "[SCREEN]\nLEFT=77\n";
    std::ofstream(w.UserFile("PLC.INI")) << "[LANGUAGE]\nTOTAL_LANGUAGE=0\n";
    std::ofstream(w.UserFile("APP.INI")) << "[LOG]\nLOG_ENABLE=1\n";
  }
  w.Start();
  EXPECT_EQ(w.app.UserSettingsFolder(), w.Dir() + "/config/orx-editor");
  EXPECT_EQ(w.app.AppIni().WritePath(), w.UserFile("APP.INI"));
  EXPECT_EQ(w.app.Gui().screen.left, 77);
  EXPECT_TRUE(w.app.Languages().Entries().empty());  // the user's count wins over the shipped list
  EXPECT_EQ(w.app.Settings().log.enable, 1);
  EXPECT_FALSE(w.app.Settings().codePage.empty());  // the rest still comes from the installation
  EXPECT_TRUE(w.doc->SetAutosaveInterval(9));
  w.doc.reset();
  w.app.Shutdown(w.host);
  w.started = false;

  AppContext again;
  AppHost host;
  ASSERT_TRUE(again.Startup(host, w.Dir()));
  EXPECT_EQ(again.Settings().autosaveMinutes, 9);
  EXPECT_EQ(again.Settings().log.enable, 1);
  EXPECT_EQ(ReadAll(w.File("APP.INI")), installedApp);
  again.Shutdown(host);
}

}  // namespace
}  // namespace orx

namespace orx {
namespace {

bool HasProblem(const std::vector<LoadProblem>& problems, const std::string& path, const std::string& reasonPart) {
  for (const LoadProblem& p : problems)
    if (p.path == path && p.reason.find(reasonPart) != std::string::npos) return true;
  return false;
}

// A font that cannot be read, a reserved picture that is missing and a
// driver library that does not load are each kept with the path and the
// reason, handed out once, and the program goes on without them.
TEST(AppStartup, FilesItGoesOnWithoutAreCollectedOnce) {
  test::ProjectWorld w;
  IniProfile ini(w.File("APP.INI"));
  ASSERT_TRUE(ini.WriteString("Fonts", "SmallFont", w.File("gone.hex")));
  const std::string lamp = w.File("images/Reserved/LAMP0.BMP");
  ASSERT_TRUE(std::filesystem::remove(lamp));
  const std::string driver = w.File("Protocols/nx_series.so");
  { std::ofstream(driver, std::ios::trunc) << "not a library"; }
  w.Start();
  EXPECT_EQ(w.app.MissingReservedImages(), 1);
  const std::vector<LoadProblem> atStart = w.app.TakeNewLoadProblems();
  EXPECT_TRUE(HasProblem(atStart, w.File("gone.hex"), "does not exist")) << AppContext::LoadProblemLines(atStart);
  EXPECT_TRUE(HasProblem(atStart, lamp, "does not exist")) << AppContext::LoadProblemLines(atStart);
  EXPECT_TRUE(w.app.TakeNewLoadProblems().empty());

  // The new project's channel 1 is an NX Series: its library is loaded now.
  w.NewProject();
  EXPECT_FALSE(w.app.Driver(1).HasLibrary());
  const std::vector<LoadProblem> later = w.app.TakeNewLoadProblems();
  ASSERT_EQ(later.size(), 1u) << AppContext::LoadProblemLines(later);
  EXPECT_EQ(later[0].path, driver);
  EXPECT_FALSE(later[0].reason.empty());
  // The same failure again is not news.
  w.NewProject();
  EXPECT_TRUE(w.app.TakeNewLoadProblems().empty());
  EXPECT_EQ(w.app.LoadProblems().size(), atStart.size() + 1);
  // The editor still works on the panel memory rules.
  std::string address = "12";
  EXPECT_EQ(w.app.Driver(1).ValidCheck(kPlcWord, "", address), 0);
  const std::string lines = AppContext::LoadProblemLines(later);
  EXPECT_EQ(lines.rfind(driver + ": ", 0), 0u) << lines;
}

// The editor reads the fonts ahead on a thread of their own: what reading
// finds reaches the listener from that thread, once, and is handed out
// like every other problem; a listener set after a problem was noted hears
// of it at once.
TEST(AppStartup, FontProblemsFoundByTheReadAheadAreTold) {
  test::ProjectWorld w;
  const std::string damaged = w.File("damaged.hex");
  { std::ofstream(damaged, std::ios::trunc) << "0041:zz\n"; }
  IniProfile ini(w.File("APP.INI"));
  ASSERT_TRUE(ini.WriteString("Fonts", "Unifont", damaged));
  w.Start();
  for (const LoadProblem& problem : w.app.TakeNewLoadProblems()) EXPECT_NE(problem.path, damaged);
  std::atomic<int> told{0};
  w.app.SetLoadProblemListener([&told] { ++told; });
  EXPECT_EQ(told.load(), 0);
  w.app.ReadFontsAhead();
  w.app.Fonts().LargeGlyphs();  // waits for the read-ahead's reading of it
  EXPECT_EQ(told.load(), 1);
  const std::vector<LoadProblem> found = w.app.TakeNewLoadProblems();
  ASSERT_EQ(found.size(), 1u) << AppContext::LoadProblemLines(found);
  EXPECT_EQ(found[0].path, damaged);

  w.app.SetLoadProblemListener(nullptr);
  w.app.NoteLoadProblem(w.File("other.so"), "not a library");
  int toldLate = 0;
  w.app.SetLoadProblemListener([&toldLate] { ++toldLate; });
  EXPECT_EQ(toldLate, 1);
  EXPECT_EQ(w.app.TakeNewLoadProblems().size(), 1u);
  w.app.SetLoadProblemListener([&toldLate] { ++toldLate; });
  EXPECT_EQ(toldLate, 1);  // nothing new to tell
  w.app.SetLoadProblemListener(nullptr);
}

TEST(AppStartup, ACompleteInstallationHasNoLoadProblems) {
  test::ProjectWorld w;
  std::filesystem::copy(std::string(ORX_RUNTIME_DIR) + "/fonts", w.File("fonts"),
                        std::filesystem::copy_options::recursive);
  w.Start();
  w.NewProject();
  EXPECT_TRUE(w.app.LoadProblems().empty()) << AppContext::LoadProblemLines(w.app.LoadProblems());
}

}  // namespace
}  // namespace orx
