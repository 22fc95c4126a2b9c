#include "render/RenderImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include <cstdint>
#include <span>

#include "base/SafeFile.h"

namespace orx {
namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

QImage NewCanvasImage(int scale, Color background) {
  if (scale < 1 || scale > kMaxCanvasScale) return QImage();
  QImage image(kCanvasWidth * scale, kCanvasHeight * scale, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(QColor(ColorRed(background), ColorGreen(background), ColorBlue(background)));
  return image;
}

bool SavePng(const QImage& image, const std::string& path, std::string* error) {
  if (image.isNull()) return Fail(error, "there is no picture to save");
  if (path.empty()) return Fail(error, "no file name was given");
  // The whole picture is encoded in memory first; only the complete bytes go
  // to the disk, through the one routine that replaces a file safely (a
  // temporary file beside it, every write checked, synced, renamed). A full
  // disk thus leaves the old picture in place and is reported.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  if (!buffer.open(QIODevice::WriteOnly)) return Fail(error, "cannot encode the picture");
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image))
    return Fail(error, "cannot encode the picture: " + writer.errorString().toStdString());
  buffer.close();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(encoded.constData()),
                                       static_cast<size_t>(encoded.size()));
  return WriteFileSafely(path, bytes, error);
}

}  // namespace orx
