// Undo and Redo in the editor: Ctrl+Z after a drag on the canvas, after a
// pane edit and after Delete Screen; the Edit menu names the step; the
// title's asterisk and the close prompt follow save and undo.
#include <QAction>
#include <QMouseEvent>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "canvas/CanvasWidget.h"
#include "panes/CFormPane.h"
#include "project/EditHistory.h"
#include "tags/CScreenData.h"

using namespace orx;
using namespace orx::test;

namespace {

// Presses at `from`, sends one move straight to `to` and releases there. The move is a QMouseEvent
// built by hand whose buttons hold Qt::LeftButton, so the widget sees a drag in progress; its
// global position is mapped from the widget, so both positions agree.
void Drag(QWidget* widget, QPoint from, QPoint to) {
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// The drags below use the result as a canvas widget position. It is the integer midpoint of the
// normalized rectangle: left 300 and right 341 give x 320, the half rounded down.
QPoint CentreOf(const CTag* tag) {
  const Rect r = tag->EditorRect().Normalized();
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Lets the step of the action just made be recorded.
void Settle() { QCoreApplication::processEvents(); }

}  // namespace

// Each slot builds its own FrameWorld and opens the sample, so no edit history carries over from
// one test to the next.
class TestUndo : public QObject {
  Q_OBJECT

 private slots:
  void theShortcutsAndTheMenu() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    QAction* undo = w.frame->Action(kCmdUndo);
    QAction* redo = w.frame->Action(kCmdRedo);
    QVERIFY(undo && redo);
    QVERIFY(undo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    // Right after opening nothing has been recorded, so both actions are disabled and the Undo
    // caption names no step.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo"));
  }

  void undoAfterADrag() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    CanvasWidget* canvas = w.View().Canvas();
    // A rectangle of our own, away from the sample's tags.
    w.frame->ExecuteCommand(32860);  // Rect tool
    Drag(canvas, QPoint(300, 90), QPoint(340, 120));
    Settle();
    QCOMPARE(w.frame->Action(kCmdUndo)->text(), QStringLiteral("&Undo Place"));
    w.frame->ExecuteCommand(kCmdSelectionTool);
    // The rectangle just placed is the screen's last tag. Its rectangle is kept as the state that
    // Undo Move must bring back.
    CTag* tag = w.View().ShownScreen()->Tags().back();
    const Rect placed = tag->EditorRect();
    // Starting at the tag's centre lets the Selection tool grab it. The drop lies 10 right and 6
    // down.
    Drag(canvas, CentreOf(tag), CentreOf(tag) + QPoint(10, 6));
    Settle();
    QVERIFY(tag->EditorRect() != placed);
    QCOMPARE(w.frame->Action(kCmdUndo)->text(), QStringLiteral("&Undo Move"));
    QVERIFY(w.frame->isWindowModified());

    // Triggering the action takes the same path as the menu item and Ctrl+Z. The tag is fetched
    // again afterwards rather than reusing `tag`, so the check holds even if undo rebuilds the tag
    // list.
    w.frame->Action(kCmdUndo)->trigger();
    CTag* back = w.View().ShownScreen()->Tags().back();
    QCOMPARE(back->EditorRect(), placed);
    // The selection is what it was before the drag: the placed rectangle.
    QCOMPARE(w.View().ShownScreen()->Selection(), std::vector<CTag*>{back});
    // After one undo, the Redo caption names the step just undone.
    QCOMPARE(w.frame->Action(kCmdRedo)->text(), QStringLiteral("&Redo Move"));
    w.frame->Action(kCmdRedo)->trigger();
    QVERIFY(w.View().ShownScreen()->Tags().back()->EditorRect() != placed);
    // Both steps undone: the project as opened, so not modified.
    w.frame->Action(kCmdUndo)->trigger();
    w.frame->Action(kCmdUndo)->trigger();
    QVERIFY(!w.frame->isWindowModified());
    // With Move and Place both undone, nothing is left to undo.
    QVERIFY(!w.frame->Action(kCmdUndo)->isEnabled());
  }

  void undoAfterAPaneEdit() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    CanvasWidget* canvas = w.View().Canvas();
    w.frame->ExecuteCommand(32860);
    Drag(canvas, QPoint(300, 90), QPoint(340, 120));
    Settle();
    CFormPane* pane = w.View().TagPane();
    QVERIFY(pane);
    // The pane's x text before the edit is the value that Undo Property Change must restore.
    const std::string before = pane->Model().Field("x")->value;
    QVERIFY(pane->Edit("x", "100").Applied());
    Settle();
    QCOMPARE(w.frame->Action(kCmdUndo)->text(), QStringLiteral("&Undo Property Change"));
    w.frame->Action(kCmdUndo)->trigger();
    CTag* tag = w.View().ShownScreen()->Tags().back();
    // The test reads the pane's x as half the rectangle's normalized left: a left of 300 must
    // match the saved text "150".
    QCOMPARE(std::to_string(tag->EditorRect().Normalized().left / 2), before);
  }

  void undoAfterDeleteScreen() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    const std::vector<uint16_t> listed = w.View().ListedScreens();
    QVERIFY(listed.size() >= 2);
    // The target is the second listed screen, so the sample must list at least two.
    const uint16_t number = listed[1];
    const size_t tags = w.doc->FindScreen(number)->TagCount();
    const std::string name = w.doc->FindScreen(number)->Name();
    w.View().MarkScreens({number});
    w.prompt.Clear();
    // The first run gets No and must leave the screen in place.
    w.prompt.answers = {GuiPrompt::kNo};
    w.frame->ExecuteCommand(kCmdDeleteScreen);
    // It asks first, naming what goes; No keeps it.
    QCOMPARE(w.prompt.questions.size(), size_t(1));
    QVERIFY(QString::fromStdString(w.prompt.questions[0]).startsWith(QStringLiteral("Delete screen %1 ").arg(number)));
    QVERIFY(QString::fromStdString(w.prompt.questions[0]).endsWith(QStringLiteral("and its %1 tags?").arg(tags)));
    QVERIFY(w.doc->FindScreen(number));
    // The screen is marked again so the second Delete Screen targets it as the first did. This
    // time it goes.
    w.View().MarkScreens({number});
    w.frame->ExecuteCommand(kCmdDeleteScreen);
    QVERIFY(!w.doc->FindScreen(number));
    QCOMPARE(w.frame->Action(kCmdUndo)->text(), QStringLiteral("&Undo Delete Screen"));
    w.frame->Action(kCmdUndo)->trigger();
    QVERIFY(w.doc->FindScreen(number));
    QCOMPARE(w.doc->FindScreen(number)->TagCount(), tags);
    QCOMPARE(w.doc->FindScreen(number)->Name(), name);
    // Undo brings back the tags, the name and the list in its old order, so the screen returns to
    // its place and not to the end.
    QCOMPARE(w.View().ListedScreens(), listed);
  }

  void titleAndClosePromptFollowSaveAndUndo() {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(w.OpenSample());
    w.frame->show();
    // The title carries Qt's [*] placeholder, which shows as an asterisk only while windowModified
    // is set.
    QVERIFY(w.frame->windowTitle().contains(QStringLiteral("[*]")));
    QVERIFY(!w.frame->isWindowModified());
    w.frame->ExecuteCommand(32860);
    Drag(w.View().Canvas(), QPoint(300, 90), QPoint(340, 120));
    Settle();
    QVERIFY(w.frame->isWindowModified());
    // Saving makes the state after Place the saved one, so undoing past it marks the window
    // modified again.
    QVERIFY(w.frame->ExecuteCommand(kCmdFileSave));
    QVERIFY(!w.frame->isWindowModified());
    w.frame->Action(kCmdUndo)->trigger();
    QVERIFY(w.frame->isWindowModified());
    // Modified: closing asks.
    w.prompt.Clear();
    // Answering Cancel to the close question makes close() return false and leaves the window
    // open.
    w.prompt.answers = {GuiPrompt::kCancel};
    QVERIFY(!w.frame->close());
    QCOMPARE(w.prompt.questions.size(), size_t(1));
    // Redo is the saved state again: closing does not ask.
    w.frame->Action(kCmdRedo)->trigger();
    QVERIFY(!w.frame->isWindowModified());
    w.prompt.Clear();
    QVERIFY(w.frame->close());
    QVERIFY(w.prompt.questions.empty());
  }
};

// QTEST_MAIN creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
