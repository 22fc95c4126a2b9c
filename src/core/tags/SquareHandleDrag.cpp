#include "tags/SquareHandleDrag.h"

#include <algorithm>

namespace orx {

Rect SquareRectForHandle(const Rect& current, int handle, Point p) {
  Rect r = RectForHandleDrag(current, handle, p);
  const int side = std::max(r.Width(), r.Height());
  switch (handle) {
    // Corners: the corner across from the handle is the anchor.
    case 1: r.left = r.right - side; r.top = r.bottom - side; break;
    case 3: r.right = r.left + side; r.top = r.bottom - side; break;
    case 5: r.right = r.left + side; r.bottom = r.top + side; break;
    case 7: r.left = r.right - side; r.bottom = r.top + side; break;
    // Edges: the dragged side decides, the other follows.
    case 2: case 6: r.right = r.left + r.Height(); break;
    case 4: case 8: r.bottom = r.top + r.Width(); break;
    default: break;
  }
  return r;
}

}  // namespace orx
