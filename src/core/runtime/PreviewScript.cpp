/*
 * Runs one line of a preview script against a PanelRuntime and renders the runtime's state as
 * JSON. RunPreviewLine splits the line into blank-separated words and dispatches on the first one
 * to the runtime's key, entry, touch, memory, time and clock calls, or to the host for printing
 * and snapshots. Malformed lines return kBadLine with a message in `error`; a snapshot the host
 * could not take returns kFailed. PreviewStateJson gathers what the `state` command prints: time,
 * screen, tag values, input, alarms, buzzer, backlight and screen saver.
 */
#include "runtime/PreviewScript.h"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "base/CodePage.h"
#include "runtime/PanelRuntime.h"
#include "tags/Geometry.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// Runs of blanks of any length separate words, so an empty or all-blank line gives no words and no
// word is ever empty. Each char is cast to unsigned char before std::isspace, because a negative
// char value is undefined there.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The rest of the line after the first word, blanks around it trimmed.
std::string_view RestAfterCommand(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  size_t end = line.size();
  while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  return line.substr(i, end - i);
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text, int base = 10) {
  // The end check rejects trailing characters ("12x" fails). std::from_chars takes no leading
  // blanks or '+', and for unsigned types no '-'.
  if (text.empty()) return std::nullopt;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// Three forms: "0x" or "0X" plus hex digits, a negative decimal, or an unsigned decimal, each
// fitting 32 bits. A negative value is stored as its two's-complement bits: "-1" becomes
// 0xFFFFFFFF. A bare "0x" is only two characters, so it falls through to the decimal parse and
// fails at the 'x'.
std::optional<uint32_t> ParsePreviewValue(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    auto v = ParseNumber<uint64_t>(text.substr(2), 16);
    if (!v || *v > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(*v);
  }
  if (!text.empty() && text[0] == '-') {
    auto v = ParseNumber<int64_t>(text);
    if (!v || *v < INT32_MIN) return std::nullopt;
    return static_cast<uint32_t>(static_cast<int32_t>(*v));
  }
  auto v = ParseNumber<uint64_t>(text);
  if (!v || *v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

namespace {

// `error` may be null. kBadLine marks a malformed line, distinct from kFailed, which
// RunPreviewLine returns when host.Snap fails.
PreviewLineResult Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return PreviewLineResult::kBadLine;
}

// Converts to UTF-8 only when the environment has a code page; otherwise the bytes pass through
// unchanged.
std::string PanelText(const PanelRuntime& runtime, const std::string& bytes) {
  const CodePage* page = runtime.Env().codePage;
  return page ? page->ToUtf8(bytes) : bytes;
}

}  // namespace

// One to 100 characters of letters, digits, '-', '_' and '.', not starting with '.': "a.b" passes,
// ".a" fails.
bool IsValidSnapName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
  return true;
}

PreviewLineResult RunPreviewLine(PanelRuntime& runtime, std::string_view line,
                                 PreviewScriptHost& host, std::string* error) {
  constexpr PreviewLineResult kDone = PreviewLineResult::kDone;
  std::vector<std::string_view> w = Words(line);
  // w[0][0] is always a real character because Words drops empty words. Only a first word
  // beginning with '#' makes the line a comment.
  if (w.empty() || w[0][0] == '#') return kDone;
  const std::string_view cmd = w[0];
  const size_t args = w.size() - 1;

  if (cmd == "key" || cmd == "hold" || cmd == "release") {
    if (args != 1) return Fail(error, std::string(cmd) + " takes one key name");
    std::optional<PanelKey> key = ParsePanelKey(w[1]);
    if (!key)
      return Fail(error, "unknown key " + std::string(w[1]) +
                             " (F1, F2, F3, F4, UP, DOWN, LEFT, RIGHT, ENTER, ESC)");
    if (cmd == "key") runtime.Key(*key);
    else if (cmd == "hold") runtime.PressKey(*key);
    else runtime.ReleaseKey(*key);
    return kDone;
  }
  if (cmd == "type") {
    if (args != 1) return Fail(error, "type takes the characters to type, without blanks");
    runtime.Type(w[1]);
    return kDone;
  }
  if (cmd == "touch") {
    std::optional<int> x, y;
    if (args == 2) {
      x = ParseNumber<int>(w[1]);
      y = ParseNumber<int>(w[2]);
    }
    // The touch is a tap: the point goes down and is released at once, so a button pressed by it
    // sees both halves.
    if (!x || !y || *x < 0 || *y < 0 || *x >= kPanelWidth || *y >= kPanelHeight)
      return Fail(error, "touch takes a panel dot X Y (0 to 191, 0 to 63)");
    // The middle of the dot, in editor units.
    runtime.Touch(Point{*x * kZoom + kZoom / 2, *y * kZoom + kZoom / 2});
    runtime.ReleaseTouch();
    return kDone;
  }
  if (cmd == "password") {
    if (args > 1) return Fail(error, "password takes one word (none clears it)");
    // With no argument the password is cleared, and use-password items then act without asking.
    runtime.SetPanelPassword(args == 1 ? std::string(w[1]) : std::string());
    return kDone;
  }
  if (cmd == "set" || cmd == "get") {
    if ((cmd == "set" && args != 2) || (cmd == "get" && args != 1))
      return Fail(error, cmd == "set" ? "set takes CH:STATION:ADDRESS VALUE" : "get takes CH:STATION:ADDRESS");
    std::string why;
    std::optional<DeviceRef> ref = ParseDeviceRef(w[1], runtime.Drivers(), &why);
    if (!ref) return Fail(error, std::string(w[1]) + ": " + why);
    if (cmd == "get") {
      // Prints the raw 32-bit word as an unsigned decimal.
      host.Print(std::string(w[1]) + " = " + std::to_string(runtime.Read(*ref)));
      return kDone;
    }
    std::optional<uint32_t> value = ParsePreviewValue(w[2]);
    if (!value) return Fail(error, "not a value: " + std::string(w[2]));
    runtime.Write(*ref, *value);
    return kDone;
  }
  if (cmd == "wait") {
    // Step takes a uint32_t, so a long wait is fed in parts of at most one hour (3600000 ms). For
    // example, 7200001 ms becomes 3600000, 3600000 and 1; Step carries the sub-scan remainder.
    std::optional<uint64_t> ms = args == 1 ? ParseNumber<uint64_t>(w[1]) : std::nullopt;
    if (!ms || *ms > kMaxPreviewWaitMs)
      return Fail(error, "wait takes milliseconds, 0 to " + std::to_string(kMaxPreviewWaitMs));
    uint64_t left = *ms;
    while (left > 0) {
      const uint32_t part = static_cast<uint32_t>(std::min<uint64_t>(left, 3600000));
      runtime.Step(part);
      left -= part;
    }
    return kDone;
  }
  if (cmd == "clock") {
    // The date and the time are separated by a blank, so they span two words. The parser gets the
    // whole rest of the line instead of w[1].
    std::optional<PanelClockTime> t = ParsePanelClockTime(RestAfterCommand(line));
    if (!t) return Fail(error, "clock takes YYYY-MM-DD HH:MM:SS");
    runtime.SetClock(*t);
    return kDone;
  }
  if (cmd == "snap") {
    if (args != 1 || !IsValidSnapName(w[1]))
      return Fail(error, "snap takes a name of letters, digits, '-', '_' and '.'");
    std::string why;
    if (!host.Snap(runtime, std::string(w[1]), &why)) {
      if (error) *error = why;
      return PreviewLineResult::kFailed;
    }
    return kDone;
  }
  if (cmd == "state") {
    if (args != 0) return Fail(error, "state takes nothing");
    host.Print(PreviewStateJson(runtime));
    return kDone;
  }
  return Fail(error, "unknown command " + std::string(cmd));
}

std::string PreviewStateJson(const PanelRuntime& runtime) {
  // ordered_json keeps insertion order, so the fields are printed in the order they are set here.
  nlohmann::ordered_json j;
  j["time_ms"] = runtime.ElapsedMs();
  j["clock"] = FormatPanelClockTime(runtime.Clock());
  j["screen"] = runtime.ScreenNumber();
  nlohmann::ordered_json tags = nlohmann::ordered_json::array();
  for (const TagValueReport& t : runtime.TagValues()) {
    nlohmann::ordered_json tag;
    tag["index"] = t.index;
    tag["kind"] = t.kind;
    // Empty addresses, missing values and empty texts are left out of a tag's object rather than
    // written as empty.
    if (!t.address.empty()) tag["address"] = t.address;
    if (t.hasValue) tag["value"] = t.value;
    if (!t.text.empty()) tag["text"] = t.text;
    tags.push_back(std::move(tag));
  }
  j["tags"] = std::move(tags);
  nlohmann::ordered_json input;
  input["active"] = runtime.InputMode();
  // Focus is written as null when FocusedTag has no target, so the key is always present.
  if (std::optional<size_t> focus = runtime.FocusedTag()) input["focus"] = *focus;
  else input["focus"] = nullptr;
  input["password_asked"] = runtime.PasswordAsked();
  j["input"] = std::move(input);
  j["notice"] = runtime.Notice();
  nlohmann::ordered_json alarms = nlohmann::ordered_json::array();
  for (const ActiveAlarm& a : runtime.ActiveAlarms()) {
    nlohmann::ordered_json alarm;
    alarm["index"] = a.index;
    // Alarm messages are kept as panel code-page bytes and converted here. TagValueReport text
    // already comes as UTF-8.
    alarm["message"] = PanelText(runtime, a.message);
    alarm["since"] = FormatPanelClockTime(a.since);
    alarms.push_back(std::move(alarm));
  }
  j["alarms"] = std::move(alarms);
  nlohmann::ordered_json buzzer;
  buzzer["on"] = runtime.BuzzerOn();
  buzzer["remaining_ms"] = runtime.BuzzerRemainingMs();
  j["buzzer"] = std::move(buzzer);
  j["backlight"] = runtime.BacklightOn();
  j["screen_saver"] = runtime.ScreenSaverShown();
  // Texts from a project are not always valid UTF-8; replace, never throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace orx
