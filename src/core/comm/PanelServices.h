#pragma once
// The panel's own services, without their windows: the password record, the
// clock record, the font image, and the Password, Clear Password, Date/Time
// and Font commands as the dialogs and the command line run them. Messages go
// through the Prompt and the password question through the PasswordAsker;
// each command returns what its dialog needs to decide whether to close.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/CPanelLink.h"

namespace orx {

class Prompt;
class PasswordAsker;

// ---- Password record ('w' 'A', written at address 0) ----

inline constexpr size_t kPasswordRecordLength = 18;
inline constexpr size_t kMaxPasswordLength = 10;
using PasswordRecord = std::array<uint8_t, kPasswordRecordLength>;

// The record that sets `password`: length 18, the sum of bytes 6..17, the
// marker F5 FA and the password zero-padded to 10 bytes. Nothing for a text
// the panel cannot take (empty, too long or outside A-Z a-z 0-9), so a
// half-checked field can never reach the panel.
std::optional<PasswordRecord> BuildPasswordRecord(const std::string& password);
// The record that clears the password: 00 00 00 12 00 00 and twelve zeros.
PasswordRecord ClearedPasswordRecord();

// Not a panel-tool text: a session open that failed while the session close
// after it was answered, so the link holds no error code to explain it.
inline constexpr char kSessionOpenRefused[] = "The panel did not open the session.";

// ---- Clock record ('r' / 'w' 'T', 8 bytes of packed BCD) ----

inline constexpr size_t kClockRecordLength = 8;
using ClockRecord = std::array<uint8_t, kClockRecordLength>;

struct PanelDateTime {
  int year = 2000;  // 0..9999
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 6;  // 0 = Sunday; always the weekday of the date

  bool operator==(const PanelDateTime&) const = default;
};

// True for a real calendar date (Gregorian, leap years included) and a time
// of day 00:00:00..23:59:59.
bool IsValidDateTime(const PanelDateTime& value);
// 0 = Sunday .. 6 = Saturday.
int WeekdayOf(int year, int month, int day);
// The date and time with its weekday worked out; nothing when not valid.
std::optional<PanelDateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second);
// The PC's local time now.
PanelDateTime LocalNow();
// "YYYY-MM-DD HH:MM:SS" (the command line's value); nothing when malformed
// or not a real date and time.
std::optional<PanelDateTime> ParseDateTime(const std::string& text);

// yy mm dd hh mi ss century weekday, each byte BCD. The weekday is taken from
// the date, never from the caller. Nothing when the value is not valid.
std::optional<ClockRecord> EncodeClockRecord(const PanelDateTime& value);
// The panel's record back to a date and time: bytes 0..6 must be BCD and
// form a real date and time. The weekday byte is not trusted: the weekday is
// worked out from the date.
std::optional<PanelDateTime> DecodeClockRecord(std::span<const uint8_t> record);
// "%Y-%m-%d %a %H:%M:%S" with English weekday abbreviations, as the
// Date/Time dialog shows both clocks.
std::string FormatDateTime(const PanelDateTime& value);

// ---- Font image ('w' 'F') ----

inline constexpr uint32_t kFontImageCapacity = 262144;
inline constexpr uint32_t kFontImageHeader = 6;

struct FontImage {
  enum Status { kOk, kCannotOpen, kTooBig };
  Status status = kOk;
  uint32_t size = 0;    // image length: the file length plus the header
  std::string message;  // the text shown for a refusal; empty when kOk
};

// Zeroes `buffer` to the font capacity, reads the file to offset 6 and writes
// the 6-byte area header. A file whose length plus 6 passes 262144 bytes is
// refused before it is read. A refused file leaves the buffer untouched.
FontImage BuildFontImage(const std::string& path, std::vector<uint8_t>& buffer);

// ---- The service commands ----

// How a command ended.
enum class ServiceOutcome {
  kDone,           // the panel did what was asked (or had nothing to do)
  kRefused,        // an input check refused before any connection
  kCancelled,      // the user cancelled (password question, "Are you sure?")
  kWrongPassword,  // the panel refused the old/confirmed password
  kLinkFailed,     // the connection or an exchange failed; see linkError
  kStopped,        // the user stopped a running transfer
};

struct ServiceResult {
  ServiceOutcome outcome = ServiceOutcome::kLinkFailed;
  // The link's last-error code at the moment the command failed (a later
  // Disconnect may clear the link's own copy); 0 when none.
  uint32_t linkError = 0;
  // Set Password only: whether the dialog closes (it stays open for another
  // try after a refused input, a wrong old password or a failed connection).
  bool closeDialog = false;
  bool ok() const { return outcome == ServiceOutcome::kDone; }
};

// The Set Password dialog's OK: field checks before connecting, then the old
// password when the panel has one, then the record write. Any answer other
// than 0 to the old-password check accepts it, as the password gate does.
// After a failed connection or check the port is left as it is.
ServiceResult SetPassword(CPanelLink& link, Prompt& prompt, const std::string& oldPassword,
                          const std::string& newPassword, const std::string& confirmPassword);

// "Clear Password": asks for the password only when the panel has one; a
// check that got no answer clears nothing. After a link failure the port is
// left as it is, otherwise it is disconnected.
ServiceResult ClearPassword(CPanelLink& link, Prompt& prompt, PasswordAsker& asker);

// The Date/Time dialog's OK (after it stopped its read session): sets the
// panel clock to `value`, or to the PC's local time at this moment when
// nothing is given. Stops a running session first; disconnects after a
// successful set and leaves the port as it is after a failure (the dialog
// restarts its read session afterwards, which reuses it).
ServiceResult SetClock(CPanelLink& link, Prompt& prompt, PasswordAsker& asker,
                       const std::optional<PanelDateTime>& value);

struct ClockReading {
  ServiceResult result;
  ClockRecord record{};                  // the bytes the panel sent
  std::optional<PanelDateTime> value;    // nothing when the record is not a real date
};

// One read of the panel clock (the command line): Connect, 'r' 'T',
// Disconnect. No password is needed to read the clock. A record that does
// not decode gives kLinkFailed with a frame error.
ClockReading ReadClock(CPanelLink& link);

// The Date/Time dialog's live "HMI Clock:": a repeating 'r' 'T' session whose
// every completed read is decoded and handed on. The callback runs on the
// link's worker thread; a record that is not a real date is not passed on.
class PanelClockWatcher : public LinkObserver {
 public:
  using Callback = std::function<void(const PanelDateTime&)>;

  explicit PanelClockWatcher(CPanelLink& link, Callback callback);
  ~PanelClockWatcher() override;
  PanelClockWatcher(const PanelClockWatcher&) = delete;
  PanelClockWatcher& operator=(const PanelClockWatcher&) = delete;

  // Makes this the link's notification window (keeping the previous one on
  // the first start) and starts the repeating session. False when the worker
  // could not start.
  bool Start();
  // Stops the session; the port stays as the worker left it (open), so a
  // set in between reuses it.
  void Pause();
  // Pause, Disconnect, and give the notification window back.
  void Finish();

  void OnLinkItem(int code, const TransferItem& item) override;

 private:
  CPanelLink& m_link;
  Callback m_callback;
  ClockRecord m_buffer{};
  LinkObserver* m_previous = nullptr;
  bool m_swapped = false;
};

// The Font command after the file was chosen: "Are you sure?", the file
// checks and header, Connect, the password gate, then the 'w' 'F' session on
// the worker thread, run to its end. `buffer` receives the image (the
// document's font buffer in the editor). `progress` receives the session's
// notifications; `stopRequested` is polled as the progress dialog's Stop.
ServiceResult DownloadFont(CPanelLink& link, Prompt& prompt, PasswordAsker& asker, const std::string& path,
                           std::vector<uint8_t>& buffer, LinkObserver* progress = nullptr,
                           const std::function<bool()>& stopRequested = {});

}  // namespace orx
