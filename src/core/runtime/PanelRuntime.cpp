// The scan of a running project and what it shows: time, the shown screen,
// the special buffers, trends, rotate tags, the idle waits and the two
// screen-number addresses of the settings.
#include "runtime/PanelRuntime.h"

#include <algorithm>
#include <cctype>

#include "app/AppContext.h"
#include "base/CodePage.h"
#include "plc/SpecialBuffers.h"
#include "project/ProjectTextLayouts.h"
#include "resources/CMessageTable.h"
#include "runtime/PanelRuntimeImpl.h"
#include "runtime/LiveRenderer.h"
#include "tags/CBitImageTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CGraphTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"
#include "tags/CPieTag.h"
#include "tags/CScreenData.h"

namespace orx {
namespace {

// Indexed by the PanelKey value. ParsePanelKey, PanelKeyName and kKeyWords all depend on this
// order.
constexpr const char* kKeyNames[kPanelKeyCount] = {"F1", "F2",   "F3",    "F4",    "UP",
                                                   "DOWN", "LEFT", "RIGHT", "ENTER", "ESC"};
// All sixteen bits set, the value an "on" buffer word holds.
constexpr uint16_t kOn = 0xFFFF;
constexpr uint64_t kMsPerMinute = 60000;
// A rotate tag whose value equals its maximum turns this many frames a second.
constexpr int kMaxFramesPerSecond = 10;

// The square-wave words and their periods in milliseconds.
struct Wave {
  unsigned word;
  uint64_t periodMs;
};
// Each wave word is on for the first half of its period of scanned time and off for the second
// half.
constexpr Wave kWaves[] = {{940, 20},   {941, 100},   {942, 200},   {943, 1000},
                           {944, 2000}, {945, 10000}, {946, 20000}, {947, 60000}};

// KEY_ESC .. KEY_F4 words of the keys (KEY_ALM and KEY_SET have no key).
constexpr unsigned kKeyWords[kPanelKeyCount] = {928, 929, 930, 931, 922, 923, 924, 925, 927, 920};

// The block a tag reads its main value from; for a move tag it is the X axis. Null for every other
// kind.
const CTagAddress* FirstAddress(const CTag& tag) {
  switch (tag.Kind()) {
    case kTagDigit: return &static_cast<const CDigitTag&>(tag).Address();
    case kTagMessage: return &static_cast<const CMessageTag&>(tag).Address();
    case kTagLamp:
    case kTagButton: return &static_cast<const CBitImageTag&>(tag).Address();
    case kTagPie: return &static_cast<const CPieTag&>(tag).Address();
    case kTagBar:
    case kTagTrend: return &static_cast<const CGraphTag&>(tag).Address();
    case kTagRotate: return &static_cast<const CMotorTag&>(tag).Address();
    case kTagMove: return &static_cast<const CMobileTag&>(tag).XAddress();
    default: return nullptr;
  }
}

// The value size a tag's block is converted with.
uint32_t ValueSizeOf(const CTag& tag, const CTagAddress& address) {
  // Lamps and buttons convert as bits and messages as words; every other kind uses its block's
  // data size.
  if (tag.Kind() == kTagLamp || tag.Kind() == kTagButton) return 1;
  if (tag.Kind() == kTagMessage) return 2;
  return CTagAddress::WordValueSize(address.DataSize());
}

}  // namespace

// Names match in any case. An unknown name gives nothing.
std::optional<PanelKey> ParsePanelKey(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (size_t i = 0; i < kPanelKeyCount; ++i)
    if (upper == kKeyNames[i]) return static_cast<PanelKey>(i);
  return std::nullopt;
}

const char* PanelKeyName(PanelKey key) {
  const auto i = static_cast<size_t>(key);
  // A value outside the key range gives an empty name instead of reading past the table.
  return i < kPanelKeyCount ? kKeyNames[i] : "";
}

// ---- Impl: the scan ----

PanelRuntime::Impl::Impl(const COrbisDoc& d, const PanelClockTime& start)
    : doc(d), drivers(d.App().Drivers()), env(d.App().TagEnv()), clock(start) {
  const auto& r = doc.Resources();
  // The per-resource states are sized to the project's alarms, calculations and block transfers,
  // and indexed like them.
  alarmActive.assign(r.alarms.size(), false);
  alarmRaisedMs.assign(r.alarms.size(), 0);
  calcPrevious.assign(r.calculations.size(), std::nullopt);
  blockPrevious.assign(r.blockComms.size(), std::nullopt);
  ResolveResources();
  // When the initial screen does not exist, the lowest-numbered screen is shown. With no screens
  // at all, none is shown.
  if (!ShowScreen(doc.Settings().initialScreen)) {
    const CScreenData* lowest = nullptr;
    for (const CScreenData* s : doc.Screens())
      if (!lowest || s->Number() < lowest->Number()) lowest = s;
    if (lowest) ShowScreen(lowest->Number());
  }
}

void PanelRuntime::Impl::WritePanelWord(unsigned word, uint16_t value) {
  // The cached pointers depend on std::map references staying valid while their element exists,
  // which holds until Clear().
  if (word >= SpecialBuffers::kFirstWord && word <= SpecialBuffers::kLastWord) {
    // Written every scan: their storage is looked up once (the runtime
    // never clears its memory).
    if (specialWords.empty()) {
      for (unsigned w = SpecialBuffers::kFirstWord; w <= SpecialBuffers::kLastWord; ++w)
        specialWords.push_back(&memory.WordStorage(DeviceWord{0, 0, std::to_string(w), false}));
    }
    *specialWords[word - SpecialBuffers::kFirstWord] = value;
    return;
  }
  memory.WriteWord(DeviceWord{0, 0, std::to_string(word), false}, value);
}

// An unknown number changes nothing and returns false. Any screen shown, even the current one,
// ends the screen-saver state. Only a different screen leaves input mode, drops a pending password
// and resolves its tags afresh, which resets trend histories and rotate phases.
bool PanelRuntime::Impl::ShowScreen(uint16_t number) {
  const CScreenData* next = doc.FindScreen(number);
  if (!next) return false;
  saverShown = false;
  if (next == screen) return true;
  screen = next;
  LeaveInputMode();
  passwordAsked = false;
  passwordTyped.clear();
  passwordAction = nullptr;
  ResolveTags();
  return true;
}

void PanelRuntime::Impl::ResolveTags() {
  tags.assign(screen ? screen->TagCount() : 0, RuntimeTag{});
  for (size_t i = 0; i < tags.size(); ++i) {
    const CTag& tag = *screen->TagAt(i);
    if (const CTagAddress* a = FirstAddress(tag)) tags[i].ref = ResolveAddress(*a, ValueSizeOf(tag, *a), drivers);
    if (tag.Kind() == kTagMove) {
      const auto& move = static_cast<const CMobileTag&>(tag);
      // A move tag whose X axis is off keeps no reference, even though FirstAddress resolved one.
      if (!move.XAxis()) tags[i].ref.reset();
      if (move.YAxis())
        tags[i].ref2 = ResolveAddress(move.YAddress(), CTagAddress::WordValueSize(move.YAddress().DataSize()),
                                      drivers);
    }
  }
}

std::optional<DeviceRef> PanelRuntime::Impl::SettingsItemRef(size_t item) const {
  const AddressItem& a = doc.Settings().items[item];
  // A disabled settings item has no device. An enabled one is resolved as a word (value size 2).
  if (a.enabled == 0) return std::nullopt;
  TagAddressBlock block;
  block.address = a.address;
  block.channel = a.channel;
  block.station = a.station;
  return ResolveBlock(block, 2, drivers);
}

void PanelRuntime::Impl::Scan(const std::vector<PanelClockTime>& secondsReached) {
  // The order matters. The online screen change comes first, so the buffers, trends and rotates of
  // this scan see the new screen, and the current screen number is written last.
  ++scanCount;
  OnlineScreenChange();
  UpdateSpecialBuffers();
  RunCalculations();
  RunBlockComms();
  RunAlarms();
  RunReservations(secondsReached);
  SampleTrends();
  TurnRotates();
  CheckIdle();
  WriteCurrentScreen();
}

void PanelRuntime::Impl::OnlineScreenChange() {
  const auto& ref = itemDevices[0];
  if (!ref) return;
  const uint32_t value = memory.Read(*ref);
  // The first scan only learns the word: a screen number left there from
  // before does not pull the panel away from its initial screen.
  if (onlinePrevious && *onlinePrevious != value && value <= kMaxScreenNumber)
    ShowScreen(static_cast<uint16_t>(value));
  onlinePrevious = value;
}

void PanelRuntime::Impl::UpdateSpecialBuffers() {
  // Every special word is cleared first, so any word not written below reads 0 in each scan.
  for (unsigned w = SpecialBuffers::kFirstWord; w <= SpecialBuffers::kLastWord; ++w) WritePanelWord(w, 0);
  WritePanelWord(900, static_cast<uint16_t>(clock.year));
  WritePanelWord(901, static_cast<uint16_t>(clock.month));
  WritePanelWord(902, static_cast<uint16_t>(clock.day));
  WritePanelWord(903, static_cast<uint16_t>(clock.hour));
  WritePanelWord(904, static_cast<uint16_t>(clock.minute));
  WritePanelWord(905, static_cast<uint16_t>(clock.second));
  WritePanelWord(906, static_cast<uint16_t>(PanelWeekday(clock)));
  for (unsigned w : {907u, 908u, 909u}) WritePanelWord(w, static_cast<uint16_t>(kScanMs));
  WritePanelWord(914, screen ? screen->Number() : 0);
  for (size_t k = 0; k < kPanelKeyCount; ++k) WritePanelWord(kKeyWords[k], held[k] ? 1 : 0);
  WritePanelWord(932, kOn);
  // Flips every scan: on for odd scan counts, off for even ones.
  WritePanelWord(934, scanCount % 2 == 1 ? kOn : 0);
  // Example: the 1000 ms wave is on while scannedMs % 1000 is below 500.
  for (const Wave& w : kWaves) WritePanelWord(w.word, scannedMs % w.periodMs < w.periodMs / 2 ? kOn : 0);
  // The simulated backup memory never fails.
  WritePanelWord(948, kOn);
}

void PanelRuntime::Impl::SampleTrends() {
  if (!screen) return;
  for (size_t i = 0; i < tags.size(); ++i) {
    const CTag& tag = *screen->TagAt(i);
    if (tag.Kind() != kTagTrend) continue;
    const auto& trend = static_cast<const CGraphTag&>(tag);
    RuntimeTag& rt = tags[i];
    // The first sample comes on the first scan after the screen is shown, then one every
    // SamplingTime seconds (at least 1).
    if (rt.sampled && scannedMs < rt.nextSampleMs) continue;
    rt.history.push_back(Read(rt.ref));
    const size_t keep = static_cast<size_t>(std::max(0, trend.SamplingNumber()));
    // The oldest samples are dropped down to SamplingNumber. A negative or zero number keeps no
    // samples at all.
    if (rt.history.size() > keep) rt.history.erase(rt.history.begin(), rt.history.end() - keep);
    rt.sampled = true;
    rt.nextSampleMs = scannedMs + static_cast<uint64_t>(std::max(1, trend.SamplingTime())) * 1000;
  }
}

void PanelRuntime::Impl::TurnRotates() {
  if (!screen) return;
  for (size_t i = 0; i < tags.size(); ++i) {
    const CTag& tag = *screen->TagAt(i);
    if (tag.Kind() != kTagRotate) continue;
    const auto& rotate = static_cast<const CMotorTag&>(tag);
    const CTagAddress& a = rotate.Address();
    RuntimeTag& rt = tags[i];
    // The image count is capped at kMaxImages. A tag with no images always shows frame 0.
    const int count = std::min<int>(rotate.ImageCount(), CMotorTag::kMaxImages);
    if (count <= 0) {
      rt.frame = 0;
      continue;
    }
    const int64_t value = DecodeDeviceValue(Read(rt.ref), a.DataSize(), a.IsSigned(), a.Format());
    const int64_t maximum = a.LimitValue(a.Maximum());
    // A zero or negative speed, or a maximum that is not positive, leaves the frame where it is.
    if (value <= 0 || maximum <= 0) continue;
    // value / maximum x 10 frames a second is value / (10 x maximum) frames
    // a scan: kept as a whole count of those parts so slow speeds still turn
    // and nothing drifts.
    const int64_t perFrame = maximum * (1000 / kScanMs) / static_cast<int64_t>(kMaxFramesPerSecond);
    rt.phase += std::min(value, maximum);
    // Whole turns are dropped by % count. The remainder left in phase carries part of a frame on
    // to the next scan.
    const int steps = static_cast<int>(rt.phase / perFrame % count);
    rt.phase %= perFrame;
    const int dir = rotate.DirectionCode() == CMotorTag::kCounterClockwise ? -1 : 1;
    // The second % keeps the frame in 0 to count - 1 when a counter-clockwise step makes it
    // negative.
    rt.frame = ((rt.frame + dir * steps) % count + count) % count;
  }
}

void PanelRuntime::Impl::CheckIdle() {
  // Activity dated after the scanned time counts as no idle time, so the unsigned difference never
  // wraps.
  const uint64_t idle = scannedMs >= lastActivityMs ? scannedMs - lastActivityMs : 0;
  const ProjectSettings& s = doc.Settings();
  // saverDone makes the saver fire only once. saverShown is set after ShowScreen, which clears it,
  // and saverReturn keeps the screen shown before.
  if (s.screenSaverWait != 0 && !saverDone && idle >= s.screenSaverWait * kMsPerMinute) {
    saverDone = true;
    const uint16_t before = screen ? screen->Number() : 0;
    if (ShowScreen(s.screenSaverScreen)) {
      saverReturn = before;
      saverShown = true;
    }
  }
  // Both waits are in minutes.
  if (s.backlightWait != 0 && idle >= s.backlightWait * kMsPerMinute) backlightOn = false;
}

void PanelRuntime::Impl::WriteCurrentScreen() {
  // The shown screen's number goes to the second settings item every scan, or 0 when no screen is
  // shown.
  if (const auto& ref = itemDevices[1]) memory.Write(*ref, screen ? screen->Number() : 0);
}

std::optional<size_t> PanelRuntime::Impl::FocusedTag() const {
  // A focus index past the input targets means no focused tag.
  if (!inputMode || focus >= targets.size()) return std::nullopt;
  return targets[focus];
}

// ---- PanelRuntime ----

PanelRuntime::PanelRuntime(const COrbisDoc& doc, const PanelClockTime& start)
    : m_impl(std::make_unique<Impl>(doc, start)) {}

PanelRuntime::~PanelRuntime() = default;

void PanelRuntime::Step(uint32_t ms) {
  Impl& r = *m_impl;
  r.elapsedMs += ms;
  std::vector<PanelClockTime> reached;
  // Runs one scan for each whole kScanMs. The rest of ms waits in elapsedMs for the next Step.
  while (r.scannedMs + kScanMs <= r.elapsedMs) {
    r.scannedMs += kScanMs;
    r.clockMs += kScanMs;
    reached.clear();
    // Each full second of scanned time moves the clock by one second, and the reached times are
    // passed to this scan's reservations.
    while (r.clockMs >= 1000) {
      r.clockMs -= 1000;
      r.clock = PanelAddSeconds(r.clock, 1);
      reached.push_back(r.clock);
    }
    r.Scan(reached);
  }
}

uint64_t PanelRuntime::ElapsedMs() const { return m_impl->elapsedMs; }
const PanelClockTime& PanelRuntime::Clock() const { return m_impl->clock; }
void PanelRuntime::SetClock(const PanelClockTime& time) {
  m_impl->clock = time;
  // The part second already counted is dropped, so the next second comes a full second after the
  // new time.
  m_impl->clockMs = 0;
}

void PanelRuntime::PressKey(PanelKey key) { m_impl->PressKey(key); }
void PanelRuntime::ReleaseKey(PanelKey key) { m_impl->ReleaseKey(key); }
void PanelRuntime::Key(PanelKey key) {
  // Press and release happen with no scan between them.
  m_impl->PressKey(key);
  m_impl->ReleaseKey(key);
}
void PanelRuntime::Type(std::string_view chars) { m_impl->Type(chars); }
void PanelRuntime::Touch(Point p) { m_impl->Touch(p); }
void PanelRuntime::ReleaseTouch() { m_impl->ReleaseTouch(); }
void PanelRuntime::SetPanelPassword(const std::string& password) { m_impl->panelPassword = password; }

const DriverSlots& PanelRuntime::Drivers() const { return m_impl->drivers; }
uint32_t PanelRuntime::Read(const DeviceRef& ref) const { return m_impl->memory.Read(ref); }
void PanelRuntime::Write(const DeviceRef& ref, uint32_t value) { m_impl->memory.Write(ref, value); }
const DeviceMemory& PanelRuntime::Memory() const { return m_impl->memory; }

const CScreenData* PanelRuntime::Screen() const { return m_impl->screen; }
uint16_t PanelRuntime::ScreenNumber() const { return m_impl->screen ? m_impl->screen->Number() : 0; }
const TagEnvironment& PanelRuntime::Env() const { return m_impl->env; }

// Values are read from memory when this is called, so a Write between steps shows at once. A
// trend's history is only as new as its last sample.
LiveScreenState PanelRuntime::LiveState() const {
  const Impl& r = *m_impl;
  LiveScreenState state;
  state.clock = r.clock;
  if (!r.screen) return state;
  state.tags.resize(r.tags.size());
  const auto focused = r.FocusedTag();
  for (size_t i = 0; i < r.tags.size(); ++i) {
    const CTag& tag = *r.screen->TagAt(i);
    const RuntimeTag& rt = r.tags[i];
    TagLiveValue& v = state.tags[i];
    switch (tag.Kind()) {
      case kTagDigit:
      case kTagMessage:
      case kTagLamp:
      case kTagButton:
      case kTagPie:
      case kTagBar:
        v.raw = r.Read(rt.ref);
        break;
      case kTagTrend:
        v.raw = r.Read(rt.ref);
        v.history = rt.history;
        break;
      case kTagRotate:
        v.raw = r.Read(rt.ref);
        v.frame = rt.frame;
        break;
      case kTagMove:
        v.raw = r.Read(rt.ref);
        v.raw2 = r.Read(rt.ref2);
        break;
      default:
        break;
    }
    // Only the focused tag carries the focus flag and the digits being typed.
    if (focused && *focused == i) {
      v.focused = true;
      v.editing = r.editing;
      v.entry = r.entry;
    }
  }
  return state;
}

std::vector<TagValueReport> PanelRuntime::TagValues() const {
  const Impl& r = *m_impl;
  std::vector<TagValueReport> out;
  if (!r.screen) return out;
  for (size_t i = 0; i < r.tags.size(); ++i) {
    const CTag& tag = *r.screen->TagAt(i);
    const RuntimeTag& rt = r.tags[i];
    TagValueReport report;
    report.index = i;
    report.kind = TagKindName(tag.Kind());
    if (const CTagAddress* a = FirstAddress(tag)) {
      if (rt.ref) report.address = DescribeDeviceRef(*rt.ref, r.drivers);
      // A tag with an address reports a value even when its block did not resolve; its address
      // text then stays empty.
      report.hasValue = true;
      const uint32_t raw = r.Read(rt.ref);
      // Lamps and buttons report the bit as stored; every other kind is decoded by its block's
      // data size, signed flag and format.
      report.value = tag.Kind() == kTagLamp || tag.Kind() == kTagButton
                         ? raw
                         : DecodeDeviceValue(raw, a->DataSize(), a->IsSigned(), a->Format());
      // The texts the display shows, as the live drawing makes them.
      if (tag.Kind() == kTagDigit) report.text = DigitValueText(static_cast<const CDigitTag&>(tag), raw);
      if (tag.Kind() == kTagMessage) {
        const std::string bytes = MessageValueText(static_cast<const CMessageTag&>(tag), r.env, raw);
        // The message bytes are turned into UTF-8 through the project's code page when there is
        // one, and passed through unchanged otherwise.
        report.text = r.env.codePage ? r.env.codePage->ToUtf8(bytes) : bytes;
      }
    } else if (tag.Kind() == kTagClock) {
      const auto& c = r.clock;
      const ClockSampleTime t{c.year, c.month, c.day, c.hour, c.minute, c.second};
      const auto& clockTag = static_cast<const CClockTag&>(tag);
      report.text = CClockTag::FormatTime(CClockTag::FormatPattern(clockTag.DisplayFormat()), t);
    }
    out.push_back(std::move(report));
  }
  return out;
}

bool PanelRuntime::InputMode() const { return m_impl->inputMode; }
std::optional<size_t> PanelRuntime::FocusedTag() const { return m_impl->FocusedTag(); }
bool PanelRuntime::PasswordAsked() const { return m_impl->passwordAsked; }
const std::string& PanelRuntime::Notice() const { return m_impl->notice; }

const std::vector<ActiveAlarm>& PanelRuntime::ActiveAlarms() const { return m_impl->activeAlarms; }
bool PanelRuntime::BuzzerOn() const { return m_impl->BuzzerOn(); }
uint32_t PanelRuntime::BuzzerRemainingMs() const { return m_impl->BuzzerRemainingMs(); }
bool PanelRuntime::BacklightOn() const { return m_impl->backlightOn; }
bool PanelRuntime::ScreenSaverShown() const { return m_impl->saverShown; }

}  // namespace orx
