#pragma once
// The application-wide objects, created at start-up and passed by reference:
// settings, PLC and language lists, the message table, the image catalogue,
// the three PLC driver slots and the panel code page. No globals, so every
// test builds its own world.
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/LanguageList.h"
#include "app/PlcList.h"
#include "base/CodePage.h"
#include "base/IniProfile.h"
#include "base/LoadProblem.h"
#include "base/SettingsWriteReport.h"
#include "editor/CRCManager.h"
#include "plc/CPlcDriver.h"
#include "tags/PanelFonts.h"
#include "tags/TagEnvironment.h"

namespace orx {

class CImageCatalogue;
class CMessageTable;

// What the window side adds to start-up and shut-down. The headless tools use
// the empty defaults.
class AppHost {
 public:
  virtual ~AppHost() = default;
  // Registers the clipboard formats "NORVIKHMI_TAG" then "NORVIKHMI_SCR".
  virtual void RegisterClipboardFormats() {}
  // Prepares the toolkit's component services; false ends the program after
  // message 10065.
  virtual bool InitComponentSystem() { return true; }
  // Releases the editor's shared drawing resources.
  virtual void DestroyDrawingResources() {}
};

class AppContext {
 public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Start-up in the documented order. programDir empty = ProgramDir(), and
  // the driver libraries are then wherever the installation keeps them.
  // Returns false when the host's component system cannot start.
  bool Startup(AppHost& host, const std::string& programDir = {});
  // Shut-down in the documented order; safe to call twice.
  void Shutdown(AppHost& host);

  const std::string& ProgramDirectory() const { return m_programDir; }
  std::string AppIniPath() const;
  std::string GuiIniPath() const;
  std::string PlcIniPath() const;
  std::string ProjectFolder() const;
  std::string ProtocolFolder() const;   // with a trailing slash
  // The PLC driver libraries (.so): the protocol folder, except in an
  // installed program, which keeps them apart under lib/ (the protocol
  // folder then holds only data files). With a trailing slash.
  std::string DriverLibraryFolder() const;
  std::string TagImageFolder() const;   // with a trailing slash
  const std::string& ConnectDir() const { return m_connectDir; }
  // The user's folder for settings, fixed at start-up (empty when the
  // environment names none), and the user's files over the three INI files.
  const std::string& UserSettingsFolder() const { return m_userDir; }
  std::string UserAppIniPath() const;
  std::string UserGuiIniPath() const;
  std::string UserPlcIniPath() const;
  // The settings writes that failed; the window tells each file once.
  SettingsWriteReport& SettingsWrites() { return *m_settingsWrites; }

  // APP.INI with the user's APP.INI over it; every write goes to the user's.
  IniProfile& AppIni() { return m_appIni; }
  const IniProfile& AppIni() const { return m_appIni; }
  const AppSettings& Settings() const { return m_settings; }
  AppSettings& Settings() { return m_settings; }
  const GuiSettings& Gui() const { return m_gui; }

  PlcLists& Plc() { return m_plcLists; }
  const PlcLists& Plc() const { return m_plcLists; }
  LanguageList& Languages() { return *m_languages; }
  const LanguageList& Languages() const { return *m_languages; }
  CMessageTable& Messages() { return *m_messages; }
  const CMessageTable& Messages() const { return *m_messages; }
  CImageCatalogue& Images() { return *m_images; }
  const CImageCatalogue& Images() const { return *m_images; }
  const CodePage& Panel() const { return m_codePage; }
  const PanelFonts& Fonts() const { return m_fonts; }

  // Slot 0 panel memory, 1 channel 1, 2 channel 2.
  CPlcDriver& Driver(int slot) { return m_drivers[slot >= 0 && slot < 3 ? slot : 0]; }
  const CPlcDriver& Driver(int slot) const { return m_drivers[slot >= 0 && slot < 3 ? slot : 0]; }
  std::array<CPlcDriver, 3>& Drivers() { return m_drivers; }
  const std::array<CPlcDriver, 3>& Drivers() const { return m_drivers; }

  // The editor colour scheme; after changing it, ApplyColors() hands the
  // colours to the tags.
  CRCManager& Colors() { return m_colors; }
  const CRCManager& Colors() const { return m_colors; }
  void ApplyColors() { m_colors.ApplyTo(m_tagEnv.colors); }

  // What tags size and draw themselves with.
  const TagEnvironment& TagEnv() const { return m_tagEnv; }
  TagEnvironment& TagEnv() { return m_tagEnv; }

  // The reserved pictures that could not be read at start-up.
  int MissingReservedImages() const { return m_missingReserved; }

  // The files the program could not use and went on without: the fonts and
  // reserved pictures of start-up, and every channel driver library that
  // failed to load (at start-up or when a project named it later). Each
  // path and reason is kept once, in the order found. The fonts' read-ahead
  // may add to them from its thread, so they are handed out as copies.
  std::vector<LoadProblem> LoadProblems() const;
  // The problems not handed out before, so the command line and the editor
  // tell each one once however often they ask.
  std::vector<LoadProblem> TakeNewLoadProblems();
  void NoteLoadProblem(const std::string& path, const std::string& reason);
  // Called after a problem is noted once the program runs (the fonts are
  // read when a text is first drawn, or by the read-ahead), so a window can
  // tell it soon after. It may be called from the read-ahead's thread, with
  // the problems locked: it only passes word on, and must not ask for the
  // problems itself. Once this returns, the listener it replaced is no
  // longer called or running.
  void SetLoadProblemListener(std::function<void()> listener);
  // Starts reading the panel fonts on a thread of their own (for the editor,
  // whose first screen will need them).
  void ReadFontsAhead() { m_fonts.ReadAhead(); }
  // One line per problem: "PATH: REASON".
  static std::string LoadProblemLines(const std::vector<LoadProblem>& problems);
  bool IsStarted() const { return m_started; }

 private:
  std::string m_programDir;
  std::string m_driverDir;  // empty: the protocol folder
  std::string m_connectDir;
  std::string m_userDir;
  std::shared_ptr<SettingsWriteReport> m_settingsWrites = std::make_shared<SettingsWriteReport>();
  IniProfile m_appIni{""};
  AppSettings m_settings;
  GuiSettings m_gui;
  PlcLists m_plcLists;
  std::unique_ptr<LanguageList> m_languages;
  std::unique_ptr<CMessageTable> m_messages;
  std::unique_ptr<CImageCatalogue> m_images;
  std::array<CPlcDriver, 3> m_drivers;
  CodePage m_codePage;
  PanelFonts m_fonts;
  std::function<void()> m_problemListener;
  TagEnvironment m_tagEnv;
  CRCManager m_colors;
  int m_missingReserved = 0;
  mutable std::mutex m_problemMutex;  // guards the listener and the problems
  std::vector<LoadProblem> m_loadProblems;
  size_t m_reportedProblems = 0;
  bool m_started = false;
};

}  // namespace orx
