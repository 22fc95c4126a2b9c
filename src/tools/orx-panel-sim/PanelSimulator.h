#pragma once
// The ORX Panel as the editor sees it over the wire: its memory areas, its
// password and clock, and the reply it gives to each request. Pure logic, so
// the answers can be checked without a port; SimulatorServer puts it on a
// pseudo-terminal.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orx {

// A damaged or missing reply, injected at one request to test the editor's
// failure paths.
struct PanelFault {
  enum Kind { kSilent, kBadCheck, kNak, kGarble, kShort };
  Kind kind = kSilent;
  uint8_t nakCode = 0;

  // "silent", "bcc", "nak:CODE", "garble", "short".
  std::string Name() const;
};

class PanelSimulator {
 public:
  struct Options {
    std::string password;  // empty: no password set
    bool noClock = false;
    std::string keepDir;   // empty: no files
    std::map<uint64_t, PanelFault> faults;  // by 1-based request number
  };

  // Local wall-clock time as seconds since 1970-01-01 00:00 of the same
  // calendar (no time zone applied): the panel clock is a civil clock.
  using LocalClock = std::function<int64_t()>;

  PanelSimulator();
  explicit PanelSimulator(Options options);

  // "N:KIND" of the command line; false with a reason when it is not one.
  static bool ParseFault(const std::string& text, uint64_t* request, PanelFault* fault,
                         std::string* error);
  // 1 to 10 characters from A-Z, a-z, 0-9.
  static bool IsValidPassword(const std::string& password);

  // Clock record <-> civil seconds. Nothing for a record that is not valid
  // BCD or not a real date and time.
  static std::optional<int64_t> ClockRecordToCivil(std::span<const uint8_t> record);
  static std::array<uint8_t, 8> CivilToClockRecord(int64_t civilSeconds);

  // Capacity of an area by its sub command letter; 0 for a letter that names
  // no area.
  static size_t AreaCapacity(char sub);
  // File name stem used by the keep directory ("screen", "driver", ...).
  static const char* AreaFileName(char sub);

  // The reply to one complete request frame. `silent` is set when no reply
  // goes out at all (an injected fault); the reply is then empty.
  std::vector<uint8_t> Answer(std::span<const uint8_t> request, bool* silent);
  // The reply to a frame the framer found impossible (NAK frame error).
  std::vector<uint8_t> AnswerBroken(std::span<const uint8_t> head, bool* silent);

  // Starting contents of an area (from a project file); bytes beyond the
  // capacity are refused.
  bool LoadArea(char sub, std::span<const uint8_t> bytes);

  // Single-threaded access for tests of the logic itself.
  std::span<const uint8_t> Area(char sub) const;
  // A copy taken under the lock, safe while a server thread answers.
  std::vector<uint8_t> AreaCopy(char sub, size_t count) const;

  bool HasPassword() const;
  std::string Password() const;
  int64_t ClockOffset() const;
  // What a clock read would answer now.
  std::array<uint8_t, 8> ClockRecord() const;
  uint64_t RequestCount() const;
  bool SessionClosed() const;  // a session close has been answered
  std::vector<std::string> LogLines() const;

  void SetLocalClock(LocalClock clock);
  // Every log line is also handed here (the command line writes them out).
  void SetLogSink(std::function<void(const std::string&)> sink);
  // Why the last keep-file write failed; empty when none did.
  std::string KeepError() const;

 private:
  struct Outcome {
    std::vector<uint8_t> reply;
    std::string what;       // "ACK <len>" / "NAK <code>"
    bool hasAddress = false;
    uint32_t address = 0;
    uint32_t count = 0;
  };

  Outcome Serve(std::span<const uint8_t> request);
  Outcome ServeWrite(char sub, std::span<const uint8_t> request);
  Outcome ServeRead(char sub, std::span<const uint8_t> request);
  Outcome ServeControl(char sub, std::span<const uint8_t> request);
  bool WritePassword(std::span<const uint8_t> record);
  void Keep(char sub);
  std::vector<uint8_t> Finish(uint8_t main, uint8_t sub, Outcome outcome, bool* silent);
  std::vector<uint8_t>* Memory(char sub);
  int64_t Now() const;

  mutable std::mutex m_mutex;
  Options m_options;
  std::map<char, std::vector<uint8_t>> m_areas;
  std::map<char, size_t> m_highWater;  // highest address written, per area
  std::array<uint8_t, 18> m_passwordRecord{};
  std::string m_password;
  int64_t m_clockOffset = 0;
  std::array<uint8_t, 8> m_lastClockSet{};
  uint64_t m_requests = 0;
  bool m_sessionClosed = false;
  std::vector<std::string> m_log;
  LocalClock m_localClock;
  std::function<void(const std::string&)> m_logSink;
  std::string m_keepError;
};

}  // namespace orx
