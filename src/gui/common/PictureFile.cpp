#include "common/PictureFile.h"

#include <QPixmap>
#include <vector>

#include "base/SafeFile.h"

namespace orx {

QImage LoadPictureFile(const std::string& path, std::string* reason) {
  std::vector<uint8_t> bytes;
  std::string why;
  bool tooLarge = false;
  if (!ReadRegularFile(path, kMaxPictureFileBytes, &bytes, &why, &tooLarge)) {
    if (reason) *reason = tooLarge ? "the file is larger than any picture" : why;
    return {};
  }
  QImage image;
  if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || image.isNull()) {
    if (reason) *reason = "not a picture this program can read";
    return {};
  }
  return image;
}

QIcon LoadIconFile(const std::string& path) {
  const QImage image = LoadPictureFile(path);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace orx
