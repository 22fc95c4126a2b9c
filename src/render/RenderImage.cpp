#include "render/RenderImage.h"

#include <QImageWriter>
#include <QSaveFile>
#include <QString>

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
  const QString name = QString::fromStdString(path);
  // Written beside the target and renamed over it at the end, so a failed
  // export never leaves a truncated picture in place of a good one.
  QSaveFile file(name);
  if (!file.open(QIODevice::WriteOnly))
    return Fail(error, "cannot write " + path + ": " + file.errorString().toStdString());
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    file.cancelWriting();
    return Fail(error, "cannot write " + path + ": " + writer.errorString().toStdString());
  }
  if (!file.commit()) return Fail(error, "cannot write " + path + ": " + file.errorString().toStdString());
  return true;
}

}  // namespace orx
