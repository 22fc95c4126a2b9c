#pragma once
// The places to repaint after an operation on many tags, gathered while it
// runs and handed on once it is over. A few rectangles are passed on as they
// are; beyond that the one rectangle covering them all is passed instead, so
// a window is never asked to repaint thousands of separate places (merging
// them one by one into a region grows with the square of their number).
#include <cstddef>
#include <functional>
#include <vector>

#include "tags/Geometry.h"

namespace orx {

class DirtyArea {
 public:
  // More rectangles than this are merged into their union.
  static constexpr size_t kMaxSeparate = 16;

  // An empty rectangle is left out.
  void Add(const Rect& rect);
  bool IsEmpty() const { return m_rects.empty(); }
  // Hands every rectangle to `invalidate` and starts again empty.
  void Flush(const std::function<void(const Rect&)>& invalidate);

 private:
  std::vector<Rect> m_rects;  // one rectangle once merged
  bool m_merged = false;
};

}  // namespace orx
