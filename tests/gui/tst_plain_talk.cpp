// What the editor tells: opening a project that cannot be opened gives one
// message that says so and names the file, and the project on screen stays
// as it was; About tells the version.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "app/DialogRunner.h"
#include "canvas/CanvasWidget.h"
#include "comm/CConfirmPasswordDlg.h"
#include "editor/CSCREEN.h"
#include "tags/CScreenData.h"
#include "tags/CTag.h"

using namespace orx;
using namespace orx::test;

// Each private slot runs as one test case under QTEST_MAIN; the failure test runs once for each
// row its _data slot adds, and every case builds its own FrameWorld, so no state carries over
// between cases.
class TestPlainTalk : public QObject {
  Q_OBJECT

 private slots:
  void eachFailureIsToldAndNamesTheFile_data();
  void eachFailureIsToldAndNamesTheFile();
  void aboutTellsTheVersion();
  void dialogsKeepTheirTitlesWhole();
  void aLockedTagShowsALockMark();
};

// The lock mark's ink in the top right corner of a tag's rectangle.
static int LockInk(const QImage& shown, const Rect& r) {
  // Counts the pixels that exactly match the mark's colour in a corner window of at most 9 by 9:
  // with left 10, right 50 and top 20 it scans x 41 to 49 and y 20 to 28, clipped to the image's
  // size.
  int count = 0;
  for (int y = r.top; y < std::min(r.top + 9, shown.height()); ++y)
    for (int x = std::max(r.left, r.right - 9); x < std::min(r.right, shown.width()); ++x)
      if (shown.pixel(x, y) == qRgb(176, 64, 0)) ++count;
  return count;
}

void TestPlainTalk::aLockedTagShowsALockMark() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  w.frame->show();
  CanvasWidget* canvas = w.View().Canvas();
  CScreenData* screen = canvas->Screen().GetScreen();
  QVERIFY(screen && screen->Tags().size() >= 2);
  CTag* locked = screen->Tags()[0];
  CTag* free = screen->Tags()[1];
  // Clearing the selection leaves the lock as the only change between the two grabs.
  screen->ClearSelection();
  // The rectangles are normalized so that left is below right and top is below bottom, which
  // LockInk's loops need in order to scan anything.
  const Rect lockedRect = locked->EditorRect().Normalized();
  const Rect freeRect = free->EditorRect().Normalized();
  // Converting to RGB32 gives opaque pixels, so pixel() can match the opaque qRgb colour exactly.
  auto shown = [&] { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  QCOMPARE(LockInk(shown(), lockedRect), 0);
  locked->SetLocked(true);
  // The canvas is invalidated after the lock changes so that the next grab draws the mark.
  canvas->InvalidateClient(true);
  const QImage after = shown();
  QVERIFY(LockInk(after, lockedRect) > 10);
  QCOMPARE(LockInk(after, freeRect), 0);
}

// A dialog run by the editor has no minimise or maximise button and is wide
// enough for its title, however narrow its fields are.
void TestPlainTalk::dialogsKeepTheirTitlesWhole() {
  RecordingPrompt prompt;
  QDialog bare;
  // The bare dialog asks for both buttons, so the flag checks below show that running it removes
  // them.
  bare.setWindowFlags(bare.windowFlags() | Qt::WindowMinMaxButtonsHint);
  bare.setWindowTitle("[ Function Key F1 ]");
  CConfirmPasswordDlg confirm(prompt);
  for (QDialog* dialog : {&bare, static_cast<QDialog*>(&confirm)}) {
    int widthWhenRun = 0;
    Qt::WindowFlags flagsWhenRun;
    RunDialog(
        [&](QDialog& d) {
          widthWhenRun = d.minimumWidth();
          flagsWhenRun = d.windowFlags();
          return int(QDialog::Rejected);
        },
        *dialog);
    const int title = QFontMetrics(dialog->font()).horizontalAdvance(dialog->windowTitle());
    // The minimum width must exceed the title's text width by more than 100 pixels, so a title 150
    // pixels wide needs at least 251.
    QVERIFY2(widthWhenRun > title + 100, qPrintable(dialog->windowTitle()));
    QVERIFY(!(flagsWhenRun & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flagsWhenRun & Qt::WindowMaximizeButtonHint));
  }
  QCOMPARE(confirm.windowTitle(), QString("Confirm Password"));
}

void TestPlainTalk::aboutTellsTheVersion() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.frame->ExecuteCommand(kCmdAppAbout));
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  // The adjacent literals join into one string, so the About text must hold "Version " followed
  // directly by the test build's version.
  QVERIFY2(w.prompt.boxes[0].text.find("Version " ORX_TEST_VERSION) != std::string::npos, w.prompt.boxes[0].text.c_str());
}

void TestPlainTalk::eachFailureIsToldAndNamesTheFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("firstLine");
  QTest::addColumn<QString>("reason");  // a part of the text after the first line
  // Rows whose file exists but can't be used share this fixed first line, and the other rows carry
  // %1 for the path.
  const QString damaged = "Cannot read this file.";
  QTest::newRow("missing") << "missing" << "cannot open the file[%1]" << "does not exist";
  QTest::newRow("a folder") << "folder" << "cannot open the file[%1]" << "folder";
  QTest::newRow("shorter than the header") << "short" << damaged << "compatible";
  QTest::newRow("empty") << "empty" << damaged << "compatible";
  QTest::newRow("damaged header") << "damaged" << damaged << "compatible";
}

void TestPlainTalk::eachFailureIsToldAndNamesTheFile() {
  QFETCH(QString, kind);
  QFETCH(QString, firstLine);
  QFETCH(QString, reason);
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const size_t screens = w.doc->ScreenCount();
  QVERIFY(screens > 0);
  const std::string openPath = w.doc->PathName();

  const QString dir = QString::fromStdString(w.install.Dir());
  const QString path = dir + "/" + kind + ".OEP";
  const QByteArray sample = FrameWorld::ReadAll(w.SamplePath());
  QFile file(path);
  // The folder row makes a directory with the project's name and the missing row leaves nothing
  // there. The empty row writes zero bytes, the short row keeps the sample's first 60 bytes, and
  // the damaged row swaps the first 4 bytes for XXXX and keeps the length.
  if (kind == "folder") {
    QVERIFY(QDir(dir).mkdir(kind + ".OEP"));
  } else if (kind != "missing") {
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == "short") file.write(sample.left(60));
    if (kind == "damaged") file.write(QByteArray("XXXX") + sample.mid(4));
    file.close();
  }

  w.prompt.Clear();
  w.prompt.answers.push_back(GuiPrompt::kNo);  // the sample's changes are not saved
  QVERIFY(!w.frame->OpenProject(path));
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  const QString text = QString::fromStdString(w.prompt.boxes[0].text);
  // For the missing row, the message must begin with "cannot open the file[" followed by the
  // folder, "/missing.OEP" and "]".
  const QString expectedStart = firstLine.contains("%1") ? firstLine.arg(path) : firstLine;
  QVERIFY2(text.startsWith(expectedStart), qPrintable(text));
  QVERIFY2(text.contains(path), qPrintable(text));
  QVERIFY2(text.contains(reason), qPrintable(text));
  // What was open stays open.
  QCOMPARE(w.doc->ScreenCount(), screens);
  QCOMPARE(w.doc->PathName(), openPath);
}

QTEST_MAIN(TestPlainTalk)
#include "tst_plain_talk.moc"
