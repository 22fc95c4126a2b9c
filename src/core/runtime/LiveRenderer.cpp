#include "runtime/LiveRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/CMessageTable.h"
#include "tags/CBitImageTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CGraphTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CPieTag.h"
#include "tags/CScreenData.h"
#include "tags/CTagAddress.h"
#include "tags/ScreenRenderer.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// HEX and BCD show digits only; anything else counts as DEC for the value,
// as the value range rule does.
bool IsDecLike(uint16_t format) { return format != kFormatHex && format != kFormatBcd; }

// A stored value as the number a graph or a move tag compares with its
// limits: a word is its low 16 bits, and a signed DEC block reads its word
// or long as two's complement, exactly as its limits are read.
int64_t DecodeValue(const CTagAddress& address, uint32_t raw) {
  const bool isSigned = address.IsSigned() && IsDecLike(address.Format());
  if (address.DataSize() == kSizeWord) {
    const auto word = static_cast<uint16_t>(raw & 0xFFFF);
    return isSigned ? static_cast<int16_t>(word) : word;
  }
  return isSigned ? static_cast<int64_t>(static_cast<int32_t>(raw)) : static_cast<int64_t>(raw);
}

// Where a value lies between the block's minimum and maximum: the level
// (value - minimum) and the range (maximum - minimum). The drawing clamps
// the level into the range; an empty or upside-down range draws as the
// minimum.
struct Level {
  int64_t level = 0;
  int64_t range = 0;
};

Level LevelOf(const CTagAddress& address, uint32_t raw) {
  const int64_t minimum = address.LimitValue(address.Minimum());
  const int64_t maximum = address.LimitValue(address.Maximum());
  if (maximum <= minimum) return {};
  return {DecodeValue(address, raw) - minimum, maximum - minimum};
}

// An offset of 0..travel dots for a value between the block's limits.
int OffsetOf(const CTagAddress& address, uint32_t raw, int travel) {
  const Level l = LevelOf(address, raw);
  if (travel <= 0 || l.range <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>(l.level, 0, l.range) * travel / l.range);
}

// The running panel types into a digit from the right: the digits typed so
// far end where the value's last digit ends. A longer entry shows its end.
std::string EntryText(const CDigitTag& tag, const std::string& entry) {
  const size_t width = DigitValueText(tag, 0).size();
  if (entry.size() >= width) return entry.substr(entry.size() - width);
  return std::string(width - entry.size(), ' ') + entry;
}

ClockSampleTime ToClockTime(const PanelClockTime& t) {
  return ClockSampleTime{t.year, t.month, t.day, t.hour, t.minute, t.second};
}

void PaintLiveTag(Painter& painter, const CTag& tag, const TagEnvironment& env, const TagLiveValue& live,
                  const PanelClockTime& clock) {
  switch (tag.Kind()) {
    case kTagDigit: {
      const auto& digit = static_cast<const CDigitTag&>(tag);
      const std::string text = live.editing ? EntryText(digit, live.entry) : DigitValueText(digit, live.raw);
      digit.PaintLiveText(painter, text, live.focused, true);
      break;
    }
    case kTagMessage: {
      const auto& message = static_cast<const CMessageTag&>(tag);
      message.PaintLiveText(painter, MessageValueText(message, env, live.raw), false, false);
      break;
    }
    case kTagClock: {
      const auto& clockTag = static_cast<const CClockTag&>(tag);
      const std::string text =
          CClockTag::FormatTime(CClockTag::FormatPattern(clockTag.DisplayFormat()), ToClockTime(clock));
      clockTag.PaintLiveText(painter, text, false, false);
      break;
    }
    case kTagLamp:
    case kTagButton: {
      const auto& bitTag = static_cast<const CBitImageTag&>(tag);
      // Any non-zero bit state counts as 1.
      const bool on = (live.raw != 0 ? 1 : 0) == bitTag.OnValue();
      // A lamp is never an input target; only a button shows focus.
      bitTag.DrawPicture(painter, on, tag.Kind() == kTagButton && live.focused);
      break;
    }
    case kTagBar:
    case kTagTrend: {
      const auto& graph = static_cast<const CGraphTag&>(tag);
      const CTagAddress& address = graph.Address();
      if (graph.IsBar()) {
        const Level l = LevelOf(address, live.raw);
        graph.DrawBarLevel(painter, l.level, l.range);
      } else {
        const Level bounds = LevelOf(address, 0);
        std::vector<int64_t> levels;
        levels.reserve(live.history.size());
        for (uint32_t sample : live.history) levels.push_back(LevelOf(address, sample).level);
        graph.DrawTrendLevels(painter, levels, bounds.range);
      }
      break;
    }
    case kTagPie: {
      const auto& pie = static_cast<const CPieTag&>(tag);
      const Level l = LevelOf(pie.Address(), live.raw);
      pie.DrawAtLevel(painter, l.level, l.range);
      break;
    }
    case kTagRotate:
      static_cast<const CMotorTag&>(tag).DrawImageAt(painter, live.frame);
      break;
    case kTagMove: {
      const auto& move = static_cast<const CMobileTag&>(tag);
      const int dx = move.XAxis() ? OffsetOf(move.XAddress(), live.raw, move.TravelWidth()) : 0;
      const int dy = move.YAxis() ? OffsetOf(move.YAddress(), live.raw2, move.TravelHeight()) : 0;
      move.DrawAtOffset(painter, dx, dy);
      break;
    }
    default:
      // Text, image and the shapes show on the panel as in the editor.
      tag.Draw(painter);
      break;
  }
}

}  // namespace

void PaintLiveScreen(Painter& painter, const CScreenData& screen, const TagEnvironment& env,
                     const LiveScreenState& state) {
  ScreenPaintOptions options;
  options.grid = nullptr;
  options.selectionMarks = false;
  PaintScreenBackground(painter, &screen, env, options);
  static const TagLiveValue kZeroState;
  for (size_t i = 0; i < screen.TagCount(); ++i) {
    const TagLiveValue& live = i < state.tags.size() ? state.tags[i] : kZeroState;
    PaintLiveTag(painter, *screen.TagAt(i), env, live, state.clock);
  }
}

std::string DigitValueText(const CDigitTag& tag, uint32_t raw) {
  const CTagAddress& address = tag.Address();
  const uint16_t format = address.Format();
  // The places, point and sign follow the sample exactly, so the value
  // fills the rect the sample measured.
  const int total =
      std::min<int>(tag.TotalDigits(), static_cast<int>(std::strlen(CDigitTag::SampleSourceFor(format))));
  if (total <= 0) return {};
  const bool dec = format == kFormatDec;
  const int whole = total - tag.Fraction();
  const bool hasPoint = dec && whole > 0 && tag.Fraction() > 0;
  const bool hasSign = dec && whole > 0 && address.IsSigned();
  const int fraction = hasPoint ? tag.Fraction() : 0;

  const uint32_t bits = address.DataSize() == kSizeWord ? (raw & 0xFFFF) : raw;
  bool negative = false;
  std::string digits;
  if (format == kFormatHex || format == kFormatBcd) {
    // BCD shows its nibbles as they are: a nibble above 9 (a value that is
    // no BCD) shows as its hex letter rather than hiding the fault.
    static const char kHex[] = "0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4) digits.push_back(kHex[(bits >> shift) & 0xF]);
  } else {
    int64_t value = bits;
    if (dec && address.IsSigned()) {
      value = address.DataSize() == kSizeWord ? static_cast<int16_t>(bits) : static_cast<int32_t>(bits);
    }
    negative = value < 0;
    digits = std::to_string(negative ? -value : value);
  }
  const size_t nonZero = digits.find_first_not_of('0');
  digits.erase(0, nonZero == std::string::npos ? digits.size() : nonZero);
  // At least one digit before the point: 0 with two fraction digits is 0.00.
  if (digits.size() < static_cast<size_t>(fraction + 1)) digits.insert(0, fraction + 1 - digits.size(), '0');

  // A negative value without a place for its sign (a damaged record) cannot
  // be shown truthfully either.
  const bool overflow = digits.size() > static_cast<size_t>(total) || (negative && !hasSign);
  std::string body;
  if (overflow) {
    body.assign(static_cast<size_t>(total), '*');
  } else {
    body.assign(static_cast<size_t>(total) - digits.size(), tag.FillZero() ? '0' : ' ');
    body += digits;
  }
  if (hasPoint) body.insert(static_cast<size_t>(whole), ".");
  if (!hasSign) return body;
  std::string text = " " + body;
  if (negative) {
    // With leading zeroes the sign keeps its place in front; with blanks
    // it moves up to the first digit, as a number is written.
    const size_t firstShown = text.find_first_not_of(' ');
    text[firstShown - 1] = '-';
  }
  return text;
}

std::string MessageValueText(const CMessageTag& tag, const TagEnvironment& env, uint32_t raw) {
  const MessageTagEntry* entry = tag.FindEntry(static_cast<uint16_t>(raw & 0xFFFF));
  if (entry == nullptr || env.messages == nullptr) return {};
  const MessageEntry* message = env.messages->Find(entry->message);
  if (message == nullptr) return {};
  return message->text.substr(0, CMessageTag::kSampleBytes);
}

}  // namespace orx
