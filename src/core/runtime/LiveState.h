#pragma once
// What a screen shows at one moment of a running project: for every tag of
// the shown screen the values it draws, the panel clock and the input focus.
// The runtime fills it from its simulated memory at each step; the live
// renderer draws it. Neither side looks into the other: this is all they
// share, so the drawing can be tested with hand-made states.
#include <cstdint>
#include <string>
#include <vector>

namespace orx {

class CScreenData;

// The panel clock, as its special buffers and the clock tag show it. (The
// panel service commands' PanelDateTime also carries the weekday the panel
// stores; this one derives it from the date.)
struct PanelClockTime {
  int year = 2026;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const PanelClockTime&) const = default;
};

// One tag's live state. Which fields a kind uses:
//   digit          raw (its word or long as stored), and, while the operator
//                  types into it, editing + entry (the digits typed so far)
//   message        raw (the word that picks the message)
//   lamp, button   raw (the bit: 0 or 1)
//   bar, pie       raw
//   trend          history: the sampled raw values, oldest first, at most
//                  the tag's sampling number of them
//   rotate         frame: the index of the picture shown (0 .. images - 1)
//   move           raw (X axis), raw2 (Y axis)
//   clock          nothing (the screen's clock is used)
//   shapes, text   nothing
// focused marks the input target of the screen (a write-enabled digit or a
// button in input order) while the panel is in input mode.
struct TagLiveValue {
  uint32_t raw = 0;
  uint32_t raw2 = 0;
  int frame = 0;
  std::vector<uint32_t> history;
  bool focused = false;
  bool editing = false;
  std::string entry;
};

struct LiveScreenState {
  // One entry per tag of the screen, by stacking index (CScreenData::TagAt).
  std::vector<TagLiveValue> tags;
  PanelClockTime clock;
};

}  // namespace orx
