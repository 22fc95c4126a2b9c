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
#include <QImage>
#include <map>
#include <tuple>

#include "tags/Painter.h"

class QPainter;
class QPainterPath;
class QRectF;

namespace orx {

class QtPainter : public Painter {
 public:
  // Turns smoothing off for as long as this object lives; the painter's
  // own state is restored when it goes.
  explicit QtPainter(QPainter& painter);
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
  // A small ellipse drawn once into a picture and then copied: the canvas
  // marks every selected tag with eight alike, and the picture gives the
  // same dots as drawing each one (the fill is not smoothed, so it only
  // moves by whole pixels). Null when the figure must be drawn directly.
  const QImage* SmallEllipse(const Rect& rect);
  // A rectangle with a solid pen on an unscaled painter, in plain fills.
  void PaintSolidRectangle(const Rect& rect);
  // The ellipse in a normalised, non-empty rect, drawn path by path.
  void PaintEllipse(const Rect& rect);

  QPainter& m_painter;
  Pen m_pen;
  Brush m_brush;
  bool m_invert = false;
  // Size, pen and brush of a small ellipse, and its picture.
  using EllipseKey = std::tuple<int, int, bool, Color, int, int, bool, Color>;
  std::map<EllipseKey, QImage> m_ellipses;
};

}  // namespace orx
