// Figures and pictures QtPainter copies from pictures made once. Invariants
// checked here:
// - a copied figure gives the very pixels its direct drawing gives, in
//   colour and inverting, on a background where neighbouring pixels differ
//   (a painter with a translation draws directly, so the same figure
//   shifted back is the reference);
// - a cache shared by several painters never hands out the picture of a
//   figure of another colour, pen or mode;
// - a monochrome picture stretched by whole factors, copied, gives the
//   pixels of drawing the one-bit picture through Qt's own stretching.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>
#include <functional>
#include <string>

#include "render/QtPaintCache.h"
#include "render/QtPainter.h"

namespace orx {
namespace {

constexpr int kWidth = 90;
constexpr int kHeight = 64;
constexpr QPoint kShift(5, 7);

QRgb Pattern(int x, int y) { return qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13) & 0xFF); }

QImage PatternImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, Pattern(x, y));
  return image;
}

// Draws with the painter translated by `shift`; `draw` gets the offset that
// puts its figures back where an unshifted painter draws them.
using Drawing = std::function<void(Painter&, int dx, int dy)>;
QImage DrawOnPattern(const Drawing& draw, bool invert, QPoint shift, QtPaintCache* cache = nullptr) {
  QImage image = PatternImage(kWidth, kHeight);
  QPainter qp(&image);
  qp.translate(shift);
  {
    QtPainter painter(qp, cache);
    painter.SetInvert(invert);
    draw(painter, -shift.x(), -shift.y());
  }
  qp.end();
  return image;
}

struct Figure {
  const char* name;
  Pen pen;
  Brush brush;
  Drawing draw;
  bool copied;  // drawn from a picture (else by plain fills)
};

Drawing Ellipse(Rect r) {
  return [r](Painter& p, int dx, int dy) { p.DrawEllipse(r.Offset(dx, dy)); };
}
Drawing Rectangle(Rect r) {
  return [r](Painter& p, int dx, int dy) { p.DrawRectangle(r.Offset(dx, dy)); };
}
Drawing Line(Point a, Point b) {
  return [a, b](Painter& p, int dx, int dy) { p.DrawLine({a.x + dx, a.y + dy}, {b.x + dx, b.y + dy}); };
}

const Color kInk = MakeColor(200, 30, 60);
const Color kFill = MakeColor(20, 160, 90);

const Figure kFigures[] = {
    {"handle circle", Pen::Solid(0, 1), Brush::Solid(MakeColor(255, 255, 255)), Ellipse({3, 3, 9, 9}), true},
    {"wide ring", Pen::Solid(kInk, 3), Brush::Hollow(), Ellipse({12, 2, 40, 20}), true},
    {"flat dotted ellipse", Pen{true, kInk, 2, LineStyle::kDot}, Brush::Solid(kFill), Ellipse({44, 4, 71, 13}), true},
    {"dotted frame", Pen{true, kInk, 1, LineStyle::kDot}, Brush::Hollow(), Rectangle({2, 24, 14, 34}), true},
    {"dashed frame over a brush", Pen{true, kInk, 2, LineStyle::kDash}, Brush::Solid(kFill), Rectangle({18, 22, 61, 33}),
     true},
    {"odd dotted frame", Pen{true, kInk, 1, LineStyle::kDot}, Brush::Hollow(), Rectangle({63, 23, 70, 38}), true},
    {"diagonal line", Pen::Solid(kInk, 2), Brush::Hollow(), Line({2, 40}, {20, 50}), true},
    {"steep wide line", Pen::Solid(kInk, 5), Brush::Hollow(), Line({30, 38}, {34, 56}), true},
    {"wide line at 45 degrees", Pen::Solid(kInk, 10), Brush::Hollow(), Line({48, 22}, {60, 34}), true},
    {"wide line rising", Pen::Solid(kInk, 7), Brush::Hollow(), Line({44, 60}, {57, 49}), true},
    {"dotted line drawn backwards", Pen{true, kInk, 1, LineStyle::kDot}, Brush::Hollow(), Line({60, 54}, {40, 41}),
     true},
    {"dashed line down", Pen{true, kInk, 2, LineStyle::kDash}, Brush::Hollow(), Line({78, 40}, {78, 4}), true},
    {"line across", Pen::Solid(kInk, 2), Brush::Hollow(), Line({2, 58}, {30, 58}), false},
    {"line across backwards", Pen::Solid(kInk, 3), Brush::Hollow(), Line({70, 60}, {36, 60}), false},
    {"line down", Pen::Solid(kInk, 2), Brush::Hollow(), Line({74, 2}, {74, 30}), false},
    {"line up", Pen::Solid(kInk, 1), Brush::Hollow(), Line({84, 30}, {84, 3}), false},
};

Drawing Styled(const Figure& f) {
  return [&f](Painter& p, int dx, int dy) {
    p.SetPen(f.pen);
    p.SetBrush(f.brush);
    f.draw(p, dx, dy);
  };
}

TEST(QtPaintCacheFigures, EveryCopyMatchesTheDirectDrawing) {
  for (bool invert : {false, true}) {
    for (const Figure& f : kFigures) {
      QtPaintCache cache;
      const QImage copied = DrawOnPattern(Styled(f), invert, QPoint(0, 0), &cache);
      const QImage direct = DrawOnPattern(Styled(f), invert, kShift);
      EXPECT_TRUE(copied == direct) << f.name << (invert ? ", inverting" : "");
      EXPECT_EQ(cache.FigureCount() > 0, f.copied) << f.name << (invert ? ", inverting" : "");
      EXPECT_FALSE(direct == PatternImage(kWidth, kHeight)) << f.name << " drew nothing";
    }
  }
}

TEST(QtPaintCacheFigures, InvertingCopiesTwiceGiveThePictureBack) {
  QtPaintCache cache;
  const QImage twice = DrawOnPattern(
      [](Painter& p, int dx, int dy) {
        for (int round = 0; round < 2; ++round)
          for (const Figure& f : kFigures) {
            p.SetPen(f.pen);
            p.SetBrush(f.brush);
            f.draw(p, dx, dy);
          }
      },
      true, QPoint(0, 0), &cache);
  EXPECT_TRUE(twice == PatternImage(kWidth, kHeight));
  EXPECT_GT(cache.FigureCount(), 0u);
}

// One cache for the canvas's repaints one after another: a figure alike in
// shape but not in look must not come from the other's picture.
TEST(QtPaintCacheFigures, ASharedCacheKeepsFiguresOfOtherLooksApart) {
  QtPaintCache cache;
  const Rect box{10, 10, 30, 24};
  struct Look {
    Pen pen;
    Brush brush;
    bool invert;
  };
  const Look looks[] = {
      {Pen::Solid(kInk, 1), Brush::Solid(kFill), false},
      {Pen::Solid(MakeColor(0, 0, 255), 1), Brush::Solid(kFill), false},
      {Pen::Solid(kInk, 1), Brush::Solid(MakeColor(255, 255, 0)), false},
      {Pen::Solid(kInk, 2), Brush::Solid(kFill), false},
      {Pen{true, kInk, 1, LineStyle::kDot}, Brush::Solid(kFill), false},
      {Pen::Solid(kInk, 1), Brush::Hollow(), false},
      {Pen::Solid(kInk, 1), Brush::Solid(kFill), true},
  };
  for (auto shape : {Ellipse(box), Rectangle(box), Line({10, 10}, {30, 24})}) {
    for (const Look& look : looks) {
      auto draw = [&](Painter& p, int dx, int dy) {
        p.SetPen(look.pen);
        p.SetBrush(look.brush);
        shape(p, dx, dy);
      };
      const QImage copied = DrawOnPattern(draw, look.invert, QPoint(0, 0), &cache);
      const QImage direct = DrawOnPattern(draw, look.invert, kShift);
      EXPECT_TRUE(copied == direct) << "pen width " << look.pen.width << " style "
                                    << static_cast<int>(look.pen.style) << " invert " << look.invert;
    }
  }
  EXPECT_GT(cache.FigureCount(), 1u);
}

// The one-bit picture as Qt stretches it: 0 bits in the dot colour, 1 bits
// in the background colour.
void DrawMonochromeThroughQt(QPainter& qp, const MonoBitmap& bitmap, const Rect& r, Color dot, Color back) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_Mono);
  image.setColorTable(QList<QRgb>{qRgb(ColorRed(dot), ColorGreen(dot), ColorBlue(dot)),
                                  qRgb(ColorRed(back), ColorGreen(back), ColorBlue(back))});
  const size_t stride = static_cast<size_t>(bitmap.Stride());
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(image.scanLine(y), bitmap.Bits().data() + static_cast<size_t>(y) * stride, stride);
  qp.setRenderHint(QPainter::SmoothPixmapTransform, false);
  qp.drawImage(QRectF(r.left, r.top, r.Width(), r.Height()), image, QRectF(0, 0, bitmap.Width(), bitmap.Height()));
}

MonoBitmap Speckled(int width, int height, int shift) {
  MonoBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.Set(x, y, ((x * 7 + y * 13 + shift) % 5) < 2);
  return bitmap;
}

TEST(QtPaintCachePictures, StretchedCopiesMatchQtsStretching) {
  const MonoBitmap pictures[] = {Speckled(5, 4, 0), Speckled(13, 3, 1), Speckled(1, 1, 0), Speckled(9, 2, 3)};
  struct Stretch {
    int across, down;  // the target's size in picture sizes
    int extraAcross;   // units more than that: not a whole stretch
  };
  const Stretch stretches[] = {{1, 1, 0}, {2, 2, 0}, {2, 3, 0}, {3, 1, 0}, {2, 2, 1}};
  const Color dot = MakeColor(250, 250, 250), back = MakeColor(9, 73, 38);
  for (int scale : {1, 2, 3}) {
    for (const MonoBitmap& picture : pictures) {
      for (const Stretch& s : stretches) {
        const Rect dest{3, 2, 3 + picture.Width() * s.across + s.extraAcross, 2 + picture.Height() * s.down};
        const QSize size(40 * scale, 16 * scale);
        QImage expected(size, QImage::Format_RGB32), actual(size, QImage::Format_RGB32);
        expected.fill(Qt::white);
        actual.fill(Qt::white);
        {
          QPainter qp(&expected);
          qp.scale(scale, scale);
          DrawMonochromeThroughQt(qp, picture, dest, dot, back);
        }
        QtPaintCache cache;
        {
          QPainter qp(&actual);
          qp.scale(scale, scale);
          QtPainter painter(qp, &cache);
          painter.DrawMonoBitmap(picture, dest, dot, back);
        }
        const std::string what = std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                                 " into " + std::to_string(dest.Width()) + "x" + std::to_string(dest.Height()) +
                                 " at scale " + std::to_string(scale);
        EXPECT_TRUE(actual == expected) << what;
        const bool whole = dest.Width() % picture.Width() == 0;
        EXPECT_EQ(cache.PictureCount(), whole ? 1u : 0u) << what;
      }
    }
  }
}

}  // namespace
}  // namespace orx
