#pragma once
// The preview's script: one command a line, run against a panel runtime.
// orx-cli preview reads a script file through it; the preview window's
// tests use it too, so both speak the same commands.
//
//   key NAME            press and release a panel key (F1..F4, UP, DOWN,
//                       LEFT, RIGHT, ENTER, ESC)
//   hold NAME           press a key and keep it down; release NAME lets it up
//   type CHARS          characters on the panel's entry (digits, A-F, '-')
//   touch X Y           a touch at panel dot X, Y (pressed and released)
//   password TEXT       the panel password use-password items ask for
//   set ADDR VALUE      write a device (ADDR = CH:STATION:ADDRESS, see
//                       ParseDeviceRef); VALUE is the stored number, decimal
//                       (a '-' for two's complement) or 0x hexadecimal
//   get ADDR            print "ADDR = VALUE" (the stored number, unsigned)
//   wait MS             advance the simulated time by MS milliseconds
//   clock YYYY-MM-DD HH:MM:SS
//                       set the panel clock
//   snap NAME           a picture of the display (the host writes it)
//   state               print the state as one JSON line
// Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orx {

class PanelRuntime;

class PreviewScriptHost {
 public:
  virtual ~PreviewScriptHost() = default;
  // One line of output (without its line end).
  virtual void Print(const std::string& line) = 0;
  // Writes the display as the picture NAME; false with the reason when it
  // cannot.
  virtual bool Snap(const PanelRuntime& runtime, const std::string& name, std::string* error) = 0;
};

enum class PreviewLineResult {
  kDone,
  kBadLine,  // not a command, or wrong arguments: the runtime is unchanged
  kFailed,   // a snapshot could not be written
};

// Runs one line; the reason of a refusal or failure goes to *error.
PreviewLineResult RunPreviewLine(PanelRuntime& runtime, std::string_view line,
                                 PreviewScriptHost& host, std::string* error);

// The state line: shown screen, every tag of it with its value, input,
// alarms, buzzer, backlight and screen saver.
std::string PreviewStateJson(const PanelRuntime& runtime);

// A stored number as typed: decimal (a leading '-' gives the two's
// complement) or 0x hexadecimal, within 32 bits; nothing otherwise.
std::optional<uint32_t> ParsePreviewValue(std::string_view text);

// The longest single wait a script may ask for: a simulated day.
inline constexpr uint64_t kMaxPreviewWaitMs = 24ull * 60 * 60 * 1000;

// A snapshot name becomes a file name: letters, digits, '-', '_' and '.'
// only, not starting with '.', at most 100 characters.
bool IsValidSnapName(std::string_view name);

}  // namespace orx
