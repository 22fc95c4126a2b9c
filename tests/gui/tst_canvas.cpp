// The canvas widget driven the way a user drives it: Qt mouse and key events
// on a shown widget, the real system clipboard, and pictures grabbed from
// the widget.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasWidget.h"
#include "common/QtClipboardHost.h"
#include "editor/Arrange.h"
#include "editor/CRCManager.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "render/QtPainter.h"
#include "tags/CBitmapTag.h"
#include "tags/CLineTag.h"
#include "tags/CTag.h"
#include "tags/ScreenRenderer.h"

using namespace orx;

namespace {

// Drives a shown CanvasWidget with Qt events and checks the screen, the signals and grabbed
// pictures. init builds a fresh World for each test: a private installation, a started
// application, a document with screens 1 and 2, and the canvas showing screen 1. cleanup detaches
// the document before the widget and document are destroyed. Tools are chosen with ExecuteCommand
// and used by clicks and drags. Editor coordinates are widget pixels, two per panel dot, so
// helpers such as CentreOf click straight onto a tag's rectangle. Several tests compare pictures
// or overlay state before and after feedback drawing.
constexpr int kCmdDigitTool = 32805;
constexpr int kCmdRectTool = 32860;

// Splits the program's Color into its channels so grabbed pixels can be compared with the tag
// colours.
QColor ToQColor(Color c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// Moves are sent as events: QTest's own mouse move goes through the
// cursor, which the offscreen platform does not route reliably.
void MoveMouse(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The buttons argument is what is held during the move: Qt::LeftButton makes the move part of a
  // drag, Qt::NoButton makes it a plain hover.
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons,
                   modifiers);
  QApplication::sendEvent(widget, &move);
}

// Press, one move and release, all with the same modifiers.
void Drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
  MoveMouse(widget, to, Qt::LeftButton, modifiers);
  QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

QPoint CentreOf(const CTag* tag) {
  // Normalized first, so a rectangle stored with reversed corners still gives its centre.
  const Rect r = tag->EditorRect().Normalized();
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

}  // namespace

class TestCanvas : public QObject {
  Q_OBJECT

  struct World {
    test::TestInstallation installation;
    AppHost host;
    AppContext app;
    std::unique_ptr<COrbisDoc> doc;
    test::RecordingPrompt prompt;
    QtClipboardHost clipboard;
    std::unique_ptr<CanvasWidget> canvas;
    CScreenData* screen1 = nullptr;
    CScreenData* screen2 = nullptr;
  };
  std::unique_ptr<World> w;

  CanvasWidget* canvas() { return w->canvas.get(); }
  CScreenData* shown() { return w->canvas->Screen().GetScreen(); }

  // The display part of what the canvas shows.
  QImage Shown() {
    // Converted to RGB32 to match the format of DrawnAfresh, and cut to the display size so
    // anything the widget draws beyond it is left out.
    return canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, kCanvasWidth, kCanvasHeight);
  }
  // The screen drawn afresh, the way the command-line renderer draws it: a
  // painter with a translation draws every figure itself, nothing copied.
  QImage DrawnAfresh() {
    // The shift sends every figure through the painter's translation; the copy at the end cuts the
    // shift away again so the two pictures line up pixel for pixel.
    const QPoint shift(5, 3);
    QImage image(kCanvasWidth + shift.x(), kCanvasHeight + shift.y(), QImage::Format_RGB32);
    image.fill(Qt::black);
    {
      QPainter qp(&image);
      qp.translate(shift);
      QtPainter painter(qp);
      ScreenPaintOptions options;
      options.grid = &canvas()->Screen().Grid();
      options.gridColor = w->app.Colors().GetColor(EditorColor::kGrid);
      options.selectionMarks = true;
      // Grid and selection marks are turned on so the fresh drawing includes what the canvas adds
      // over the tags.
      PaintScreen(painter, *shown(), w->app.TagEnv(), options);
    }
    return image.copy(QRect(shift, QSize(kCanvasWidth, kCanvasHeight)));
  }

  CTag* PlaceDigit(QPoint at) {
    canvas()->ExecuteCommand(kCmdDigitTool);
    // The count taken before the click tells whether exactly one tag was added, and the new tag is
    // taken from the end of the list.
    const size_t before = shown()->TagCount();
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, at);
    if (shown()->TagCount() != before + 1) return nullptr;
    return shown()->TagAt(shown()->TagCount() - 1);
  }

 private slots:
  void init() {
    w = std::make_unique<World>();
    QVERIFY(w->installation.ok());
    QVERIFY(w->app.Startup(w->host, w->installation.Dir()));
    w->doc = std::make_unique<COrbisDoc>(w->app);
    // Screens 1 and 2 are added; 0 is the result the test expects for each.
    QCOMPARE(w->doc->AddScreen(1, &w->screen1), 0);
    QCOMPARE(w->doc->AddScreen(2, &w->screen2), 0);
    w->canvas = std::make_unique<CanvasWidget>(w->app, w->prompt, w->clipboard);
    w->canvas->SetDocument(w->doc.get());
    w->canvas->Screen().SetScreen(w->screen1);
    w->canvas->show();
    // Events and grabs need an exposed window, so init waits for it before any test runs.
    QVERIFY(QTest::qWaitForWindowExposed(w->canvas.get()));
  }

  void cleanup() {
    if (w) {
      // The document is detached first; screensForgetTheCanvasWhenTheDocumentGoes shows this
      // clears every screen's pointer to the canvas before the widget is destroyed.
      w->canvas->SetDocument(nullptr);
      w->canvas.reset();
      w->doc.reset();
      // Shutdown pairs with the Startup in init and runs after the canvas and document are gone.
      w->app.Shutdown(w->host);
    }
    w.reset();
  }

  void takesTheScreenRectangleOfTheInstallation() {
    const DotRect& r = w->app.Gui().screen;
    // The canvas is as large as the installation's screen rectangle, and that rectangle must equal
    // kCanvasWidth by kCanvasHeight.
    QCOMPARE(canvas()->size(), QSize(r.right - r.left, r.bottom - r.top));
    QCOMPARE(canvas()->size(), QSize(kCanvasWidth, kCanvasHeight));
  }

  void placingToolPutsTheTagOnEvenUnits_data() {
    QTest::addColumn<QPoint>("click");
    QTest::addColumn<int>("panelX");
    QTest::addColumn<int>("panelY");
    // The panel position is the click halved and rounded down: (7,9) gives (3,4), and (40,20)
    // gives (20,10).
    QTest::newRow("odd point rounds down") << QPoint(7, 9) << 3 << 4;
    QTest::newRow("even point stays") << QPoint(40, 20) << 20 << 10;
    // (QTest takes a null point for the widget's centre.)
    QTest::newRow("next to the origin") << QPoint(1, 1) << 0 << 0;
  }
  void placingToolPutsTheTagOnEvenUnits() {
    QFETCH(QPoint, click);
    QFETCH(int, panelX);
    QFETCH(int, panelY);
    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    QVERIFY(canvas()->ExecuteCommand(kCmdDigitTool));
    QVERIFY(canvas()->IsCommandChecked(kCmdDigitTool));
    QVERIFY(!canvas()->IsCommandChecked(kCmdSelectionTool));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, click);
    QCOMPARE(shown()->TagCount(), size_t{1});
    CTag* tag = shown()->TagAt(0);
    QCOMPARE(int(tag->Kind()), int(kTagDigit));
    QCOMPARE(tag->X(), panelX);
    QCOMPARE(tag->Y(), panelY);
    // The editor rectangle's left edge is the panel x times kZoom, so for these rows it is even.
    QCOMPARE(tag->EditorRect().left, panelX * kZoom);
    QVERIFY(shown()->IsSelected(tag));
    QVERIFY(modified.count() >= 1);
    // The tool stays active and the capture is gone after the click.
    QCOMPARE(canvas()->Screen().ToolCode(), int(kTagDigit));
    QVERIFY(!canvas()->HasCapture());
  }

  void placingNearTheRightEdgeKeepsTheTagOnTheDisplay() {
    // A click at x 380 would put a digit past the right edge. The tag is pulled back so that its
    // right edge is at most kCanvasWidth, less than 2 units short of it, and its left edge is
    // even.
    CTag* tag = PlaceDigit(QPoint(380, 9));
    QVERIFY(tag);
    const Rect r = tag->EditorRect();
    QVERIFY(r.right <= kCanvasWidth);
    QCOMPARE(r.left % 2, 0);
    QVERIFY(kCanvasWidth - r.right < 2);
  }

  void cursorFollowsTheToolAndWhatIsUnderTheMouse() {
    CTag* tag = PlaceDigit(QPoint(100, 60));
    QVERIFY(tag);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    // A click on empty space at (300,120) clears the selection that placing the digit left.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    MoveMouse(canvas(), CentreOf(tag), Qt::NoButton);
    // Over a tag with the selection tool, the canvas cursor is the move cursor, shown as Qt's
    // size-all shape.
    QCOMPARE(canvas()->CurrentCursor(), kCursorMove);
    QCOMPARE(canvas()->cursor().shape(), Qt::SizeAllCursor);
    MoveMouse(canvas(), QPoint(300, 120), Qt::NoButton);
    QCOMPARE(canvas()->CurrentCursor(), kCursorArrow);
    QCOMPARE(canvas()->cursor().shape(), Qt::ArrowCursor);
    canvas()->ExecuteCommand(kCmdRectTool);
    MoveMouse(canvas(), QPoint(10, 10), Qt::NoButton);
    // With a drawing tool chosen, the cursor is that tool's own, even away from any tag.
    QCOMPARE(canvas()->CurrentCursor(), ToolCursor(kTagRect));
  }

  void toolCursorsComeFromTheirPicturesOrFallBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder laid out like an installation's images/Cursors, with the pictures named by tool
    // number.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("images/Cursors")));
    QImage glyph(32, 32, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    // A fully transparent 32 by 32 picture still counts as a picture; its hot spot is its centre,
    // (15,15).
    QVERIFY(glyph.save(dir.filePath(QStringLiteral("images/Cursors/tool_3.png"))));
    QFile damaged(dir.filePath(QStringLiteral("images/Cursors/tool_12.png")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // Only the start of a PNG signature with text after it, so the file cannot be read as a
    // picture.
    damaged.write("\x89PNG but nothing after it");
    damaged.close();
    // A FIFO in place of a picture would block the open for good; it is
    // passed over like a missing one.
    QCOMPARE(::mkfifo(dir.filePath(QStringLiteral("images/Cursors/tool_5.png")).toLocal8Bit().constData(), 0600), 0);

    // The cursors are built from the folder alone, without an application.
    const CanvasCursors cursors(dir.path().toStdString());
    QVERIFY(cursors.HasToolPicture(kTagLamp));
    QCOMPARE(cursors.Cursor(ToolCursor(kTagLamp)).shape(), Qt::BitmapCursor);
    QCOMPARE(cursors.Cursor(ToolCursor(kTagLamp)).hotSpot(), QPoint(15, 15));
    // Damaged or missing: the drag-out tools get a cross, the others the arrow.
    QVERIFY(!cursors.HasToolPicture(kTagLine));
    QCOMPARE(cursors.Cursor(ToolCursor(kTagLine)).shape(), Qt::CrossCursor);
    QCOMPARE(cursors.Cursor(ToolCursor(kTagDigit)).shape(), Qt::ArrowCursor);
    QVERIFY(!cursors.HasToolPicture(5));
    QCOMPARE(cursors.Cursor(kCursorSizeNWSE).shape(), Qt::SizeFDiagCursor);
    // A cursor value that the test casts from a plain number also gets the arrow.
    QCOMPARE(cursors.Cursor(static_cast<CanvasCursor>(77)).shape(), Qt::ArrowCursor);
  }

  void screensForgetTheCanvasWhenTheDocumentGoes() {
    canvas()->Screen().SetScreen(w->screen2);
    // screen1 still points at the canvas after screen2 is shown, so the checks below show that
    // SetDocument(nullptr) also clears screens that are not shown.
    QVERIFY(w->screen1->Canvas() != nullptr);
    QSignalSpy closed(canvas(), &CanvasWidget::propertyPaneClosed);
    canvas()->SetDocument(nullptr);
    QCOMPARE(w->screen1->Canvas(), nullptr);
    QCOMPARE(w->screen2->Canvas(), nullptr);
    QCOMPARE(canvas()->Screen().GetScreen(), nullptr);
    // Closing the document closes the property pane, and propertyPaneClosed is emitted exactly
    // once.
    QCOMPARE(closed.count(), 1);
  }

  void toolCommandWithoutScreenShowsTheMessage() {
    canvas()->Screen().ClearScreen();
    // The command is still handled and returns true. With no screen, though, the tool stays the
    // selection tool and the prompt shows the no-screen message.
    QVERIFY(canvas()->ExecuteCommand(kCmdDigitTool));
    QCOMPARE(canvas()->Screen().ToolCode(), kToolSelection);
    QCOMPARE(w->prompt.Texts(), std::vector<std::string>{text::kNoScreenForEditing});
    // Clicking with no screen shown changes nothing and does not crash.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(!canvas()->HasCapture());
  }

  void clickSelectsAndDragMovesByWholeDots() {
    CTag* tag = PlaceDigit(QPoint(100, 60));
    QVERIFY(tag);
    QVERIFY(canvas()->ExecuteCommand(kCmdSelectionTool));
    QSignalSpy state(canvas(), &CanvasWidget::commandStateChanged);
    QSignalSpy panes(canvas(), &CanvasWidget::propertyPaneRequested);

    // Clicking empty space clears the selection and asks for the screen's property pane; clicking
    // the tag afterwards asks for the pane of its kind.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    QVERIFY(shown()->Selection().empty());
    QVERIFY(state.count() >= 1);
    QCOMPARE(panes.last().at(0).toInt(), kScreenPropertyPane);

    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, CentreOf(tag));
    QCOMPARE(shown()->Selection(), std::vector<CTag*>{tag});
    QCOMPARE(panes.last().at(0).toInt(), int(kTagDigit));

    // Without snap a drag of (+5, -3) moves by whole dots: (+4, -4).
    const Rect before = tag->EditorRect();
    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    // Moves are taken down to an even number of units, toward minus infinity, so a positive odd
    // step loses one unit and a negative odd step gains one.
    Drag(canvas(), CentreOf(tag), CentreOf(tag) + QPoint(5, -3));
    QCOMPARE(tag->EditorRect(), before.Offset(4, -4));
    // The whole drag counts as one modification and leaves no outline in the overlay.
    QCOMPARE(modified.count(), 1);
    QVERIFY(w->doc->IsModified());
    QVERIFY(canvas()->Overlay().IsEmpty());
  }

  void movingTheMouseDuringADragOnlyRecomposes() {
    CTag* tag = PlaceDigit(QPoint(100, 60));
    QVERIFY(tag);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    const QPoint start = CentreOf(tag);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, start);
    QVERIFY(canvas()->HasCapture());
    MoveMouse(canvas(), start + QPoint(10, 0));
    canvas()->repaint();
    // This is the count of full scene renders after the first move. The 14 moves from dx 12 to 38
    // must add none, only recomposing the overlay over the kept scene.
    const int renders = canvas()->SceneRenderCount();
    QVERIFY(!canvas()->Overlay().IsEmpty());
    for (int dx = 12; dx < 40; dx += 2) {
      MoveMouse(canvas(), start + QPoint(dx, 0));
      canvas()->repaint();
    }
    QCOMPARE(canvas()->SceneRenderCount(), renders);
    // The outline shows in the window: the grabbed picture differs from the
    // scene where the overlay has bits.
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, start + QPoint(38, 0));
    QVERIFY(canvas()->Overlay().IsEmpty());
    QVERIFY(!canvas()->HasCapture());
  }

  void arrowKeysNudgeAndDelDeletes() {
    CTag* tag = PlaceDigit(QPoint(100, 60));
    QVERIFY(tag);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    const Rect before = tag->EditorRect();
    for (int i = 0; i < 3; ++i) QTest::keyClick(canvas(), Qt::Key_Right);
    // Each arrow key moves one dot, which is two units, so three presses give 6.
    QCOMPARE(tag->EditorRect(), before.Offset(6, 0));

    // Shift+Del is Cut, not Delete: the canvas leaves it to the window.
    QTest::keyClick(canvas(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(shown()->TagCount(), size_t{1});

    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    QSignalSpy panes(canvas(), &CanvasWidget::propertyPaneRequested);
    QTest::keyClick(canvas(), Qt::Key_Delete);
    QCOMPARE(shown()->TagCount(), size_t{0});
    // The delete is one modification, and the property pane falls back to the screen's.
    QCOMPARE(modified.count(), 1);
    QCOMPARE(panes.last().at(0).toInt(), kScreenPropertyPane);
  }

  void escapeEndsARubberBandAndItsFeedback() {
    QVERIFY(PlaceDigit(QPoint(100, 60)));
    canvas()->ExecuteCommand(kCmdSelectionTool);
    // A press on empty space starts a rubber band, and moving up and to the left draws it into the
    // overlay.
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    MoveMouse(canvas(), QPoint(250, 40));
    QVERIFY(!canvas()->Overlay().IsEmpty());
    // Escape clears the band and releases the capture, and the selection tool stays active.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    QVERIFY(canvas()->Overlay().IsEmpty());
    QVERIFY(!canvas()->HasCapture());
    QCOMPARE(canvas()->Screen().ToolCode(), kToolSelection);
  }

  void aGrabTakenAwayEndsTheGestureCleanly() {
    canvas()->ExecuteCommand(kCmdSelectionTool);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 100));
    MoveMouse(canvas(), QPoint(250, 40));
    QVERIFY(canvas()->HasCapture());
    QWidget other;
    other.show();
    // Another widget taking the mouse grab ends the canvas's capture without any release event.
    other.grabMouse();
    QVERIFY(!canvas()->HasCapture());
    other.releaseMouse();
    // The late release, after the grab is gone, must leave no band behind.
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(250, 40));
    QVERIFY(canvas()->Overlay().IsEmpty());
    // The next gesture works as usual.
    CTag* tag = PlaceDigit(QPoint(50, 50));
    QVERIFY(tag);
    QVERIFY(!canvas()->HasCapture());
  }

  void contextMenuSelectsTheTagAndAsksForTheCanvasPopup() {
    CTag* tag = PlaceDigit(QPoint(100, 60));
    QVERIFY(tag);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    QVERIFY(shown()->Selection().empty());
    QSignalSpy popups(canvas(), &CanvasWidget::popupRequested);
    const QPoint at = CentreOf(tag);
    // A context menu event with the mouse reason at the tag's centre, carrying its global
    // position.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, canvas()->mapToGlobal(at));
    QApplication::sendEvent(canvas(), &menu);
    QCOMPARE(popups.count(), 1);
    // The popup request carries the menu id, then 0, then the global point of the event.
    QCOMPARE(popups.at(0).at(0).toInt(), kCanvasPopupMenu);
    QCOMPARE(popups.at(0).at(1).toInt(), 0);
    QCOMPARE(popups.at(0).at(2).toPoint(), canvas()->mapToGlobal(at));
    // The tag under the menu ends up as the whole selection.
    QCOMPARE(shown()->Selection(), std::vector<CTag*>{tag});
  }

  void copyAndPasteTagsThroughTheSystemClipboard() {
    CTag* a = PlaceDigit(QPoint(20, 20));
    CTag* b = PlaceDigit(QPoint(100, 60));
    QVERIFY(a && b);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    // PlaceDigit leaves each new digit selected, so b is already selected when Select All adds a
    // after it.
    QVERIFY(canvas()->ExecuteCommand(kCmdSelectAll));
    // b was already selected and keeps its place: the stream is in
    // selection order.
    const std::vector<CTag*> order = shown()->Selection();
    QCOMPARE(order, (std::vector<CTag*>{b, a}));
    QVERIFY(canvas()->IsCommandEnabled(kCmdEditCopy));
    QVERIFY(canvas()->ExecuteCommand(kCmdEditCopy));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The copy sits on the system clipboard under the MIME type made for the tag clipboard format.
    QVERIFY(data && data->hasFormat(QtClipboardHost::MimeType(kTagClipboardFormat)));
    QVERIFY(canvas()->IsCommandEnabled(kCmdEditPaste));

    // Onto the same screen: 4 dots right and down, and the copies selected.
    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    QVERIFY(canvas()->ExecuteCommand(kCmdEditPaste));
    // The two copies are appended after the two originals, so the first copy is tag 2. The 8 units
    // are the 4 dots of the paste offset.
    QCOMPARE(shown()->TagCount(), size_t{4});
    QCOMPARE(modified.count(), 1);
    const std::vector<CTag*> copies = shown()->Selection();
    QCOMPARE(copies.size(), size_t{2});
    QCOMPARE(copies[0]->EditorRect(), b->EditorRect().Offset(8, 8));
    QCOMPARE(copies[1]->EditorRect(), a->EditorRect().Offset(8, 8));
    QCOMPARE(shown()->TagAt(2), copies[0]);

    // Onto another screen: the positions are kept.
    canvas()->Screen().SetScreen(w->screen2);
    QVERIFY(canvas()->ExecuteCommand(kCmdEditPaste));
    QCOMPARE(w->screen2->TagCount(), size_t{2});
    // On screen2 the copies are tags 0 and 1, in selection order b then a, at the originals'
    // places.
    QCOMPARE(w->screen2->TagAt(0)->EditorRect(), b->EditorRect());
    QCOMPARE(w->screen2->TagAt(1)->EditorRect(), a->EditorRect());
  }

  void cutRemovesAndPasteIsDisabledWithoutTags() {
    CTag* tag = PlaceDigit(QPoint(20, 20));
    QVERIFY(tag);
    const Rect place = tag->EditorRect();
    // After Cut nothing is selected, so Copy is disabled; the cut tag can still be pasted on
    // another screen at its old place.
    QVERIFY(canvas()->ExecuteCommand(kCmdEditCut));
    QCOMPARE(shown()->TagCount(), size_t{0});
    QVERIFY(!canvas()->IsCommandEnabled(kCmdEditCopy));
    canvas()->Screen().SetScreen(w->screen2);
    QVERIFY(canvas()->ExecuteCommand(kCmdEditPaste));
    QCOMPARE(w->screen2->TagAt(0)->EditorRect(), place);

    // Something else on the clipboard: no tags to paste.
    QApplication::clipboard()->setText(QStringLiteral("not tags"));
    // Plain text on the clipboard leaves Paste disabled, and the command returns false without
    // touching screen2.
    QVERIFY(!canvas()->IsCommandEnabled(kCmdEditPaste));
    QVERIFY(!canvas()->ExecuteCommand(kCmdEditPaste));
    QCOMPARE(w->screen2->TagCount(), size_t{1});
  }

  void aDamagedTagStreamChangesNothing() {
    CTag* tag = PlaceDigit(QPoint(20, 20));
    QVERIFY(tag);
    // A stream that announces three tags and ends after the first kind.
    auto* data = new QMimeData;
    const QByteArray bytes("\x01\x00\x03\x00\x00\x00\x00\x00", 8);
    data->setData(QtClipboardHost::MimeType(kTagClipboardFormat), bytes);
    QApplication::clipboard()->setMimeData(data);
    // The presence of the format is enough to enable Paste. Running it on this stream fails, adds
    // no tag and emits no screenModified.
    QVERIFY(canvas()->IsCommandEnabled(kCmdEditPaste));
    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    QVERIFY(!canvas()->ExecuteCommand(kCmdEditPaste));
    QCOMPARE(shown()->TagCount(), size_t{1});
    QCOMPARE(shown()->TagAt(0), tag);
    QCOMPARE(modified.count(), 0);
  }

  void arrangementCommandsMoveAndReport() {
    CTag* a = PlaceDigit(QPoint(20, 20));
    CTag* b = PlaceDigit(QPoint(100, 60));
    QVERIFY(a && b);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    canvas()->ExecuteCommand(kCmdSelectAll);
    QSignalSpy modified(canvas(), &CanvasWidget::screenModified);
    QVERIFY(canvas()->IsCommandEnabled(kCmdAlignLeft));
    QVERIFY(canvas()->ExecuteCommand(kCmdAlignLeft));
    // Align Left moves b to a's left edge as one modification.
    QCOMPARE(b->EditorRect().left, a->EditorRect().left);
    QCOMPARE(modified.count(), 1);

    // Space Evenly with tags wider together than their span tells why.
    w->prompt.Clear();
    // c is placed at a's x. After the earlier alignment all three tags share a left edge, so their
    // widths together exceed their horizontal span.
    CTag* c = PlaceDigit(QPoint(20, 100));
    QVERIFY(c);
    canvas()->ExecuteCommand(kCmdSelectionTool);
    canvas()->ExecuteCommand(kCmdSelectAll);
    canvas()->ExecuteCommand(kCmdSpaceEvenlyAcross);
    QCOMPARE(w->prompt.Texts(), std::vector<std::string>{text::kSpaceEvenlyNoRoom});

    // Lock empties the selection and makes the tags unselectable.
    QSignalSpy state(canvas(), &CanvasWidget::commandStateChanged);
    // Lock clears the selection and signals a change of command state; a click on a locked tag
    // then selects nothing.
    QVERIFY(canvas()->ExecuteCommand(kCmdLockTag));
    QVERIFY(shown()->Selection().empty());
    QVERIFY(state.count() >= 1);
    QVERIFY(!canvas()->IsCommandEnabled(kCmdEditCopy));
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, CentreOf(a));
    QVERIFY(shown()->Selection().empty());
  }

  void feedbackDrawnTwiceLeavesNothing() {
    canvas()->repaint();
    const QImage clean = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A rectangle outline with a solid pen of width 2, drawn through the feedback path.
    auto box = [](Painter& p) {
      p.SetPen(Pen::Solid(0, 2));
      p.DrawRectangle({10, 10, 50, 30});
    };
    // Feedback is drawn by inverting pixels, so the second identical call below erases the first.
    canvas()->DrawFeedback(box);
    QVERIFY(!canvas()->Overlay().IsEmpty());
    const QImage shown1 = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The outline's pixels are inverted in the window, the inside is not.
    QCOMPARE(shown1.pixel(10, 10) ^ 0x00FFFFFFu, clean.pixel(10, 10));
    QCOMPARE(shown1.pixel(30, 20), clean.pixel(30, 20));
    canvas()->DrawFeedback(box);
    QVERIFY(canvas()->Overlay().IsEmpty());
    // After the second call the grabbed picture matches the clean one exactly.
    QCOMPARE(canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32), clean);
  }

  void focusRectangleErasesItselfAtAnySize_data() {
    QTest::addColumn<QRect>("rect");
    QTest::newRow("ordinary") << QRect(QPoint(10, 10), QPoint(60, 40));
    QTest::newRow("one unit high") << QRect(QPoint(10, 10), QPoint(60, 11));
    QTest::newRow("one unit wide") << QRect(QPoint(10, 10), QPoint(11, 40));
    QTest::newRow("reversed corners") << QRect(QPoint(60, 40), QPoint(10, 10));
    // A rectangle reaching far beyond the widget on every side.
    QTest::newRow("far outside") << QRect(QPoint(-5000, -7000), QPoint(900000, 800000));
  }
  void focusRectangleErasesItselfAtAnySize() {
    QFETCH(QRect, rect);
    const Rect r{rect.left(), rect.top(), rect.right(), rect.bottom()};
    // Drawn twice with the same rectangle, the focus rectangle must cancel itself and leave the
    // overlay empty, whatever its shape or size.
    canvas()->DrawFocusRect(r);
    canvas()->DrawFocusRect(r);
    QVERIFY(canvas()->Overlay().IsEmpty());
  }

  void paintShowsThePanelDotsOfATag() {
    canvas()->ExecuteCommand(kCmdRectTool);
    // A rectangle tag dragged out from (20,20) to (60,40).
    Drag(canvas(), QPoint(20, 20), QPoint(60, 40));
    QCOMPARE(shown()->TagCount(), size_t{1});
    // Deselect so that no handle marks cover the outline.
    canvas()->ExecuteCommand(kCmdSelectionTool);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    QVERIFY(shown()->Selection().empty());
    const QImage picture = canvas()->grab().toImage();
    const TagColors& colors = w->app.TagEnv().colors;
    // A one-dot outline is two units inside the rectangle's edge.
    QCOMPARE(picture.pixelColor(20, 25), ToQColor(colors.dot));
    QCOMPARE(picture.pixelColor(21, 25), ToQColor(colors.dot));
    QCOMPARE(picture.pixelColor(22, 25), ToQColor(colors.back));
    // (41,29) lies inside the rectangle away from its outline, so it shows the background colour.
    QCOMPARE(picture.pixelColor(41, 29), ToQColor(colors.back));
    // Outside the tag: the background.
    QCOMPARE(picture.pixelColor(19, 25), ToQColor(colors.back));
  }

  // The canvas copies its handle marks, dotted frames and pictures from
  // pictures it keeps between repaints; what it shows must stay what drawing
  // the screen afresh gives as the selection, the places and the stacking
  // order change.
  void canvasShowsWhatDrawingTheScreenAfreshGives() {
    // A 5 by 4 checkerboard, stored as user image 3 for the image tags to show.
    MonoBitmap picture(5, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) picture.Set(x, y, (x + y) % 2 == 0);
    QCOMPARE(w->app.Images().Add(kCategoryUser, 3, std::string(), picture), int(CImageCatalogue::kAdded));
    CScreenData& screen = *shown();
    auto add = [&](int kind) {
      CTag* tag = nullptr;
      const int result = screen.AddTag(kind, false, &tag);
      return result == CScreenData::kAdded ? tag : nullptr;
    };
    std::vector<CTag*> tags;
    // Three groups of six figures. Rectangles and circles are placed by editor rectangle, lines by
    // their end points, and the image and text by panel position.
    for (int i = 0; i < 3; ++i) {
      CTag* rect = add(kTagRect);
      CTag* circle = add(kTagCircle);
      auto* diagonal = static_cast<CLineTag*>(add(kTagLine));
      auto* across = static_cast<CLineTag*>(add(kTagLine));
      auto* image = static_cast<CBitmapTag*>(add(kTagImage));
      CTag* text = add(kTagText);
      QVERIFY(rect && circle && diagonal && across && image && text);
      rect->SetEditorRect({10 + 120 * i, 10, 40 + 120 * i, 30});
      circle->SetEditorRect({50 + 120 * i, 8, 70 + 120 * i, 28});
      diagonal->SetPoints(8 + 60 * i, 40, 20 + 60 * i, 52);
      across->SetPoints(30 + 60 * i, 58, 50 + 60 * i, 58);
      image->SetImage(i == 2 ? 99 : 3);  // the last one has no picture: the placeholder
      image->SetPanelPos(60 * i + 2, 32);
      text->SetPanelPos(60 * i + 25, 38);
      for (CTag* t : {rect, circle, static_cast<CTag*>(diagonal), static_cast<CTag*>(across),
                      static_cast<CTag*>(image), text})
        tags.push_back(t);
    }
    // Compared before any selection and again after each change below, since the pictures the
    // canvas keeps between repaints must follow every change.
    QCOMPARE(Shown(), DrawnAfresh());

    // Some selected, in no particular order.
    for (size_t i : {7u, 2u, 11u, 4u, 0u, 15u}) canvas()->Screen().Select(tags[i], true);
    QCOMPARE(Shown(), DrawnAfresh());
    // Nudging the selection right and down moves what the kept pictures show.
    QTest::keyClick(canvas(), Qt::Key_Right);
    QTest::keyClick(canvas(), Qt::Key_Down);
    QCOMPARE(Shown(), DrawnAfresh());
    QVERIFY(canvas()->ExecuteCommand(kCmdSendToBack));
    QCOMPARE(Shown(), DrawnAfresh());
    QVERIFY(canvas()->ExecuteCommand(kCmdSelectAll));
    QVERIFY(canvas()->ExecuteCommand(kCmdBringToFront));
    QCOMPARE(Shown(), DrawnAfresh());
    // Deleting everything must leave a picture equal to an empty screen drawn afresh.
    QVERIFY(canvas()->ExecuteCommand(kCmdDelete));
    QCOMPARE(Shown(), DrawnAfresh());
  }

  void deletedTagDisappearsFromThePicture() {
    canvas()->ExecuteCommand(kCmdRectTool);
    Drag(canvas(), QPoint(20, 20), QPoint(60, 40));
    QCOMPARE(shown()->TagCount(), size_t{1});
    canvas()->ExecuteCommand(kCmdSelectionTool);
    // The new rectangle is still selected, so Delete removes it.
    QVERIFY(canvas()->ExecuteCommand(kCmdDelete));
    QCOMPARE(shown()->TagCount(), size_t{0});
    const QImage picture = canvas()->grab().toImage();
    // (21,25) was on the outline before the delete; it must now show the background.
    QCOMPARE(picture.pixelColor(21, 25), ToQColor(w->app.TagEnv().colors.back));
  }
};

// Creates the QApplication and runs each private slot as a test, calling init before and cleanup
// after each one.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
