#pragma once
// Drag feedback of the canvas. Qt draws on a widget only inside its paint
// event, so the figures the tools draw "straight onto the window" go into
// this overlay instead, inverted into it, and the paint event shows the
// cached scene with the overlay's bits flipped on top. Drawing the same
// figure twice leaves the overlay as it was, exactly like an inverting
// raster operation on the window, and moving the mouse never re-renders
// the tags.
#include <QImage>
#include <QRect>
#include <functional>

#include "render/QtPaintCache.h"
#include "tags/Geometry.h"

namespace orx {

class Painter;

class FeedbackOverlay {
 public:
  // A cleared overlay of the given size; an empty size gives no overlay, and
  // every drawing on it is then dropped.
  void Resize(QSize size);
  QSize Size() const { return m_image.size(); }

  // `draw` gets a painter in inverting mode with a hollow brush. Returns the
  // area that may have changed (the whole overlay: a figure's extent is not
  // known beforehand).
  QRect DrawInverted(const std::function<void(Painter&)>& draw);
  // The toolkit's dotted focus rectangle: every other pixel of the outline
  // of [left, right) x [top, bottom) inverted, so it erases itself when
  // drawn again. Returns the area changed (empty when nothing was drawn).
  QRect DrawFocusRect(const Rect& rect);

  void Clear();
  // True when no pixel is inverted. Only a full scan can tell after figures
  // were drawn twice, so it is meant for tests and for skipping the
  // composition when nothing was ever drawn.
  bool IsEmpty() const;
  // Whether anything was drawn since the last Clear (cheap; may be true for
  // an overlay whose figures have all been erased again).
  bool IsTouched() const { return m_touched; }
  // The inverted bits of one pixel (0 when untouched), for tests.
  uint32_t MaskAt(QPoint p) const;

  // Flips the bits of `target` where the overlay has them. `target` holds
  // the overlay's pixels from `origin` on and must be Format_RGB32.
  void ApplyTo(QImage& target, QPoint origin) const;

 private:
  void InvertPixel(int x, int y);

  // RGB32: 0xFF000000 is "nothing inverted"; the colour bits set in a pixel
  // are the bits to flip in the scene.
  QImage m_image;
  bool m_touched = false;
  // The outline masks of a drag, kept from one mouse move to the next.
  QtPaintCache m_paintCache;
};

}  // namespace orx
