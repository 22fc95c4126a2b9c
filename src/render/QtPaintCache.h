#pragma once
// Pictures of the figures QtPainter draws many times alike, made once and
// then copied: the handle circles of a selection, the dotted frames around
// pictures, the circles and lines of a drag outline, and monochrome pictures
// stretched by whole factors. One cache may serve one QtPainter after
// another, so the canvas keeps its pictures from one repaint to the next.
//
// A key holds everything that decides the dots (sizes, pen, brush, colours,
// inverting, a picture's bits), so a picture is never stale: what changed
// simply has another key. The cache only bounds how much it keeps.
#include <QImage>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "tags/Painter.h"

namespace orx {

class QtPaintCache {
 public:
  // A figure at the origin; `width` and `height` are the extent of its
  // rectangle, or the signed run of a line from its start to its end.
  struct FigureKey {
    int figure = 0;
    int width = 0;
    int height = 0;
    bool penVisible = false;
    Color penColor = 0;
    int penWidth = 0;
    int penStyle = 0;
    bool brushVisible = false;
    Color brushColor = 0;
    bool invert = false;
    auto operator<=>(const FigureKey&) const = default;
  };
  // A monochrome picture in two colours, each dot scaleX x scaleY pixels.
  struct PictureKey {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;
    Color dotColor = 0;
    Color backColor = 0;
    int scaleX = 1;
    int scaleY = 1;
    auto operator<=>(const PictureKey&) const = default;
  };

  // Null when there is none yet. A pointer stays good until the next Store.
  // A picture too large to keep is not stored (null).
  const QImage* FindFigure(const FigureKey& key) const;
  const QImage* StoreFigure(const FigureKey& key, QImage picture);
  const QImage* FindPicture(const PictureKey& key) const;
  const QImage* StorePicture(PictureKey key, QImage picture);
  void Clear();

  size_t FigureCount() const { return m_figures.size(); }
  size_t PictureCount() const { return m_pictures.size(); }

 private:
  // Past these the pictures of a kind start again from none: a screen has a
  // few dozen different figures, not thousands.
  static constexpr size_t kMaxFigureBytes = size_t{8} << 20;
  static constexpr size_t kMaxPictureBytes = size_t{16} << 20;

  std::map<FigureKey, QImage> m_figures;
  std::map<PictureKey, QImage> m_pictures;
  size_t m_figureBytes = 0;
  size_t m_pictureBytes = 0;
};

}  // namespace orx
