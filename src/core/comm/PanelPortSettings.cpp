/*
 * Loads and saves the PC's serial settings in section "comm_setup" of the application profile.
 * Each key falls back to a default when it is absent.
 */
#include "comm/PanelPortSettings.h"

#include <string>

#include "base/IniProfile.h"

namespace orx {

namespace {
constexpr char kSection[] = "comm_setup";
}

PanelPortSettings PanelPortSettings::Read(const IniProfile& ini) {
  PanelPortSettings s;
  s.port = ini.GetInt(kSection, "Port", 1);
  if (s.port < 1 || s.port > 8) s.port = 1;
  s.baudRate = ini.GetInt(kSection, "BaudRate", 115200);
  // Stop bit and parity codes are narrowed to a byte without a range check. A code the line cannot
  // take is refused only when the port opens.
  s.stopBits = static_cast<uint8_t>(ini.GetInt(kSection, "StopBit", 0));
  s.parity = static_cast<uint8_t>(ini.GetInt(kSection, "Parity", 0));
  s.dataBits = static_cast<uint8_t>(ini.GetInt(kSection, "DataBit", 8));
  return s;
}

bool PanelPortSettings::Write(const IniProfile& ini) const {
  // Each later write runs before `&& ok` is evaluated, so one failure does not skip the remaining
  // keys. The result is true only when all five writes succeeded.
  bool ok = ini.WriteString(kSection, "Port", std::to_string(port));
  ok = ini.WriteString(kSection, "BaudRate", std::to_string(baudRate)) && ok;
  ok = ini.WriteString(kSection, "StopBit", std::to_string(stopBits)) && ok;
  ok = ini.WriteString(kSection, "Parity", std::to_string(parity)) && ok;
  ok = ini.WriteString(kSection, "DataBit", std::to_string(dataBits)) && ok;
  return ok;
}

}  // namespace orx
