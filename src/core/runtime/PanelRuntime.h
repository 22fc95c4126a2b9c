#pragma once
// A project running as the panel runs it, against simulated device memory
// and an injected clock: the shown screen, its function keys and arrow keys,
// buttons, digit entry, alarms, calculations, block communications,
// reservations, the clock and the special buffers, the backlight and screen
// saver waits, and the two screen-number exchange addresses of the settings.
//
// Time passes only through Step(): the panel scans every kScanMs of simulated
// time, and each scan reads the online screen change address, updates the
// special buffers, runs the calculations and block communications whose
// triggers hold, raises and clears alarms, runs the reservations whose time
// has come, samples the trend graphs, turns the rotate tags and writes the
// current screen number out. Keys, touches and typed digits act at once.
//
// The runtime reads the document and never changes it; the document must not
// change while a runtime built on it lives (the preview is rebuilt from the
// document each time it opens).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DeviceMemory.h"
#include "runtime/LiveState.h"
#include "tags/DriverSlots.h"
#include "tags/Geometry.h"

namespace orx {

class COrbisDoc;
class CScreenData;
class CTag;
struct TagEnvironment;

// The panel's keys. F1..F4 and the arrows carry the screen's function-key
// records 0..7; ENTER and ESC drive input.
enum class PanelKey : uint8_t { kF1, kF2, kF3, kF4, kUp, kDown, kLeft, kRight, kEnter, kEsc };

// "F1".."F4", "UP", "DOWN", "LEFT", "RIGHT", "ENTER", "ESC" (any case).
std::optional<PanelKey> ParsePanelKey(std::string_view name);
const char* PanelKeyName(PanelKey key);

// Days since 1970-01-01 and back, weekday (0 Sunday .. 6 Saturday), and a
// date-time moved by whole seconds; valid for years 1970 to 9999.
int64_t PanelDaysFromCivil(int year, int month, int day);
int PanelWeekday(const PanelClockTime& t);
PanelClockTime PanelAddSeconds(const PanelClockTime& t, int64_t seconds);
// "YYYY-MM-DD HH:MM:SS"; nothing when malformed or not a real date and time.
std::optional<PanelClockTime> ParsePanelClockTime(std::string_view text);
std::string FormatPanelClockTime(const PanelClockTime& t);

struct ActiveAlarm {
  size_t index = 0;          // in the project's alarm list
  std::string message;       // panel code-page bytes
  PanelClockTime since;       // when it was raised
  uint64_t sinceMs = 0;      // simulated milliseconds at that moment
};

// One tag of the shown screen as `state` reports it.
struct TagValueReport {
  size_t index = 0;          // stacking index on the screen
  std::string kind;          // "digit", "message", "lamp", ... (TagKind name)
  std::string address;       // the first address as the preview shows it, or empty
  bool hasValue = false;     // false for kinds without a value (shapes, text)
  int64_t value = 0;         // decoded by the block's signed flag and format
  std::string text;          // what the tag shows as text (digit, message, clock), UTF-8
};

class PanelRuntime {
 public:
  static constexpr uint32_t kScanMs = 10;

  // Starts on the settings' initial screen (the lowest screen when that one
  // does not exist), at `start` on the panel clock, with all memory zero.
  PanelRuntime(const COrbisDoc& doc, const PanelClockTime& start);
  ~PanelRuntime();
  PanelRuntime(const PanelRuntime&) = delete;
  PanelRuntime& operator=(const PanelRuntime&) = delete;

  // ---- Time ----
  // Advances the simulated time by `ms`, scanning every kScanMs on the way
  // (a remainder below kScanMs is carried to the next call).
  void Step(uint32_t ms);
  uint64_t ElapsedMs() const;
  const PanelClockTime& Clock() const;
  // Sets the panel clock; no reservation fires for the time jumped over.
  void SetClock(const PanelClockTime& time);

  // ---- Operator ----
  // A key goes down / comes up. Momentary-on bits are on between the two.
  void PressKey(PanelKey key);
  void ReleaseKey(PanelKey key);
  // Press and release.
  void Key(PanelKey key);
  // Characters typed on the panel's entry: into the digit being entered
  // (0-9, A-F for HEX, a leading '-' for signed DEC), or into the password
  // asked for. Others are ignored.
  void Type(std::string_view chars);
  // A touch on the display at a point in editor units: the topmost button
  // under it goes down; ReleaseTouch lets it up.
  void Touch(Point p);
  void ReleaseTouch();
  // The panel password that use-password items ask for; empty (the default)
  // means the panel has none, and such items act without asking.
  void SetPanelPassword(const std::string& password);

  // ---- Memory ----
  const DriverSlots& Drivers() const;
  uint32_t Read(const DeviceRef& ref) const;
  void Write(const DeviceRef& ref, uint32_t value);
  const DeviceMemory& Memory() const;

  // ---- What is shown ----
  const CScreenData* Screen() const;
  uint16_t ScreenNumber() const;
  const TagEnvironment& Env() const;
  LiveScreenState LiveState() const;
  std::vector<TagValueReport> TagValues() const;

  bool InputMode() const;
  // The stacking index of the input target while in input mode.
  std::optional<size_t> FocusedTag() const;
  bool PasswordAsked() const;
  // The panel's last refusal ("Out of range", "Wrong password"), cleared by
  // the next key; empty when none.
  const std::string& Notice() const;

  const std::vector<ActiveAlarm>& ActiveAlarms() const;
  bool BuzzerOn() const;
  // Milliseconds until a timed buzzer stops; 0 when off or permanent.
  uint32_t BuzzerRemainingMs() const;
  bool BacklightOn() const;
  bool ScreenSaverShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace orx
