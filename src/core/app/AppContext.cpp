#include "app/AppContext.h"

#include "base/ProgramDir.h"
#include "base/UserSettingsDir.h"
#include "project/CImageCatalogue.h"
#include "resources/CMessageTable.h"

namespace orx {

AppContext::AppContext()
    : m_languages(std::make_unique<LanguageList>()),
      m_messages(std::make_unique<CMessageTable>()),
      m_images(std::make_unique<CImageCatalogue>()) {}

AppContext::~AppContext() {
  // The read-ahead tells its problems to this object's members.
  m_fonts.WaitForReadAhead();
  for (auto& d : m_drivers) d.Unload();
}

std::string AppContext::AppIniPath() const { return JoinProgramPath(m_programDir, "\\APP.INI"); }
std::string AppContext::GuiIniPath() const { return JoinProgramPath(m_programDir, "\\GUI.INI"); }
std::string AppContext::PlcIniPath() const { return JoinProgramPath(m_programDir, "\\PLC.INI"); }
namespace {
std::string InFolder(const std::string& dir, const char* name) { return dir.empty() ? std::string() : dir + "/" + name; }
}  // namespace

std::string AppContext::UserAppIniPath() const { return InFolder(m_userDir, "APP.INI"); }
std::string AppContext::UserGuiIniPath() const { return InFolder(m_userDir, "GUI.INI"); }
std::string AppContext::UserPlcIniPath() const { return InFolder(m_userDir, "PLC.INI"); }
std::string AppContext::ProjectFolder() const {
  // An installed program's own folder is read-only: new projects are
  // proposed in the user's documents instead (made when first needed).
  if (!m_driverDir.empty()) {
    const std::string mine = UserProjectsDir();
    if (!mine.empty() && MakeFolders(mine, nullptr)) return mine;
  }
  return JoinProgramPath(m_programDir, "\\Project");
}
std::string AppContext::ProtocolFolder() const { return JoinProgramPath(m_programDir, "\\Protocols\\"); }
std::string AppContext::DriverLibraryFolder() const {
  return m_driverDir.empty() ? ProtocolFolder() : JoinProgramPath(m_driverDir, "\\");
}
std::string AppContext::TagImageFolder() const { return JoinProgramPath(m_programDir, "\\images\\Tag\\"); }

bool AppContext::Startup(AppHost& host, const std::string& programDir) {
  // 1. Program directory, the INI files, the connection diagram folder.
  m_programDir = programDir.empty() ? ProgramDir() : programDir;
  m_driverDir = programDir.empty() ? DriverLibraryDir() : std::string();
  m_fonts.WaitForReadAhead();
  {
    std::lock_guard<std::mutex> lock(m_problemMutex);
    m_loadProblems.clear();
    m_reportedProblems = 0;
  }
  // The installation's files are read-only defaults under the user's own.
  m_userDir = UserSettingsDir();
  m_appIni = IniProfile::Overlay(AppIniPath(), UserAppIniPath(), m_settingsWrites);
  m_settings = AppSettings::Read(m_appIni);
  m_connectDir = m_settings.connectDir;
  m_gui = GuiSettings::Read(IniProfile::Overlay(GuiIniPath(), UserGuiIniPath(), m_settingsWrites));
  m_codePage = CodePage(m_settings.codePage);
  // Without its font files the editor still measures text by the panel's
  // cells; it only cannot show the glyphs.
  m_fonts.SetCodePage(m_codePage);
  std::vector<LoadProblem> problems;
  // The files are read when a text is first drawn: a command that never
  // draws never pays for Unifont.
  m_fonts.LoadWhenUsed(m_settings.UnifontFile(m_programDir), m_settings.SmallFontFile(m_programDir), &problems,
                       [this](const LoadProblem& problem) { NoteLoadProblem(problem.path, problem.reason); });
  const IniProfile plcIni = IniProfile::Overlay(PlcIniPath(), UserPlcIniPath(), m_settingsWrites);

  // 2. Both channels' PLC lists.
  m_plcLists.Read(plcIni);

  // 3. Clipboard formats, the tag format first.
  host.RegisterClipboardFormats();

  // 4. Image catalogue with the reserved pictures, message table, languages.
  if (!m_images) m_images = std::make_unique<CImageCatalogue>();
  m_missingReserved = m_images->LoadReserved(m_appIni, m_programDir, &problems);
  for (const LoadProblem& problem : problems) NoteLoadProblem(problem.path, problem.reason);
  if (!m_messages) m_messages = std::make_unique<CMessageTable>();
  if (!m_languages) m_languages = std::make_unique<LanguageList>();

  // 5. Languages.
  m_languages->Read(plcIni);

  // 6. The driver slots learn their channels, and tell of every library
  // they cannot load.
  for (int i = 0; i < 3; ++i) {
    m_drivers[i].SetChannel(static_cast<uint16_t>(i));
    m_drivers[i].SetLoadProblemSink(
        [this](const std::string& path, const std::string& reason) { NoteLoadProblem(path, reason); });
  }

  m_tagEnv.images = m_images.get();
  m_tagEnv.messages = m_messages.get();
  m_tagEnv.codePage = &m_codePage;
  m_tagEnv.fonts = &m_fonts;
  m_tagEnv.drivers = &m_drivers;
  m_colors.SetColors(m_settings.colors);
  ApplyColors();

  // 7. The window side's component services.
  if (!host.InitComponentSystem()) return false;
  m_started = true;
  return true;
}

void AppContext::NoteLoadProblem(const std::string& path, const std::string& reason) {
  LoadProblem problem{path, reason};
  // The listener is called under the lock, so that one being replaced is
  // never still running; it only posts a notice and takes no lock itself.
  std::lock_guard<std::mutex> lock(m_problemMutex);
  for (const LoadProblem& known : m_loadProblems)
    if (known == problem) return;
  m_loadProblems.push_back(std::move(problem));
  if (m_problemListener) m_problemListener();
}

void AppContext::SetLoadProblemListener(std::function<void()> listener) {
  std::lock_guard<std::mutex> lock(m_problemMutex);
  m_problemListener = std::move(listener);
  // A problem noted before there was anyone to tell is told now.
  if (m_problemListener && m_reportedProblems < m_loadProblems.size()) m_problemListener();
}

std::vector<LoadProblem> AppContext::LoadProblems() const {
  std::lock_guard<std::mutex> lock(m_problemMutex);
  return m_loadProblems;
}

std::vector<LoadProblem> AppContext::TakeNewLoadProblems() {
  std::lock_guard<std::mutex> lock(m_problemMutex);
  std::vector<LoadProblem> fresh(m_loadProblems.begin() + static_cast<std::ptrdiff_t>(m_reportedProblems),
                                 m_loadProblems.end());
  m_reportedProblems = m_loadProblems.size();
  return fresh;
}

std::string AppContext::LoadProblemLines(const std::vector<LoadProblem>& problems) {
  std::string text;
  for (const LoadProblem& problem : problems) {
    if (!text.empty()) text.push_back('\n');
    text.append(problem.path).append(": ").append(problem.reason);
  }
  return text;
}

void AppContext::Shutdown(AppHost& host) {
  m_fonts.WaitForReadAhead();
  if (!m_started) return;
  m_plcLists.Clear();
  m_tagEnv = TagEnvironment();
  m_images.reset();
  m_messages.reset();
  m_languages.reset();
  m_drivers[1].Unload();
  m_drivers[2].Unload();
  host.DestroyDrawingResources();
  m_colors = CRCManager();
  m_started = false;
}

}  // namespace orx
