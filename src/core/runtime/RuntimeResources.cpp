// The common resources as the panel runs them each scan: calculations, block
// communications, alarms with their buzzer, and the reservations of the clock.
#include <algorithm>
#include <cctype>
#include <limits>

#include "base/Bcd.h"
#include "runtime/PanelRuntimeImpl.h"
#include "tags/CTagAddress.h"

namespace orx {
namespace {

// Trigger conditions shared by calculations and block communications through TriggerHolds; an
// unknown value never holds.
enum Trigger : uint16_t { kAlways = 0, kOnEdge = 1, kOffEdge = 2, kToggle = 3, kDuringOn = 4, kDuringOff = 5 };
// Operator codes in this order; a calculation with a code beyond kEqual is skipped.
enum Operator : uint16_t {
  kAdd, kSub, kMul, kDiv, kMod, kAnd, kOr, kXor, kShl, kShr, kLess, kGreater, kEqual
};
// Reservation repeat kinds; any other value never matches a day.
enum Repeat : uint16_t { kOnce = 0, kEveryDay = 1, kEveryWeek = 2, kEveryMonth = 3 };

// Panel words where a failed calculation's 1-based number is written. The low word is used for a
// result below the format's range. The high word is used for a result above it, a division by
// zero, or a bit pattern wider than the result.
constexpr unsigned kCalcLowError = 950;
constexpr unsigned kCalcHighError = 951;
// The highest panel word a block communication may reach; a longer block is cut there.
constexpr unsigned kLastPanelWord = 999;
// An operand on this channel is a constant read from the block's address text rather than a
// device.
constexpr uint16_t kConstantChannel = 3;

// Long gives 32 bits; every other size gives 16.
uint32_t WidthMask(uint16_t dataSize) { return dataSize == kSizeLong ? 0xFFFFFFFFu : 0xFFFFu; }

// An operand as both the panel's stored form and its number.
struct Operand {
  // The stored bits, used by the bitwise and shift operators.
  uint32_t raw = 0;
  // The number, used by arithmetic and comparisons.
  int64_t value = 0;
};

// A constant operand's text: DEC as a decimal number (a leading '-' allowed),
// HEX and BCD as hexadecimal digits, i.e. the stored nibbles. Nothing for a
// text the calculation dialog would not have stored.
std::optional<Operand> ParseConstant(const TagAddressBlock& block) {
  const std::string text = block.AddressText();
  const bool dec = block.format != kFormatHex && block.format != kFormatBcd;
  size_t pos = 0;
  bool negative = false;
  if (dec && !text.empty() && text[0] == '-') {
    negative = true;
    pos = 1;
  }
  // At most 10 digits may follow the sign; an empty text or a lone '-' gives nothing. Ten decimal
  // digits cannot overflow int64.
  if (pos >= text.size() || text.size() - pos > 10) return std::nullopt;
  int64_t n = 0;
  for (size_t i = pos; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (!dec && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    n = n * (dec ? 10 : 16) + digit;
  }
  Operand op;
  if (dec) {
    op.value = negative ? -n : n;
    op.raw = EncodeDeviceValue(op.value, block.dataSize, block.format);
  } else {
    // Hex digits beyond the width are masked off: "12345" on a word stores 0x2345.
    op.raw = static_cast<uint32_t>(n) & WidthMask(block.dataSize);
    op.value = DecodeDeviceValue(op.raw, block.dataSize, false, block.format);
  }
  return op;
}

// Dates and times are stored as BCD. For a weekly repeat, the day field is a bit mask, and the bit
// at PanelWeekday's number for the date must be set.
bool ReservationDayMatches(const ReservationRecord& r, const PanelClockTime& t) {
  switch (r.repeatKind) {
    case kOnce:
      return static_cast<int>(FromBcd(r.year)) == t.year && static_cast<int>(FromBcd(r.month)) == t.month &&
             static_cast<int>(FromBcd(r.day)) == t.day;
    case kEveryDay:
      return true;
    case kEveryWeek:
      return (r.day >> PanelWeekday(t) & 1u) != 0;
    case kEveryMonth:
      return static_cast<int>(FromBcd(r.day)) == t.day;
    default:
      return false;
  }
}

}  // namespace

// Builds device lists that are parallel to the resource lists by index. A block that does not
// resolve stays empty, and its item is skipped at run time; each run loop stops at the shorter of
// its two lists.
void PanelRuntime::Impl::ResolveResources() {
  const ResourceLists& lists = doc.Resources();
  for (const CalcRecord& c : lists.calculations) {
    // The operands are resolved with the result's value size, since the result block decides the
    // size for all three.
    const uint32_t valueSize = CTagAddress::WordValueSize(c.result.dataSize == kSizeLong ? kSizeLong : kSizeWord);
    calcDevices.push_back({ResolveBlock(c.trigger, 1, drivers), ResolveBlock(c.operand1, valueSize, drivers),
                           ResolveBlock(c.operand2, valueSize, drivers), ResolveBlock(c.result, valueSize, drivers)});
  }
  for (const BlockCommRecord& bc : lists.blockComms) {
    TagAddressBlock panelBlock = bc.panel;
    panelBlock.channel = 0;  // the panel block is always the panel's own words
    blockDevices.push_back({ResolveBlock(bc.trigger, 1, drivers), ResolveBlock(panelBlock, 2, drivers),
                            ResolveBlock(bc.plc, 2, drivers)});
  }
  for (const AlarmRecord& a : lists.alarms) alarmDevices.push_back(ResolveBlock(a.trigger, 1, drivers));
  for (const ReservationRecord& r : lists.reservations)
    reservationDevices.push_back({ResolveBlock(r.trigger, 1, drivers), ResolveBlock(r.run, 1, drivers)});
  itemDevices = {SettingsItemRef(0), SettingsItemRef(1)};
}

// kAlways needs no device, and an unresolved device never holds. previous is updated on every
// call, so edges compare successive scans: off then on makes kOnEdge hold once, and the next scan
// it fails again.
bool PanelRuntime::Impl::TriggerHolds(uint16_t condition, const std::optional<DeviceRef>& ref,
                                      std::optional<bool>& previous) {
  if (condition == kAlways) return true;
  if (!ref) return false;
  const bool now = memory.Read(*ref) != 0;
  // At the first look there is no earlier state, so no edge.
  const bool was = previous.value_or(now);
  previous = now;
  switch (condition) {
    case kOnEdge: return !was && now;
    case kOffEdge: return was && !now;
    case kToggle: return was != now;
    case kDuringOn: return now;
    case kDuringOff: return !now;
    default: return false;
  }
}

void PanelRuntime::Impl::RunCalculations() {
  const auto& list = doc.Resources().calculations;
  for (size_t i = 0; i < list.size() && i < calcDevices.size(); ++i) {
    const CalcRecord& c = list[i];
    const CalcDevices& devices = calcDevices[i];
    if (!TriggerHolds(c.triggerCondition, devices.trigger, calcPrevious[i])) continue;
    // The three value blocks share data size, signed flag and format; the
    // result block's are the ones the panel goes by.
    const uint16_t size = c.result.dataSize == kSizeLong ? kSizeLong : kSizeWord;
    const bool isSigned = c.result.isSigned != 0;
    const uint16_t format = c.result.format;
    auto operand = [&](const TagAddressBlock& b, const std::optional<DeviceRef>& ref) -> std::optional<Operand> {
      if (b.channel == kConstantChannel) {
        TagAddressBlock shared = b;
        shared.dataSize = size;
        shared.format = format;
        auto op = ParseConstant(shared);
        // A signed DEC constant's stored bits are decoded again as signed, so its number matches
        // what a device holding the same bits gives.
        if (op && isSigned && format != kFormatHex && format != kFormatBcd)
          op->value = DecodeDeviceValue(op->raw, size, true, format);
        return op;
      }
      if (!ref) return std::nullopt;
      Operand op;
      op.raw = memory.Read(*ref);
      op.value = DecodeDeviceValue(op.raw, size, isSigned, format);
      return op;
    };
    const auto a = operand(c.operand1, devices.operand1);
    const auto b = operand(c.operand2, devices.operand2);
    const auto& target = devices.result;
    // A missing operand, an unresolved result or an unknown operator skips the calculation without
    // writing any error word.
    if (!a || !b || !target || c.op > kEqual) continue;
    const uint16_t number = static_cast<uint16_t>(i + 1);
    bool rawResult = false;
    int64_t r = 0;
    switch (c.op) {
      case kAdd: r = a->value + b->value; break;
      case kSub: r = a->value - b->value; break;
      case kMul: r = a->value * b->value; break;
      case kDiv:
      case kMod:
        // Division by zero reports the high error and leaves the result device unchanged.
        // Otherwise C++ division truncates toward zero.
        if (b->value == 0) {
          WritePanelWord(kCalcHighError, number);
          continue;
        }
        r = c.op == kDiv ? a->value / b->value : a->value % b->value;
        break;
      case kAnd: r = a->raw & b->raw; rawResult = true; break;
      case kOr: r = a->raw | b->raw; rawResult = true; break;
      case kXor: r = a->raw ^ b->raw; rawResult = true; break;
      case kShl:
      case kShr:
        rawResult = true;
        // A shift count outside 0..31 gives 0. A left shift can pass the width and then fails the
        // check below.
        if (b->value < 0 || b->value > 31) r = 0;
        else r = c.op == kShl ? static_cast<int64_t>(static_cast<uint64_t>(a->raw) << b->value)
                              : static_cast<int64_t>(a->raw >> b->value);
        break;
      case kLess: r = a->value < b->value; break;
      case kGreater: r = a->value > b->value; break;
      case kEqual: r = a->value == b->value; break;
    }
    if (rawResult) {
      // A stored pattern: it fits when it fits the width.
      if (r > static_cast<int64_t>(WidthMask(size))) {
        WritePanelWord(kCalcHighError, number);
        continue;
      }
      memory.Write(*target, static_cast<uint32_t>(r));
      continue;
    }
    // The range of the format as numbers (a BCD word holds 0..9999).
    const ValueRange range = ValueRangeFor(size, isSigned, format);
    const int64_t low = format == kFormatBcd ? FromBcd(static_cast<uint32_t>(range.minimum)) : range.minimum;
    const int64_t high = format == kFormatBcd ? FromBcd(static_cast<uint32_t>(range.maximum)) : range.maximum;
    // An out-of-range result writes an error word and leaves the result device as it was.
    // Comparisons give 0 or 1 and always fit.
    if (r < low) {
      WritePanelWord(kCalcLowError, number);
    } else if (r > high) {
      WritePanelWord(kCalcHighError, number);
    } else {
      memory.Write(*target, EncodeDeviceValue(r, size, format));
    }
  }
}

void PanelRuntime::Impl::RunBlockComms() {
  const auto& list = doc.Resources().blockComms;
  for (size_t i = 0; i < list.size() && i < blockDevices.size(); ++i) {
    const BlockCommRecord& bc = list[i];
    const BlockDevices& devices = blockDevices[i];
    if (!TriggerHolds(bc.triggerCondition, devices.trigger, blockPrevious[i])) continue;
    const auto& panel = devices.panel;
    const auto& plc = devices.plc;
    if (!panel || !plc) continue;
    // The panel block resolves to a panel word whose stored text is its word number.
    const unsigned first = static_cast<unsigned>(std::stoul(panel->word.stored));
    DeviceWord plcWord = plc->word;
    // Words are copied one at a time, and the PLC side steps with NextWord. Direction 0 copies PLC
    // to panel, 1 copies panel to PLC, and any other value copies nothing. With first 995 and
    // blockSize 10, only words 995..999 are copied.
    for (unsigned n = 0; n < bc.blockSize && first + n <= kLastPanelWord; ++n) {
      const DeviceWord panelWord{0, 0, std::to_string(first + n), false};
      if (bc.direction == 0) memory.WriteWord(panelWord, memory.ReadWord(plcWord));
      else if (bc.direction == 1) memory.WriteWord(plcWord, memory.ReadWord(panelWord));
      plcWord = DeviceMemory::NextWord(plcWord);
    }
  }
}

void PanelRuntime::Impl::RunAlarms() {
  const auto& list = doc.Resources().alarms;
  bool changed = false;
  for (size_t i = 0; i < list.size() && i < alarmActive.size() && i < alarmDevices.size(); ++i) {
    const AlarmRecord& a = list[i];
    const auto& ref = alarmDevices[i];
    // The mode's low byte is the device state that raises the alarm; the high byte chooses the
    // buzzer.
    const bool state = (a.mode & 0xFF) != 0;
    const bool active = ref && (memory.Read(*ref) != 0) == state;
    if (active == alarmActive[i]) continue;
    alarmActive[i] = active;
    changed = true;
    // Only a rise records a new time.
    if (active) alarmRaisedMs[i] = scannedMs;
  }
  if (!changed) return;
  // Kept in list order, each with the moment it was raised.
  std::vector<ActiveAlarm> next;
  for (size_t i = 0; i < alarmActive.size(); ++i) {
    if (!alarmActive[i]) continue;
    auto old = std::find_if(activeAlarms.begin(), activeAlarms.end(),
                            [i](const ActiveAlarm& x) { return x.index == i; });
    if (old != activeAlarms.end()) {
      next.push_back(*old);
    } else {
      next.push_back(ActiveAlarm{i, list[i].message, clock, scannedMs});
    }
  }
  activeAlarms = std::move(next);
}

// Action 2 sounds for as long as the alarm is active. Action 1 sounds for buzzerSeconds after it
// was raised: raised at 10000 ms with 5 s, it sounds until scannedMs reaches 15000.
bool PanelRuntime::Impl::BuzzerOn() const {
  const auto& list = doc.Resources().alarms;
  for (const ActiveAlarm& a : activeAlarms) {
    if (a.index >= list.size()) continue;
    const unsigned action = list[a.index].mode >> 8;
    if (action == 2) return true;
    if (action == 1 && scannedMs < a.sinceMs + list[a.index].buzzerSeconds * 1000ULL) return true;
  }
  return false;
}

// Returns the longest time left on any timed buzzer. It gives 0 both when none is timed and when a
// permanent buzzer sounds, and the value is capped to 32 bits.
uint32_t PanelRuntime::Impl::BuzzerRemainingMs() const {
  const auto& list = doc.Resources().alarms;
  uint64_t remaining = 0;
  for (const ActiveAlarm& a : activeAlarms) {
    if (a.index >= list.size()) continue;
    const unsigned action = list[a.index].mode >> 8;
    if (action == 2) return 0;  // a permanent buzzer has no end
    const uint64_t end = a.sinceMs + list[a.index].buzzerSeconds * 1000ULL;
    if (action == 1 && end > scannedMs) remaining = std::max(remaining, end - scannedMs);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(remaining, std::numeric_limits<uint32_t>::max()));
}

void PanelRuntime::Impl::RunReservations(const std::vector<PanelClockTime>& secondsReached) {
  const auto& list = doc.Resources().reservations;
  // Every time in secondsReached is checked in order, so several seconds passed in one step can
  // each fire their reservations.
  for (const PanelClockTime& t : secondsReached) {
    for (size_t i = 0; i < list.size() && i < reservationDevices.size(); ++i) {
      const ReservationRecord& r = list[i];
      if (static_cast<int>(FromBcd(r.hour)) != t.hour || static_cast<int>(FromBcd(r.minute)) != t.minute ||
          static_cast<int>(FromBcd(r.second)) != t.second || !ReservationDayMatches(r, t)) {
        continue;
      }
      const ReservationDevices& devices = reservationDevices[i];
      if (r.triggerCondition != 0) {
        if (!devices.trigger) continue;
        const bool on = memory.Read(*devices.trigger) != 0;
        // Condition 1 runs only while the trigger is on and 2 only while it is off; any other
        // non-zero condition never runs.
        if (r.triggerCondition == 1 ? !on : r.triggerCondition == 2 ? on : true) continue;
      }
      // The run device gets 1 for any non-zero run value, otherwise 0.
      if (devices.run) memory.Write(*devices.run, r.runValue != 0 ? 1 : 0);
    }
  }
}

}  // namespace orx
