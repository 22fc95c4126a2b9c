#pragma once
// Draws a screen as the running panel shows it: the same background, fonts,
// pictures and tag geometry as the editor's canvas, but each data-bound tag
// with its live value instead of its sample, and without selection marks or
// the editor's tag frames. Coordinates are editor units, as on the canvas.
#include <cstdint>
#include <string>

#include "runtime/LiveState.h"

namespace orx {

class CDigitTag;
class CMessageTag;
class CScreenData;
class Painter;
struct TagEnvironment;

// The whole display: background colour, the screen's background picture,
// then every tag from back to front with its entry of `state` (a tag without
// an entry draws as its zero state).
void PaintLiveScreen(Painter& painter, const CScreenData& screen, const TagEnvironment& env,
                     const LiveScreenState& state);

// The text a digit tag shows for a stored value: decoded by data size,
// signed flag and display format (BCD nibbles that are not decimal digits
// show as such), cut or padded to the tag's digits with its decimal point,
// sign and leading zeroes. A value that does not fit the digits shows as
// that many '*'.
std::string DigitValueText(const CDigitTag& tag, uint32_t raw);

// The message text a message tag shows for a value: the entry's message,
// cut to 24 bytes, or an empty text when the value has no entry or its
// message does not exist.
std::string MessageValueText(const CMessageTag& tag, const TagEnvironment& env, uint32_t raw);

}  // namespace orx
