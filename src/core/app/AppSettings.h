#pragma once
// The installation-wide settings read from APP.INI and GUI.INI beside the
// program. Every key has a default; a missing file gives the defaults.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/PanelPortSettings.h"

namespace orx {

class IniProfile;

inline constexpr int kMaxAutosaveMinutes = 120;

struct GridSettings {
  int snap = 0;
  int showGrid = 1;
  int xDot = 8;
  int yDot = 8;
  int style = 0;
};

// Editor colours as 0x00BBGGRR values.
struct ColorSettings {
  uint32_t grid = 0xFFFFFF;
  uint32_t back = 2509065;
  uint32_t outline = 3830045;
  uint32_t fill = 0xFFFFFF;
  uint32_t select = 8421504;
  uint32_t focus = 3841821;
};

struct LogSettings {
  std::string folder = "C:\\LOG";
  int enable = 0;
  int timeoutMs = 3000;
};

struct AppSettings {
  std::string connectDir;   // "DIR_INFO" / "CONNECT_DIR"
  std::string imagesDir;    // "DIR_INFO" / "IMAGES_DIR"
  PanelPortSettings port;   // "comm_setup"
  std::string connectFile;  // "comm_setup" / "Connect"
  int autosaveMinutes = 0;  // "AutoSave" / "Interval", at most 120
  LogSettings log;
  GridSettings grid;
  ColorSettings colors;
  std::string codePage = "CP949";  // "Panel" / "CodePage"
  // The panel font files ("Fonts" / "Unifont" and "SmallFont"). A relative
  // path counts from the program directory; an empty SmallFont means the
  // small face shipped with the editor.
  std::string unifontPath = "/usr/share/unifont/unifont.hex";
  std::string smallFontPath;

  static AppSettings Read(const IniProfile& appIni);

  // The PC-to-panel connection diagram: program dir + CONNECT_DIR + "\" +
  // Connect, or empty when "Connect" is not set.
  std::string ConnectionDiagramPath(const std::string& programDir) const;

  // The font files to open: Unifont for the large faces and the small face
  // (program dir + "/fonts/orx_small.hex" unless APP.INI names another).
  std::string UnifontFile(const std::string& programDir) const;
  std::string SmallFontFile(const std::string& programDir) const;
};

// The device path of COM1..COM8: APP.INI section "SerialDevices", key
// "COM%d", default /dev/ttyS<n-1>.
std::string SerialDevicePath(const IniProfile& appIni, int port);

// The texts of a COM port list, position n - 1 for COMn: "COM1 (/dev/ttyS0)",
// so the user sees which device each number opens.
inline constexpr int kComPortCount = 8;
std::vector<std::string> ComPortItemTexts(const IniProfile& appIni);

struct DotRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DotRect&) const = default;
};

// The panel front picture and its function keys (GUI.INI).
struct GuiSettings {
  std::string imageFile = "xxxx-.bmp";
  DotRect image;
  int functionKeyCount = 0;
  std::vector<DotRect> functionKeys;  // FUNCTIONKEY1..N
  DotRect screen;

  static GuiSettings Read(const IniProfile& guiIni);
};

}  // namespace orx
