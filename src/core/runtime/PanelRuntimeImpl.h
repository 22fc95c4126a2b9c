#pragma once
// The state of a running project, shared by the runtime's source files: the
// scan (PanelRuntime.cpp), the operator's keys and entry (RuntimeKeys.cpp)
// and the common resources (RuntimeResources.cpp).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "project/COrbisDoc.h"
#include "runtime/PanelRuntime.h"

namespace orx {

class CButtonTag;
class CDigitTag;

inline constexpr size_t kPanelKeyCount = 10;

// What the runtime keeps for one tag of the shown screen.
struct RuntimeTag {
  std::optional<DeviceRef> ref;   // the value (move: the X axis)
  std::optional<DeviceRef> ref2;  // move: the Y axis
  std::vector<uint32_t> history;  // trend samples, oldest first
  uint64_t nextSampleMs = 0;
  bool sampled = false;
  int64_t phase = 0;              // rotate: the part of a frame turned so far,
                                  // in 1 / (10 x maximum) frames
  int frame = 0;
};

// A bit to put back when a key or a touch is let go (Momentary On).
struct PendingRelease {
  DeviceRef ref;
  uint32_t value = 0;
};

struct PanelRuntime::Impl {
  Impl(const COrbisDoc& doc, const PanelClockTime& start);

  const COrbisDoc& doc;
  DriverSlots drivers;
  const TagEnvironment& env;
  DeviceMemory memory;

  // The storage of the special buffers 900..951, written every scan.
  std::vector<uint16_t*> specialWords;

  // Time.
  uint64_t elapsedMs = 0;   // simulated time passed, scanned or not
  uint64_t scannedMs = 0;   // time of the last scan
  uint64_t scanCount = 0;
  PanelClockTime clock;
  uint32_t clockMs = 0;     // milliseconds into the clock's current second

  // The shown screen.
  const CScreenData* screen = nullptr;
  std::vector<RuntimeTag> tags;

  // Input mode.
  bool inputMode = false;
  std::vector<size_t> targets;  // stacking indexes in input order
  size_t focus = 0;             // into targets
  bool editing = false;
  std::string entry;

  // Password.
  std::string panelPassword;
  bool passwordAsked = false;
  std::string passwordTyped;
  std::function<void()> passwordAction;

  std::string notice;

  // Keys and touch.
  std::array<bool, kPanelKeyCount> held{};
  std::array<bool, kPanelKeyCount> swallowed{};
  std::array<std::optional<PendingRelease>, kPanelKeyCount> keyRelease{};
  std::optional<PendingRelease> touchRelease;
  bool touchSwallowed = false;

  // Common resources.
  std::vector<bool> alarmActive;
  std::vector<uint64_t> alarmRaisedMs;
  std::vector<ActiveAlarm> activeAlarms;
  std::vector<std::optional<bool>> calcPrevious;
  std::vector<std::optional<bool>> blockPrevious;

  // The devices of the common resources and of the two settings items,
  // resolved once: the document does not change while the runtime lives.
  struct CalcDevices {
    std::optional<DeviceRef> trigger, operand1, operand2, result;
  };
  struct BlockDevices {
    std::optional<DeviceRef> trigger, panel, plc;
  };
  struct ReservationDevices {
    std::optional<DeviceRef> trigger, run;
  };
  std::vector<CalcDevices> calcDevices;
  std::vector<BlockDevices> blockDevices;
  std::vector<std::optional<DeviceRef>> alarmDevices;
  std::vector<ReservationDevices> reservationDevices;
  std::array<std::optional<DeviceRef>, 2> itemDevices;

  // Settings items.
  std::optional<uint32_t> onlinePrevious;

  // Backlight and screen saver.
  uint64_t lastActivityMs = 0;
  bool backlightOn = true;
  bool saverShown = false;
  bool saverDone = false;  // the saver already came in this idle period
  uint16_t saverReturn = 0;

  // ---- PanelRuntime.cpp ----
  uint32_t Read(const std::optional<DeviceRef>& ref) const { return ref ? memory.Read(*ref) : 0; }
  void Write(const std::optional<DeviceRef>& ref, uint32_t value) {
    if (ref) memory.Write(*ref, value);
  }
  void WritePanelWord(unsigned word, uint16_t value);
  // Shows a screen that exists; false (nothing changed) otherwise.
  bool ShowScreen(uint16_t number);
  void ResolveTags();
  void Scan(const std::vector<PanelClockTime>& secondsReached);
  void OnlineScreenChange();
  void UpdateSpecialBuffers();
  void SampleTrends();
  void TurnRotates();
  void CheckIdle();
  void WriteCurrentScreen();
  std::optional<DeviceRef> SettingsItemRef(size_t item) const;
  void ResolveResources();

  // ---- RuntimeResources.cpp ----
  // Whether a trigger condition (0 Always .. 5 during Off) holds this scan,
  // against the bit's state at the previous scan kept in `previous`.
  bool TriggerHolds(uint16_t condition, const std::optional<DeviceRef>& trigger,
                    std::optional<bool>& previous);
  void RunCalculations();
  void RunBlockComms();
  void RunAlarms();
  void RunReservations(const std::vector<PanelClockTime>& secondsReached);
  bool BuzzerOn() const;
  uint32_t BuzzerRemainingMs() const;

  // ---- RuntimeKeys.cpp ----
  // An operator action: wakes a sleeping panel (true: the action is used up).
  bool Wake();
  void PressKey(PanelKey key);
  void ReleaseKey(PanelKey key);
  void Type(std::string_view chars);
  void Touch(Point p);
  void ReleaseTouch();
  void RunKeyRecord(size_t keyIndex, PanelKey key);
  void PressButton(const CButtonTag& button, size_t tagIndex, std::optional<PendingRelease>* release);
  // Runs `action` at once, or after the right password when `usePassword`
  // and the panel has one.
  void Guarded(bool usePassword, std::function<void()> action);
  void EnterInputMode();
  void LeaveInputMode();
  void MoveFocus(int step);
  void CommitEntry(const CDigitTag& digit, size_t tagIndex);
  void InputKey(PanelKey key);
  void ComputeTargets();
  std::optional<size_t> FocusedTag() const;
};

}  // namespace orx
