#pragma once
// The tags' Painter on a QPainter: the editor canvas and the command-line
// renderer both draw through it, so the same figure gives the same dots on
// screen and in an exported picture.
//
// Geometry, in editor units (the caller's transform maps units to pixels;
// every rule below then holds at any whole-number scale):
// - Figures with a rectangle (rectangles, ellipses, arcs, pies) stay inside
//   [left, right) x [top, bottom): a pen of width w draws its outline along
//   the inside of that box, so a 2-unit pen is one panel dot inside the tag.
//   Nothing leaks past the rectangle the canvas invalidates.
// - A line's pen is a w x w square whose top-left corner follows the line
//   from `from` to `to`, both ends included; a line between the top-left
//   units of two panel dots therefore covers exactly those dots.
// - Pens narrower than 1 unit draw 1 unit wide. Dotted is one pen width on,
//   one off; dashed three on, one off: measured in pen widths, the patterns
//   keep their look at every thickness. Each side of a rectangle starts its
//   pattern at its own corner, so all four corners show.
// - Arcs and pies take their angles from the rays through the given points,
//   counter-clockwise as seen on screen; when both rays point the same way
//   the whole ellipse is drawn.
// - In inverting mode every pixel a drawing touches is inverted exactly
//   once, so drawing the same thing again restores the picture; a bitmap
//   inverts its whole target, both of its colours meaning "invert".
//
// Small figures on an unscaled painter (ellipses, lines, rectangles with a
// patterned pen) and monochrome pictures stretched by whole factors are
// drawn once into a picture kept in a QtPaintCache and copied from then on:
// a canvas full of selected tags draws thousands of alike handle circles,
// dotted frames and drag outlines. A copy gives the same dots as drawing
// (the fills are not smoothed, so a figure only moves by whole pixels), and
// an inverting copy inverts the same pixels, once each.
#include <QImage>
#include <functional>
#include <memory>

#include "render/QtPaintCache.h"
#include "tags/Painter.h"

class QPainter;
class QPainterPath;
class QRectF;

namespace orx {

class QtPainter : public Painter {
 public:
  // Turns smoothing off for as long as this object lives; the painter's
  // own state is restored when it goes. Pictures of figures are kept in
  // `cache`, which must outlive this painter; without one the painter keeps
  // its own for as long as it lives.
  explicit QtPainter(QPainter& painter, QtPaintCache* cache = nullptr);
  ~QtPainter() override;
  QtPainter(const QtPainter&) = delete;
  QtPainter& operator=(const QtPainter&) = delete;

  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetInvert(bool invert) override;

  void DrawLine(Point from, Point to) override;
  void DrawRectangle(const Rect& rect) override;
  void FillRect(const Rect& rect, Color color) override;
  void DrawEllipse(const Rect& rect) override;
  void DrawArc(const Rect& rect, Point start, Point end) override;
  void DrawPie(const Rect& rect, Point start, Point end) override;
  void DrawMonoBitmap(const MonoBitmap& bitmap, const Rect& dest, Color dotColor, Color backColor) override;

 private:
  enum Figure : int { kFigureEllipse = 1, kFigureRectangle = 2, kFigureLine = 3 };
  // Draws the figure with its own paths: `paint` at an offset.
  using FigurePaint = std::function<void(QtPainter& direct, int dx, int dy)>;

  int PenWidth() const;
  // The area the current pen covers when it runs along `centreLine`, flat
  // at both ends, its pattern starting with ink.
  QPainterPath StrokeOf(const QPainterPath& centreLine) const;
  // The pen's area for a rectangle outline along the inside of `box`.
  QPainterPath RectOutline(const QRectF& box) const;
  // Brush area and pen area of one figure, painted in that order or, when
  // inverting, as their union so that no pixel is inverted twice.
  void PaintFigure(const QPainterPath& inside, const QPainterPath& outline);
  void PaintArea(const QPainterPath& area, Color color);
  void PaintRect(const QRectF& area, Color color);
  // Whether a figure in `box` (normalised) is drawn as a copy of its picture:
  // an unscaled painter, a small figure, and when inverting an opaque RGB32
  // picture to draw on (a picture is inverted by XOR-ing a mask onto it).
  bool CopiesFigure(const Rect& box) const;
  // Draws the figure whose pixels lie in `box` by copying its picture, made
  // on first use with `paint`. `keyWidth` and `keyHeight` tell the figure
  // from others of its kind: a rectangle's size, or a line's run from its
  // start to its end. False when no picture could be made.
  bool DrawFigureCopy(Figure figure, int keyWidth, int keyHeight, const Rect& box, const FigurePaint& paint);
  // A monochrome picture stretched by whole factors, copied from a picture
  // of the stretched dots; false when the painter or the sizes are not of
  // that sort.
  bool DrawPictureCopy(const MonoBitmap& bitmap, const Rect& dest, Color dotColor, Color backColor);
  // A rectangle with a solid pen on an unscaled painter, in plain fills.
  void PaintSolidRectangle(const Rect& rect);
  // The figures in a normalised, non-empty rect, drawn path by path.
  void PaintRectangle(const Rect& rect);
  void PaintEllipse(const Rect& rect);
  void PaintLine(Point from, Point to);

  QPainter& m_painter;
  Pen m_pen;
  Brush m_brush;
  bool m_invert = false;
  std::unique_ptr<QtPaintCache> m_ownCache;
  QtPaintCache* m_cache;
  // Draws every figure itself: the painter that makes a picture for the cache.
  bool m_direct = false;
};

}  // namespace orx
