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

// Figures whose picture would pass this many pixels are drawn directly:
// they are few, and their pictures would take room for nothing. The dotted
// frame of a text across the display still fits.
constexpr int64_t kMaxCopiedFigureArea = 400 * 40;
// Stretched monochrome pictures up to this many pixels are kept.
constexpr int64_t kMaxCopiedPictureArea = int64_t{2048} * 2048;

// Far off any picture a figure is drawn directly, which also keeps the
// offsets of a copy clear of int overflow.
constexpr int kFar = 1 << 24;

// A whole number that a pixel position can take.
bool IsWhole(double v) { return v == std::floor(v) && std::abs(v) < 1e7; }

}  // namespace

QtPainter::QtPainter(QPainter& painter, QtPaintCache* cache) : m_painter(painter), m_cache(cache) {
  if (!m_cache) {
    m_ownCache = std::make_unique<QtPaintCache>();
    m_cache = m_ownCache.get();
  }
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
void QtPainter::SetInvert(bool invert) {
  if (invert == m_invert) return;
  m_invert = invert;
  // XOR with white flips every colour bit and leaves alpha alone; twice
  // gives the original back bit for bit. Everything drawn while inverting
  // is white (or a white mask) XOR-ed onto the picture, so the mode is set
  // once for all of it.
  m_painter.setCompositionMode(invert ? QPainter::RasterOp_SourceXorDestination
                                      : QPainter::CompositionMode_SourceOver);
}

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
    m_painter.fillPath(area, QColor(255, 255, 255));
  } else {
    m_painter.fillPath(area, ToQColor(color));
  }
}

void QtPainter::PaintRect(const QRectF& area, Color color) {
  if (area.isEmpty()) return;
  if (m_invert) {
    m_painter.fillRect(area, QColor(255, 255, 255));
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

bool QtPainter::CopiesFigure(const Rect& box) const {
  if (m_direct || !m_painter.transform().isIdentity()) return false;
  if (box.left < -kFar || box.top < -kFar || box.right > kFar || box.bottom > kFar) return false;
  const int64_t width = int64_t{box.right} - box.left, height = int64_t{box.bottom} - box.top;
  if (width <= 0 || height <= 0 || width * height > kMaxCopiedFigureArea) return false;
  if (!m_invert) return true;
  const QPaintDevice* device = m_painter.device();
  return device && device->devType() == QInternal::Image &&
         static_cast<const QImage*>(device)->format() == QImage::Format_RGB32;
}

bool QtPainter::DrawFigureCopy(Figure figure, int keyWidth, int keyHeight, const Rect& box, const FigurePaint& paint) {
  // Ellipses and rectangles stay inside their box; a line's pen may reach
  // past its box at the corners of a wide diagonal, so it gets room around.
  const int margin = figure == kFigureLine ? PenWidth() + 1 : 0;
  QtPaintCache::FigureKey key;
  key.figure = figure;
  key.width = keyWidth;
  key.height = keyHeight;
  key.penVisible = m_pen.visible;
  key.penWidth = PenWidth();
  key.penStyle = static_cast<int>(m_pen.style);
  key.brushVisible = m_brush.visible;
  key.invert = m_invert;
  // Inverting, the colours play no part.
  key.penColor = m_invert ? 0 : m_pen.color;
  key.brushColor = m_invert ? 0 : m_brush.color;
  const QImage* picture = m_cache->FindFigure(key);
  if (!picture) {
    // Drawn inverting onto black, a picture holds white wherever the figure
    // inverts; drawn in colour onto transparency, the figure's own pixels.
    QImage made(box.Width() + 2 * margin, box.Height() + 2 * margin,
                m_invert ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (made.isNull()) return false;
    made.fill(m_invert ? QColor(Qt::black) : QColor(Qt::transparent));
    {
      QPainter qp(&made);
      QtPainter direct(qp, m_cache);
      direct.m_direct = true;
      direct.SetPen(m_pen);
      direct.SetBrush(m_brush);
      direct.SetInvert(m_invert);
      paint(direct, margin - box.left, margin - box.top);
    }
    picture = m_cache->StoreFigure(key, std::move(made));
    if (!picture) return false;
  }
  // Inverting, the mask is XOR-ed on: it flips the colour bits where it is
  // white and leaves every other pixel as it was.
  m_painter.drawImage(QPoint(box.left - margin, box.top - margin), *picture);
  return true;
}

void QtPainter::DrawLine(Point from, Point to) {
  if (!m_pen.visible) return;
  const int w = PenWidth();
  if (from == to) {
    // A line that starts where it ends is one pen square, like a single dot.
    PaintArea(RectPath(QRectF(from.x, from.y, w, w)), m_pen.color);
    return;
  }
  const int64_t left = std::min(from.x, to.x), top = std::min(from.y, to.y);
  const int64_t right = int64_t{std::max(from.x, to.x)} + w, bottom = int64_t{std::max(from.y, to.y)} + w;
  if (m_pen.style == LineStyle::kSolid && m_painter.transform().isIdentity() && (from.x == to.x || from.y == to.y)) {
    // Across or down, a solid line is the rectangle its pen square sweeps:
    // the same dots as the stroked path, as one fill.
    PaintRect(QRectF(static_cast<double>(left), static_cast<double>(top), static_cast<double>(right - left),
                     static_cast<double>(bottom - top)),
              m_pen.color);
    return;
  }
  // Small and near enough to be copied means every sum here fits an int.
  const bool copiable = right - left <= kMaxCopiedFigureArea && bottom - top <= kMaxCopiedFigureArea &&
                        left >= -kFar && top >= -kFar && right <= kFar && bottom <= kFar;
  if (copiable) {
    const Rect box{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    if (CopiesFigure(box) &&
        DrawFigureCopy(kFigureLine, to.x - from.x, to.y - from.y, box, [&](QtPainter& direct, int dx, int dy) {
          direct.PaintLine({from.x + dx, from.y + dy}, {to.x + dx, to.y + dy});
        }))
      return;
  }
  PaintLine(from, to);
}

void QtPainter::PaintLine(Point from, Point to) {
  const double w = PenWidth();
  const double half = w / 2.0;
  const double x1 = from.x + half, y1 = from.y + half;
  const double x2 = to.x + half, y2 = to.y + half;
  const double length = std::hypot(x2 - x1, y2 - y1);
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
  // A patterned pen (the dotted frame of a selected picture) is a path of
  // many dashes: copied.
  if (CopiesFigure(r) &&
      DrawFigureCopy(kFigureRectangle, r.Width(), r.Height(), r,
                     [&](QtPainter& direct, int dx, int dy) { direct.PaintRectangle(r.Offset(dx, dy)); }))
    return;
  PaintRectangle(r);
}

void QtPainter::PaintRectangle(const Rect& r) {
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

void QtPainter::DrawEllipse(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (r.IsEmpty()) return;
  // The canvas marks every selected tag with eight alike circles, and a
  // drag inverts the outline of every selected circle twice per move.
  if (CopiesFigure(r) &&
      DrawFigureCopy(kFigureEllipse, r.Width(), r.Height(), r,
                     [&](QtPainter& direct, int dx, int dy) { direct.PaintEllipse(r.Offset(dx, dy)); }))
    return;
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

bool QtPainter::DrawPictureCopy(const MonoBitmap& bitmap, const Rect& r, Color dotColor, Color backColor) {
  if (m_direct) return false;
  const QTransform transform = m_painter.transform();
  if (transform.type() > QTransform::TxScale) return false;
  // Each dot must become a block of whole pixels on whole positions.
  const double m11 = transform.m11(), m22 = transform.m22();
  if (!IsWhole(m11) || !IsWhole(m22) || m11 < 1 || m22 < 1 || !IsWhole(transform.dx()) || !IsWhole(transform.dy()))
    return false;
  const int64_t width = bitmap.Width(), height = bitmap.Height();
  const int64_t destWidth = int64_t{r.right} - r.left, destHeight = int64_t{r.bottom} - r.top;
  if (destWidth % width != 0 || destHeight % height != 0) return false;
  // Each below 2^33 * 10^7, and the pixels across and down below 2^63.
  const int64_t scaleX = destWidth / width * static_cast<int64_t>(m11);
  const int64_t scaleY = destHeight / height * static_cast<int64_t>(m22);
  const int64_t across = destWidth * static_cast<int64_t>(m11), down = destHeight * static_cast<int64_t>(m22);
  if (across > kMaxCopiedPictureArea || down > kMaxCopiedPictureArea || across * down > kMaxCopiedPictureArea)
    return false;
  const size_t stride = static_cast<size_t>(bitmap.Stride());
  const std::vector<uint8_t>& bits = bitmap.Bits();
  if (bits.size() < stride * static_cast<size_t>(height)) return false;

  QtPaintCache::PictureKey key;
  key.width = static_cast<int>(width);
  key.height = static_cast<int>(height);
  key.bits = bits;
  key.dotColor = dotColor;
  key.backColor = backColor;
  key.scaleX = static_cast<int>(scaleX);
  key.scaleY = static_cast<int>(scaleY);
  const QImage* picture = m_cache->FindPicture(key);
  if (!picture) {
    QImage made(static_cast<int>(width * scaleX), static_cast<int>(height * scaleY), QImage::Format_RGB32);
    if (made.isNull()) return false;
    // A set bit is colour 1 of the picture (the background colour), as the
    // monochrome picture's colour table has it.
    const QRgb colours[2] = {ToQColor(dotColor).rgb(), ToQColor(backColor).rgb()};
    for (int64_t y = 0; y < height; ++y) {
      auto* first = reinterpret_cast<QRgb*>(made.scanLine(static_cast<int>(y * scaleY)));
      const uint8_t* row = bits.data() + static_cast<size_t>(y) * stride;
      for (int64_t x = 0; x < width; ++x) {
        const int bit = (row[x / 8] >> (7 - x % 8)) & 1;
        std::fill_n(first + x * scaleX, scaleX, colours[bit]);
      }
      const size_t rowBytes = static_cast<size_t>(width * scaleX) * sizeof(QRgb);
      for (int64_t k = 1; k < scaleY; ++k)
        std::memcpy(made.scanLine(static_cast<int>(y * scaleY + k)), first, rowBytes);
    }
    picture = m_cache->StorePicture(std::move(key), std::move(made));
    if (!picture) return false;
  }
  // Copied pixel for pixel: the painter's scale is already in the picture.
  const QPointF at = transform.map(QPointF(r.left, r.top));
  m_painter.setWorldTransform(QTransform());
  m_painter.drawImage(at, *picture);
  m_painter.setWorldTransform(transform);
  return true;
}

void QtPainter::DrawMonoBitmap(const MonoBitmap& bitmap, const Rect& dest, Color dotColor, Color backColor) {
  const Rect r = dest.Normalized();
  if (r.IsEmpty() || bitmap.IsEmpty()) return;
  if (m_invert) {
    // Both colours of the picture stand for "invert" here.
    PaintRect(BoxOf(r), 0);
    return;
  }
  if (DrawPictureCopy(bitmap, r, dotColor, backColor)) return;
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
