#include "comm/PanelServices.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <ctime>

#include "base/Bcd.h"
#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "base/Format.h"
#include "base/Observers.h"
#include "base/Strings.h"
#include "comm/PanelTransfer.h"
#include "project/ProjectFile.h"

namespace orx {

namespace {

// The marker that tells the panel the record carries a password.
constexpr uint8_t kPasswordMarker[2] = {0xF5, 0xFA};

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

PasswordRecord FinishRecord(PasswordRecord record) {
  StoreAreaPrefix(record, static_cast<uint32_t>(kPasswordRecordLength));
  return record;
}

// One request and its reply for a single item, on the calling thread. True
// when the reply was accepted and applied without an error.
bool ExchangeOne(CPanelLink& link, const TransferItem& item) {
  return link.StartSession(&item, 1, true, false) == 1 && link.LastError() == 0;
}

enum class PasswordCheck { kAccepted, kWrong, kFailed };

// 'y' 'A': the panel compares the ten bytes with its password and answers 0
// for a wrong one. Any other answer accepts, as in the password gate.
PasswordCheck CheckPanelPassword(CPanelLink& link, const std::string& password) {
  std::array<uint8_t, 12> buffer{};
  std::copy_n(password.begin(), std::min(password.size(), kMaxPasswordLength), buffer.begin());
  if (!ExchangeOne(link, MakeTransferItem(frame::kControl, frame::kPassword, buffer, frame::kPasswordLength)))
    return PasswordCheck::kFailed;
  return buffer[0] == 0 ? PasswordCheck::kWrong : PasswordCheck::kAccepted;
}

// Shows the link's error text, or, when a failed Connect left no code (the
// session close after it was answered), says the session did not open.
uint32_t ReportConnectFailure(CPanelLink& link, Prompt& prompt) {
  const uint32_t error = link.LastError();
  prompt.ShowMessage(error != 0 ? link.FormatLastError() : std::string(kSessionOpenRefused));
  return error;
}

// Remembers whether the password question was answered, so a gate that keeps
// the caller can be told apart: cancelled, or a wrong password.
class RecordingAsker : public PasswordAsker {
 public:
  explicit RecordingAsker(PasswordAsker& inner) : m_inner(inner) {}
  bool AskPassword(std::string& password) override {
    m_answered = m_inner.AskPassword(password);
    return m_answered;
  }
  bool Answered() const { return m_answered; }

 private:
  PasswordAsker& m_inner;
  bool m_answered = false;
};

// The password gate after a Connect that reported a password. kDone when the
// caller may go on. A check whose exchange failed does not pass: nothing may
// be written to a panel whose password was not confirmed.
ServiceResult PassGate(CPanelLink& link, Prompt& prompt, PasswordAsker& asker) {
  ServiceResult result;
  RecordingAsker recording(asker);
  const GateResult gate = PasswordGate(link, recording, prompt);
  result.linkError = link.LastError();
  if (gate == GateResult::kStay) {
    if (!recording.Answered()) result.outcome = ServiceOutcome::kCancelled;
    else result.outcome = result.linkError != 0 ? ServiceOutcome::kLinkFailed : ServiceOutcome::kWrongPassword;
    return result;
  }
  if (result.linkError != 0) {
    prompt.ShowMessage(link.FormatLastError());
    result.outcome = ServiceOutcome::kLinkFailed;
    return result;
  }
  result.outcome = ServiceOutcome::kDone;
  return result;
}

// Connect, then the password gate when the panel has a password: done when
// the port is connected and the command may go on.
ServiceResult ConnectThroughGate(CPanelLink& link, Prompt& prompt, PasswordAsker& asker) {
  ServiceResult result;
  uint8_t answer = 0;
  if (link.Connect(&answer) != 1) {
    result.outcome = ServiceOutcome::kLinkFailed;
    result.linkError = ReportConnectFailure(link, prompt);
    return result;
  }
  if (answer == 1) return PassGate(link, prompt, asker);
  result.outcome = ServiceOutcome::kDone;
  return result;
}

// Passes a session's notifications on and keeps the link error of the item
// that failed, read at the moment of failure: the worker's closing
// Disconnect overwrites the link's own copy.
class FailureCatcher : public LinkObserver {
 public:
  FailureCatcher(const CPanelLink& link, LinkObserver* next) : m_link(link), m_next(next) {}
  void OnLinkItem(int code, const TransferItem& item) override {
    if (code == kItemFailed) {
      m_error.store(m_link.LastError());
    }
    if (m_next != nullptr) m_next->OnLinkItem(code, item);
  }
  void OnLinkSent(int code, const TransferItem& item) override {
    if (m_next != nullptr) m_next->OnLinkSent(code, item);
  }
  uint32_t Error() const { return m_error.load(); }

 private:
  const CPanelLink& m_link;
  LinkObserver* m_next;
  std::atomic<uint32_t> m_error{0};
};

}  // namespace

// ---- Password record ----

std::optional<PasswordRecord> BuildPasswordRecord(const std::string& password) {
  if (!PasswordFieldError(password).empty()) return std::nullopt;
  PasswordRecord record{};
  record[6] = kPasswordMarker[0];
  record[7] = kPasswordMarker[1];
  std::copy(password.begin(), password.end(), record.begin() + 8);
  return FinishRecord(record);
}

PasswordRecord ClearedPasswordRecord() { return FinishRecord(PasswordRecord{}); }

// ---- Clock record ----

bool IsValidDateTime(const PanelDateTime& v) {
  return v.year >= 0 && v.year <= 9999 && v.day >= 1 && v.day <= DaysInMonth(v.year, v.month) && v.hour >= 0 &&
         v.hour <= 23 && v.minute >= 0 && v.minute <= 59 && v.second >= 0 && v.second <= 59;
}

int WeekdayOf(int year, int month, int day) {
  // Sakamoto's rule on the proleptic Gregorian calendar.
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  if (month < 3) year -= 1;
  // Shift by 400 years (a whole number of weeks) so year 0 stays positive.
  year += 400;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

std::optional<PanelDateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  PanelDateTime value{year, month, day, hour, minute, second, 0};
  if (!IsValidDateTime(value)) return std::nullopt;
  value.weekday = WeekdayOf(year, month, day);
  return value;
}

PanelDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  PanelDateTime value{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      std::min(tm.tm_sec, 59),  // a leap second is shown as :59
                      tm.tm_wday};
  return value;
}

std::optional<PanelDateTime> ParseDateTime(const std::string& text) {
  // Exactly "YYYY-MM-DD HH:MM:SS".
  static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
  if (text.size() != sizeof kPattern - 1) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
  }
  auto number = [&](size_t pos, size_t len) { return std::stoi(text.substr(pos, len)); };
  return MakeDateTime(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2));
}

std::optional<ClockRecord> EncodeClockRecord(const PanelDateTime& value) {
  if (!IsValidDateTime(value)) return std::nullopt;
  const int fields[8] = {value.year % 100, value.month,  value.day,        value.hour,
                         value.minute,     value.second, value.year / 100, WeekdayOf(value.year, value.month, value.day)};
  ClockRecord record{};
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(ToBcd(static_cast<uint32_t>(fields[i])));
  return record;
}

std::optional<PanelDateTime> DecodeClockRecord(std::span<const uint8_t> record) {
  ByteReader reader(record);
  if (!reader.InRange(0, 7)) return std::nullopt;
  int fields[7] = {};
  for (size_t i = 0; i < 7; ++i) {
    const uint8_t byte = reader.U8(i);
    if (!IsValidBcd(byte)) return std::nullopt;
    fields[i] = static_cast<int>(FromBcd(byte));
  }
  return MakeDateTime(fields[0] + 100 * fields[6], fields[1], fields[2], fields[3], fields[4], fields[5]);
}

std::string FormatDateTime(const PanelDateTime& value) {
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const int weekday = WeekdayOf(value.year, value.month, value.day);
  return Format("%04d-%02d-%02d %s %02d:%02d:%02d", value.year, value.month, value.day, kDays[weekday], value.hour,
                value.minute, value.second);
}

// ---- Font image ----

FontImage BuildFontImage(const std::string& path, std::vector<uint8_t>& buffer) {
  FontImage image;
  std::vector<uint8_t> file;
  std::string error;
  bool tooLarge = false;
  // The size rule is checked on the file's length before its bytes are read,
  // so a huge file is never loaded.
  if (!ReadWholeFile(path, kFontImageCapacity - kFontImageHeader, &file, &error, &tooLarge)) {
    if (tooLarge) {
      image.status = FontImage::kTooBig;
      image.message = text::kFontTooBig;
    } else {
      image.status = FontImage::kCannotOpen;
      image.message = Format(GetString(msg::kCannotOpenFile), (std::string(text::kFontFilePrefix) + path).c_str());
    }
    return image;
  }
  image.size = static_cast<uint32_t>(file.size()) + kFontImageHeader;
  buffer.assign(kFontImageCapacity, 0);
  std::copy(file.begin(), file.end(), buffer.begin() + kFontImageHeader);
  StoreAreaPrefix(buffer, image.size);
  return image;
}

// ---- Service commands ----

ServiceResult SetPassword(CPanelLink& link, Prompt& prompt, const std::string& oldPassword,
                          const std::string& newPassword, const std::string& confirmPassword) {
  ServiceResult result;
  result.outcome = ServiceOutcome::kRefused;
  // Every field check comes before the port is touched.
  if (newPassword.empty() || confirmPassword.empty()) {
    prompt.ShowMessage(text::kPasswordNotInput);
    return result;
  }
  if (std::string error = PasswordFieldError(newPassword); !error.empty()) {
    prompt.ShowMessage(error);
    return result;
  }
  if (newPassword != confirmPassword) {
    prompt.ShowMessage(text::kInvalidPassword);
    return result;
  }
  const std::optional<PasswordRecord> record = BuildPasswordRecord(newPassword);

  uint8_t answer = 0;
  if (link.Connect(&answer) != 1) {
    result.outcome = ServiceOutcome::kLinkFailed;
    result.linkError = ReportConnectFailure(link, prompt);
    return result;
  }
  bool allowed = answer != 1;
  if (answer == 1) {
    if (std::string error = PasswordFieldError(oldPassword); !error.empty()) {
      prompt.ShowMessage(error);
    } else {
      switch (CheckPanelPassword(link, oldPassword)) {
        case PasswordCheck::kAccepted:
          allowed = true;
          break;
        case PasswordCheck::kWrong:
          prompt.ShowMessage(text::kInvalidPassword);
          result.outcome = ServiceOutcome::kWrongPassword;
          break;
        case PasswordCheck::kFailed:
          // The port stays as it is; the dialog stays open for another try.
          result.outcome = ServiceOutcome::kLinkFailed;
          result.linkError = link.LastError();
          prompt.ShowMessage(link.FormatLastError());
          return result;
      }
    }
  }
  if (allowed) {
    PasswordRecord bytes = *record;
    if (ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kPassword, bytes, kPasswordRecordLength))) {
      prompt.ShowMessage(text::kPasswordChanged);
      result.outcome = ServiceOutcome::kDone;
    } else {
      result.linkError = link.LastError();
      prompt.ShowMessage(text::kPasswordChangeFailed);
      result.outcome = ServiceOutcome::kLinkFailed;
    }
  }
  link.Disconnect();
  if (link.LastError() != 0) {
    prompt.ShowMessage(link.FormatLastError());
    if (result.linkError == 0) result.linkError = link.LastError();
  }
  result.closeDialog = allowed;
  return result;
}

ServiceResult ClearPassword(CPanelLink& link, Prompt& prompt, PasswordAsker& asker) {
  ServiceResult result;
  uint8_t answer = 0;
  if (link.Connect(&answer) != 1) {
    result.outcome = ServiceOutcome::kLinkFailed;
    result.linkError = ReportConnectFailure(link, prompt);
    return result;
  }
  if (answer == 1) {
    result = PassGate(link, prompt, asker);
    if (!result.ok()) return result;  // the gate disconnected or left the error shown
    PasswordRecord bytes = ClearedPasswordRecord();
    if (ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kPassword, bytes, kPasswordRecordLength))) {
      prompt.ShowMessage(text::kPasswordCleared);
    } else {
      result.outcome = ServiceOutcome::kLinkFailed;
      result.linkError = link.LastError();
      prompt.ShowMessage(text::kPasswordClearFailed);
    }
  } else {
    // Nothing to clear: the panel has no password.
    result.outcome = ServiceOutcome::kDone;
    prompt.ShowMessage(text::kPasswordCleared);
  }
  if (link.LastError() != 0) {
    prompt.ShowMessage(link.FormatLastError());  // the port is left as it is
  } else {
    link.Disconnect();
  }
  return result;
}

ServiceResult SetClock(CPanelLink& link, Prompt& prompt, PasswordAsker& asker,
                       const std::optional<PanelDateTime>& value) {
  ServiceResult result;
  if (value && !IsValidDateTime(*value)) {
    prompt.ShowMessage(text::kInvalidValue);
    result.outcome = ServiceOutcome::kRefused;
    return result;
  }
  link.StopSession();
  result = ConnectThroughGate(link, prompt, asker);
  if (!result.ok()) return result;
  // The PC time is taken after the gate, at the moment of the setting.
  std::optional<ClockRecord> record = EncodeClockRecord(value ? *value : LocalNow());
  if (!record) {
    // Only a PC clock outside the panel's years gets here.
    prompt.ShowMessage(text::kInvalidValue);
    link.Disconnect();
    result.outcome = ServiceOutcome::kRefused;
    return result;
  }
  if (!ExchangeOne(link, MakeTransferItem(frame::kWrite, frame::kClock, *record, kClockRecordLength))) {
    // A panel without a clock answers NAK 7; the port is left as it is.
    result.outcome = ServiceOutcome::kLinkFailed;
    result.linkError = link.LastError();
    prompt.ShowMessage(link.FormatLastError());
    return result;
  }
  link.Disconnect();
  result.outcome = ServiceOutcome::kDone;
  result.linkError = 0;
  return result;
}

ClockReading ReadClock(CPanelLink& link) {
  ClockReading reading;
  if (link.Connect(nullptr) != 1) {
    reading.result.outcome = ServiceOutcome::kLinkFailed;
    reading.result.linkError = link.LastError();
    return reading;
  }
  const bool ok = ExchangeOne(link, MakeTransferItem(frame::kRead, frame::kClock, reading.record, kClockRecordLength));
  const uint32_t error = link.LastError();
  link.Disconnect();
  if (!ok) {
    reading.result.outcome = ServiceOutcome::kLinkFailed;
    reading.result.linkError = error;
    return reading;
  }
  reading.value = DecodeClockRecord(reading.record);
  if (!reading.value) {
    reading.result.outcome = ServiceOutcome::kLinkFailed;
    reading.result.linkError = MakeLinkError(LinkError::Frame);
    return reading;
  }
  reading.result.outcome = ServiceOutcome::kDone;
  return reading;
}

// ---- Clock watcher ----

PanelClockWatcher::PanelClockWatcher(CPanelLink& link, Callback callback)
    : m_link(link), m_callback(std::move(callback)) {}

PanelClockWatcher::~PanelClockWatcher() {
  if (m_swapped) Finish();
}

bool PanelClockWatcher::Start() {
  m_link.StopSession();
  if (!m_swapped) {
    m_previous = m_link.SetNotifyWindow(this);
    m_swapped = true;
  }
  m_buffer.fill(0);
  const TransferItem item = MakeTransferItem(frame::kRead, frame::kClock, m_buffer, kClockRecordLength);
  return m_link.StartSession(&item, 1, false, true) == 1;
}

void PanelClockWatcher::Pause() { m_link.StopSession(); }

void PanelClockWatcher::Finish() {
  Pause();
  m_link.Disconnect();
  if (m_swapped) {
    m_link.SetNotifyWindow(m_previous);
    m_swapped = false;
  }
}

void PanelClockWatcher::OnLinkItem(int code, const TransferItem& item) {
  // Runs on the worker thread, which is also the only writer of the buffer.
  if (code != kItemAllDone || item.main != frame::kRead || item.sub != frame::kClock) return;
  if (std::optional<PanelDateTime> value = DecodeClockRecord(item.data); value && m_callback) m_callback(*value);
}

// ---- Font ----

ServiceResult DownloadFont(CPanelLink& link, Prompt& prompt, PasswordAsker& asker, const std::string& path,
                           std::vector<uint8_t>& buffer, LinkObserver* progress,
                           const std::function<bool()>& stopRequested) {
  ServiceResult result;
  if (!prompt.AskYesNo(text::kAreYouSure)) {
    result.outcome = ServiceOutcome::kCancelled;
    return result;
  }
  const FontImage image = BuildFontImage(path, buffer);
  if (image.status != FontImage::kOk) {
    prompt.ShowMessage(image.message);
    result.outcome = ServiceOutcome::kRefused;
    return result;
  }
  result = ConnectThroughGate(link, prompt, asker);
  if (!result.ok()) return result;
  FailureCatcher catcher(link, progress);
  const std::vector<TransferItem> items = {MakeTransferItem(frame::kWrite, frame::kFont, buffer, image.size)};
  switch (RunSessionToEnd(link, items, &catcher, stopRequested)) {
    case SessionEnd::kCompleted:
      prompt.ShowMessage(SuccessText());
      result.outcome = ServiceOutcome::kDone;
      result.linkError = 0;
      break;
    case SessionEnd::kFailed:
      result.outcome = ServiceOutcome::kLinkFailed;
      result.linkError = catcher.Error();
      prompt.ShowMessage(FailureText(ItemName(frame::kFont), false, result.linkError));
      break;
    case SessionEnd::kStopped:
      result.outcome = ServiceOutcome::kStopped;
      break;
    case SessionEnd::kNotStarted:
      result.outcome = ServiceOutcome::kLinkFailed;
      result.linkError = link.LastError();
      if (result.linkError != 0) prompt.ShowMessage(link.FormatLastError());
      break;
  }
  return result;
}

}  // namespace orx
