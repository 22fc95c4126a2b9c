/*
 * Collects repaint rectangles: up to sixteen are kept apart, the seventeenth collapses them into
 * their union, and every later rectangle widens that one.
 */
#include "tags/DirtyArea.h"

#include <utility>

namespace orx {

void DirtyArea::Add(const Rect& rect) {
  if (rect.IsEmpty()) return;
  if (m_merged) {
    m_rects.front() = m_rects.front().United(rect);
    return;
  }
  m_rects.push_back(rect);
  if (m_rects.size() <= kMaxSeparate) return;
  Rect all = m_rects.front();
  for (const Rect& r : m_rects) all = all.United(r);
  m_rects.assign(1, all);
  m_merged = true;
}

void DirtyArea::Flush(const std::function<void(const Rect&)>& invalidate) {
  // The list is emptied before the callbacks run, so an Add made from invalidate starts a new
  // batch.
  std::vector<Rect> rects = std::exchange(m_rects, {});
  m_merged = false;
  for (const Rect& r : rects) invalidate(r);
}

}  // namespace orx
