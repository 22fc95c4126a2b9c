/*
 * A spin box whose arrows step only between 0 and kMaxScreenNumber, while typing may enter up to
 * 99999.
 */
#include "app/ScreenNumberSpin.h"

#include <algorithm>

#include "tags/CScreenData.h"

namespace orx {

ScreenNumberSpin::ScreenNumberSpin(QWidget* parent) : QSpinBox(parent) {
  setRange(0, 99999);
  setAccelerated(true);
}

void ScreenNumberSpin::stepBy(int steps) {
  // A typed value above the limit is pulled back to it on the next arrow press; at a limit nothing
  // changes and no stepped signal is sent.
  const int target = std::clamp(value() + steps, 0, static_cast<int>(kMaxScreenNumber));
  if (target == value()) return;
  setValue(target);
  emit stepped(target);
}

QAbstractSpinBox::StepEnabled ScreenNumberSpin::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() < kMaxScreenNumber) enabled |= StepUpEnabled;
  if (value() > 0) enabled |= StepDownEnabled;
  return enabled;
}

}  // namespace orx
