#pragma once
// The link's plain-text trace: one file per day named after the configured
// prefix and the local date, time-stamped entries and hex dumps of every frame.
// Each entry opens, appends and closes the file, so a log survives a crash
// and two threads may write without holding it open.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace orx {

class IniProfile;

class TraceLog {
 public:
  static constexpr size_t kMaxEntryBytes = 1024;
  static constexpr const char* kDefaultPrefix = "C:\\LOG";

  TraceLog() = default;

  // Reads "LOG_ENABLE" and "LOG_FILE" of section "LOG". The prefix is mapped
  // to a local path by MapPrefix with `programDir`.
  void Configure(const IniProfile& appIni, const std::string& programDir);

  // The prefix as written in APP.INI becomes a path on this machine. A Windows
  // drive ("C:\LOG") or a relative prefix is placed under the program
  // directory, so the default keeps the log beside the program ("<dir>/LOG");
  // an absolute POSIX prefix is kept. An empty prefix falls back to the
  // default one.
  static std::string MapPrefix(std::string_view configured, const std::string& programDir);

  void SetEnabled(bool on) { m_enabled = on; }
  bool Enabled() const { return m_enabled; }
  void SetPrefix(std::string localPrefix) { m_prefix = std::move(localPrefix); }
  const std::string& Prefix() const { return m_prefix; }
  // Local time source; tests replace it to cross midnight.
  void SetClock(std::function<std::tm()> now) { m_now = std::move(now); }

  // "<prefix>_YYYY-MM-DD.txt" for the given local date.
  std::string FileNameFor(const std::tm& local) const;

  // Appends one entry, with "[YYYY-MM-DD hh:mm:ss] " in front when asked,
  // cut to kMaxEntryBytes. Nothing happens when the log is off; a file that
  // cannot be opened drops the entry.
  void Write(bool timeStamp, std::string_view text);
  void WriteF(bool timeStamp, const char* format, ...) __attribute__((format(printf, 3, 4)));

  void DumpSend(const uint8_t* data, size_t size);
  void DumpReceive(const uint8_t* data, size_t size);

  // The dump text: the header line, then "%02X " per byte with an
  // "\nOFFSET %04d: " line start before every 20th byte, then "\n\n".
  static std::string FormatDump(bool send, const uint8_t* data, size_t size);

 private:
  std::tm Now() const;
  void Append(const std::tm& now, const std::string& text);

  bool m_enabled = false;
  std::string m_prefix = kDefaultPrefix;
  std::function<std::tm()> m_now;
  std::mutex m_mutex;
};

}  // namespace orx
