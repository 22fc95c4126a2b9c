#include "base/IniProfile.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/SafeFile.h"
#include "base/SettingsWriteReport.h"
#include "base/UserSettingsDir.h"

namespace orx {

namespace {

// One line of the file as it stands: [begin, end) is its text without the
// line terminator, [end, next) the terminator ("\n", "\r\n" or nothing on
// an unterminated last line). Keeping the raw ranges lets a write put back
// every untouched line byte for byte.
struct IniLine {
  enum Kind { kOther, kSection, kKey };
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
  Kind kind = kOther;
  std::string_view name;    // section name or key name, trimmed
  std::string_view value;   // key value, trimmed
  size_t valueBegin = 0;    // where the value starts in the file (after the blanks behind '=')
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Profile names compare without regard to ASCII case; bytes of a national
// character set compare as they are.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::vector<IniLine> SplitLines(std::string_view text) {
  std::vector<IniLine> lines;
  size_t pos = 0;
  // An editor may have saved the file with a UTF-8 byte order mark; it is not
  // part of the first line's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    IniLine line;
    line.begin = pos;
    const size_t nl = text.find('\n', pos);
    line.end = nl == std::string_view::npos ? text.size() : nl;
    line.next = nl == std::string_view::npos ? text.size() : nl + 1;
    if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
    const std::string_view raw = text.substr(line.begin, line.end - line.begin);
    const std::string_view body = Trim(raw);
    if (body.empty() || body.front() == ';' || body.front() == '#') {
      line.kind = IniLine::kOther;
    } else if (body.front() == '[') {
      const size_t close = body.find(']');
      line.kind = IniLine::kSection;
      line.name = Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else {
      const size_t eq = body.find('=');
      if (eq != std::string_view::npos && !Trim(body.substr(0, eq)).empty()) {
        line.kind = IniLine::kKey;
        line.name = Trim(body.substr(0, eq));
        const size_t eqInFile = static_cast<size_t>(body.data() - text.data()) + eq;
        size_t v = eqInFile + 1;
        while (v < line.end && IsBlank(text[v])) ++v;
        line.valueBegin = v;
        line.value = Trim(text.substr(v, line.end - v));
      }
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

// Where a key lives in the file: the index of its line, or of the last line
// that belongs to its section before the next one starts.
struct KeyLookup {
  std::optional<size_t> keyLine;      // the first line holding the key
  std::optional<size_t> insertAfter;  // the last key line (or the header) of the first matching section
};

KeyLookup FindKey(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
  KeyLookup found;
  bool inSection = false;
  bool firstSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == IniLine::kSection) {
      inSection = SameName(line.name, section);
      // A name that appears twice is searched in both places, but new keys
      // go into the first, where a reader finds them too.
      firstSection = inSection && !found.insertAfter;
      if (firstSection) found.insertAfter = i;
    } else if (inSection && line.kind == IniLine::kKey) {
      if (firstSection) found.insertAfter = i;
      if (SameName(line.name, key)) {
        found.keyLine = i;
        return found;
      }
    }
  }
  return found;
}

// No profile comes near this; a larger file is not read as one.
constexpr size_t kMaxIniBytes = 16u << 20;

// Reads a regular file in full. Anything else (missing, a folder, a FIFO or
// device, a read error) gives nothing rather than an exception, a partial
// text or a wait on a pipe.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason = nullptr) {
  std::string text;
  if (!ReadRegularFile(path, kMaxIniBytes, &text, reason)) return std::nullopt;
  return text;
}

// A file as read and split into lines; the lines point into `text`.
struct ParsedIni {
  std::string text;
  std::vector<IniLine> lines;
};

// Every profile is read once and kept while the file on disk stays the same
// one (device, inode, size and modification time): a program start asks for
// dozens of keys of the same few files. A write through this class drops the
// entry; any other change shows in the file's identity. A file modified in
// the last seconds is read each time: file systems stamp times coarsely, so
// a rewrite of the same size within one tick would look unchanged.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtimeSec = 0;
  int64_t mtimeNsec = 0;
  bool operator==(const FileIdentity&) const = default;
};

constexpr int64_t kSettledSeconds = 2;

struct IniCache {
  std::mutex mutex;
  std::map<std::string, std::pair<FileIdentity, std::shared_ptr<const ParsedIni>>> files;
  unsigned long long reads = 0;
};

IniCache& Cache() {
  static IniCache cache;
  return cache;
}

// The parsed file, or null when it is missing or not a regular file (which
// reads as an empty profile).
std::shared_ptr<const ParsedIni> Parsed(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const FileIdentity id{st.st_dev, st.st_ino, st.st_size, static_cast<int64_t>(st.st_mtim.tv_sec),
                        static_cast<int64_t>(st.st_mtim.tv_nsec)};
  IniCache& cache = Cache();
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = static_cast<int64_t>(now.tv_sec) - id.mtimeSec >= kSettledSeconds;
  if (settled) {
    const std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.files.find(path);
    if (it != cache.files.end() && it->second.first == id) return it->second.second;
  }
  std::optional<std::string> text = ReadWholeFile(path);
  if (!text) return nullptr;
  auto parsed = std::make_shared<ParsedIni>();
  parsed->text = std::move(*text);
  parsed->lines = SplitLines(parsed->text);
  const std::lock_guard<std::mutex> lock(cache.mutex);
  ++cache.reads;
  if (settled)
    cache.files[path] = {id, parsed};
  else
    cache.files.erase(path);
  return parsed;
}

void Forget(const std::string& path) {
  IniCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  cache.files.erase(path);
}

// The value of a key as Windows hands it out: trimmed, with one pair of
// enclosing double quotes taken off.
std::optional<std::string> LookUp(const std::string& path, std::string_view section, std::string_view key) {
  const std::shared_ptr<const ParsedIni> file = Parsed(path);
  if (!file) return std::nullopt;  // a missing file reads as an empty one
  const std::vector<IniLine>& lines = file->lines;
  const KeyLookup found = FindKey(lines, section, key);
  if (!found.keyLine) return std::nullopt;
  std::string_view value = lines[*found.keyLine].value;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses like the profile integer reader: blanks, sign, digits, stop at the
// first other character. Returns nothing when there is no digit at all.
std::optional<int> ParseProfileInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint32_t value = 0;  // unsigned so that too many digits wrap instead of overflowing
  bool any = false;
  if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && HexDigit(s[i + 2]) >= 0) {
    for (i += 2; i < s.size() && HexDigit(s[i]) >= 0; ++i) {
      value = value * 16u + static_cast<uint32_t>(HexDigit(s[i]));
      any = true;
    }
  } else {
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      value = value * 10u + static_cast<uint32_t>(s[i] - '0');
      any = true;
    }
  }
  if (!any) return std::nullopt;
  if (negative) value = 0u - value;
  return static_cast<int>(value);  // two's complement wrap, as the panel tools do
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool WriteKey(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              std::string* error);

}  // namespace

IniProfile IniProfile::Overlay(std::string installPath, std::string userPath,
                               std::shared_ptr<SettingsWriteReport> report) {
  IniProfile profile(std::move(installPath));
  profile.m_userPath = std::move(userPath);
  profile.m_overlay = true;
  profile.m_report = std::move(report);
  return profile;
}

std::optional<std::string> IniProfile::Find(std::string_view section, std::string_view key) const {
  if (!m_userPath.empty()) {
    std::optional<std::string> mine = LookUp(m_userPath, section, key);
    if (mine) return mine;
  }
  return LookUp(m_path, section, key);
}

int IniProfile::GetInt(std::string_view section, std::string_view key, int def) const {
  const std::optional<std::string> value = Find(section, key);
  if (!value) return def;
  return ParseProfileInt(*value).value_or(def);
}

std::string IniProfile::GetString(std::string_view section, std::string_view key, std::string_view def,
                                  size_t limit) const {
  if (limit == 0) return {};  // no room even for the terminator
  const std::optional<std::string> value = Find(section, key);
  std::string out = value ? *value : std::string(def);
  if (out.size() > limit - 1) out.resize(limit - 1);
  return out;
}

bool IniProfile::HasKey(std::string_view section, std::string_view key) const {
  for (const std::string* path : {&m_userPath, &m_path}) {
    if (path->empty()) continue;
    const std::shared_ptr<const ParsedIni> file = Parsed(*path);
    if (file && FindKey(file->lines, section, key).keyLine.has_value()) return true;
  }
  return false;
}

unsigned long long IniProfile::FileReads() {
  IniCache& cache = Cache();
  const std::lock_guard<std::mutex> lock(cache.mutex);
  return cache.reads;
}

bool IniProfile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                             std::string* error) const {
  std::string why;
  bool written = false;
  if (m_overlay && m_userPath.empty()) {
    why = "cannot write " + m_path.substr(m_path.rfind('/') + 1) +
          ": there is no folder for the user's settings (neither XDG_CONFIG_HOME nor HOME is set)";
  } else if (m_overlay) {
    // The folder is made on the first write; the installation is never touched.
    std::string reason;
    const size_t slash = m_userPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(m_userPath.substr(0, slash), &reason))
      why = "cannot write " + m_userPath + ": " + reason;
    else
      written = WriteKey(m_userPath, section, key, value, &why);
  } else {
    written = WriteKey(m_path, section, key, value, &why);
  }
  if (!written) {
    if (m_report) m_report->NoteFailure(WritePath().empty() ? m_path : WritePath(), why);
    if (error != nullptr) *error = why;
  }
  return written;
}

namespace {

bool WriteKey(const std::string& path, std::string_view section, std::string_view key, std::string_view value,
              std::string* error) {
  auto refuse = [error, &path](const char* why) {
    if (error != nullptr) *error = "cannot write " + path + ": " + why;
    return false;
  };
  // A line break in any part would smuggle extra lines into the file, and a
  // name that reads back as something else would never be found again.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return refuse("a line break in the entry");
  if (section.find(']') != std::string_view::npos) return refuse("a ']' in the section name");
  const std::string_view keyName = Trim(key);
  if (keyName.empty() || keyName.size() != key.size() || key.find('=') != std::string_view::npos)
    return refuse("not a valid key name");
  if (keyName.front() == '[' || keyName.front() == ';' || keyName.front() == '#') return refuse("not a valid key name");
  const std::string_view sectionName = Trim(section);

  std::string text;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    // Present but unreadable (or not a file at all): never replace it blind.
    std::string reason;
    std::optional<std::string> existing = ReadWholeFile(path, &reason);
    if (!existing) {
      if (error != nullptr) *error = "cannot write " + path + ": " + reason;
      return false;
    }
    text = std::move(*existing);
  }
  const std::vector<IniLine> lines = SplitLines(text);
  // New lines follow the file's own convention.
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const KeyLookup found = FindKey(lines, sectionName, keyName);

  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
  if (found.keyLine) {
    // Keep the key's own spelling and the blanks around '='; only the value changes.
    const IniLine& line = lines[*found.keyLine];
    out.append(text, 0, line.valueBegin);
    out.append(value);
    out.append(text, line.end, std::string::npos);
  } else if (found.insertAfter) {
    const IniLine& line = lines[*found.insertAfter];
    out.append(text, 0, line.next);
    if (line.next == line.end) out.append(eol);  // the section ended the file without a line break
    out.append(keyName).append("=").append(value).append(eol);
    out.append(text, line.next, std::string::npos);
  } else {
    out = text;
    if (!out.empty() && out.back() != '\n') out.append(eol);
    out.append("[").append(sectionName).append("]").append(eol);
    out.append(keyName).append("=").append(value).append(eol);
  }
  // Whatever happens, the next read looks at the file again.
  Forget(path);
  const bool written = WriteFileSafely(path, out, error);
  Forget(path);
  return written;
}

}  // namespace

}  // namespace orx
