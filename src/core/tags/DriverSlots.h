#pragma once
// A read-only view of the three application-wide driver slots (0 panel memory,
// 1 channel 1, 2 channel 2), handed to the address code so it never needs to
// know where the slots live. Built from the application's slot array or from
// three separate slots (tests).
#include <array>

#include "plc/CPlcDriver.h"

namespace orx {

struct DriverSlots {
  const CPlcDriver* slot[3] = {nullptr, nullptr, nullptr};

  DriverSlots(const CPlcDriver& panel, const CPlcDriver& ch1, const CPlcDriver& ch2)
      : slot{&panel, &ch1, &ch2} {}
  explicit DriverSlots(const std::array<CPlcDriver, 3>& all)
      : slot{&all[0], &all[1], &all[2]} {}

  // The slot of a channel, or nullptr for a channel that has none (a constant
  // operand's channel 3, or a damaged value).
  const CPlcDriver* Find(int channel) const {
    return channel >= 0 && channel <= 2 ? slot[channel] : nullptr;
  }
  // True when the channel's slot has a PLC driver (mode 3); only then are its
  // addresses in the driver's own syntax.
  bool HasDriver(int channel) const {
    const CPlcDriver* d = Find(channel);
    return d != nullptr && d->Mode() == kModeDriver;
  }
};

}  // namespace orx
