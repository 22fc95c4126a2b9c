#pragma once
// A small white QImage to paint on and helpers to read the result back as
// rows of text ('#' = changed pixel), so a failing test shows the picture.
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/QtPainter.h"

namespace orx::test {

inline constexpr QRgb kWhite = 0xFFFFFFFF;

class PixelCanvas {
 public:
  PixelCanvas(int width, int height, int scale = 1, QRgb background = kWhite)
      : m_image(width * scale, height * scale, QImage::Format_RGB32) {
    m_image.fill(background);
    m_background = m_image.pixel(0, 0);
    m_qpainter = std::make_unique<QPainter>(&m_image);
    if (scale != 1) m_qpainter->scale(scale, scale);
    m_painter = std::make_unique<QtPainter>(*m_qpainter);
  }

  QtPainter& Paint() { return *m_painter; }
  // The QPainter underneath, to set a transform.
  QPainter* Painter() { return m_qpainter.get(); }

  // Ends painting; call before reading pixels.
  const QImage& Image() {
    m_painter.reset();
    if (m_qpainter) m_qpainter->end();
    m_qpainter.reset();
    return m_image;
  }

  bool Ink(int x, int y) { return Image().pixel(x, y) != m_background; }
  QRgb At(int x, int y) { return Image().pixel(x, y); }

  std::vector<std::string> Rows() {
    const QImage& image = Image();
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
      std::string row;
      for (int x = 0; x < image.width(); ++x) row += image.pixel(x, y) != m_background ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }

  // Pixels where `expected` disagrees with the picture, as "(x,y)" texts.
  std::string Mismatches(const std::function<bool(int, int)>& expected) {
    const QImage& image = Image();
    std::string out;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) != m_background) != expected(x, y) && count++ < 20)
          out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    return out;
  }

 private:
  QImage m_image;
  QRgb m_background = kWhite;
  std::unique_ptr<QPainter> m_qpainter;
  std::unique_ptr<QtPainter> m_painter;
};

inline std::string Picture(const std::vector<std::string>& rows) {
  std::string out = "\n";
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

}  // namespace orx::test
