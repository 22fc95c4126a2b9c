#pragma once
// The PLC types each panel channel can talk to, read from PLC.INI sections
// "CH1_PLC_LIST" and "CH2_PLC_LIST".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orx {

class IniProfile;

struct PlcListEntry {
  std::string name;           // shown to the user; also the key of its details
  uint32_t typeCode = 0;      // as read (hexadecimal in the file)
  bool noStationSettings = false;  // bit 15 of the type code
  std::string libraryFile;    // driver library in Protocols/
  std::string driverFile;     // panel driver file in Protocols/
  std::string wiringFile;     // wiring diagram picture
};

class PlcLists {
 public:
  // Reads both channels. A malformed entry (a "PLC%d" key that is missing,
  // empty or without a comma after its first character) discards both lists
  // (and so both counts) and returns false. A type whose details key is
  // missing keeps empty file names, as missing parts of the value do.
  bool Read(const IniProfile& plcIni);
  void Clear();

  // channel 1 or 2; other channels have no list.
  const std::vector<PlcListEntry>& List(int channel) const;
  // The first entry whose code matches in the low 16 bits.
  const PlcListEntry* FindByCode(int channel, uint16_t code) const;
  // Exact name match.
  const PlcListEntry* FindByName(int channel, const std::string& name) const;

 private:
  std::vector<PlcListEntry> m_lists[2];
};

}  // namespace orx
