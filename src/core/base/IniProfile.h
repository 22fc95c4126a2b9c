#pragma once
// Access to one INI file with the semantics of a Windows private profile:
// section and key names compare without regard to case, every reader takes a
// default for a missing key, strings are read with a length limit, and writing
// one key keeps every other line of the file and replaces it atomically.
#include <string>
#include <string_view>

namespace orx {

class IniProfile {
 public:
  explicit IniProfile(std::string path) : m_path(std::move(path)) {}

  const std::string& Path() const { return m_path; }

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
  // keeping every other line as it was. The file is replaced through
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
  std::string m_path;
};

}  // namespace orx
