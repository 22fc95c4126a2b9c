#pragma once
// What a tag asks of the canvas that shows its screen: repaint an area, is it
// selected, and tell the open property page that its geometry changed. The
// canvas implements it; without a canvas (headless decoding, tests) a tag
// simply has nobody to tell.
#include "tags/Geometry.h"

namespace orx {

class CTag;

class TagCanvas {
 public:
  virtual ~TagCanvas() = default;
  // rect in editor units, already covering what was drawn.
  virtual void InvalidateArea(const Rect& rect) = 0;
  virtual void InvalidateAll() = 0;
  virtual bool IsTagSelected(const CTag* tag) const = 0;
  // The tag's position or size changed: the open property page shows the new
  // values.
  virtual void OnTagGeometryChanged(CTag* /*tag*/) {}
  // Gives the keyboard focus back to the canvas (after a page setter).
  virtual void FocusCanvas() {}
};

}  // namespace orx
