#include "common/Thumbnail.h"

#include <QImage>
#include <cstring>

#include "base/MonoBitmap.h"

namespace orx {

QPixmap Thumbnail(const MonoBitmap& picture, int side) {
  if (picture.IsEmpty()) return {};
  QImage image(picture.Width(), picture.Height(), QImage::Format_Mono);
  if (image.isNull()) return {};
  // The catalogue keeps white dots as true: bit 1 of a mono image with this
  // colour table. Built row by row straight into the image's bytes.
  image.setColor(0, qRgb(0, 0, 0));
  image.setColor(1, qRgb(255, 255, 255));
  for (int y = 0; y < picture.Height(); ++y) {
    uchar* row = image.scanLine(y);
    std::memset(row, 0, static_cast<size_t>(image.bytesPerLine()));
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.Get(x, y)) row[x >> 3] = static_cast<uchar>(row[x >> 3] | (0x80 >> (x & 7)));
  }
  return QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio));
}

}  // namespace orx
