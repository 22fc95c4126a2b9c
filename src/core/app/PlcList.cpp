#include "app/PlcList.h"

#include <cstdlib>
#include <string>

#include "base/IniProfile.h"

namespace orx {

namespace {

// Values of PLC.INI are read into buffers of this size.
constexpr size_t kValueLimit = 100;

const std::vector<PlcListEntry> kNoEntries;

// The type code is written in hexadecimal; like strtoul, reading stops at the
// first character that is not a hexadecimal digit.
uint32_t ParseHexCode(const std::string& text) {
  return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

// Splits "name,code" at its first comma. A comma in the first position does
// not separate anything: such a value has no name and is malformed.
bool ParseTypeLine(const std::string& value, PlcListEntry* entry) {
  if (value.size() < 2) return false;
  size_t comma = value.find(',', 1);
  if (comma == std::string::npos) return false;
  entry->name = value.substr(0, comma);
  entry->typeCode = ParseHexCode(value.substr(comma + 1));
  entry->noStationSettings = (entry->typeCode & 0x8000) != 0;
  return true;
}

// "library,panel driver,wiring picture"; missing parts stay empty.
void ParseDetails(const std::string& value, PlcListEntry* entry) {
  size_t first = value.find(',');
  entry->libraryFile = value.substr(0, first);
  if (first == std::string::npos) return;
  size_t second = value.find(',', first + 1);
  entry->driverFile = value.substr(first + 1, second == std::string::npos
                                                  ? std::string::npos
                                                  : second - first - 1);
  if (second == std::string::npos) return;
  entry->wiringFile = value.substr(second + 1);
}

}  // namespace

bool PlcLists::Read(const IniProfile& plcIni) {
  Clear();
  for (int channel = 1; channel <= 2; ++channel) {
    const std::string section = "CH" + std::to_string(channel) + "_PLC_LIST";
    const int total = plcIni.GetInt(section, "TOTAL_PLC", 0);
    std::vector<PlcListEntry>& list = m_lists[channel - 1];
    // The count is not trusted for reserving room: entries are added as they
    // are read, and a missing key ends the reading anyway.
    for (int i = 0; i < total; ++i) {
      PlcListEntry entry;
      std::string line = plcIni.GetString(section, "PLC" + std::to_string(i), "", kValueLimit);
      if (!ParseTypeLine(line, &entry)) {
        // A half-read configuration is worse than none: both channels lose
        // their lists together so nothing refers to a list that is gone.
        Clear();
        return false;
      }
      ParseDetails(plcIni.GetString(section, entry.name, "", kValueLimit), &entry);
      list.push_back(std::move(entry));
    }
  }
  return true;
}

void PlcLists::Clear() {
  for (auto& list : m_lists) list.clear();
}

const std::vector<PlcListEntry>& PlcLists::List(int channel) const {
  if (channel != 1 && channel != 2) return kNoEntries;
  return m_lists[channel - 1];
}

const PlcListEntry* PlcLists::FindByCode(int channel, uint16_t code) const {
  // Code 0 is how a channel block says "no PLC"; it never names an entry.
  if (code == 0) return nullptr;
  for (const PlcListEntry& entry : List(channel))
    if (static_cast<uint16_t>(entry.typeCode) == code) return &entry;
  return nullptr;
}

const PlcListEntry* PlcLists::FindByName(int channel, const std::string& name) const {
  for (const PlcListEntry& entry : List(channel))
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace orx
