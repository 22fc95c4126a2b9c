/*
 * Simulates the panel end of the editor's serial protocol. It holds one zero-filled byte area for
 * each memory sub-command, a password with the record that set it, and a clock kept as an offset
 * from a replaceable local clock. `Answer` counts each framed request and either refuses it with a
 * scheduled NAK fault or passes it to `Serve`, which checks the framing and block check and then
 * dispatches to `ServeControl`, `ServeRead` or `ServeWrite`; `AnswerBroken` refuses a frame that
 * could not be received whole. Both end in `Finish`, which applies any other fault scheduled for
 * that request number, logs one line and returns the reply. Accepted writes are copied to files by
 * `Keep` when a keep folder is set, and public accessors take the same mutex that the answering
 * path holds.
 */
#include "PanelSimulator.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "base/Bcd.h"
#include "base/ByteReader.h"
#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"
#include "project/ProjectFile.h"

namespace orx {

namespace {

// The record is laid out as a 32-bit length at 0, a 16-bit block check at 4, the two marker bytes
// at 6 and 7, and the password text from 8.
constexpr size_t kPasswordRecordLength = 18;
// These two bytes at offsets 6 and 7 mark a record that sets a password; both zero means the
// record clears it.
constexpr uint8_t kPasswordMarker[2] = {0xF5, 0xFA};
// Civil seconds are days since 1970-01-01 times this, plus the seconds of the day, in local
// wall-clock time with no zone.
constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months 11 and 12 of the year before.
  y -= m <= 2;
  // Floors the division for negative years, so dates before year 0 land in the right era.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year. The term (153*mp+2)/5 sums the months before: for May, mp is 2
  // and it gives 61, which is 31+30.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
  int64_t year;
  unsigned month, day;
};

// Inverse of `DaysFromCivil`. For day 0: era 4, day of era 135080, year of era 369, giving
// March-based year 1969, month 1, day 1, which becomes 1970-01-01.
Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back into the calendar year that follows the March-based one.
  return {y + (m <= 2), m, d};
}

// Gregorian leap rule: February 1900 has 28 days and February 2000 has 29. `month` must be 1..12,
// which the only caller checks first.
unsigned DaysInMonth(int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

// Rounds toward minus infinity: FloorDiv(-1, 86400) is -1 where `/` gives 0, so one second before
// 1970 falls on 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Local wall-clock time as civil seconds. If `localtime_r` fails, the raw `time_t` is used
// instead.
int64_t SystemLocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return static_cast<int64_t>(now);
  return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                       static_cast<unsigned>(local.tm_mday)) *
             kDay +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Log text for a command byte: visible ASCII as itself, anything else (space included) as "\xNN".
std::string Printable(uint8_t c) {
  if (c >= 0x21 && c < 0x7F) return std::string(1, static_cast<char>(c));
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  return buf;
}

// A reply frame around `data`: ACK/NAK, the request's main and sub echoed,
// the data, the block check and EOT.
std::vector<uint8_t> MakeReply(uint8_t first, uint8_t main, uint8_t sub,
                               std::span<const uint8_t> data) {
  // The reply is built as first byte at 0, main at 1, sub at 2, data from 3, then the 2-byte check
  // and EOT at the end; `kOverhead` is the size with no data.
  std::vector<uint8_t> reply(frame::kOverhead + data.size());
  ByteWriter out(reply);
  out.U8(0, first);
  out.U8(1, main);
  out.U8(2, sub);
  out.Bytes(3, data);
  // The check covers main through the last data byte, skipping the first byte and the trailing
  // check and EOT. `Serve` checks requests over the same span.
  out.U16(reply.size() - 3, BlockCheck(std::span<const uint8_t>(reply).subspan(1, reply.size() - 4)));
  out.U8(reply.size() - 1, frame::kEot);
  return reply;
}

// With an empty password the markers and text stay zero. The check at offset 4 is written last
// because it covers bytes 6 onward.
std::array<uint8_t, kPasswordRecordLength> PasswordRecord(const std::string& password) {
  std::array<uint8_t, kPasswordRecordLength> rec{};
  ByteWriter out(rec);
  out.U32(0, kPasswordRecordLength);
  if (!password.empty()) {
    out.U8(6, kPasswordMarker[0]);
    out.U8(7, kPasswordMarker[1]);
    out.FixedText(8, frame::kPasswordLength, password);
  }
  out.U16(4, BlockCheck(std::span<const uint8_t>(rec).subspan(6)));
  return rec;
}

}  // namespace

std::string PanelFault::Name() const {
  switch (kind) {
    case kSilent: return "silent";
    case kBadCheck: return "bcc";
    case kNak: return "nak:" + std::to_string(nakCode);
    case kGarble: return "garble";
    case kShort: return "short";
  }
  return {};
}

PanelSimulator::PanelSimulator() : PanelSimulator(Options{}) {}

// Every area starts zero-filled at its full capacity. Password and clock have no area and are kept
// separately.
PanelSimulator::PanelSimulator(Options options) : m_options(std::move(options)) {
  for (char sub : {frame::kString, frame::kScreen, frame::kImage, frame::kConstant,
                   frame::kGlobal, frame::kFont, frame::kDriver})
    m_areas[sub].assign(AreaCapacity(sub), 0);
  // A password the panel could not hold is not taken: the command line
  // checks it first, so this only guards direct use.
  if (IsValidPassword(m_options.password)) m_password = m_options.password;
  // `m_passwordRecord` starts matching `m_password`; `WritePassword` later replaces both together.
  m_passwordRecord = PasswordRecord(m_password);
  // The host's local time by default; `SetLocalClock` can replace it.
  m_localClock = SystemLocalNow;
}

namespace {
bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// Parses "N:KIND", for example "3:nak:12" gives request 3 and NAK code 12. `request` and `fault`
// are written only on success, and `error` may be null.
bool PanelSimulator::ParseFault(const std::string& text, uint64_t* request, PanelFault* fault,
                                std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "bad fault \"" + text + "\": " + why;
    return false;
  };
  // Splits at the first colon, so "3:nak:12" gives "3" and "nak:12".
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return fail("expected N:KIND");
  const std::string number = text.substr(0, colon);
  // At most 18 digits keeps `stoull` in range, and `AllDigits` rejects the signs and leading
  // blanks that `stoull` would accept.
  if (number.size() > 18 || !AllDigits(number))
    return fail("N must be a request number");
  const uint64_t n = std::stoull(number);
  if (n == 0) return fail("requests are counted from 1");
  const std::string kind = text.substr(colon + 1);
  PanelFault f;
  if (kind == "silent") {
    f.kind = PanelFault::kSilent;
  } else if (kind == "bcc") {
    f.kind = PanelFault::kBadCheck;
  } else if (kind == "garble") {
    f.kind = PanelFault::kGarble;
  } else if (kind == "short") {
    f.kind = PanelFault::kShort;
  } else if (kind.rfind("nak:", 0) == 0) {
    const std::string code = kind.substr(4);
    // Up to three digits no greater than 255: "nak:256" is rejected, and "nak:007" gives 7.
    if (code.size() > 3 || !AllDigits(code) ||
        std::stoi(code) > 255)
      return fail("the NAK code must be 0 to 255");
    f.kind = PanelFault::kNak;
    f.nakCode = static_cast<uint8_t>(std::stoi(code));
  } else {
    return fail("KIND is silent, bcc, nak:CODE, garble or short");
  }
  *request = n;
  *fault = f;
  return true;
}

// 1 to `kPasswordLength` ASCII letters or digits. An empty password is not valid, so an empty
// option leaves the panel without a password.
bool PanelSimulator::IsValidPassword(const std::string& password) {
  if (password.empty() || password.size() > frame::kPasswordLength) return false;
  return std::all_of(password.begin(), password.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// Eight BCD bytes: year within the century, month, day, hour, minute, second, century, weekday.
// The weekday must be 0..6 but is not compared with the date. Returns civil seconds.
std::optional<int64_t> PanelSimulator::ClockRecordToCivil(std::span<const uint8_t> record) {
  if (record.size() != frame::kClockRecordLength) return std::nullopt;
  for (uint8_t b : record)
    if (!IsValidBcd(b)) return std::nullopt;
  // BCD bytes 0x24 and 0x20 at offsets 0 and 6 give year 2024.
  const int64_t year = FromBcd(record[0]) + 100 * FromBcd(record[6]);
  const unsigned month = FromBcd(record[1]);
  const unsigned day = FromBcd(record[2]);
  const unsigned hour = FromBcd(record[3]);
  const unsigned minute = FromBcd(record[4]);
  const unsigned second = FromBcd(record[5]);
  const unsigned weekday = FromBcd(record[7]);
  // `month` is tested before `DaysInMonth` is called, so it never sees a bad month. Day 29 of
  // month 2 passes only in leap years.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
      minute > 59 || second > 59 || weekday > 6)
    return std::nullopt;
  return DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

// `civilSeconds` may be negative; `FloorDiv` keeps `rest` within 0..86399.
std::array<uint8_t, 8> PanelSimulator::CivilToClockRecord(int64_t civilSeconds) {
  const int64_t days = FloorDiv(civilSeconds, kDay);
  const int64_t rest = civilSeconds - days * kDay;
  const Civil date = CivilFromDays(days);
  // 1970-01-01 was a Thursday (4).
  const int64_t weekday = ((days % 7) + 7 + 4) % 7;
  // The record holds years 0 to 9999; the clock is kept inside that range.
  const int64_t year = std::clamp<int64_t>(date.year, 0, 9999);
  return {static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(year % 100))),
          static_cast<uint8_t>(ToBcd(date.month)),
          static_cast<uint8_t>(ToBcd(date.day)),
          static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(rest / 3600))),
          static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(rest / 60 % 60))),
          static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(rest % 60))),
          static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(year / 100))),
          static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(weekday)))};
}

// The byte size of each area. Password, clock and unknown subs get 0 and so no area.
size_t PanelSimulator::AreaCapacity(char sub) {
  switch (sub) {
    case frame::kString: return 0x8000;
    case frame::kScreen: return 0x10000;
    case frame::kImage: return 0x10000;
    case frame::kConstant: return 0x2000;
    case frame::kGlobal: return 0x4000;
    case frame::kFont: return 0x40000;
    case frame::kDriver: return 0x10000;
    default: return 0;
  }
}

// Base name of the file that `Keep` writes for a sub-command; null for any sub it does not know.
const char* PanelSimulator::AreaFileName(char sub) {
  switch (sub) {
    case frame::kScreen: return "screen";
    case frame::kString: return "string";
    case frame::kImage: return "image";
    case frame::kGlobal: return "global";
    case frame::kConstant: return "constant";
    case frame::kFont: return "font";
    case frame::kDriver: return "driver";
    case frame::kPassword: return "password";
    case frame::kClock: return "clock";
    default: return nullptr;
  }
}

// Replaces an area's whole content: zero-fill, then copy, so bytes past the loaded data are
// cleared. It fails for a sub without an area or data longer than the area, and it changes neither
// the high-water mark nor any kept file.
bool PanelSimulator::LoadArea(char sub, std::span<const uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  std::vector<uint8_t>* area = Memory(sub);
  if (!area || bytes.size() > area->size()) return false;
  std::fill(area->begin(), area->end(), uint8_t{0});
  std::copy(bytes.begin(), bytes.end(), area->begin());
  return true;
}

// Null for subs without an area, including password and clock. It takes no lock; every caller in
// this file holds the mutex already.
std::vector<uint8_t>* PanelSimulator::Memory(char sub) {
  auto it = m_areas.find(sub);
  return it == m_areas.end() ? nullptr : &it->second;
}

// An unlocked view that `AreaCopy` uses while holding the lock. It is empty for an unknown sub.
std::span<const uint8_t> PanelSimulator::Area(char sub) const {
  auto it = m_areas.find(sub);
  if (it == m_areas.end()) return {};
  return it->second;
}

// The first `count` bytes, or fewer when the area is smaller, or none for an unknown sub.
std::vector<uint8_t> PanelSimulator::AreaCopy(char sub, size_t count) const {
  std::lock_guard lock(m_mutex);
  const auto area = Area(sub);
  return {area.begin(), area.begin() + static_cast<std::ptrdiff_t>(std::min(count, area.size()))};
}

bool PanelSimulator::HasPassword() const {
  std::lock_guard lock(m_mutex);
  return !m_password.empty();
}
std::string PanelSimulator::Password() const {
  std::lock_guard lock(m_mutex);
  return m_password;
}
int64_t PanelSimulator::ClockOffset() const {
  std::lock_guard lock(m_mutex);
  return m_clockOffset;
}
// The record a clock read would return now: local clock plus the offset from the last clock write.
std::array<uint8_t, 8> PanelSimulator::ClockRecord() const {
  std::lock_guard lock(m_mutex);
  return CivilToClockRecord(Now() + m_clockOffset);
}
uint64_t PanelSimulator::RequestCount() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}
bool PanelSimulator::SessionClosed() const {
  std::lock_guard lock(m_mutex);
  return m_sessionClosed;
}
std::vector<std::string> PanelSimulator::LogLines() const {
  std::lock_guard lock(m_mutex);
  return m_log;
}
std::string PanelSimulator::KeepError() const {
  std::lock_guard lock(m_mutex);
  return m_keepError;
}
// Passing an empty clock restores the host's local time.
void PanelSimulator::SetLocalClock(LocalClock clock) {
  std::lock_guard lock(m_mutex);
  m_localClock = clock ? std::move(clock) : LocalClock(SystemLocalNow);
}
void PanelSimulator::SetLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard lock(m_mutex);
  m_logSink = std::move(sink);
}

// Called only with the mutex held, which also guards `m_localClock` against `SetLocalClock`.
int64_t PanelSimulator::Now() const { return m_localClock(); }

// Every request is counted before anything else, malformed ones too, so fault numbers follow
// arrival order. Missing main or sub bytes read as 0.
std::vector<uint8_t> PanelSimulator::Answer(std::span<const uint8_t> request, bool* silent) {
  std::lock_guard lock(m_mutex);
  const uint8_t main = request.size() > 1 ? request[1] : 0;
  const uint8_t sub = request.size() > 2 ? request[2] : 0;
  ++m_requests;
  auto fault = m_options.faults.find(m_requests);
  // A refusal means the panel did not carry the request out; the other
  // faults damage only the reply on its way back.
  if (fault != m_options.faults.end() && fault->second.kind == PanelFault::kNak) {
    Outcome refused;
    // Logged like the request it refuses, with its address and count.
    const bool area = (main == frame::kRead || main == frame::kWrite) && sub != frame::kClock &&
                      request.size() >= frame::kOverhead + frame::kAreaHeader;
    if (area) {
      ByteReader in(request);
      refused.hasAddress = true;
      refused.address = (static_cast<uint32_t>(in.U8(3)) << 16) | in.U16(4);
      refused.count = in.U16(6);
    }
    refused.what = "(fault " + fault->second.Name() + ")";
    const uint8_t code = fault->second.nakCode;
    refused.reply = MakeReply(frame::kNak, main, sub, std::span<const uint8_t>(&code, 1));
    // `Finish` skips NAK faults, so this reply is not damaged a second time.
    return Finish(main, sub, std::move(refused), silent);
  }
  return Finish(main, sub, Serve(request), silent);
}

// Answers a frame whose head arrived but which could not be received whole. It is counted and
// refused with the frame code, unless a NAK fault scheduled for this number sets the code; other
// faults are left to `Finish`.
std::vector<uint8_t> PanelSimulator::AnswerBroken(std::span<const uint8_t> head, bool* silent) {
  std::lock_guard lock(m_mutex);
  const uint8_t main = head.size() > 1 ? head[1] : 0;
  const uint8_t sub = head.size() > 2 ? head[2] : 0;
  ++m_requests;
  Outcome out;
  const uint8_t code = nak::kFrame;
  out.reply = MakeReply(frame::kNak, main, sub, std::span<const uint8_t>(&code, 1));
  out.what = "NAK 1";
  auto fault = m_options.faults.find(m_requests);
  if (fault != m_options.faults.end() && fault->second.kind == PanelFault::kNak) {
    const uint8_t faultCode = fault->second.nakCode;
    out.reply = MakeReply(frame::kNak, main, sub, std::span<const uint8_t>(&faultCode, 1));
    out.what = "(fault " + fault->second.Name() + ")";
  }
  return Finish(main, sub, std::move(out), silent);
}

// Expects the mutex held and `m_requests` already counted for this request, since that number
// selects the fault and starts the log line, as in "#3 ... -> (fault bcc)".
std::vector<uint8_t> PanelSimulator::Finish(uint8_t main, uint8_t sub, Outcome outcome,
                                            bool* silent) {
  bool quiet = false;
  auto fault = m_options.faults.find(m_requests);
  // "silent" empties the reply and reports it, and "bcc" adds 1 to the sent check, wrapping 0xFFFF
  // to 0. "garble" replaces the first byte with '?', and "short" keeps half the bytes, rounded
  // down.
  if (fault != m_options.faults.end() && fault->second.kind != PanelFault::kNak) {
    std::vector<uint8_t>& reply = outcome.reply;
    switch (fault->second.kind) {
      case PanelFault::kSilent:
        reply.clear();
        quiet = true;
        break;
      case PanelFault::kBadCheck: {
        // Every reply comes from `MakeReply` and so holds at least the framing bytes; `n - 3` is
        // in range.
        const size_t n = reply.size();
        const uint16_t wrong =
            static_cast<uint16_t>(((reply[n - 3] << 8) | reply[n - 2]) + 1);
        reply[n - 3] = static_cast<uint8_t>(wrong >> 8);
        reply[n - 2] = static_cast<uint8_t>(wrong);
        break;
      }
      case PanelFault::kGarble: reply[0] = '?'; break;
      case PanelFault::kShort: reply.resize(reply.size() / 2); break;
      case PanelFault::kNak: break;
    }
    outcome.what = "(fault " + fault->second.Name() + ")";
  }
  if (silent) *silent = quiet;

  std::string line = "#" + std::to_string(m_requests) + " " + Printable(main) + Printable(sub);
  if (outcome.hasAddress) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " addr=%06X count=%u", outcome.address, outcome.count);
    line += buf;
  }
  line += " -> " + outcome.what;
  // The in-memory copy is for tests and short runs; a panel left serving
  // for days must not grow without bound.
  if (m_log.size() >= 10000) m_log.erase(m_log.begin(), m_log.begin() + 5000);
  m_log.push_back(line);
  if (m_logSink) m_logSink(line);
  return std::move(outcome.reply);
}

// Checks the shape before the content: a frame error is reported before a check error, and the
// command is checked only after both pass.
PanelSimulator::Outcome PanelSimulator::Serve(std::span<const uint8_t> request) {
  const size_t n = request.size();
  const uint8_t main = n > 1 ? request[1] : 0;
  const uint8_t sub = n > 2 ? request[2] : 0;
  auto nakReply = [&](uint8_t code) {
    Outcome out;
    out.reply = MakeReply(frame::kNak, main, sub, std::span<const uint8_t>(&code, 1));
    out.what = "NAK " + std::to_string(code);
    return out;
  };

  // The length test comes first, so `request[n - 1]` and the later subspans stay in range.
  if (n < frame::kOverhead || request[0] != frame::kStx || request[n - 1] != frame::kEtx)
    return nakReply(nak::kFrame);
  const uint16_t sent = static_cast<uint16_t>((request[n - 3] << 8) | request[n - 2]);
  if (BlockCheck(request.subspan(1, n - 4)) != sent) return nakReply(nak::kBlockCheck);

  switch (static_cast<char>(main)) {
    case frame::kControl: return ServeControl(static_cast<char>(sub), request);
    case frame::kRead: return ServeRead(static_cast<char>(sub), request);
    case frame::kWrite: return ServeWrite(static_cast<char>(sub), request);
    default: return nakReply(nak::kCommand);
  }
}

// Opening a session answers 1 when a password is set, else 0. Closing it sets `m_sessionClosed`,
// and a password request is answered with a match flag.
PanelSimulator::Outcome PanelSimulator::ServeControl(char sub, std::span<const uint8_t> request) {
  const uint8_t main = static_cast<uint8_t>(frame::kControl);
  Outcome out;
  auto ack = [&](std::span<const uint8_t> data) {
    out.reply = MakeReply(frame::kAck, main, static_cast<uint8_t>(sub), data);
    out.what = "ACK " + std::to_string(out.reply.size());
    return out;
  };
  auto nakReply = [&](uint8_t code) {
    out.reply = MakeReply(frame::kNak, main, static_cast<uint8_t>(sub),
                          std::span<const uint8_t>(&code, 1));
    out.what = "NAK " + std::to_string(code);
    return out;
  };
  // `Serve` has already made sure the request is at least `kOverhead` long, so this cannot
  // underflow.
  const size_t payload = request.size() - frame::kOverhead;
  if (sub == frame::kSessionOpen) {
    if (payload != 0) return nakReply(nak::kFrame);
    const uint8_t answer = m_password.empty() ? 0 : 1;
    return ack(std::span<const uint8_t>(&answer, 1));
  }
  if (sub == frame::kSessionClose) {
    if (payload != 0) return nakReply(nak::kFrame);
    m_sessionClosed = true;
    return ack({});
  }
  if (sub == frame::kPassword) {
    if (payload != frame::kPasswordLength) return nakReply(nak::kFrame);
    // The stored password is padded into a fixed field as the editor sends it, then compared with
    // the payload from byte 3. With no password set, any password matches.
    std::array<uint8_t, frame::kPasswordLength> expected{};
    ByteWriter(expected).FixedText(0, expected.size(), m_password);
    const bool match =
        m_password.empty() || std::equal(expected.begin(), expected.end(), request.begin() + 3);
    // A wrong password is still acknowledged, with answer 0, not refused.
    const uint8_t answer = match ? 1 : 0;
    return ack(std::span<const uint8_t>(&answer, 1));
  }
  return nakReply(nak::kSubCommand);
}

PanelSimulator::Outcome PanelSimulator::ServeRead(char sub, std::span<const uint8_t> request) {
  const uint8_t main = static_cast<uint8_t>(frame::kRead);
  Outcome out;
  auto nakReply = [&](uint8_t code) {
    out.reply = MakeReply(frame::kNak, main, static_cast<uint8_t>(sub),
                          std::span<const uint8_t>(&code, 1));
    out.what = "NAK " + std::to_string(code);
    return out;
  };
  const size_t payload = request.size() - frame::kOverhead;
  // `noClock` makes the panel answer as one without a clock.
  if (sub == frame::kClock) {
    if (m_options.noClock) return nakReply(nak::kNoClock);
    if (payload != 0) return nakReply(nak::kFrame);
    const auto record = CivilToClockRecord(Now() + m_clockOffset);
    out.reply = MakeReply(frame::kAck, main, static_cast<uint8_t>(sub), record);
    out.what = "ACK " + std::to_string(out.reply.size());
    return out;
  }
  // The password record is write-only: the panel never gives it away.
  const std::vector<uint8_t>* area = Memory(sub);
  if (!area) return nakReply(nak::kSubCommand);
  if (payload != frame::kAreaHeader) return nakReply(nak::kFrame);
  ByteReader in(request);
  out.hasAddress = true;
  out.address = (static_cast<uint32_t>(in.U8(3)) << 16) | in.U16(4);
  out.count = in.U16(6);
  // The editor's receive buffer holds one chunk; more is not a request it makes.
  if (out.count > frame::kChunk) return nakReply(nak::kFrame);
  // Written without adding address and count, so the test cannot overflow. In a 0x2000-byte area,
  // address 0x1F00 with count 0x100 passes, while count 0x101 fails.
  if (out.address > area->size() || out.count > area->size() - out.address)
    return nakReply(nak::kAddress);
  out.reply = MakeReply(frame::kAck, main, static_cast<uint8_t>(sub),
                        std::span<const uint8_t>(*area).subspan(out.address, out.count));
  out.what = "ACK " + std::to_string(out.reply.size());
  return out;
}

// Each accepted write, whether clock, password record or area bytes, is passed to `Keep` before it
// is acknowledged.
PanelSimulator::Outcome PanelSimulator::ServeWrite(char sub, std::span<const uint8_t> request) {
  const uint8_t main = static_cast<uint8_t>(frame::kWrite);
  Outcome out;
  auto nakReply = [&](uint8_t code) {
    out.reply = MakeReply(frame::kNak, main, static_cast<uint8_t>(sub),
                          std::span<const uint8_t>(&code, 1));
    out.what = "NAK " + std::to_string(code);
    return out;
  };
  auto ack = [&]() {
    out.reply = MakeReply(frame::kAck, main, static_cast<uint8_t>(sub), {});
    out.what = "ACK " + std::to_string(out.reply.size());
    return out;
  };
  const size_t payload = request.size() - frame::kOverhead;
  if (sub == frame::kClock) {
    if (m_options.noClock) return nakReply(nak::kNoClock);
    if (payload != frame::kClockRecordLength) return nakReply(nak::kFrame);
    const auto record = request.subspan(3, frame::kClockRecordLength);
    const auto when = ClockRecordToCivil(record);
    if (!when) return nakReply(nak::kRtcWrite);
    // The offset makes later reads run on from the written time. Writing 12:00:00 when the local
    // clock says 11:00:00 stores 3600.
    m_clockOffset = *when - Now();
    std::copy(record.begin(), record.end(), m_lastClockSet.begin());
    Keep(frame::kClock);
    return ack();
  }
  // Password has no area, so it is let through here by name.
  const bool password = sub == frame::kPassword;
  std::vector<uint8_t>* area = Memory(sub);
  if (!area && !password) return nakReply(nak::kSubCommand);
  if (payload < frame::kAreaHeader) return nakReply(nak::kFrame);
  ByteReader in(request);
  out.hasAddress = true;
  out.address = (static_cast<uint32_t>(in.U8(3)) << 16) | in.U16(4);
  out.count = in.U16(6);
  // The payload must be exactly the header plus `count` bytes, and a chunk at most.
  if (out.count > frame::kChunk || payload != frame::kAreaHeader + out.count)
    return nakReply(nak::kFrame);
  // Data starts after the address (bytes 3 to 5) and the count (bytes 6 and 7).
  const auto data = request.subspan(8, out.count);
  if (password) {
    // Only a whole record written at address 0 is accepted. A bad record is refused with the
    // address code and leaves the password unchanged.
    if (out.address != 0 || out.count != kPasswordRecordLength || !WritePassword(data))
      return nakReply(nak::kAddress);
    Keep(frame::kPassword);
    return ack();
  }
  if (out.address > area->size() || out.count > area->size() - out.address)
    return nakReply(nak::kAddress);
  std::copy(data.begin(), data.end(), area->begin() + out.address);
  // The end of the highest byte written to each area; `Keep` writes only up to it. Writes to
  // 0..0x100 and 0x400..0x480 give a 0x480-byte file.
  size_t& high = m_highWater[sub];
  high = std::max<size_t>(high, out.address + out.count);
  Keep(sub);
  return ack();
}

// Checks the length field, the block check and the markers. Zero markers with an all-zero field
// clear the password, and the marker pair with valid text and zero padding sets it. Any failure
// returns before anything is stored.
bool PanelSimulator::WritePassword(std::span<const uint8_t> record) {
  ByteReader in(record);
  if (in.U32(0) != kPasswordRecordLength) return false;
  if (in.U16(4) != BlockCheck(record.subspan(6))) return false;
  const auto field = record.subspan(8, frame::kPasswordLength);
  if (in.U8(6) == 0 && in.U8(7) == 0) {
    // Clearing: the field must be empty too, or the record is not one the
    // editor builds.
    if (std::any_of(field.begin(), field.end(), [](uint8_t b) { return b != 0; })) return false;
    m_password.clear();
  } else {
    if (in.U8(6) != kPasswordMarker[0] || in.U8(7) != kPasswordMarker[1]) return false;
    // Padding is checked from where the text read here ends, so bytes after it that are not zero
    // reject the record.
    const std::string text = in.FixedText(8, frame::kPasswordLength);
    // The padding after the password is zeros only.
    if (std::any_of(field.begin() + static_cast<std::ptrdiff_t>(text.size()), field.end(),
                    [](uint8_t b) { return b != 0; }))
      return false;
    if (!IsValidPassword(text)) return false;
    m_password = text;
  }
  // The exact received bytes are kept, for `Keep` to write.
  std::copy(record.begin(), record.end(), m_passwordRecord.begin());
  return true;
}

// Does nothing without a keep folder. A failed write sets `m_keepError`, keeping only the latest
// failure, and the request is still acknowledged.
void PanelSimulator::Keep(char sub) {
  if (m_options.keepDir.empty()) return;
  const std::string path = m_options.keepDir + "/" + AreaFileName(sub) + ".bin";
  std::span<const uint8_t> bytes;
  if (sub == frame::kPassword) {
    bytes = m_passwordRecord;
  } else if (sub == frame::kClock) {
    bytes = m_lastClockSet;
  } else {
    // An area's file ends at its high-water mark, not at the area's full capacity.
    bytes = std::span<const uint8_t>(m_areas[sub]).first(m_highWater[sub]);
  }
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) m_keepError = path + ": " + error;
}

}  // namespace orx
