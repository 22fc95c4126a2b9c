#pragma once
// Resizing a tag whose box must stay square (the circle and the pie graph):
// the handle's own edges follow the mouse as for any tag, then the box is
// squared off so that the user never sees an ellipse while dragging.
#include "tags/Geometry.h"

namespace orx {

// The normalised, square rectangle that dragging `handle` (1..8, numbered
// clockwise from the top-left corner) of `current` to `p` gives. A corner
// handle keeps the opposite corner and takes the longer side; an edge handle
// makes the other side as long as the one it changed (top and bottom keep the
// left edge, left and right keep the top edge). Any other handle number moves
// nothing.
Rect SquareRectForHandle(const Rect& current, int handle, Point p);

}  // namespace orx
