#include "render/QtPainter.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace orx {
namespace {

QColor ToQColor(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// Edges are positions between pixels, so the box of [left, right) is exactly
// right - left wide. Worked out in double: the int difference can overflow.
QRectF BoxOf(const Rect& normalized) {
  const double left = normalized.left;
  const double top = normalized.top;
  return QRectF(left, top, static_cast<double>(normalized.right) - left,
                static_cast<double>(normalized.bottom) - top);
}

// The box whose edges run through the middle of a pen of width w laid along
// the inside of `box`; empty when the pen fills the whole box.
QRectF CentreBox(const QRectF& box, double w) {
  if (box.width() <= w || box.height() <= w) return QRectF();
  const double half = w / 2.0;
  return box.adjusted(half, half, -half, -half);
}

// Qt's angle (degrees, 0 at three o'clock, counter-clockwise on screen) of
// the point where the ray from the centre of `box` through p meets the
// ellipse inscribed in `box`. Qt places arc ends by the ellipse's parameter,
// not by the direction seen from the centre; on a flattened ellipse the two
// differ, so the ray is scaled into the ellipse's parameter space. A point on
// the centre gives no direction and counts as three o'clock.
double RayAngle(const QRectF& box, Point p) {
  const double dx = static_cast<double>(p.x) - box.center().x();
  const double dyUp = box.center().y() - static_cast<double>(p.y);
  if (dx == 0.0 && dyUp == 0.0) return 0.0;
  const double a = box.width() / 2.0;
  const double b = box.height() / 2.0;
  return std::atan2(dyUp * a, dx * b) * 180.0 / std::numbers::pi;
}

// Counter-clockwise sweep from `from` to `to`, in (0, 360]: rays that point
// the same way mean the whole ellipse.
double SweepBetween(double from, double to) {
  double span = std::fmod(to - from, 360.0);
  if (span < 0.0) span += 360.0;
  if (span < 1e-9 || span > 360.0 - 1e-9) span = 360.0;
  return span;
}

// The part of the ellipse in `box` swept counter-clockwise from the ray
// through `start` to the ray through `end`, closed through the centre.
QPainterPath Sector(const QRectF& box, Point start, Point end) {
  const double from = RayAngle(box, start);
  QPainterPath path;
  path.moveTo(box.center());
  path.arcTo(box, from, SweepBetween(from, RayAngle(box, end)));
  path.closeSubpath();
  return path;
}

QPainterPath RectPath(const QRectF& box) {
  QPainterPath path;
  path.addRect(box);
  return path;
}

QPainterPath EllipsePath(const QRectF& box) {
  QPainterPath path;
  path.addEllipse(box);
  return path;
}

}  // namespace

QtPainter::QtPainter(QPainter& painter) : m_painter(painter) {
  m_painter.save();
  // The canvas shows panel dots: a blended edge pixel would be a dot the
  // panel does not have, and could not be inverted back exactly.
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QtPainter::~QtPainter() { m_painter.restore(); }

void QtPainter::SetPen(const Pen& pen) { m_pen = pen; }
void QtPainter::SetBrush(const Brush& brush) { m_brush = brush; }
void QtPainter::SetInvert(bool invert) { m_invert = invert; }

int QtPainter::PenWidth() const { return std::max(1, m_pen.width); }

QPainterPath QtPainter::StrokeOf(const QPainterPath& centreLine) const {
  QPainterPathStroker stroker;
  stroker.setWidth(PenWidth());
  stroker.setJoinStyle(Qt::MiterJoin);
  switch (m_pen.style) {
    case LineStyle::kDot:
      stroker.setDashPattern(QList<qreal>{1.0, 1.0});
      break;
    case LineStyle::kDash:
      stroker.setDashPattern(QList<qreal>{3.0, 1.0});
      break;
    case LineStyle::kSolid:
    default:
      stroker.setDashPattern(Qt::SolidLine);
      break;
  }
  // Caps would lengthen every dash and close the gaps of a dotted pen; a
  // line that must include its end points is lengthened by its caller.
  stroker.setCapStyle(Qt::FlatCap);
  return stroker.createStroke(centreLine);
}

void QtPainter::PaintArea(const QPainterPath& area, Color color) {
  if (area.isEmpty()) return;
  if (m_invert) {
    // XOR with white flips every colour bit and leaves alpha alone; twice
    // gives the original back bit for bit.
    m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.fillPath(area, QColor(255, 255, 255));
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    m_painter.fillPath(area, ToQColor(color));
  }
}

void QtPainter::PaintRect(const QRectF& area, Color color) {
  if (area.isEmpty()) return;
  if (m_invert) {
    m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.fillRect(area, QColor(255, 255, 255));
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    m_painter.fillRect(area, ToQColor(color));
  }
}

void QtPainter::PaintFigure(const QPainterPath& inside, const QPainterPath& outline) {
  if (m_invert) {
    if (inside.isEmpty())
      PaintArea(outline, 0);
    else if (outline.isEmpty())
      PaintArea(inside, 0);
    else
      PaintArea(inside.united(outline), 0);
    return;
  }
  PaintArea(inside, m_brush.color);
  PaintArea(outline, m_pen.color);
}

void QtPainter::DrawLine(Point from, Point to) {
  if (!m_pen.visible) return;
  const double w = PenWidth();
  const double half = w / 2.0;
  const double x1 = from.x + half, y1 = from.y + half;
  const double x2 = to.x + half, y2 = to.y + half;
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length == 0.0) {
    // A line that starts where it ends is one pen square, like a single dot.
    PaintArea(RectPath(QRectF(from.x, from.y, w, w)), m_pen.color);
    return;
  }
  // Both ends belong to the line: the centre line runs half a pen width past
  // each end point, and is stroked with flat ends.
  const double ux = (x2 - x1) / length * half;
  const double uy = (y2 - y1) / length * half;
  QPainterPath centre;
  centre.moveTo(x1 - ux, y1 - uy);
  centre.lineTo(x2 + ux, y2 + uy);
  PaintArea(StrokeOf(centre), m_pen.color);
}

QPainterPath QtPainter::RectOutline(const QRectF& box) const {
  const double w = PenWidth();
  // Bands that meet or overlap leave no inside: the pen covers it all.
  if (box.width() <= 2 * w || box.height() <= 2 * w) return RectPath(box);
  const double half = w / 2.0;
  const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
  // Four bands of width w, pinwheel fashion so that they do not overlap
  // (no pixel is inverted twice) and each starts at its own corner. Every
  // corner therefore starts a dash, and all dash ends fall on whole units.
  QPainterPath edges[4];
  edges[0].moveTo(l, t + half);
  edges[0].lineTo(r - w, t + half);
  edges[1].moveTo(r - half, t);
  edges[1].lineTo(r - half, b - w);
  edges[2].moveTo(r, b - half);
  edges[2].lineTo(l + w, b - half);
  edges[3].moveTo(l + half, b);
  edges[3].lineTo(l + half, t + w);
  QPainterPath outline;
  for (const QPainterPath& edge : edges) outline.addPath(StrokeOf(edge));
  // The bands are disjoint, so any winding counts once.
  outline.setFillRule(Qt::WindingFill);
  return outline;
}

void QtPainter::DrawRectangle(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  if (m_pen.style == LineStyle::kSolid && m_painter.transform().isIdentity()) {
    PaintSolidRectangle(r);
    return;
  }
  const QRectF box = BoxOf(r);
  QPainterPath inside, outline;
  if (m_brush.visible) inside = RectPath(box);
  if (m_pen.visible) outline = RectOutline(box);
  PaintFigure(inside, outline);
}

void QtPainter::PaintSolidRectangle(const Rect& r) {
  // The same dots as the outline path, as plain rectangles: a drag of many
  // tags draws thousands of these on every mouse move.
  const int w = PenWidth();
  // In 64 bits: a box may span the whole int range, and a pen be as wide.
  const int64_t band = 2 * int64_t{w};
  const bool whole = int64_t{r.right} - r.left <= band || int64_t{r.bottom} - r.top <= band;
  if (m_invert) {
    // Brush and pen together cover the box once, or the pen's band does.
    if (m_brush.visible || (m_pen.visible && whole)) {
      PaintRect(BoxOf(r), 0);
      return;
    }
  } else if (m_brush.visible) {
    PaintRect(BoxOf(r), m_brush.color);
  }
  if (!m_pen.visible) return;
  if (whole) {
    if (!m_invert) PaintRect(BoxOf(r), m_pen.color);
    return;
  }
  // Four bands of width w, pinwheel fashion as the path has them: disjoint,
  // so no pixel is inverted twice.
  const Rect bands[4] = {
      {r.left, r.top, r.right - w, r.top + w},
      {r.right - w, r.top, r.right, r.bottom - w},
      {r.left + w, r.bottom - w, r.right, r.bottom},
      {r.left, r.top + w, r.left + w, r.bottom},
  };
  for (const Rect& band : bands) PaintRect(BoxOf(band), m_pen.color);
}

void QtPainter::FillRect(const Rect& rect, Color color) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  PaintRect(BoxOf(r), color);
}

const QImage* QtPainter::SmallEllipse(const Rect& r) {
  // Larger figures are few; scaled or inverted drawing is not a copy of
  // unit pixels.
  constexpr int kMaxSide = 16;
  if (m_invert || int64_t{r.right} - r.left > kMaxSide || int64_t{r.bottom} - r.top > kMaxSide ||
      !m_painter.transform().isIdentity())
    return nullptr;
  const EllipseKey key{r.Width(), r.Height(), m_pen.visible, m_pen.color, m_pen.width,
                       static_cast<int>(m_pen.style), m_brush.visible, m_brush.color};
  auto it = m_ellipses.find(key);
  if (it == m_ellipses.end()) {
    QImage picture(r.Width(), r.Height(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return nullptr;
    picture.fill(Qt::transparent);
    {
      QPainter qp(&picture);
      QtPainter inner(qp);
      inner.SetPen(m_pen);
      inner.SetBrush(m_brush);
      inner.PaintEllipse({0, 0, r.Width(), r.Height()});
    }
    it = m_ellipses.emplace(key, std::move(picture)).first;
  }
  return &it->second;
}

void QtPainter::DrawEllipse(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  if (const QImage* picture = SmallEllipse(r)) {
    m_painter.drawImage(r.left, r.top, *picture);
    return;
  }
  PaintEllipse(r);
}

void QtPainter::PaintEllipse(const Rect& r) {
  const QRectF box = BoxOf(r);
  QPainterPath inside, outline;
  if (m_brush.visible) inside = EllipsePath(box);
  if (m_pen.visible) {
    const QRectF centre = CentreBox(box, PenWidth());
    outline = centre.isEmpty() ? EllipsePath(box) : StrokeOf(EllipsePath(centre));
  }
  PaintFigure(inside, outline);
}

void QtPainter::DrawArc(const Rect& rect, Point start, Point end) {
  if (!m_pen.visible) return;
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  const QRectF box = BoxOf(r);
  const QRectF centre = CentreBox(box, PenWidth());
  if (centre.isEmpty()) {
    // The pen is as wide as the ellipse: the arc covers its whole sector.
    PaintArea(Sector(box, start, end), m_pen.color);
    return;
  }
  const double from = RayAngle(centre, start);
  QPainterPath path;
  path.arcMoveTo(centre, from);
  path.arcTo(centre, from, SweepBetween(from, RayAngle(centre, end)));
  PaintArea(StrokeOf(path), m_pen.color);
}

void QtPainter::DrawPie(const Rect& rect, Point start, Point end) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  const QRectF box = BoxOf(r);
  QPainterPath inside, outline;
  if (m_brush.visible) inside = Sector(box, start, end);
  if (m_pen.visible) {
    const QRectF centre = CentreBox(box, PenWidth());
    outline = centre.isEmpty() ? Sector(box, start, end) : StrokeOf(Sector(centre, start, end));
  }
  PaintFigure(inside, outline);
}

void QtPainter::DrawMonoBitmap(const MonoBitmap& bitmap, const Rect& dest, Color dotColor, Color backColor) {
  const Rect r = dest.Normalized();
  if (r.IsEmpty() || bitmap.IsEmpty()) return;
  if (m_invert) {
    // Both colours of the picture stand for "invert" here.
    PaintRect(BoxOf(r), 0);
    return;
  }
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  const size_t stride = static_cast<size_t>(bitmap.Stride());
  const std::vector<uint8_t>& bits = bitmap.Bits();
  if (bits.size() < stride * static_cast<size_t>(height)) return;

  // Same bit order as the panel pictures (most significant bit leftmost),
  // so rows copy straight across; the colour table does the colouring.
  QImage image(width, height, QImage::Format_Mono);
  if (image.isNull()) return;  // no memory for the picture: draw nothing
  image.setColorTable(QList<QRgb>{ToQColor(dotColor).rgb(), ToQColor(backColor).rgb()});
  for (int y = 0; y < height; ++y) {
    std::memcpy(image.scanLine(y), bits.data() + static_cast<size_t>(y) * stride, stride);
  }
  m_painter.drawImage(BoxOf(r), image, QRectF(0, 0, width, height));
}

}  // namespace orx
