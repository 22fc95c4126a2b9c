#include "app/LanguageList.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "base/IniProfile.h"

namespace orx {

namespace {

constexpr size_t kValueLimit = 100;
// The language keys are looked up one by one and a missing key is skipped,
// so an absurd TOTAL_LANGUAGE would mean millions of lookups. No panel
// supports anywhere near this many languages.
constexpr int kMaxLanguages = 256;

constexpr uint16_t kEnglishUs = 0x0409;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void LanguageList::Read(const IniProfile& plcIni) {
  Clear();
  int total = plcIni.GetInt("LANGUAGE", "TOTAL_LANGUAGE", 0);
  if (total > kMaxLanguages) total = kMaxLanguages;
  for (int i = 0; i < total; ++i) {
    std::string value =
        plcIni.GetString("LANGUAGE", "LANGUAGE" + std::to_string(i), "", kValueLimit);
    // name,constant file,code; a comma in the first position does not count,
    // so a value without a name is skipped like one without commas.
    if (value.size() < 2) continue;
    size_t first = value.find(',', 1);
    if (first == std::string::npos) continue;
    size_t second = value.find(',', first + 1);
    if (second == std::string::npos) continue;

    LanguageEntry entry;
    entry.index = i;
    entry.name = value.substr(0, first);
    entry.constFile = value.substr(first + 1, second - first - 1);
    entry.code = static_cast<uint16_t>(
        std::strtoul(value.c_str() + second + 1, nullptr, 16));
    m_byIndex[i] = m_entries.size();
    m_entries.push_back(std::move(entry));
  }
}

void LanguageList::Clear() {
  m_entries.clear();
  m_byIndex.clear();
}

const LanguageEntry* LanguageList::Find(int index) const {
  auto it = m_byIndex.find(index);
  return it == m_byIndex.end() ? nullptr : &m_entries[it->second];
}

std::string LanguageList::NameOf(int index) const {
  const LanguageEntry* entry = Find(index);
  return entry ? entry->name : std::string();
}

std::string LanguageList::ConstFileOf(int index) const {
  const LanguageEntry* entry = Find(index);
  return entry ? entry->constFile : std::string();
}

int LanguageList::IndexOfCode(uint16_t code) const {
  for (const LanguageEntry& entry : m_entries)
    if (entry.code == code) return entry.index;
  return 0;
}

uint16_t LanguageIdFromLocale(std::string_view locale) {
  // "ll_TT.codeset@modifier": only the language and the territory matter.
  size_t cut = locale.find_first_of(".@");
  if (cut != std::string_view::npos) locale = locale.substr(0, cut);
  size_t underscore = locale.find_first_of("_-");
  std::string language = Lower(locale.substr(0, underscore));
  std::string territory =
      underscore == std::string_view::npos ? std::string() : Lower(locale.substr(underscore + 1));

  if (language == "ko") return 0x0412;
  if (language == "ja") return 0x0411;
  if (language == "zh") {
    if (territory == "tw") return 0x0404;
    if (territory == "hk") return 0x0C04;
    if (territory == "sg") return 0x1004;
    return 0x0804;
  }
  if (language == "en") {
    if (territory == "gb") return 0x0809;
    return kEnglishUs;
  }
  if (language == "de") return 0x0407;
  if (language == "fr") return 0x040C;
  if (language == "es") return 0x0C0A;
  if (language == "it") return 0x0410;
  // "C", "POSIX" and anything unknown.
  return kEnglishUs;
}

uint16_t DefaultLanguageId() {
  // The same precedence the C library uses for message texts.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return LanguageIdFromLocale(value);
  }
  return kEnglishUs;
}

}  // namespace orx
