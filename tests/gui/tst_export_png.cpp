// Export Screen as PNG: the shown screen at the chosen scale, the same
// picture the command line's render draws; Cancel writes nothing; a file
// that cannot be written is told.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSpinBox>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "dialogs/CExportPngDlg.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "tags/CScreenData.h"
#include "tags/Geometry.h"
#include "tags/ScreenRenderer.h"

using namespace orx;
using namespace orx::test;

class TestExportPng : public QObject {
  Q_OBJECT

 private slots:
  void theShownScreenAtTheChosenScale();
  void cancelWritesNothing();
  void aFileThatCannotBeWrittenIsTold();
};

namespace {

// Answers the scale dialog with `scale`, or cancels it when 0.
void AnswerScale(FrameWorld& w, int scale) {
  w.dialogs = [scale](QDialog& d) {
    auto* dialog = qobject_cast<CExportPngDlg*>(&d);
    if (dialog == nullptr || scale == 0) return int(QDialog::Rejected);
    dialog->ScaleField()->setValue(scale);
    dialog->accept();
    return dialog->result();
  };
}

}  // namespace

void TestExportPng::theShownScreenAtTheChosenScale() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QVERIFY(w.frame->IsCommandEnabled(kCmdFileExportPng));
  QTemporaryDir dir;
  w.nextPath = dir.filePath("picture");  // the extension is added
  AnswerScale(w, 3);
  QVERIFY(w.frame->ExecuteCommand(kCmdFileExportPng));
  const QImage written(dir.filePath("picture.png"));
  QCOMPARE(written.size(), QSize(kCanvasWidth * 3, kCanvasHeight * 3));

  // The picture the command line draws of the same screen.
  const TagEnvironment& env = w.app.TagEnv();
  QImage expected = NewCanvasImage(3, env.colors.back);
  {
    QPainter qp(&expected);
    qp.scale(3, 3);
    QtPainter painter(qp);
    PaintScreen(painter, *w.View().ShownScreen(), env, ScreenPaintOptions{});
  }
  QCOMPARE(written.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
  // Not a blank picture: the sample's first screen has tags.
  QVERIFY(!w.View().ShownScreen()->Tags().empty());
  const QRgb background = expected.pixel(0, 0);
  int drawn = 0;
  for (int y = 0; y < written.height(); ++y)
    for (int x = 0; x < written.width(); ++x) drawn += written.pixel(x, y) != background;
  QVERIFY(drawn > 100);
}

void TestExportPng::cancelWritesNothing() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  w.nextPath = dir.filePath("never.png");
  AnswerScale(w, 0);
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileExportPng));
  AnswerScale(w, 2);
  w.nextPath.clear();  // the file chooser cancelled
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileExportPng));
  QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TestExportPng::aFileThatCannotBeWrittenIsTold() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("folder.png"));
  w.nextPath = dir.filePath("folder.png");
  AnswerScale(w, 1);
  w.prompt.Clear();
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileExportPng));
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  QVERIFY2(w.prompt.boxes[0].text.rfind("The screen could not be exported.\n", 0) == 0, w.prompt.boxes[0].text.c_str());
  QCOMPARE(w.prompt.boxes[0].icon, GuiPrompt::kIconWarning);
}

QTEST_MAIN(TestExportPng)
#include "tst_export_png.moc"
