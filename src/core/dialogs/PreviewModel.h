#pragma once
// The rules of the Preview window: a running copy of the project (a panel
// runtime), run / pause / step, the panel's keys and touches, a table of
// watched device addresses whose values can be typed or toggled, and the
// active alarms. The Qt window shows the display and binds its controls to
// this; `orx-cli script` drives it with `open preview`.
//
// Buttons (Press): "run", "pause", "step" (one step of kStepMs while
// paused), "key NAME" / "hold NAME" / "release NAME", "type CHARS",
// "touch X Y" (panel dots), "set ROW VALUE", "toggle ROW", "remove ROW"
// (watch rows from 1). The "watch" field takes an address to add.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/FormModel.h"
#include "runtime/DeviceMemory.h"
#include "runtime/PanelRuntime.h"

namespace orx {

class COrbisDoc;

class PreviewModel : public FormModel {
 public:
  // One press of "step" while paused.
  static constexpr uint32_t kStepMs = 100;
  // A window timer never advances the panel by more than this at once, so
  // a stalled window does not jump the panel minutes ahead.
  static constexpr uint32_t kMaxTickMs = 1000;

  PreviewModel(const COrbisDoc& doc, const PanelClockTime& start, Prompt& prompt);

  std::string Title() const override { return "Preview"; }
  std::vector<FormField> Fields() const override;
  // Watched addresses: address, type ("Bit", "Word", "Long"), value
  // (decimal, as stored), value in hexadecimal.
  std::vector<std::vector<std::string>> Rows() const override;
  EditAnswer Press(std::string_view button, const std::vector<std::string>& args) override;

  PanelRuntime& Runtime() { return m_runtime; }
  const PanelRuntime& Runtime() const { return m_runtime; }

  bool Running() const { return m_running; }
  void SetRunning(bool running) { m_running = running; }
  // Real time that passed in the window: advances the panel when running.
  void Tick(uint32_t ms);

  // Adds an address typed as CH:STATION:ADDRESS; an address already watched
  // is not added twice. The refusal's text, or empty.
  std::string AddWatch(const std::string& text);
  size_t WatchCount() const { return m_watches.size(); }
  const DeviceRef& Watch(size_t row) const { return m_watches[row]; }
  bool WatchIsBit(size_t row) const;
  // A typed value for a watched address (decimal, '-' for two's complement,
  // or 0x hexadecimal); the refusal's text, or empty.
  std::string SetWatchValue(size_t row, const std::string& text);
  // Flips a watched bit; other watches are left alone (false).
  bool ToggleWatch(size_t row);
  void RemoveWatch(size_t row);

  // "HH:MM:SS  message" for each active alarm, oldest first.
  std::vector<std::string> AlarmRows() const;
  // "Screen 3  2026-01-01 12:00:05  Running" and what else the panel shows
  // beside its display (buzzer, backlight off, screen saver, input, notice).
  std::string StatusText() const;

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  std::optional<size_t> RowArgument(const std::vector<std::string>& args, std::string* error) const;

  PanelRuntime m_runtime;
  bool m_running = true;
  std::vector<DeviceRef> m_watches;
};

}  // namespace orx
