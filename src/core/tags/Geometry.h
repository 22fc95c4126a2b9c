#pragma once
// Points and rectangles in editor units (two per panel dot). A rectangle
// includes its left and top edges and excludes its right and bottom ones.
#include <algorithm>

namespace orx {

// Editor units per panel dot; fixed for the whole program.
inline constexpr int kZoom = 2;
inline constexpr int kPanelWidth = 192;
inline constexpr int kPanelHeight = 64;
inline constexpr int kCanvasWidth = kPanelWidth * kZoom;
inline constexpr int kCanvasHeight = kPanelHeight * kZoom;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  // Edges swapped so that left <= right and top <= bottom.
  Rect Normalized() const {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Rect Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  Rect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Overlap in a non-empty area (both normalised).
  bool Intersects(const Rect& other) const {
    Rect a = Normalized(), b = other.Normalized();
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
  }
  Rect United(const Rect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  bool operator==(const Rect&) const = default;
};

// The rectangle that dragging resize handle `handle` (1..8, clockwise from
// the top-left corner) of `current` to `p` gives: the edges the handle
// controls move to the point, then the rectangle is normalised. Any other
// handle number moves nothing.
inline Rect RectForHandleDrag(const Rect& current, int handle, Point p) {
  Rect r = current;
  switch (handle) {
    case 1: r.left = p.x; r.top = p.y; break;
    case 2: r.top = p.y; break;
    case 3: r.right = p.x; r.top = p.y; break;
    case 4: r.right = p.x; break;
    case 5: r.right = p.x; r.bottom = p.y; break;
    case 6: r.bottom = p.y; break;
    case 7: r.left = p.x; r.bottom = p.y; break;
    case 8: r.left = p.x; break;
    default: break;
  }
  return r.Normalized();
}

}  // namespace orx
