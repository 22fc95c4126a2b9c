// The panel front view on an installation whose GUI.INI and front picture
// the test writes itself, so the keys and colours checked are known here.
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "canvas/COPU.h"
#include "canvas/CanvasWidget.h"
#include "common/PictureFile.h"
#include "base/ProgramDir.h"
#include "common/QtClipboardHost.h"
#include "editor/CRCManager.h"
#include "project/COrbisDoc.h"

using namespace orx;

namespace {

// F1 and F2 side by side, a third key overlapping both (the first key in
// the file wins where they overlap) and a fourth written inside out.
const char kGuiIni[] =
    "[OPU_HARDWARE_IMAGE]\n"
    "IMAGEFILE=front.bmp\n"
    "LEFT=0\nTOP=0\nRIGHT=420\nBOTTOM=200\n"
    "NUMBER_OF_FUNCTIONKEY=4\n"
    "[FUNCTIONKEY1]\nLEFT=10\nTOP=150\nRIGHT=50\nBOTTOM=180\n"
    "[FUNCTIONKEY2]\nLEFT=60\nTOP=150\nRIGHT=100\nBOTTOM=180\n"
    "[FUNCTIONKEY3]\nLEFT=40\nTOP=140\nRIGHT=70\nBOTTOM=190\n"
    "[FUNCTIONKEY4]\nLEFT=200\nTOP=150\nRIGHT=150\nBOTTOM=180\n"
    "[SCREEN]\nLEFT=10\nTOP=10\nRIGHT=394\nBOTTOM=138\n";

// The picture that StartWithPicture writes is one flat colour, so any grabbed pixel that is not a
// highlight frame must equal it; the highlight tests use it to tell picture from frame.
const QColor kPictureColour(10, 20, 30);

// Builds a fully opaque QColor from the three channels, so the application's focus colour can be
// QCOMPAREd with pixels read from a grab.
QColor ToQColor(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// Sends the move synchronously with no button held, so the widget handles it as a plain hover and
// HighlightedKey can be read right after the call without running the event loop.
void MoveMouse(QWidget* widget, QPoint pos) {
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// Delivers a context-menu event of reason Mouse directly instead of a right-button press, so the
// widget's menu handling is reached the same way on every platform; the global point is what
// popupRequested is later compared with.
void RightClick(QWidget* widget, QPoint pos) {
  QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
  QApplication::sendEvent(widget, &menu);
}

// True only when the file opened and every byte was written; Truncate makes a rewrite replace the
// old contents rather than extend them.
bool WriteFile(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// Each test slot builds its own World through Start, and cleanup tears it down again; QtTest calls
// cleanup after every test function and after every data row, so no state carries over between
// tests.
class TestFrontView : public QObject {
  Q_OBJECT

  struct World {
    test::TestInstallation installation;
    AppHost host;
    AppContext app;
    test::RecordingPrompt prompt;
    QtClipboardHost clipboard;
    // Held by pointer so cleanup can destroy the view before the application context is shut down.
    std::unique_ptr<COPU> opu;
  };
  // Null before the first Start and after cleanup, which is why cleanup checks it.
  std::unique_ptr<World> w;

  // Writes GUI.INI and, when given, the picture's bytes, then starts.
  bool Start(const QByteArray& guiIni, const QByteArray* picture) {
    w = std::make_unique<World>();
    // The installation directory must exist before anything is written into it.
    if (!w->installation.ok()) return false;
    if (!WriteFile(w->installation.Path("GUI.INI"), guiIni)) return false;
    // Removing any earlier front.bmp means a null picture pointer really leaves the installation
    // without a picture, as the "missing" row needs.
    QFile::remove(QString::fromStdString(w->installation.Path("front.bmp")));
    if (picture && !WriteFile(w->installation.Path("front.bmp"), *picture)) return false;
    // Both files are written before Startup runs and before COPU is built, so whichever of them
    // reads the installation sees the test's contents.
    if (!w->app.Startup(w->host, w->installation.Dir())) return false;
    w->opu = std::make_unique<COPU>(w->app, w->prompt, w->clipboard);
    w->opu->show();
    // Waiting for exposure makes grab() and mapToGlobal work on a shown, laid-out widget; a false
    // return fails the caller's QVERIFY.
    return QTest::qWaitForWindowExposed(w->opu.get());
  }

  bool StartWithPicture() {
    // 420 by 200 matches RIGHT and BOTTOM of the OPU_HARDWARE_IMAGE section in kGuiIni, whose LEFT
    // and TOP are 0.
    QImage image(420, 200, QImage::Format_RGB32);
    image.fill(kPictureColour);
    QByteArray bytes;
    {
      // The buffer lives in its own scope, so it is gone before bytes is handed on.
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!image.save(&buffer, "BMP")) return false;
    }
    return Start(QByteArray(kGuiIni), &bytes);
  }

  COPU* opu() { return w->opu.get(); }
  // QRect::center is computed from the inclusive right and bottom edges: for KeyRect(1) =
  // (60,150,40,30) it gives (79,164).
  QPoint Centre(int key) { return opu()->KeyRect(key).center(); }

 private slots:
  // The view goes first because it was built on the application context; Shutdown then runs while
  // the host is still alive.
  void cleanup() {
    if (w) {
      w->opu.reset();
      w->app.Shutdown(w->host);
    }
    w.reset();
  }

  void readsThePictureKeysAndCanvasPlace() {
    QVERIFY(StartWithPicture());
    QVERIFY(opu()->HasPicture());
    QCOMPARE(opu()->KeyCount(), 4);
    // Index 1 is FUNCTIONKEY2: LEFT 60 and RIGHT 100 give width 40, TOP 150 and BOTTOM 180 give
    // height 30, so the INI's right and bottom values are exclusive.
    QCOMPARE(opu()->KeyRect(1), QRect(60, 150, 40, 30));
    QVERIFY(opu()->Canvas());
    // The canvas must be the view's first child.
    QCOMPARE(opu()->children().value(0), static_cast<QObject*>(opu()->Canvas()));
    // From SCREEN 10,10,394,138: 394 - 10 = 384 wide and 138 - 10 = 128 high.
    QCOMPARE(opu()->Canvas()->geometry(), QRect(10, 10, 384, 128));
    // (300,190) lies below the screen rectangle and outside every key, so it shows the bare
    // picture.
    QCOMPARE(opu()->grab().toImage().pixelColor(300, 190), kPictureColour);
  }

  // The installation's 24-bit BMP pictures are copied row by row; the result
  // is Qt's own reading of the same file, dot for dot, whichever way the rows
  // run and whatever padding they carry. A header that does not add up goes
  // to Qt's reader as before.
  void plainBmpReadsAsQtReadsIt() {
    // Every case writes to the same file in one temporary directory, which is removed when dir
    // goes out of scope.
    QTemporaryDir dir;
    // Builds a minimal 24-bit BMP: a 14-byte file header and a 40-byte info header (54 bytes in
    // all), then rows padded to 4 bytes; a negative height marks rows stored top to bottom.
    auto bmp = [](int width, int height, bool topDown) {
      // Rounds the row up to a multiple of 4: width 5 gives 15 bytes and stride 16, width 1 gives
      // 3 bytes and stride 4.
      const int stride = (width * 3 + 3) & ~3;
      QByteArray b(54 + stride * height, '\0');
      // Writes v little-endian at byte offset at.
      auto put32 = [&b](int at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
      };
      b[0] = 'B';
      b[1] = 'M';
      // Offsets 2, 10, 14, 18, 22, 26 and 28 hold the file size, pixel data offset, info header
      // size, width, height, planes and bits per pixel.
      put32(2, static_cast<int32_t>(b.size()));
      put32(10, 54);
      put32(14, 40);
      put32(18, width);
      put32(22, topDown ? -height : height);
      b[26] = 1;
      b[28] = 24;
      // Every byte, padding included, gets a value from its column and row, so a reader that takes
      // padding for pixels or runs the rows the wrong way produces a different picture.
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) b[54 + y * stride + x] = static_cast<char>((x * 7 + y * 13) & 0xFF);
      return b;
    };
    const struct {
      int width, height;
      bool topDown;
      // Widths 1, 2, 3, 5, 7 and 8 give 1, 2, 3, 1, 3 and 0 padding bytes per row; the last two
      // cases cut 1 byte from a 4-row file and 30 from a 9-row one.
      int cut;  // bytes taken off the end
    } cases[] = {{1, 1, false, 0}, {2, 3, false, 0}, {3, 2, true, 0}, {5, 4, false, 0}, {8, 7, true, 0},
                 {5, 4, false, 1}, {7, 9, true, 30}};
    for (const auto& c : cases) {
      QByteArray bytes = bmp(c.width, c.height, c.topDown);
      bytes.chop(c.cut);
      const QString path = dir.filePath(QStringLiteral("p.bmp"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
      file.close();
      const QImage ours = LoadPictureFile(path.toStdString());
      const QImage qt = QImage::fromData(bytes);
      // Both readers must agree on whether the bytes are a picture at all, cut files included.
      QCOMPARE(ours.isNull(), qt.isNull());
      // Qt leaves the rows a cut file lacks undefined: only the size is
      // compared there.
      if (qt.isNull()) continue;
      // A cut file that Qt still reads must at least come back with the same size.
      QCOMPARE(ours.size(), qt.size());
      if (c.cut > 0) continue;
      // Both sides are converted to RGB32 so that only the dots are compared, not the format each
      // reader chose.
      const QImage a = ours.convertToFormat(QImage::Format_RGB32);
      const QImage b = qt.convertToFormat(QImage::Format_RGB32);
      QCOMPARE(a.size(), b.size());
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
          QVERIFY2(a.pixel(x, y) == b.pixel(x, y),
                   qPrintable(QStringLiteral("%1x%2 cut %3 at %4,%5: %6 %7")
                                  .arg(c.width).arg(c.height).arg(c.cut).arg(x).arg(y)
                                  .arg(a.pixel(x, y), 0, 16).arg(b.pixel(x, y), 0, 16)));
    }
    // The panel front of the installation.
    const std::string front = ProgramDir() + "/ORX_PANEL.bmp";
    // The installation's own front picture must also read exactly as Qt reads it.
    QFile panel(QString::fromStdString(front));
    QVERIFY(panel.open(QIODevice::ReadOnly));
    const QImage qt = QImage::fromData(panel.readAll());
    QVERIFY(!qt.isNull());
    // QImage equality checks the size and every pixel, so this compares the whole picture at once.
    QCOMPARE(LoadPictureFile(front).convertToFormat(QImage::Format_RGB32), qt.convertToFormat(QImage::Format_RGB32));
  }

  // PNG and BMP files go straight to Qt's reader for their format; what is
  // read is what Qt's general reader makes of the same bytes, and a file
  // whose first bytes promise a format it does not keep is still no picture.
  void picturesNamedByTheirFirstBytes() {
    QTemporaryDir dir;
    // An 8-bit indexed picture with three colours, so its BMP encoding is not the 24-bit kind the
    // row copy handles.
    QImage indexed(5, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(200, 10, 30), qRgb(255, 255, 255)});
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
    // A half-transparent fill, so the PNG carries alpha that the read must keep to equal Qt's
    // reading.
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 128));
    auto encoded = [](const QImage& image, const char* format) {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, format);
      return bytes;
    };
    const struct {
      const char* name;
      QByteArray bytes;
      bool picture;
    } cases[] = {
        {"png with alpha", encoded(argb, "PNG"), true},
        {"8-bit bmp", encoded(indexed, "BMP"), true},
        {"png signature, then nothing", QByteArray("\x89PNG\r\n\x1a\n", 8), false},
        {"bmp magic, then text", QByteArray("BM this is no picture"), false},
        {"a picture without a name", encoded(argb, "XPM"), true},
    };
    for (const auto& c : cases) {
      // The file has no extension, so the format can only come from its bytes.
      const QString path = dir.filePath(QStringLiteral("picture"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.bytes);
      file.close();
      std::string reason;
      const QImage ours = LoadPictureFile(path.toStdString(), &reason);
      // The case name is the failure message, so a failing check says which case it was.
      QVERIFY2(ours.isNull() != c.picture, c.name);
      if (!c.picture) {
        // Every rejected file in these cases gives this same reason text.
        QCOMPARE(reason, std::string("not a picture this program can read"));
        continue;
      }
      // Must equal Qt's general reader on the same bytes, including the XPM case, which starts
      // with neither signature.
      QCOMPARE(ours, QImage::fromData(c.bytes));
    }
  }

  void keyHitTesting_data() {
    // Each row gives a point in view coordinates and the key index KeyAt must return, -1 for no
    // key.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("key");
    QTest::newRow("F1 top-left corner") << QPoint(10, 150) << 0;
    // F1 covers x 10..49 and y 150..179, so (49,179) is its last unit.
    QTest::newRow("F1 last unit") << QPoint(49, 179) << 0;
    // x = 50 is F1's RIGHT and so outside it, but it lies inside the third key (x 40..69, y
    // 140..189), hence 2.
    QTest::newRow("F1 right edge is outside") << QPoint(50, 160) << 2;
    // (45,160) is inside both F1 and the third key; F1 is earlier in the file.
    QTest::newRow("overlap goes to the first key") << QPoint(45, 160) << 0;
    // (65,160) is inside both F2 (x 60..99) and the third key; F2, index 1, is earlier.
    QTest::newRow("overlap with F2") << QPoint(65, 160) << 1;
    // y = 145 is above F1, which starts at 150, but inside the third key's 140..189.
    QTest::newRow("third key alone") << QPoint(45, 145) << 2;
    // Key four has LEFT 200 beyond RIGHT 150; a point between the two still hits nothing.
    QTest::newRow("inside-out key never hits") << QPoint(175, 160) << -1;
    // y = 180 is F1's BOTTOM and so outside it, and x = 20 is left of the third key.
    QTest::newRow("below F1") << QPoint(20, 180) << -1;
    QTest::newRow("nowhere") << QPoint(300, 10) << -1;
  }
  void keyHitTesting() {
    QFETCH(QPoint, point);
    QFETCH(int, key);
    // Each data row starts a fresh world, which cleanup tears down after the row.
    QVERIFY(StartWithPicture());
    QCOMPARE(opu()->KeyAt(point), key);
  }

  void highlightMovesFromF1ToF2() {
    QVERIFY(StartWithPicture());
    // The expected focus colour comes from the application's own colour table.
    const QColor focus = ToQColor(w->app.Colors().GetColor(EditorColor::kFocus));
    const QRect f1 = opu()->KeyRect(0), f2 = opu()->KeyRect(1);

    MoveMouse(opu(), Centre(0));
    QCOMPARE(opu()->HighlightedKey(), 0);
    QImage shot = opu()->grab().toImage();
    // The frame is two units thick: the corner and the next diagonal unit are in the focus colour,
    // and the third unit is picture again.
    QCOMPARE(shot.pixelColor(f1.topLeft()), focus);
    QCOMPARE(shot.pixelColor(f1.left() + 1, f1.top() + 1), focus);
    QCOMPARE(shot.pixelColor(f1.left() + 2, f1.top() + 2), kPictureColour);
    // Only the hovered key gets a frame.
    QCOMPARE(shot.pixelColor(f2.topLeft()), kPictureColour);

    // (80,165) lies inside F2 and outside the third key, so the highlight moves to index 1 and F1
    // is repainted without its frame.
    MoveMouse(opu(), QPoint(80, 165));
    QCOMPARE(opu()->HighlightedKey(), 1);
    shot = opu()->grab().toImage();
    QCOMPARE(shot.pixelColor(f1.topLeft()), kPictureColour);
    QCOMPARE(shot.pixelColor(f2.topLeft()), focus);
    // right() and bottom() are F2's last inside units (99,179), so the frame reaches that corner
    // too.
    QCOMPARE(shot.pixelColor(f2.right(), f2.bottom()), focus);

    // Outside every key there is no highlight, and F2's frame is gone.
    MoveMouse(opu(), QPoint(300, 190));
    QCOMPARE(opu()->HighlightedKey(), -1);
    QCOMPARE(opu()->grab().toImage().pixelColor(f2.topLeft()), kPictureColour);
  }

  void doubleClickOnAKeyAsksToAssignIt() {
    QVERIFY(StartWithPicture());
    QSignalSpy assign(opu(), &COPU::assignKeyRequested);
    // Centre(1) = (79,164) lies inside F2 only, so the request carries index 1 and the view keeps
    // it as KeyIndex.
    QTest::mouseDClick(opu(), Qt::LeftButton, Qt::NoModifier, Centre(1));
    QCOMPARE(assign.count(), 1);
    QCOMPARE(assign.at(0).at(0).toInt(), 1);
    QCOMPARE(opu()->KeyIndex(), 1);

    // A double-click outside every key sends no second signal and resets KeyIndex to -1.
    QTest::mouseDClick(opu(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 190));
    QCOMPARE(assign.count(), 1);
    QCOMPARE(opu()->KeyIndex(), -1);
  }

  void rightClickOutsideTheKeysShowsNoMenu() {
    QVERIFY(StartWithPicture());
    QSignalSpy popups(opu(), &COPU::popupRequested);
    // Centre(0) = (29,164) lies inside F1 only.
    RightClick(opu(), Centre(0));
    QCOMPARE(popups.count(), 1);
    // The signal carries two integers, checked as given, and then the click point in global
    // coordinates.
    QCOMPARE(popups.at(0).at(0).toInt(), 103);
    QCOMPARE(popups.at(0).at(1).toInt(), 1);
    QCOMPARE(popups.at(0).at(2).toPoint(), opu()->mapToGlobal(Centre(0)));
    // The right-click also sets the remembered key, here F1.
    QCOMPARE(opu()->KeyIndex(), 0);

    // Outside every key no popup is requested and KeyIndex drops to -1.
    RightClick(opu(), QPoint(300, 190));
    QCOMPARE(popups.count(), 1);
    QCOMPARE(opu()->KeyIndex(), -1);
  }

  void missingOrDamagedPictureLeavesTheViewBlank_data() {
    // Each row says whether front.bmp is written and with what bytes.
    QTest::addColumn<bool>("writePicture");
    QTest::addColumn<QByteArray>("picture");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("not a bitmap") << true << QByteArray("this is not a picture");
    // A header that claims a 60000 x 60000 picture with almost no data.
    QByteArray huge("BM", 2);
    huge.append(QByteArray::fromHex("36000000" "00000000" "36000000" "28000000"
                                    "60ea0000" "60ea0000" "0100" "1800" "00000000" "00000000"
                                    "130b0000" "130b0000" "00000000" "00000000"));
    // Sixteen 0xFF bytes are all the pixel data that follows the header.
    huge.append(QByteArray(16, '\xff'));
    QTest::newRow("lying header") << true << huge;
  }
  void missingOrDamagedPictureLeavesTheViewBlank() {
    QFETCH(bool, writePicture);
    QFETCH(QByteArray, picture);
    // With nullptr, front.bmp is absent because Start removes it first.
    QVERIFY(Start(QByteArray(kGuiIni), writePicture ? &picture : nullptr));
    QVERIFY(!opu()->HasPicture());
    // The keys come from GUI.INI alone, so all four are read even without a picture.
    QCOMPARE(opu()->KeyCount(), 4);
    QVERIFY(!opu()->grab().isNull());

    // The canvas still edits.
    COrbisDoc doc(w->app);
    // A document with one screen is attached to the canvas to check that editing works without a
    // picture.
    CScreenData* screen = nullptr;
    // The test expects 0 from AddScreen and the new screen through the out pointer.
    QCOMPARE(doc.AddScreen(1, &screen), 0);
    CanvasWidget* canvas = opu()->Canvas();
    canvas->SetDocument(&doc);
    canvas->Screen().SetScreen(screen);
    // The command id is passed as given; after it, one click on the canvas must add exactly one
    // tag to the screen.
    QVERIFY(canvas->ExecuteCommand(32805));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    QCOMPARE(screen->TagCount(), size_t{1});
    // Detached before doc goes out of scope at the end of the function.
    canvas->SetDocument(nullptr);
  }

  void withoutAUsableHardwareDescriptionTheCanvasStillWorks_data() {
    QTest::addColumn<QByteArray>("guiIni");
    QTest::addColumn<int>("keys");
    // A file holding only a comment line has no sections and so no keys.
    QTest::newRow("empty file") << QByteArray("; nothing here\n") << 0;
    // Rectangles built from the extremes of a 32-bit int; one key is still counted, yet KeyAt at
    // (10,10) must return -1 for it.
    QTest::newRow("absurd rectangles")
        << QByteArray("[OPU_HARDWARE_IMAGE]\nLEFT=-2147483648\nRIGHT=2147483647\nNUMBER_OF_FUNCTIONKEY=1\n"
                      "[FUNCTIONKEY1]\nLEFT=-2147483648\nTOP=-2147483648\nRIGHT=2147483647\nBOTTOM=2147483647\n"
                      "[SCREEN]\nLEFT=-2147483648\nTOP=0\nRIGHT=2147483647\nBOTTOM=100000000\n")
        << 1;
  }
  void withoutAUsableHardwareDescriptionTheCanvasStillWorks() {
    QFETCH(QByteArray, guiIni);
    QFETCH(int, keys);
    // Neither row writes a picture.
    QVERIFY(Start(guiIni, nullptr));
    QCOMPARE(opu()->KeyCount(), keys);
    QCOMPARE(opu()->KeyAt(QPoint(10, 10)), -1);
    QVERIFY(!opu()->HasPicture());
    // No "SCREEN" rectangle: the canvas still has the display's size.
    QCOMPARE(opu()->Canvas()->size(), QSize(384, 128));
    QSignalSpy popups(opu(), &COPU::popupRequested);
    // (5,5) lies on no key, so no popup is requested.
    RightClick(opu(), QPoint(5, 5));
    QCOMPARE(popups.count(), 0);
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot.
QTEST_MAIN(TestFrontView)
#include "tst_front_view.moc"
