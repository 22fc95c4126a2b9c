/*
 * Reads the installation settings from APP.INI and GUI.INI into plain structs, taking a default
 * for any key that is not read, and turns stored paths into full paths against a program directory
 * the caller passes in. AppSettings::Read fills the settings once, and ConnectionDiagramPath,
 * UnifontFile and SmallFontFile then combine its fields with that directory. SerialDevicePath maps
 * a COM number to a device path, and ComPortItemTexts builds list labels from it.
 * GuiSettings::Read reads the panel picture, up to eight function-key rectangles and the screen
 * rectangle.
 */
#include "app/AppSettings.h"

#include <algorithm>

#include "base/Format.h"
#include "base/IniProfile.h"
#include "base/ProgramDir.h"

namespace orx {

namespace {

constexpr char kDefaultUnifont[] = "/usr/share/unifont/unifont.hex";
constexpr char kShippedSmallFont[] = "\\fonts\\orx_small.hex";

// Font paths may be absolute or count from the program directory.
std::string FontPath(const std::string& programDir, const std::string& path) {
  // A leading '/' marks an absolute path, which is not joined to the program directory.
  if (!path.empty() && path.front() == '/') return ToNativePath(path);
  return JoinProgramPath(programDir, path);
}

}  // namespace

AppSettings AppSettings::Read(const IniProfile& ini) {
  AppSettings s;
  s.connectDir = ini.GetString("DIR_INFO", "CONNECT_DIR", "", 100);
  s.imagesDir = ini.GetString("DIR_INFO", "IMAGES_DIR", "", 50);
  s.port = PanelPortSettings::Read(ini);
  s.connectFile = ini.GetString("comm_setup", "Connect", "", 250);
  // Out-of-range intervals are pulled into 0..120: -5 gives 0 and 500 gives 120.
  s.autosaveMinutes = std::clamp(ini.GetInt("AutoSave", "Interval", 0), 0, kMaxAutosaveMinutes);
  s.log.folder = ini.GetString("LOG", "LOG_FILE", "C:\\LOG", 100);
  s.log.enable = ini.GetInt("LOG", "LOG_ENABLE", 0);
  s.log.timeoutMs = ini.GetInt("LOG", "TIMEOUT", 3000);
  s.grid.snap = ini.GetInt("GridSnap", "Snap", 0);
  s.grid.showGrid = ini.GetInt("GridSnap", "ShowGrid", 1);
  s.grid.xDot = ini.GetInt("GridSnap", "XDot", 8);
  s.grid.yDot = ini.GetInt("GridSnap", "YDot", 8);
  s.grid.style = ini.GetInt("GridSnap", "Style", 0);
  auto color = [&](const char* key, uint32_t def) {
    // Only the low 24 bits are kept, so a stored -1 (0xFFFFFFFF) becomes 0xFFFFFF, white.
    return static_cast<uint32_t>(ini.GetInt("Color", key, static_cast<int>(def))) & 0xFFFFFFu;
  };
  s.colors.grid = color("Grid", 0xFFFFFF);
  s.colors.back = color("Back", 2509065);
  s.colors.outline = color("Outline", 3830045);
  s.colors.fill = color("Fill", 0xFFFFFF);
  s.colors.select = color("Select", 8421504);
  s.colors.focus = color("Focus", 3841821);
  s.codePage = ini.GetString("Panel", "CodePage", "CP949", 50);
  // An empty result is replaced as well, so codePage is never empty.
  if (s.codePage.empty()) s.codePage = "CP949";
  s.unifontPath = ini.GetString("Fonts", "Unifont", kDefaultUnifont, 260);
  if (s.unifontPath.empty()) s.unifontPath = kDefaultUnifont;
  // An empty value is left as it is here; SmallFontFile turns it into the shipped small font.
  s.smallFontPath = ini.GetString("Fonts", "SmallFont", "", 260);
  return s;
}

std::string AppSettings::ConnectionDiagramPath(const std::string& programDir) const {
  if (connectFile.empty()) return {};
  // With connectDir "CONN" and connectFile "a.dat", the path joined to the program directory is
  // "CONN\a.dat".
  return JoinProgramPath(programDir, connectDir + "\\" + connectFile);
}

std::string AppSettings::UnifontFile(const std::string& programDir) const {
  return FontPath(programDir, unifontPath.empty() ? std::string(kDefaultUnifont) : unifontPath);
}

std::string AppSettings::SmallFontFile(const std::string& programDir) const {
  return FontPath(programDir, smallFontPath.empty() ? std::string(kShippedSmallFont) : smallFontPath);
}

std::string SerialDevicePath(const IniProfile& ini, int port) {
  // Any number outside 1..8 falls back to COM1, so its default device is /dev/ttyS0. For port 3
  // the default is /dev/ttyS2.
  if (port < 1 || port > 8) port = 1;
  std::string def = Format("/dev/ttyS%d", port - 1);
  std::string path = ini.GetString("SerialDevices", Format("COM%d", port), def, 260);
  // An empty value gives the default device path.
  return path.empty() ? def : path;
}

std::vector<std::string> ComPortItemTexts(const IniProfile& ini) {
  std::vector<std::string> texts;
  for (int port = 1; port <= kComPortCount; ++port)
    texts.push_back(Format("COM%d (", port) + SerialDevicePath(ini, port) + ")");
  return texts;
}

GuiSettings GuiSettings::Read(const IniProfile& ini) {
  GuiSettings g;
  const char* hw = "OPU_HARDWARE_IMAGE";
  g.imageFile = ini.GetString(hw, "IMAGEFILE", "xxxx-.bmp", 50);
  g.image = {ini.GetInt(hw, "LEFT", 0), ini.GetInt(hw, "TOP", 0), ini.GetInt(hw, "RIGHT", 0),
             ini.GetInt(hw, "BOTTOM", 0)};
  // The panel has at most eight function-key records per screen; more keys
  // in the file would have nowhere to go.
  g.functionKeyCount = std::clamp(ini.GetInt(hw, "NUMBER_OF_FUNCTIONKEY", 0), 0, 8);
  // Sections are numbered from 1, FUNCTIONKEY1 to FUNCTIONKEYn. The count was clamped just above,
  // so at most eight sections are read.
  for (int i = 1; i <= g.functionKeyCount; ++i) {
    std::string sec = Format("FUNCTIONKEY%d", i);
    g.functionKeys.push_back({ini.GetInt(sec, "LEFT", 0), ini.GetInt(sec, "TOP", 0), ini.GetInt(sec, "RIGHT", 0),
                              ini.GetInt(sec, "BOTTOM", 0)});
  }
  g.screen = {ini.GetInt("SCREEN", "LEFT", 0), ini.GetInt("SCREEN", "TOP", 0), ini.GetInt("SCREEN", "RIGHT", 0),
              ini.GetInt("SCREEN", "BOTTOM", 0)};
  return g;
}

}  // namespace orx
