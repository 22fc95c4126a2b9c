// The canvas picture and its PNG export: sizes follow the scale, colours
// keep their byte order, a saved picture reads back pixel for pixel, and a
// failed save says why and leaves any earlier file alone.
#include "render/RenderImage.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace orx {
namespace {

// Owns a fresh directory under the system temp folder for one test and deletes it with everything
// in it when the test ends. If mkdtemp fails, m_path stays empty and the destructor removes
// nothing.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orx-render-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so pattern holds the
    // real directory name only when the call succeeds.
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~ScratchDir() {
    // The error_code overload of remove_all reports failure through ec instead of throwing, which
    // keeps the destructor from throwing.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

TEST(QtPainterCanvasImage, SizeFollowsTheScaleAndBackgroundFillsIt) {
  // The base canvas is 384 x 128 pixels, multiplied by the scale; scale 3, for example, gives 1152
  // x 384.
  for (int scale : {1, 3, kMaxCanvasScale}) {
    const QImage image = NewCanvasImage(scale, MakeColor(0x10, 0x20, 0x30));
    ASSERT_FALSE(image.isNull()) << scale;
    EXPECT_EQ(image.width(), 384 * scale);
    EXPECT_EQ(image.height(), 128 * scale);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // Both opposite corners are checked, so the background must fill the whole image and not just
    // the origin.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x10, 0x20, 0x30));
    EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(0x10, 0x20, 0x30));
  }
}

TEST(QtPainterCanvasImage, ScaleOutOfRangeGivesNoImage) {
  // Zero, negative, one past the limit and a huge value must each give a null image; the streamed
  // scale names the failing case.
  for (int scale : {0, -1, kMaxCanvasScale + 1, 1 << 20}) EXPECT_TRUE(NewCanvasImage(scale, 0).isNull()) << scale;
}

TEST(QtPainterSavePng, SavedPictureReadsBackUnchangedAndReplacesTheOldFile) {
  ScratchDir dir;
  const std::string path = dir.File("canvas.png");
  // A file with text already sits at the path, so the test shows that SavePng replaces it.
  std::ofstream(path) << "old contents";
  QImage image = NewCanvasImage(1, MakeColor(255, 255, 255));
  // Draws a diagonal that wraps every 128 rows, with red rising and blue falling along x, so a
  // channel swap or a shifted row would break the comparison. For x = 300: red 44, blue 211, row
  // 44.
  for (int x = 0; x < 384; ++x) image.setPixel(x, x % 128, qRgb(x & 0xFF, 0, 255 - (x & 0xFF)));
  std::string error;
  ASSERT_TRUE(SavePng(image, path, &error)) << error;
  // The format is named explicitly, so Qt does not pick a reader from the file extension.
  QImage back(QString::fromStdString(path), "PNG");
  ASSERT_FALSE(back.isNull());
  // The loaded PNG may come back in another pixel format, so it is converted to RGB32 before being
  // compared with the original.
  EXPECT_TRUE(back.convertToFormat(QImage::Format_RGB32) == image);
}

TEST(QtPainterSavePng, FailuresAreReportedAndLeaveOldFilesAlone) {
  ScratchDir dir;
  const std::string keep = dir.File("keep.png");
  std::ofstream(keep) << "old contents";
  std::string error;
  // A null image must fail and leave a message in error.
  EXPECT_FALSE(SavePng(QImage(), keep, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(SavePng(NewCanvasImage(1, 0), dir.File("no-such-folder/canvas.png"), &error));
  // The message must name the missing folder, so the user can see which part of the path was
  // wrong.
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  // An empty path must fail even when the caller passes no error string.
  EXPECT_FALSE(SavePng(NewCanvasImage(1, 0), "", nullptr));  // no error text wanted
  // After all three failures, the earlier file must still hold its original text.
  std::ifstream in(keep);
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contents, "old contents");
}

}  // namespace
}  // namespace orx
