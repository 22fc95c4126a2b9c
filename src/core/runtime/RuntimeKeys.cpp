// The operator's side of the panel: function and arrow keys, buttons,
// digit entry in input mode, and the panel password.
#include <algorithm>
#include <cctype>

#include "runtime/PanelRuntimeImpl.h"
#include "tags/CButtonTag.h"
#include "tags/CDigitTag.h"
#include "tags/CScreenData.h"

namespace orx {
namespace {

// Set as the notice when a committed entry is empty, holds only a '-', or lies outside the tag's
// limits; every key press clears the notice again.
constexpr const char* kOutOfRange = "Out of range";
// Set as the notice when ENTER confirms a password prompt whose typed text differs from the panel
// password; the held action is then dropped, not run.
constexpr const char* kWrongPassword = "Wrong password";

// Values of a function key record's word64; RunKeyRecord does nothing for any other value.
enum KeyFunction : uint16_t { kNone = 0, kBit = 1, kDriveOut = 2, kIncrement = 3, kDecrement = 4, kScreen = 5 };
// Values of a function key record's dword66 when its function is kBit; any other value does
// nothing.
enum BitAction : uint32_t { kBitOff = 0, kBitOn = 1, kBitToggle = 2, kBitMomentary = 3 };

bool IsArrow(PanelKey key) {
  return key == PanelKey::kUp || key == PanelKey::kDown || key == PanelKey::kLeft || key == PanelKey::kRight;
}

// Every format other than HEX and BCD counts as decimal, including formats not named here.
bool IsDecimal(uint16_t format) { return format != kFormatHex && format != kFormatBcd; }

// A stored limit as a number: two's complement undone for signed DEC.
int64_t LimitOf(const TagAddressBlock& block, uint32_t stored) {
  // Only a signed DEC block reads the stored bits as a 32-bit signed number: stored 0xFFFFFFF6
  // gives -10 here but 4294967286 for HEX, BCD or unsigned.
  if (block.isSigned != 0 && IsDecimal(block.format)) return static_cast<int32_t>(stored);
  return stored;
}

}  // namespace

// Returns true only when the press did wake something, by leaving the screen saver for the screen
// it covered or by switching the backlight on. It always clears saverDone and restarts the idle
// time from elapsedMs, so any key or touch counts as activity.
bool PanelRuntime::Impl::Wake() {
  bool woke = false;
  if (saverShown) {
    const uint16_t back = saverReturn;
    saverShown = false;
    ShowScreen(back);
    woke = true;
  }
  if (!backlightOn) {
    backlightOn = true;
    woke = true;
  }
  saverDone = false;
  lastActivityMs = elapsedMs;
  return woke;
}

// Runs the action at once unless the item asks for the password and the panel has a non-empty one.
// In that case it keeps the action and opens the prompt, and PressKey runs it when ENTER confirms
// the matching text. A second guarded call before then replaces the kept action.
void PanelRuntime::Impl::Guarded(bool usePassword, std::function<void()> action) {
  if (usePassword && !panelPassword.empty()) {
    passwordAsked = true;
    passwordTyped.clear();
    passwordAction = std::move(action);
    return;
  }
  action();
}

// The steps run in a fixed order: waking, then the password prompt, then input mode, then ENTER
// starting input mode, then ESC being ignored, then the screen's function key record for this key.
void PanelRuntime::Impl::PressKey(PanelKey key) {
  const auto k = static_cast<size_t>(key);
  // Out-of-range key values are ignored, so held, swallowed and keyRelease are never indexed past
  // their end.
  if (k >= kPanelKeyCount) return;
  held[k] = true;
  notice.clear();
  // A release still pending from an earlier press of the same key is dropped here without its
  // write.
  keyRelease[k].reset();
  // A key that only wakes the panel does nothing else, on press or release.
  swallowed[k] = Wake();
  if (swallowed[k]) return;
  // While the prompt is open, only ENTER and ESC act and every other key is consumed. The password
  // text itself arrives through Type.
  if (passwordAsked) {
    if (key == PanelKey::kEnter) {
      // The action is moved out and the prompt state cleared before the action runs. An action
      // that opens a new prompt through Guarded is therefore not wiped by this cleanup.
      auto action = std::move(passwordAction);
      const bool right = passwordTyped == panelPassword;
      passwordAsked = false;
      passwordTyped.clear();
      passwordAction = nullptr;
      if (!right) notice = kWrongPassword;
      else if (action) action();
    } else if (key == PanelKey::kEsc) {
      passwordAsked = false;
      passwordTyped.clear();
      passwordAction = nullptr;
    }
    return;
  }
  // In input mode, arrows, ENTER and ESC drive the focus and the entry. F1..F4 still fall through
  // to their function key records.
  if (inputMode && (IsArrow(key) || key == PanelKey::kEnter || key == PanelKey::kEsc)) {
    InputKey(key);
    return;
  }
  // Outside input mode, ENTER starts it; on a screen without writable digits or buttons nothing
  // happens.
  if (key == PanelKey::kEnter) {
    EnterInputMode();
    return;
  }
  if (key == PanelKey::kEsc) return;
  RunKeyRecord(k, key);
}

// A press that only woke the panel also consumes its release. Otherwise the release writes the
// value a momentary press left pending.
void PanelRuntime::Impl::ReleaseKey(PanelKey key) {
  const auto k = static_cast<size_t>(key);
  if (k >= kPanelKeyCount) return;
  held[k] = false;
  if (swallowed[k]) {
    swallowed[k] = false;
    return;
  }
  if (keyRelease[k]) {
    memory.Write(keyRelease[k]->ref, keyRelease[k]->value);
    keyRelease[k].reset();
  }
}

// The key's position in PanelKey also indexes the screen's function key records, so a screen with
// fewer records ignores the remaining keys. A non-zero word62 makes the record ask for the
// password.
void PanelRuntime::Impl::RunKeyRecord(size_t keyIndex, PanelKey key) {
  if (!screen || keyIndex >= screen->FunctionKeys().size()) return;
  const FunctionKeyRecord& rec = screen->FunctionKeys()[keyIndex];
  const bool usePassword = rec.word62 != 0;
  const TagAddressBlock& block = rec.address;
  switch (rec.word64) {
    case kNone:
      // With no function assigned, only LEFT and RIGHT act, paging to the screen's previous and
      // next screen.
      if (key == PanelKey::kLeft) ShowScreen(screen->Previous());
      if (key == PanelKey::kRight) ShowScreen(screen->Next());
      return;
    case kBit: {
      const auto ref = ResolveBlock(block, 1, drivers);
      if (!ref) return;
      const DeviceRef r = *ref;
      switch (rec.dword66) {
        case kBitOff: Guarded(usePassword, [this, r] { memory.Write(r, 0); }); return;
        case kBitOn: Guarded(usePassword, [this, r] { memory.Write(r, 1); }); return;
        // Toggle reads the device when the action runs, which is after the password when one is
        // asked, not at the press.
        case kBitToggle: Guarded(usePassword, [this, r] { memory.Write(r, memory.Read(r) ^ 1u); }); return;
        case kBitMomentary:
          // This is the same test Guarded makes. With a prompt, the bit gets 1 then 0 at once
          // after ENTER. Without one, it gets 1 now and 0 when ReleaseKey runs.
          if (usePassword && !panelPassword.empty()) {
            // Let go long before the password is through: a pulse.
            Guarded(true, [this, r] {
              memory.Write(r, 1);
              memory.Write(r, 0);
            });
          } else {
            memory.Write(r, 1);
            keyRelease[keyIndex] = PendingRelease{r, 0};
          }
          return;
        default: return;
      }
    }
    case kDriveOut: {
      const auto ref = ResolveBlock(block, CTagAddress::WordValueSize(block.dataSize), drivers);
      if (!ref) return;
      const DeviceRef r = *ref;
      const uint32_t value = rec.dword66;
      Guarded(usePassword, [this, r, value] { memory.Write(r, value); });
      return;
    }
    case kIncrement:
    case kDecrement: {
      const auto ref = ResolveBlock(block, CTagAddress::WordValueSize(block.dataSize), drivers);
      if (!ref) return;
      const DeviceRef r = *ref;
      const TagAddressBlock b = block;
      // The step is dword66 read like a limit, so it is negated for kDecrement. The result is
      // clamped to the block's minimum and maximum: now 8, step -5 and minimum 5 gives 3, which is
      // raised to 5.
      const int64_t step = rec.word64 == kIncrement ? LimitOf(b, rec.dword66) : -LimitOf(b, rec.dword66);
      Guarded(usePassword, [this, r, b, step] {
        // Any data size other than long is read and written as a word.
        const uint16_t size = b.dataSize == kSizeLong ? kSizeLong : kSizeWord;
        const int64_t now = DecodeDeviceValue(memory.Read(r), size, b.isSigned != 0, b.format);
        const int64_t low = LimitOf(b, b.minimum);
        const int64_t high = LimitOf(b, b.maximum);
        int64_t next = now + step;
        if (next > high) next = high;
        if (next < low) next = low;
        memory.Write(r, EncodeDeviceValue(next, size, b.format));
      });
      return;
    }
    case kScreen: {
      // A screen number above kMaxScreenNumber is ignored without asking for the password.
      if (rec.dword66 > kMaxScreenNumber) return;
      const auto number = static_cast<uint16_t>(rec.dword66);
      Guarded(usePassword, [this, number] { ShowScreen(number); });
      return;
    }
    default:
      return;
  }
}

// The device comes from the resolved tags entry with the same index as the screen tag. The on
// value is forced to 0 or 1, so 1 - on is always its opposite. A momentary release is handed back
// through *release, and the caller decides when it is written.
void PanelRuntime::Impl::PressButton(const CButtonTag& button, size_t tagIndex,
                                     std::optional<PendingRelease>* release) {
  if (tagIndex >= tags.size() || !tags[tagIndex].ref) return;
  const DeviceRef r = *tags[tagIndex].ref;
  const uint32_t on = button.OnValue() != 0 ? 1 : 0;
  const bool usePassword = button.UsePassword();
  switch (button.ActionCode()) {
    // Off writes the opposite of the on value: a button whose on value is 0 writes 1.
    case CButtonTag::kActionOff: Guarded(usePassword, [this, r, on] { memory.Write(r, 1 - on); }); return;
    case CButtonTag::kActionOn: Guarded(usePassword, [this, r, on] { memory.Write(r, on); }); return;
    case CButtonTag::kActionToggle:
      Guarded(usePassword, [this, r] { memory.Write(r, memory.Read(r) ^ 1u); });
      return;
    case CButtonTag::kActionMomentaryOn:
      if (usePassword && !panelPassword.empty()) {
        Guarded(true, [this, r, on] {
          memory.Write(r, on);
          memory.Write(r, 1 - on);
        });
      } else {
        memory.Write(r, on);
        *release = PendingRelease{r, 1 - on};
      }
      return;
    default:
      return;
  }
}

// A new touch drops any pending touch release without writing it. When the touch only wakes the
// panel, or the password prompt is open, no button is pressed.
void PanelRuntime::Impl::Touch(Point p) {
  touchRelease.reset();
  touchSwallowed = Wake();
  if (touchSwallowed || passwordAsked || !screen) return;
  // This runs from the last tag down to the first and stops cleanly on an empty screen. Where
  // button rectangles overlap, the later tag wins, and only one button is pressed per touch.
  for (size_t i = screen->TagCount(); i-- > 0;) {
    const CTag& tag = *screen->TagAt(i);
    if (tag.Kind() != kTagButton || !tag.EditorRect().Normalized().Contains(p)) continue;
    PressButton(static_cast<const CButtonTag&>(tag), i, &touchRelease);
    return;
  }
}

// This mirrors ReleaseKey for the single touch: a waking touch consumes its release, and otherwise
// the pending momentary value is written.
void PanelRuntime::Impl::ReleaseTouch() {
  if (touchSwallowed) {
    touchSwallowed = false;
    return;
  }
  if (touchRelease) {
    memory.Write(touchRelease->ref, touchRelease->value);
    touchRelease.reset();
  }
}

// A string that wakes the panel is dropped whole. During a password prompt, each printable
// character is appended to the typed password. Otherwise only a focused digit tag takes
// characters.
void PanelRuntime::Impl::Type(std::string_view chars) {
  if (Wake()) return;
  if (passwordAsked) {
    for (char c : chars)
      if (std::isprint(static_cast<unsigned char>(c))) passwordTyped.push_back(c);
    return;
  }
  const auto focused = FocusedTag();
  if (!focused || screen->TagAt(*focused)->Kind() != kTagDigit) return;
  const auto& digit = static_cast<const CDigitTag&>(*screen->TagAt(*focused));
  const CTagAddress& a = digit.Address();
  const bool dec = IsDecimal(a.Format());
  for (char raw : chars) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    // The count leaves out a leading '-', so a 4-digit tag accepts "-1234".
    const size_t digits = entry.size() - (!entry.empty() && entry[0] == '-' ? 1 : 0);
    if (c == '-') {
      // A '-' is taken only as the first character, and only for a signed DEC tag; anywhere else
      // it is skipped.
      if (dec && a.IsSigned() && entry.empty()) {
        entry.push_back(c);
        editing = true;
      }
      continue;
    }
    // Lowercase hex letters pass through toupper, and letters are refused for BCD. A digit beyond
    // TotalDigits is dropped silently.
    const bool ok = (c >= '0' && c <= '9') || (a.Format() == kFormatHex && c >= 'A' && c <= 'F');
    if (!ok || static_cast<int>(digits) >= digit.TotalDigits()) continue;
    entry.push_back(c);
    editing = true;
  }
}

// The targets are writable digit tags and every button. They are sorted top to bottom, then left
// to right, and the stable sort keeps screen order for tags at the same spot.
void PanelRuntime::Impl::ComputeTargets() {
  targets.clear();
  if (!screen) return;
  for (size_t i = 0; i < screen->TagCount(); ++i) {
    const CTag& tag = *screen->TagAt(i);
    const bool input = (tag.Kind() == kTagDigit && static_cast<const CDigitTag&>(tag).WriteEnable()) ||
                       tag.Kind() == kTagButton;
    if (input) targets.push_back(i);
  }
  std::stable_sort(targets.begin(), targets.end(), [this](size_t a, size_t b) {
    const CTag& ta = *screen->TagAt(a);
    const CTag& tb = *screen->TagAt(b);
    if (ta.Y() != tb.Y()) return ta.Y() < tb.Y();
    return ta.X() < tb.X();
  });
}

void PanelRuntime::Impl::EnterInputMode() {
  ComputeTargets();
  // Without targets, input mode is not entered and its state is left as it was.
  if (targets.empty()) return;
  inputMode = true;
  focus = 0;
  entry.clear();
  editing = false;
}

void PanelRuntime::Impl::LeaveInputMode() {
  inputMode = false;
  targets.clear();
  focus = 0;
  entry.clear();
  editing = false;
}

void PanelRuntime::Impl::MoveFocus(int step) {
  if (targets.empty()) return;
  // An entry not confirmed with ENTER is dropped when the focus moves on.
  entry.clear();
  editing = false;
  const auto n = static_cast<int>(targets.size());
  // The focus wraps both ways: with 3 targets, focus 0 and step -1, ((0 - 1) % 3 + 3) % 3 gives 2.
  focus = static_cast<size_t>(((static_cast<int>(focus) + step) % n + n) % n);
}

void PanelRuntime::Impl::InputKey(PanelKey key) {
  switch (key) {
    case PanelKey::kUp:
    case PanelKey::kLeft: MoveFocus(-1); return;
    case PanelKey::kDown:
    case PanelKey::kRight: MoveFocus(1); return;
    // ESC first drops an entry being typed, and only a second ESC leaves input mode.
    case PanelKey::kEsc:
      if (editing) {
        entry.clear();
        editing = false;
      } else {
        LeaveInputMode();
      }
      return;
    case PanelKey::kEnter: {
      const auto focused = FocusedTag();
      if (!focused) return;
      const CTag& tag = *screen->TagAt(*focused);
      if (tag.Kind() == kTagDigit) {
        // ENTER on a digit with nothing typed does nothing.
        if (editing) CommitEntry(static_cast<const CDigitTag&>(tag), *focused);
      } else if (tag.Kind() == kTagButton) {
        std::optional<PendingRelease> release;
        PressButton(static_cast<const CButtonTag&>(tag), *focused, &release);
        // A momentary button pressed with ENTER gets its release written at once, giving a pulse.
        if (release) memory.Write(release->ref, release->value);
      }
      return;
    }
    default:
      return;
  }
}

// The entry is read in the tag's base and range-checked before Guarded is called. The entry is
// cleared only when the write actually runs, so an out-of-range value or a refused password leaves
// the typed entry in place.
void PanelRuntime::Impl::CommitEntry(const CDigitTag& digit, size_t tagIndex) {
  if (tagIndex >= tags.size() || !tags[tagIndex].ref) return;
  const DeviceRef r = *tags[tagIndex].ref;
  const CTagAddress& a = digit.Address();
  const bool dec = IsDecimal(a.Format());
  const bool negative = !entry.empty() && entry[0] == '-';
  const size_t from = negative ? 1 : 0;
  // An empty entry, or a lone '-', is reported as out of range.
  if (entry.size() <= from) {
    notice = kOutOfRange;
    return;
  }
  // The entry is the stored number: the fraction digits are only shown.
  int64_t n = 0;
  for (size_t i = from; i < entry.size(); ++i) {
    const char c = entry[i];
    // Type admits only 0-9 and A-F, so every character is a valid digit: "12" gives 12 in DEC and
    // 18 in HEX.
    n = n * (dec ? 10 : 16) + (c <= '9' ? c - '0' : c - 'A' + 10);
  }
  uint32_t raw = 0;
  bool inRange = false;
  if (dec) {
    if (negative) n = -n;
    // Decimal entries are compared as numbers against the limits through LimitValue. HEX and BCD
    // entries are compared as stored bits against the raw minimum and maximum.
    inRange = n >= a.LimitValue(a.Minimum()) && n <= a.LimitValue(a.Maximum());
    raw = EncodeDeviceValue(n, a.DataSize() == kSizeLong ? kSizeLong : kSizeWord, a.Format());
  } else {
    inRange = n >= a.Minimum() && n <= a.Maximum();
    raw = static_cast<uint32_t>(n);
  }
  if (!inRange) {
    notice = kOutOfRange;
    return;
  }
  // The encoded value is captured now, so the write confirmed by the password stores exactly what
  // was checked.
  Guarded(digit.UsePassword(), [this, r, raw] {
    memory.Write(r, raw);
    entry.clear();
    editing = false;
  });
}

}  // namespace orx
