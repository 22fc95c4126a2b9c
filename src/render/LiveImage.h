#pragma once
// Pictures of a running project's display, as the panel shows it: one
// picture pixel per panel dot (192 x 64), magnified by whole numbers.
#include <QImage>

namespace orx {

class PanelRuntime;

// The most a display picture is magnified.
inline constexpr int kMaxDisplayScale = 16;

// The shown screen with its live values at 192*scale x 64*scale; a null
// image for a scale outside 1 to kMaxDisplayScale or when nothing is shown.
QImage RenderLiveDisplay(const PanelRuntime& runtime, int scale);

}  // namespace orx
