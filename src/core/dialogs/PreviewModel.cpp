/*
 * Backs the Preview window with a PanelRuntime built from the document. Tick advances the runtime
 * by elapsed real time only while m_running is set. Press turns button commands into steps, key
 * and touch events, and edits to the watch list. Fields, Rows, AlarmRows and StatusText read the
 * runtime's state back for display. Watched addresses are parsed against the runtime's drivers and
 * kept once each, in the order they were added. Typed row numbers count from 1 and are turned into
 * 0-based indexes before any vector access.
 */
#include "dialogs/PreviewModel.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/CodePage.h"
#include "runtime/PreviewScript.h"
#include "tags/Geometry.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// kWord breaks out of the switch to share the final return, so the function ends with "Word"
// without a default label.
const char* TypeName(DeviceType type) {
  switch (type) {
    case DeviceType::kBit: return "Bit";
    case DeviceType::kLong: return "Long";
    case DeviceType::kWord: break;
  }
  return "Word";
}

// Zero-pads to two digits for the alarm time stamps, so 7 becomes "07".
std::string Two(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

}  // namespace

// The runtime's panel clock starts at `start`, and m_running starts true, so the panel runs as
// soon as the window opens.
PreviewModel::PreviewModel(const COrbisDoc& doc, const PanelClockTime& start, Prompt& prompt)
    : FormModel(prompt), m_runtime(doc, start) {}

std::vector<FormField> PreviewModel::Fields() const {
  std::vector<FormField> fields;
  // The status line is display-only: it is disabled so it cannot be typed into, and it is rebuilt
  // from StatusText on every Fields call.
  FormField status = TextField("status", "Panel", StatusText());
  status.enabled = false;
  fields.push_back(std::move(status));
  // The watch field is always offered empty; a typed address reaches AddWatch through Apply and
  // becomes a new row rather than staying in the field.
  fields.push_back(TextField("watch", "Watch address:", ""));
  // Run while paused; Pause while running; Step only while paused.
  for (auto [key, caption, enabled] : {std::tuple{"run", "Run", !m_running}, std::tuple{"pause", "Pause", m_running},
                                       std::tuple{"step", "Step", !m_running}}) {
    // Each button's enabled flag follows m_running, so exactly one of Run and Pause is enabled,
    // and Step is enabled only with Run.
    FormField button = ButtonField(key, caption);
    button.enabled = enabled;
    fields.push_back(std::move(button));
  }
  return fields;
}

std::vector<std::vector<std::string>> PreviewModel::Rows() const {
  std::vector<std::vector<std::string>> rows;
  for (const DeviceRef& ref : m_watches) {
    // Each row re-reads the runtime, so the table shows live values.
    const uint32_t value = m_runtime.Read(ref);
    char hex[16];
    // Long values get eight hex digits and other types get four, so a word holding 300 shows
    // "0x012C".
    std::snprintf(hex, sizeof hex, ref.type == DeviceType::kLong ? "0x%08X" : "0x%04X", value);
    // The four columns are address, type, decimal value and hex value; a bit leaves the hex column
    // empty.
    rows.push_back({DescribeDeviceRef(ref, m_runtime.Drivers()), TypeName(ref.type), std::to_string(value),
                    ref.type == DeviceType::kBit ? std::string() : std::string(hex)});
  }
  return rows;
}

void PreviewModel::Tick(uint32_t ms) {
  // Nothing happens while paused or for a zero interval. A 5000 ms stall becomes a single step of
  // kMaxTickMs.
  if (m_running && ms > 0) m_runtime.Step(std::min(ms, kMaxTickMs));
}

std::string PreviewModel::AddWatch(const std::string& text) {
  std::string error;
  // The parser fills `error`, which is appended to the refusal text.
  std::optional<DeviceRef> ref = ParseDeviceRef(text, m_runtime.Drivers(), &error);
  if (!ref) return "Invalid address. " + error;
  // An address already in the list is skipped, and the call still reports success with an empty
  // string.
  if (std::find(m_watches.begin(), m_watches.end(), *ref) == m_watches.end()) m_watches.push_back(*ref);
  return {};
}

bool PreviewModel::WatchIsBit(size_t row) const {
  // A row outside the list counts as not a bit, so ToggleWatch refuses it.
  return row < m_watches.size() && m_watches[row].type == DeviceType::kBit;
}

std::string PreviewModel::SetWatchValue(size_t row, const std::string& text) {
  if (row >= m_watches.size()) return "There is no such row.";
  // Parsing is left to ParsePreviewValue; any failure gives the same refusal text.
  std::optional<uint32_t> value = ParsePreviewValue(text);
  if (!value) return "Invalid Value. Please check.";
  m_runtime.Write(m_watches[row], *value);
  return {};
}

bool PreviewModel::ToggleWatch(size_t row) {
  if (!WatchIsBit(row)) return false;
  // Any nonzero reading is treated as on, so it writes 0; a zero reading writes 1.
  m_runtime.Write(m_watches[row], m_runtime.Read(m_watches[row]) ? 0 : 1);
  return true;
}

void PreviewModel::RemoveWatch(size_t row) {
  // A row outside the list is ignored without error.
  if (row < m_watches.size()) m_watches.erase(m_watches.begin() + static_cast<std::ptrdiff_t>(row));
}

std::vector<std::string> PreviewModel::AlarmRows() const {
  std::vector<std::string> rows;
  // The code page may be null; the alarm messages are then shown as their raw panel bytes.
  const CodePage* page = m_runtime.Env().codePage;
  for (const ActiveAlarm& a : m_runtime.ActiveAlarms())
    rows.push_back(Two(a.since.hour) + ":" + Two(a.since.minute) + ":" + Two(a.since.second) + "  " +
                   (page ? page->ToUtf8(a.message) : a.message));
  return rows;
}

std::string PreviewModel::StatusText() const {
  std::string text = "Screen " + std::to_string(m_runtime.ScreenNumber()) + "  " +
                     FormatPanelClockTime(m_runtime.Clock()) + "  " + (m_running ? "Running" : "Paused");
  if (m_runtime.BuzzerOn()) {
    const uint32_t left = m_runtime.BuzzerRemainingMs();
    // Rounds the remaining time up to whole seconds: 1500 ms shows "2 s" and 1 ms shows "1 s". A
    // buzzer with no remaining time shows no count.
    text += left > 0 ? "  Buzzer on (" + std::to_string((left + 999) / 1000) + " s)" : "  Buzzer on";
  }
  if (!m_runtime.BacklightOn()) text += "  Backlight off";
  if (m_runtime.ScreenSaverShown()) text += "  Screen saver";
  // A password prompt takes precedence, so "Input" is shown only when no password is being asked.
  if (m_runtime.PasswordAsked()) text += "  Password?";
  else if (m_runtime.InputMode()) text += "  Input";
  if (!m_runtime.Notice().empty()) text += "  " + m_runtime.Notice();
  return text;
}

EditAnswer PreviewModel::Apply(const FormField& field, const std::string& value) {
  // The watch field is the only editable field; a refused address leaves the list unchanged.
  if (field.key == "watch") {
    const std::string error = AddWatch(value);
    if (!error.empty()) return Refuse(error);
    return EditAnswer::Done();
  }
  // Every other key, including the disabled status field, is reported as unknown to the base
  // class.
  return {EditStatus::kUnknownField, {}};
}

std::optional<size_t> PreviewModel::RowArgument(const std::vector<std::string>& args,
                                                std::string* error) const {
  if (args.empty()) {
    *error = "a row number is needed";
    return std::nullopt;
  }
  const std::string& t = args[0];
  size_t row = 0;
  // Only digit strings of at most six characters reach stoul, which keeps the conversion small,
  // and the result must be a 1-based row. "2" gives index 1, while "0", "" and "-1" are refused.
  if (t.empty() || t.size() > 6 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      (row = std::stoul(t)) < 1 || row > m_watches.size()) {
    *error = "There is no such row.";
    return std::nullopt;
  }
  return row - 1;
}

EditAnswer PreviewModel::Press(std::string_view button, const std::vector<std::string>& args) {
  if (button == "run" || button == "pause") {
    const bool run = button == "run";
    // Pressing Run while already running, or Pause while paused, reports Same so nothing is marked
    // as changed.
    if (m_running == run) return EditAnswer::Same();
    m_running = run;
    return EditAnswer::Done();
  }
  if (button == "step") {
    // A single step is refused while running.
    if (m_running) return {EditStatus::kDisabled, {}};
    m_runtime.Step(kStepMs);
    return EditAnswer::Done();
  }
  if (button == "key" || button == "hold" || button == "release") {
    std::optional<PanelKey> key = args.size() == 1 ? ParsePanelKey(args[0]) : std::nullopt;
    // Exactly one argument is required, and it must be a recognised key name.
    if (!key) return {EditStatus::kBadValue, "a key name: F1 to F4, UP, DOWN, LEFT, RIGHT, ENTER, ESC"};
    if (button == "key") m_runtime.Key(*key);
    else if (button == "hold") m_runtime.PressKey(*key);
    else m_runtime.ReleaseKey(*key);
    return EditAnswer::Done();
  }
  if (button == "type") {
    if (args.size() != 1) return {EditStatus::kBadValue, "the characters to type"};
    m_runtime.Type(args[0]);
    return EditAnswer::Done();
  }
  if (button == "touch") {
    // Whole numbers only, as every typed number: "12x" is a mistake, not dot 12.
    const std::optional<long long> x = args.size() == 2 ? ParseTypedInteger(args[0]) : std::nullopt;
    const std::optional<long long> y = args.size() == 2 ? ParseTypedInteger(args[1]) : std::nullopt;
    // Both coordinates must be whole dots inside the panel, counted from 0 to kPanelWidth-1 and
    // from 0 to kPanelHeight-1.
    if (!x || !y || *x < 0 || *y < 0 || *x >= kPanelWidth || *y >= kPanelHeight)
      return {EditStatus::kBadValue, "a panel dot X Y (0 to 191, 0 to 63)"};
    // The panel dot is scaled to the zoomed display and aimed at the middle of its cell; for
    // example, with a zoom of 4, dot 10 becomes 42. The touch is released at once, so it acts as a
    // tap.
    m_runtime.Touch(Point{static_cast<int>(*x) * kZoom + kZoom / 2, static_cast<int>(*y) * kZoom + kZoom / 2});
    m_runtime.ReleaseTouch();
    return EditAnswer::Done();
  }
  if (button == "set" || button == "toggle" || button == "remove") {
    std::string error;
    std::optional<size_t> row = RowArgument(args, &error);
    // "set", "toggle" and "remove" share the row check, so each reports the same "There is no such
    // row." refusal.
    if (!row) return Refuse(error);
    if (button == "remove") {
      RemoveWatch(*row);
      return EditAnswer::Done();
    }
    if (button == "toggle") {
      if (!ToggleWatch(*row)) return Refuse("Only a bit can be toggled.");
      return EditAnswer::Done();
    }
    // "set" alone needs a second argument, the value, after the row.
    if (args.size() != 2) return {EditStatus::kBadValue, "set ROW VALUE"};
    error = SetWatchValue(*row, args[1]);
    if (!error.empty()) return Refuse(error);
    return EditAnswer::Done();
  }
  // Buttons not handled here go to the base FormModel.
  return FormModel::Press(button, args);
}

}  // namespace orx
