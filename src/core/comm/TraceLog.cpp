/*
 * Appends trace text and hex dumps of sent and received frames to one text file per day. That file
 * is named from a configured prefix plus the local date. Nothing is written unless LOG_ENABLE is
 * set. Each entry opens, appends to and closes the file under m_mutex, so a change of day starts a
 * new file without any extra step.
 */
#include "comm/TraceLog.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/IniProfile.h"
#include "base/ProgramDir.h"
#include "base/SafeFile.h"

namespace orx {

void TraceLog::Configure(const IniProfile& appIni, const std::string& programDir) {
  m_enabled = appIni.GetInt("LOG", "LOG_ENABLE", 0) != 0;
  // The key holds at most 99 characters, as it always has.
  m_prefix = MapPrefix(appIni.GetString("LOG", "LOG_FILE", kDefaultPrefix, 100), programDir);
}

// An empty value falls back to kDefaultPrefix, and a leading drive letter is dropped.
// "C:/log/trace" keeps "/log/trace" as an absolute path, while "D:trace" becomes "trace" joined to
// programDir.
std::string TraceLog::MapPrefix(std::string_view configured, const std::string& programDir) {
  std::string_view p = configured.empty() ? std::string_view(kDefaultPrefix) : configured;
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')))
    p.remove_prefix(2);
  if (!p.empty() && p[0] == '/') return std::string(p);
  return JoinProgramPath(programDir, p);
}

std::tm TraceLog::Now() const {
  // m_now, when set, replaces the system clock.
  if (m_now) return m_now();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&t, &local);
  return local;
}

std::string TraceLog::FileNameFor(const std::tm& local) const {
  // The pattern is prefix + "_YYYY-MM-DD.txt", so each local day gets its own file.
  char tail[48];
  std::snprintf(tail, sizeof tail, "_%04d-%02d-%02d.txt", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday);
  return m_prefix + tail;
}

void TraceLog::Append(const std::tm& now, const std::string& text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The log only ever grows, so it is appended to rather than replaced; a
  // prefix that names a FIFO or device drops the entry instead of waiting
  // for a reader or writing into the device.
  std::string reason;
  const int fd = OpenForAppend(FileNameFor(now), &reason);
  // When the file cannot be opened the entry is dropped, and the reason is discarded.
  if (fd < 0) return;
  WriteAll(fd, text.data(), text.size(), &reason);
  ::close(fd);
}

void TraceLog::Write(bool timeStamp, std::string_view text) {
  if (!m_enabled) return;
  // The same time stamps the entry and picks its file, so both always agree on the day.
  const std::tm now = Now();
  std::string entry;
  if (timeStamp) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d] ", now.tm_year + 1900,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    entry = stamp;
  }
  entry.append(text);
  // The limit covers the stamp as well as the text.
  if (entry.size() > kMaxEntryBytes) entry.resize(kMaxEntryBytes);
  Append(now, entry);
}

void TraceLog::WriteF(bool timeStamp, const char* format, ...) {
  if (!m_enabled) return;
  char buf[kMaxEntryBytes + 1];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the length the text would have needed, so a truncated result is clamped to
  // what the buffer holds. Write then caps the entry again once the stamp is added.
  const size_t len = static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1;
  Write(timeStamp, std::string_view(buf, len));
}

std::string TraceLog::FormatDump(bool send, const uint8_t* data, size_t size) {
  std::string out = send
      ? "\n\n=======================<< Send Data >>======================================="
      : "\n=====================<< Receive Data >>=========================================";
  // Each row is 20 bytes of "XX " after a 14-character "\nOFFSET nnnn: " head with a decimal
  // offset. A 25-byte frame therefore gives rows 0000 and 0020.
  out.reserve(out.size() + size * 3 + (size / 20 + 1) * 14 + 2);
  char cell[40];
  for (size_t i = 0; i < size; ++i) {
    if (i % 20 == 0) {
      std::snprintf(cell, sizeof cell, "\nOFFSET %04zu: ", i);
      out += cell;
    }
    std::snprintf(cell, sizeof cell, "%02X ", data[i]);
    out += cell;
  }
  out += "\n\n";
  return out;
}

void TraceLog::DumpSend(const uint8_t* data, size_t size) {
  if (!m_enabled) return;
  // Dumps carry no time stamp.
  Append(Now(), FormatDump(true, data, size));
}

void TraceLog::DumpReceive(const uint8_t* data, size_t size) {
  if (!m_enabled) return;
  Append(Now(), FormatDump(false, data, size));
}

}  // namespace orx
