// An INI file read as each of the installation's files is read (APP.INI
// settings and serial devices, GUI.INI's panel front, PLC.INI's PLC and
// language lists), then written as the Option dialog writes it. Rules:
// nothing crashes, hangs or overruns whatever the file holds (counts,
// lengths, line endings, a byte order mark, no last newline); settings stay
// within their ranges; after a key is written it reads back as written and
// no other key changed.
#include <algorithm>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "app/AppSettings.h"
#include "app/LanguageList.h"
#include "app/PlcList.h"
#include "base/IniProfile.h"

namespace orx::fuzz {

namespace {

// What the settings readers take from the file, as one comparable text.
std::string Snapshot(const IniProfile& ini) {
  const AppSettings app = AppSettings::Read(ini);
  const GuiSettings gui = GuiSettings::Read(ini);
  std::string s = app.connectDir + '|' + app.imagesDir + '|' + app.connectFile + '|' + app.codePage + '|' +
                  app.unifontPath + '|' + app.smallFontPath + '|' + app.log.folder + '|' +
                  std::to_string(app.log.enable) + '|' + std::to_string(app.log.timeoutMs) + '|' +
                  std::to_string(app.port.baudRate) + '|' + std::to_string(app.grid.xDot) + '|' +
                  std::to_string(app.colors.back) + '|' + gui.imageFile + '|' +
                  std::to_string(gui.functionKeyCount) + '|' + std::to_string(gui.screen.right);
  for (int port = 1; port <= 8; ++port) s += '|' + SerialDevicePath(ini, port);
  return s;
}

}  // namespace

int IniFile(const uint8_t* data, size_t size) {
  const IniProfile ini(WriteScratchFile("fuzz.ini", std::span<const uint8_t>(data, size)));

  const AppSettings app = AppSettings::Read(ini);
  Check(app.autosaveMinutes >= 0 && app.autosaveMinutes <= kMaxAutosaveMinutes, "the autosave interval is in range");
  const GuiSettings gui = GuiSettings::Read(ini);
  Check(gui.functionKeyCount >= 0 && gui.functionKeys.size() == static_cast<size_t>(gui.functionKeyCount),
        "every function key of GUI.INI has its rectangle");
  PlcLists plc;
  plc.Read(ini);
  LanguageList languages;
  languages.Read(ini);
  for (const LanguageEntry& entry : languages.Entries())
    Check(languages.Find(entry.index) != nullptr, "a listed language is found by its number");

  // The Option dialog's write of the autosave interval, and a key of a
  // section the settings do not read.
  const std::string before = Snapshot(ini);
  Check(ini.WriteString("OrxFuzz", "Key", "value 1"), "a key can be written");
  Check(ini.GetString("OrxFuzz", "Key", "", 64) == "value 1", "a written key reads back");
  Check(Snapshot(ini) == before, "writing a key leaves every other key as it was");
  Check(ini.WriteString("AutoSave", "Interval", "7"), "the autosave interval can be written");
  Check(AppSettings::Read(ini).autosaveMinutes == 7, "the written autosave interval reads back");
  Check(ini.GetString("OrxFuzz", "Key", "", 64) == "value 1", "a second write keeps the first");
  return 0;
}

}  // namespace orx::fuzz
