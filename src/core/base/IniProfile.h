#pragma once
// Access to one INI file with the semantics of a Windows private profile:
// section and key names compare without regard to case, every reader takes a
// default for a missing key, strings are read with a length limit, and writing
// one key keeps every other line of the file and replaces it atomically.
//
// A profile of the installation is read with the user's file of the same
// name over it (Overlay): a key in the user's file wins, else the
// installation's, else the default; writes go to the user's file only, so
// the installation stays read-only. A write that fails is also noted in the
// profile's SettingsWriteReport, which tells the user once per file.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orx {

class SettingsWriteReport;

class IniProfile {
 public:
  // One plain file, read and written in place (project-side files such as
  // master station lists, and tests).
  explicit IniProfile(std::string path) : m_path(std::move(path)) {}

  // The installation's file with the user's over it. An empty `userPath`
  // (no folder for the user's settings) reads the installation alone and
  // refuses every write.
  static IniProfile Overlay(std::string installPath, std::string userPath,
                            std::shared_ptr<SettingsWriteReport> report = {});

  // The installation's file (or the plain file).
  const std::string& Path() const { return m_path; }
  // The user's file; empty for a plain profile.
  const std::string& UserPath() const { return m_userPath; }
  bool IsOverlay() const { return m_overlay; }
  // The file that WriteString changes.
  const std::string& WritePath() const { return m_overlay ? m_userPath : m_path; }

  // The integer value of the key: leading blanks skipped, an optional sign,
  // then decimal digits (or "0x"/"0X" and hexadecimal digits); reading stops
  // at the first other character. A missing key or a value with no digits
  // gives `def`. Out-of-range values wrap to 32 bits as the panel tools do.
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // The text of the key with surrounding blanks removed (and one pair of
  // enclosing double quotes, as Windows does). `limit` is the buffer size of
  // the original call: at most limit - 1 characters are returned. A missing
  // key gives `def` (cut the same way).
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view def, size_t limit) const;

  // True when the key is present in the file (even with an empty value).
  bool HasKey(std::string_view section, std::string_view key) const;

  // Sets section/key to value, creating the section or key when missing and
  // keeping every other line as it was. An overlay writes the user's file,
  // creating it and its folder on the first write. The file is replaced through
  // WriteFileSafely (a temporary file beside it, renamed over it), so a
  // failed write leaves it as it was. Returns false, with the reason in
  // `error` when given, when it cannot write; a path that names something
  // other than a regular file is never written.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr) const;

  // How many times any profile was read from disk by this process. A file is
  // read once and kept while it stays the same file on disk (same inode,
  // size and modification time); a write through this class makes the next
  // reader look again.
  static unsigned long long FileReads();

 private:
  // The value as read: the user's file first, then the installation's.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  std::string m_path;
  std::string m_userPath;
  bool m_overlay = false;
  std::shared_ptr<SettingsWriteReport> m_report;
};

}  // namespace orx
