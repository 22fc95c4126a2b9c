#pragma once
// The languages the panel supports, read from PLC.INI section "LANGUAGE":
// "LANGUAGE%d" = name,constant file,code in hexadecimal.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orx {

class IniProfile;

struct LanguageEntry {
  int index = 0;            // the number in the key name
  std::string name;
  std::string constFile;    // language constant file in Protocols/
  uint16_t code = 0;        // compared with the PC's language identifier
};

class LanguageList {
 public:
  void Read(const IniProfile& plcIni);
  void Clear();

  const std::vector<LanguageEntry>& Entries() const { return m_entries; }
  const LanguageEntry* Find(int index) const;
  std::string NameOf(int index) const;       // empty when unknown
  std::string ConstFileOf(int index) const;  // empty when unknown
  // The index of the first entry with this code, or 0 when none has it.
  int IndexOfCode(uint16_t code) const;

 private:
  std::vector<LanguageEntry> m_entries;
  std::map<int, size_t> m_byIndex;
};

// The PC's default language as a Windows language identifier (0x0409 English
// US, 0x0412 Korean...), worked out from LC_ALL / LC_MESSAGES / LANG.
uint16_t DefaultLanguageId();
// The identifier of one POSIX locale name ("ko_KR.UTF-8", "en_US", "C"...);
// unknown languages give 0x0409.
uint16_t LanguageIdFromLocale(std::string_view locale);

}  // namespace orx
