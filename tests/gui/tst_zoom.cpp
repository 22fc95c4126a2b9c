// The canvas zoom in the main window: the View commands, gestures at an
// enlarged scale landing on the same editor units as at scale 1, the
// enlarged picture being the scale-1 picture with every dot a block, the
// status bar's canvas panes, and the layout at the window's default size.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>
#include <tuple>
#include <vector>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "canvas/COPU.h"
#include "canvas/CanvasWidget.h"
#include "editor/Arrange.h"
#include "editor/CSCREEN.h"
#include "tags/CScreenData.h"
#include "tags/CTag.h"

using namespace orx;
using namespace orx::test;

namespace {

constexpr int kCmdDigitTool = 32805;
constexpr int kCmdRectTool = 32860;

// Moves are sent as events: QTest's own mouse move goes through the
// cursor, which the offscreen platform does not route reliably.
void MoveMouse(QWidget* widget, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton, buttons,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// The widget pixel for an editor point at a scale: the last pixel of the
// point's block, where a rounding division would already give the next unit.
QPoint At(Point editor, int scale) { return QPoint(editor.x * scale + scale - 1, editor.y * scale + scale - 1); }

void Click(CanvasWidget* canvas, Point editor, int scale) {
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, At(editor, scale));
}

void Drag(CanvasWidget* canvas, Point from, Point to, int scale) {
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, At(from, scale));
  // Through a middle point, as a hand moves.
  MoveMouse(canvas, At({(from.x + to.x) / 2, (from.y + to.y) / 2}, scale), Qt::LeftButton);
  MoveMouse(canvas, At(to, scale), Qt::LeftButton);
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, At(to, scale));
}

Point Centre(const CTag* tag) {
  const Rect r = tag->EditorRect().Normalized();
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

using TagState = std::tuple<int, Rect, bool>;

std::vector<TagState> StateOf(const CScreenData& screen) {
  std::vector<TagState> state;
  for (const CTag* tag : screen.Tags())
    state.emplace_back(static_cast<int>(tag->Kind()), tag->EditorRect(), screen.IsSelected(tag));
  return state;
}

QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class TestZoom : public QObject {
  Q_OBJECT

  // A shown main window with the sample project, its shown screen emptied.
  static bool Prepare(FrameWorld& w) {
    if (!w.started || !w.OpenSample()) return false;
    w.frame->show();
    if (!QTest::qWaitForWindowExposed(w.frame.get())) return false;
    CanvasWidget* canvas = w.View().Canvas();
    canvas->ExecuteCommand(kCmdSelectAll);
    canvas->ExecuteCommand(kCmdDelete);
    return w.View().ShownScreen() && w.View().ShownScreen()->TagCount() == 0;
  }

  // Every gesture kind, in editor units, run at one scale; returns the tags
  // it leaves.
  static std::vector<TagState> RunGestures(int scale, QString& problem) {
    FrameWorld w;
    if (!Prepare(w)) {
      problem = "no project";
      return {};
    }
    COrbisView& view = w.View();
    view.SetZoom(scale);
    CanvasWidget* canvas = view.Canvas();
    if (canvas->ViewScale() != scale) problem = "scale not taken";
    CScreenData& screen = *view.ShownScreen();

    // Drag-out of a rectangle tag.
    canvas->ExecuteCommand(kCmdRectTool);
    Drag(canvas, {41, 21}, {121, 61}, scale);
    // A digit tag placed by a click.
    canvas->ExecuteCommand(kCmdDigitTool);
    Click(canvas, {201, 81}, scale);
    if (screen.TagCount() != 2) {
      problem = QStringLiteral("%1 tags placed").arg(screen.TagCount());
      return {};
    }
    CTag* rect = screen.TagAt(0);
    CTag* digit = screen.TagAt(1);
    canvas->ExecuteCommand(kCmdSelectionTool);
    // Click-select: the empty place first, then the digit.
    Click(canvas, {300, 5}, scale);
    Click(canvas, Centre(digit), scale);
    if (screen.Selection().size() != 1 || screen.Selection().front() != digit) problem = "digit not selected";
    // Drag-move with the grid snap on (a pitch of 8 dots).
    canvas->Screen().SetGridSettings({1, 1, 8, 8, 0}, nullptr);
    const Point from = Centre(digit);
    Drag(canvas, from, {from.x + 37, from.y - 21}, scale);
    // Resize the rectangle by its last handle, snap off.
    canvas->Screen().SetGridSettings({0, 1, 8, 8, 0}, nullptr);
    Click(canvas, Centre(rect), scale);
    // The bottom-right handle: the one farthest down and right.
    Point handle = rect->GetHandlePoint(0);
    for (int h = 1; h < rect->GetHandleCount(); ++h) {
      const Point p = rect->GetHandlePoint(h);
      if (p.x + p.y > handle.x + handle.y) handle = p;
    }
    Drag(canvas, handle, {handle.x + 17, handle.y + 9}, scale);
    return StateOf(screen);
  }

 private slots:
  void gesturesLandOnTheSameUnitsAtEveryScale() {
    QString problem1, problem3;
    const std::vector<TagState> one = RunGestures(1, problem1);
    QVERIFY2(problem1.isEmpty(), qPrintable(problem1));
    const std::vector<TagState> three = RunGestures(3, problem3);
    QVERIFY2(problem3.isEmpty(), qPrintable(problem3));
    QCOMPARE(three.size(), size_t{2});
    QVERIFY(three == one);
    // The gestures did what they say at scale 1: the digit moved onto the
    // grid, the rectangle grew.
    const Rect rect = std::get<1>(one[0]).Normalized();
    const Rect digit = std::get<1>(one[1]).Normalized();
    QCOMPARE(digit.left % 16, 0);
    QCOMPARE(digit.top % 16, 0);
    QVERIFY(rect.Width() > 80 && rect.Height() > 40);
  }

  void anEnlargedCanvasCopiesEveryDotIntoABlock() {
    FrameWorld w;
    QVERIFY(Prepare(w));
    CanvasWidget* canvas = w.View().Canvas();
    canvas->ExecuteCommand(kCmdRectTool);
    Drag(canvas, {41, 21}, {121, 61}, 1);
    canvas->ExecuteCommand(kCmdDigitTool);
    Click(canvas, {201, 81}, 1);
    const QImage one = Grab(canvas);
    QCOMPARE(one.size(), QSize(kCanvasWidth, kCanvasHeight));
    w.View().SetZoom(3);
    QCOMPARE(canvas->size(), QSize(3 * kCanvasWidth, 3 * kCanvasHeight));
    const QImage three = Grab(canvas);
    QCOMPARE(three, one.scaled(one.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The front picture grows with it, also by whole blocks.
    COPU* front = w.View().FrontView();
    QCOMPARE(front->size(), front->BaseSize() * 3);
    const QImage frontThree = Grab(front);
    w.View().SetZoom(1);
    const QImage frontOne = Grab(front);
    const QPoint dot(7, 5);  // on the picture, away from the canvas
    QCOMPARE(frontThree.pixel(dot * 3), frontOne.pixel(dot));
    QCOMPARE(frontThree.pixel(dot * 3 + QPoint(2, 2)), frontOne.pixel(dot));
  }

  void zoomCommandsStepThroughWholeFactors() {
    FrameWorld w;
    QVERIFY(Prepare(w));
    COrbisView& view = w.View();
    CanvasWidget* canvas = view.Canvas();
    QCOMPARE(view.Zoom(), 1);
    w.frame->UpdateCommandStates();
    QVERIFY(!w.frame->Action(kCmdZoomOut)->isEnabled());
    QVERIFY(!w.frame->Action(kCmdZoomActual)->isEnabled());
    QVERIFY(w.frame->Action(kCmdZoomIn)->isEnabled());
    QVERIFY(w.frame->Action(kCmdZoomIn)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)));
    QCOMPARE(w.frame->Action(kCmdZoomActual)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));

    QVERIFY(w.frame->ExecuteCommand(kCmdZoomIn));
    QCOMPARE(view.Zoom(), 2);
    QCOMPARE(canvas->size(), QSize(2 * kCanvasWidth, 2 * kCanvasHeight));
    // The scroll area follows the enlarged view.
    QVERIFY(view.width() >= view.FrontView()->geometry().right());
    for (int i = 0; i < 20; ++i) w.frame->ExecuteCommand(kCmdZoomIn);
    QCOMPARE(view.Zoom(), CanvasWidget::kMaxViewScale);
    QVERIFY(!w.frame->Action(kCmdZoomIn)->isEnabled());
    QVERIFY(!w.frame->ExecuteCommand(kCmdZoomIn));
    QVERIFY(w.frame->ExecuteCommand(kCmdZoomOut));
    QCOMPARE(view.Zoom(), CanvasWidget::kMaxViewScale - 1);
    QVERIFY(w.frame->ExecuteCommand(kCmdZoomActual));
    QCOMPARE(view.Zoom(), 1);
    QCOMPARE(canvas->size(), QSize(kCanvasWidth, kCanvasHeight));

    // Zoom to Fit: the largest factor at which the front view fits.
    w.frame->resize(1900, 1300);
    QTest::qWait(20);
    QApplication::processEvents();
    const QSize area = view.AvailableSize();
    QVERIFY(w.frame->ExecuteCommand(kCmdZoomFit));
    const int fit = view.Zoom();
    QVERIFY(fit >= 2);
    const QRect front = view.FrontView()->geometry();
    QVERIFY(front.right() < area.width() && front.bottom() < area.height());
    const QSize base = view.FrontView()->BaseSize();
    QVERIFY(front.left() + base.width() * (fit + 1) > area.width() ||
            front.top() + base.height() * (fit + 1) > area.height() || fit == CanvasWidget::kMaxViewScale);
    // Nothing more to fit: the command is off until the window changes.
    w.frame->UpdateCommandStates();
    QVERIFY(!w.frame->Action(kCmdZoomFit)->isEnabled());
  }

  void statusBarShowsTheMouseAndTheSelectedTag() {
    FrameWorld w;
    QVERIFY(Prepare(w));
    COrbisView& view = w.View();
    view.SetZoom(3);
    CanvasWidget* canvas = view.Canvas();
    // Editor point (41, 21) is panel dot (20, 10).
    MoveMouse(canvas, At({41, 21}, 3), Qt::NoButton);
    QCOMPARE(w.frame->MousePositionStatus(), QString("X: 20 Y: 10"));
    MoveMouse(canvas, At({383, 127}, 3), Qt::NoButton);
    QCOMPARE(w.frame->MousePositionStatus(), QString("X: 191 Y: 63"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    QCOMPARE(w.frame->MousePositionStatus(), QString());

    QCOMPARE(w.frame->SelectedTagStatus(), QString());
    canvas->ExecuteCommand(kCmdRectTool);
    Drag(canvas, {40, 20}, {120, 60}, 3);
    QApplication::processEvents();
    CScreenData* screen = view.ShownScreen();
    QCOMPARE(screen->TagCount(), size_t{1});
    canvas->ExecuteCommand(kCmdSelectionTool);
    Click(canvas, Centre(screen->TagAt(0)), 3);
    QApplication::processEvents();
    const CTag* tag = screen->TagAt(0);
    const Rect r = tag->EditorRect().Normalized();
    QCOMPARE(w.frame->SelectedTagStatus(), QStringLiteral("Tag X: %1 Y: %2 W: %3 H: %4")
                                               .arg(tag->X())
                                               .arg(tag->Y())
                                               .arg(r.Width() / 2)
                                               .arg(r.Height() / 2));
    QCOMPARE(tag->X(), 20);
    // Moved by the arrow key: the figures follow.
    QTest::keyClick(canvas, Qt::Key_Right);
    QApplication::processEvents();
    QVERIFY(w.frame->SelectedTagStatus().startsWith(QStringLiteral("Tag X: %1 ").arg(tag->X())));
    // Nothing selected: nothing shown.
    Click(canvas, {370, 120}, 3);
    QApplication::processEvents();
    QCOMPARE(w.frame->SelectedTagStatus(), QString());
  }

  void eachGaugeStandsAfterItsLabel() {
    FrameWorld w;
    QVERIFY(w.started);
    w.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
    w.frame->OnAreaUsage(0, 45875);
    QCOMPARE(w.frame->GaugeLabel(0), QString("Screens  69%"));
    QStatusBar* bar = w.frame->statusBar();
    const QList<QProgressBar*> gauges = bar->findChildren<QProgressBar*>();
    QCOMPARE(gauges.size(), 3);
    const char* names[] = {"Screens", "Strings", "Graphics"};
    for (int area = 0; area < 3; ++area) {
      QLabel* name = nullptr;
      for (QLabel* label : bar->findChildren<QLabel*>())
        if (label->text() == QLatin1String(names[area])) name = label;
      QVERIFY2(name, names[area]);
      // The gauge of this area is the nearest one right of its name.
      QProgressBar* gauge = nullptr;
      for (QProgressBar* g : gauges)
        if (g->x() > name->x() && (!gauge || g->x() < gauge->x())) gauge = g;
      QVERIFY(gauge);
      QCOMPARE(gauge->value(), w.frame->GaugeValue(area));
      QVERIFY(name->geometry().right() < gauge->x());
    }
  }

  void thePaneFitsTheWindowAtItsDefaultSize() {
    FrameWorld w;
    QVERIFY(Prepare(w));
    QCOMPARE(w.frame->size(), QSize(790, 590));
    COrbisView& view = w.View();
    auto* scroll = qobject_cast<QScrollArea*>(w.frame->centralWidget());
    QVERIFY(scroll);
    // Every pane kind the canvas shows: the screen's and a tag's.
    for (int tool : {0, kCmdDigitTool}) {
      if (tool != 0) {
        view.Canvas()->ExecuteCommand(tool);
        Click(view.Canvas(), {201, 81}, 1);
      }
      QApplication::processEvents();
      QWidget* pane = view.PropertyPane();
      QVERIFY(pane);
      // The pane's area lies wholly in the window; the pane in it keeps at
      // least the size it needs (the area scrolls, the pane is not squeezed).
      QWidget* area = view.PaneArea();
      QVERIFY(area->isVisible());
      const QRect inViewport(area->mapTo(scroll->viewport(), QPoint(0, 0)), area->size());
      QVERIFY2(scroll->viewport()->rect().contains(inViewport),
               qPrintable(QStringLiteral("pane area %1,%2 %3x%4 in %5x%6")
                              .arg(inViewport.x())
                              .arg(inViewport.y())
                              .arg(inViewport.width())
                              .arg(inViewport.height())
                              .arg(scroll->viewport()->width())
                              .arg(scroll->viewport()->height())));
      QVERIFY(view.PaneArea()->isAncestorOf(pane));
      QVERIFY(pane->width() >= pane->minimumSizeHint().width());
      QVERIFY(pane->height() >= pane->minimumSizeHint().height());
      // Neither the front view nor the list lies under the pane.
      QVERIFY(!area->geometry().intersects(view.FrontView()->geometry()));
      QVERIFY(!area->geometry().intersects(view.ScreenList()->geometry()));
    }
    // A larger window: the layout follows it.
    w.frame->resize(1400, 1000);
    QApplication::processEvents();
    QVERIFY(view.width() >= scroll->viewport()->width());
    QVERIFY(view.PaneArea()->geometry().right() >= view.FrontView()->geometry().right());
    // With room enough, the pane is shown whole without scrolling.
    QCOMPARE(view.PropertyPane()->size(), view.PaneArea()->viewport()->size());
  }
};

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
