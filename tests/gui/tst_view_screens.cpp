// The editor view's screens: the list after opening, New Screen and its
// refusals, Delete Screen's enabling and what it leaves shown, copy and
// paste of screens through the system clipboard, and the screen property
// pane's field rules.
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "app/ScreenNumberSpin.h"
#include "base/CodePage.h"
#include "base/Strings.h"
#include "canvas/COPU.h"
#include "canvas/CanvasWidget.h"
#include "dialogs/CGridSnapDlg.h"
#include "dialogs/CNewScreenDlg.h"
#include "editor/Arrange.h"
#include "panes/CScreenPropDlg.h"

using namespace orx;
using namespace orx::test;

namespace {

// A project with the given screens, shown as after opening.
void MakeScreens(FrameWorld& w, std::initializer_list<uint16_t> numbers) {
  // The sample's screens are removed first, so the document holds exactly `numbers`. The screens
  // added here have no tags, and the focus tests below rely on that.
  w.doc->RemoveAllScreens();
  for (uint16_t n : numbers) w.doc->AddScreen(n);
  w.View().RefreshList(COrbisView::kFirstScreen);
}

// Numbers in the document's own order, used to compare the list with the model and to check what a
// command left.
std::vector<uint16_t> DocScreens(const COrbisDoc& doc) {
  std::vector<uint16_t> numbers;
  for (const CScreenData* s : doc.Screens()) numbers.push_back(s->Number());
  return numbers;
}

}  // namespace

// Every slot except newScreenDialogRefuses builds its own FrameWorld and opens the sample. That
// one tests the dialog alone.
class TestViewScreens : public QObject {
  Q_OBJECT

 private slots:
  void openingFillsTheListAndShowsTheFirstScreen();
  void headerClickTogglesTheOrder();
  void newScreenDialogRefuses_data();
  void newScreenDialogRefuses();
  void newScreenCommand();
  void newScreenWithATakenNumberCreatesNothing();
  void deleteScreenEnabling();
  void deleteScreenShowsTheNextAndKeepsOne();
  void copyAndPasteScreensThroughTheClipboard();
  void editCommandsFollowTheFocus();
  void delKeyInTheListDeletesTheMarkedScreen();
  void gridAndSnapReachesTheCanvas();
  void screenPaneNumberRules();
  void screenPaneNameAndArrowRules();
};

void TestViewScreens::openingFillsTheListAndShowsTheFirstScreen() {
  FrameWorld w;
  QVERIFY(w.started);
  // Before a project is open, the list is either hidden or empty.
  QVERIFY(!w.View().ScreenList()->isVisible() || w.View().ScreenList()->topLevelItemCount() == 0);
  QVERIFY(w.OpenSample());
  QVERIFY(w.doc->ScreenCount() > 0);
  QCOMPARE(w.View().ListedScreens(), DocScreens(*w.doc));
  QCOMPARE(w.View().ShownScreen(), w.doc->ScreenAt(1));
  QCOMPARE(w.View().MarkedScreens(), std::vector<uint16_t>{w.doc->ScreenAt(1)->Number()});
  QCOMPARE(w.View().PropertyPaneKind(), int(kScreenPropertyPane));
  QVERIFY(w.View().ScreenPane() != nullptr);
  QVERIFY(!w.View().ScreenList()->isHidden());
  QVERIFY(!w.View().FrontView()->isHidden());
  QVERIFY(w.doc->IsInitialised());
  // The names shown are the screens' names.
  QTreeWidgetItem* first = w.View().ScreenList()->topLevelItem(0);
  // Column 1 holds the name. The stored name passes through Panel().ToUtf8 before the comparison.
  QCOMPARE(first->text(1), QString::fromStdString(w.app.Panel().ToUtf8(w.doc->ScreenAt(1)->Name())));
}

void TestViewScreens::headerClickTogglesTheOrder() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  // Sorted as text, the ascending order would be 0, 10, 2, so {0, 2, 10} tells number order from
  // text order.
  MakeScreens(w, {0, 2, 10});
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{0, 2, 10}));
  // The header's signal is emitted directly, so no mouse event is needed. One click turns
  // ascending into descending, and a second turns it back.
  emit w.View().ScreenList()->header()->sectionClicked(0);
  QCOMPARE(w.View().ListSortOrder(), COrbisView::kDescending);
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{10, 2, 0}));
  // A refresh keeps the order; numbers sort as numbers, not as text.
  w.View().RefreshList(COrbisView::kNoChange);
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{10, 2, 0}));
  emit w.View().ScreenList()->header()->sectionClicked(0);
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{0, 2, 10}));
}

void TestViewScreens::newScreenDialogRefuses_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");  // empty = accepted
  QTest::newRow("ok") << 5 << "Screen5" << "";
  // The rows bracket each limit: 23 characters pass and 24 fail, 999 passes and 1000 fails, and an
  // empty name gets the length message too.
  QTest::newRow("23 characters") << 5 << QString(23, 'n') << "";
  QTest::newRow("24 characters") << 5 << QString(24, 'n') << text::kScreenNameLength;
  QTest::newRow("empty name") << 5 << "" << text::kScreenNameLength;
  QTest::newRow("999") << 999 << "Last" << "";
  QTest::newRow("1000") << 1000 << "Screen1000" << text::kIdOutOfRange;
  // CP949 has no Devanagari: refused, not stored as "?".
  QTest::newRow("not in the code page") << 5 << QString::fromUtf8("Pump \u0915") << text::kTextNotInCodePage;
}

void TestViewScreens::newScreenDialogRefuses() {
  QFETCH(int, number);
  QFETCH(QString, name);
  QFETCH(QString, message);
  RecordingPrompt prompt;
  CodePage codePage;
  // The dialog runs outside any frame, with its own prompt and code page. The 3 makes it propose
  // Screen3.
  CNewScreenDlg dialog(prompt, codePage, 3);
  QCOMPARE(dialog.NameField()->text(), QString("Screen3"));
  dialog.NumberField()->setValue(number);
  dialog.NameField()->setText(name);
  // accept() runs the checks itself. A refusal leaves the result Rejected with exactly one message
  // recorded, while success records none and keeps the number typed.
  dialog.accept();
  if (message.isEmpty()) {
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(prompt.boxes.empty());
    QCOMPARE(dialog.Number(), number);
  } else {
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(prompt.Texts(), std::vector<std::string>{message.toStdString()});
  }
}

void TestViewScreens::newScreenCommand() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  // With screens 0 and 4 the test expects the proposal 5, one above the highest, not the free 1.
  MakeScreens(w, {0, 4});
  int proposed = -1;
  w.dialogs = [&](QDialog& d) {
    auto* dialog = qobject_cast<CNewScreenDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    proposed = dialog->Number();
    // The arrows rewrite the name; typing a name keeps it.
    dialog->NumberField()->stepBy(3);
    if (dialog->NameField()->text() != "Screen8") return int(QDialog::Rejected);
    dialog->NameField()->setText("Alarms");
    dialog->accept();
    return dialog->result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdNewScreen));
  QCOMPARE(proposed, 5);
  CScreenData* created = w.doc->FindScreen(8);
  QVERIFY(created);
  QCOMPARE(created->Name(), std::string("Alarms"));
  QCOMPARE(w.View().ShownScreen(), created);
  QCOMPARE(w.View().MarkedScreens(), std::vector<uint16_t>{8});
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{0, 4, 8}));
  QVERIFY(w.View().ScreenPane() && &w.View().ScreenPane()->Screen() == created);
  QVERIFY(w.prompt.boxes.empty());
}

void TestViewScreens::newScreenWithATakenNumberCreatesNothing() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 4});
  // The usage before the attempt, kept to show that a refused New Screen reserves nothing.
  const uint32_t usage = w.doc->ScreenUsage();
  w.dialogs = [](QDialog& d) {
    auto* dialog = qobject_cast<CNewScreenDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    // Only the number is set, to the taken 4; the proposed name stays.
    dialog->NumberField()->setValue(4);
    dialog->accept();
    return dialog->result();
  };
  w.prompt.Clear();
  // ExecuteCommand still returns true when the screen is refused, so the outcome is read from the
  // message and the screen list.
  QVERIFY(w.frame->ExecuteCommand(kCmdNewScreen));
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kSameScreenId});
  QCOMPARE(DocScreens(*w.doc), (std::vector<uint16_t>{0, 4}));
  QCOMPARE(w.doc->ScreenUsage(), usage);
}

void TestViewScreens::deleteScreenEnabling() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0});
  w.View().MarkScreens({0});
  // Enabling is read only after UpdateCommandStates, which is called after each change of marks. A
  // project's only screen cannot be deleted, and with two screens a mark is needed.
  w.frame->UpdateCommandStates();
  QVERIFY(!w.frame->Action(kCmdDeleteScreen)->isEnabled());
  QVERIFY(!w.frame->ExecuteCommand(kCmdDeleteScreen));
  QCOMPARE(w.doc->ScreenCount(), size_t(1));

  MakeScreens(w, {0, 1});
  w.View().MarkScreens({});
  w.frame->UpdateCommandStates();
  QVERIFY(!w.frame->Action(kCmdDeleteScreen)->isEnabled());
  w.View().MarkScreens({1});
  w.frame->UpdateCommandStates();
  QVERIFY(w.frame->Action(kCmdDeleteScreen)->isEnabled());
}

void TestViewScreens::deleteScreenShowsTheNextAndKeepsOne() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 3, 7, 9});
  w.View().MarkScreens({3});
  // Deleting 3 from 0, 3, 7 and 9 leaves 7 at the deleted item's place.
  QVERIFY(w.frame->ExecuteCommand(kCmdDeleteScreen));
  QCOMPARE(DocScreens(*w.doc), (std::vector<uint16_t>{0, 7, 9}));
  // The item now at the deleted one's place is marked and shown.
  QCOMPARE(w.View().ShownScreen(), w.doc->FindScreen(7));
  QCOMPARE(w.View().MarkedScreens(), std::vector<uint16_t>{7});

  // The last item deleted: the new last one is shown.
  w.View().MarkScreens({9});
  // Deleting 9, the last item, leaves 0 and 7, so 7 is now the last and is shown.
  QVERIFY(w.frame->ExecuteCommand(kCmdDeleteScreen));
  QCOMPARE(w.View().ShownScreen(), w.doc->FindScreen(7));

  // Marking every screen keeps one, so the project stays editable.
  w.View().MarkScreens({0, 7});
  QVERIFY(w.frame->ExecuteCommand(kCmdDeleteScreen));
  QCOMPARE(w.doc->ScreenCount(), size_t(1));
  QVERIFY(w.View().ShownScreen() != nullptr);
  // One screen is left, so the usage is the starting amount plus one screen's cost.
  QCOMPARE(w.doc->ScreenUsage(), kScreenUsageStart + kScreenCost);
  w.frame->UpdateCommandStates();
  QVERIFY(w.frame->Action(kCmdNewScreen)->isEnabled());
}

void TestViewScreens::copyAndPasteScreensThroughTheClipboard() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  // The screen of the sample with the most tags.
  CScreenData* source = nullptr;
  // The strict > keeps the first screen when two tie in tag count.
  for (CScreenData* s : w.doc->Screens())
    if (!source || s->TagCount() > source->TagCount()) source = s;
  QVERIFY(source && source->TagCount() > 0);
  const uint16_t number = source->Number();
  const std::string name = source->Name();
  const size_t tags = source->TagCount();
  // Taken before the paste, as the number the pasted screen must get.
  const uint16_t expected = w.doc->NextFreeScreenNumber();

  w.View().MarkScreens({number});
  // Copy and Paste act on whatever has the edit focus, so the list is focused before each.
  w.View().FocusList();
  QVERIFY(w.frame->ExecuteCommand(kCmdEditCopy));
  QVERIFY(w.clipboard.HasFormat(kScreenClipboardFormat));
  // Through the system clipboard, not only the host object.
  QtClipboardHost other;
  QVERIFY(other.HasFormat(kScreenClipboardFormat));

  w.View().FocusList();
  QVERIFY(w.frame->ExecuteCommand(kCmdEditPaste));
  CScreenData* pasted = w.doc->FindScreen(expected);
  QVERIFY(pasted);
  QCOMPARE(pasted->Name(), name);
  QCOMPARE(pasted->TagCount(), tags);
  QCOMPARE(w.View().ShownScreen(), pasted);
  QCOMPARE(w.View().MarkedScreens(), std::vector<uint16_t>{expected});
  QCOMPARE(w.View().EditFocus(), COrbisView::Focus::kList);

  // With the focus in the canvas only a tag stream could be pasted.
  w.View().FocusCanvas();
  w.frame->UpdateCommandStates();
  QVERIFY(!w.frame->Action(kCmdEditPaste)->isEnabled());
  // The list's own paste command stays enabled while Edit Paste is not.
  QVERIFY(w.frame->Action(kCmdListPaste)->isEnabled());
}

void TestViewScreens::editCommandsFollowTheFocus() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 1});
  w.View().MarkScreens({1});
  w.View().FocusList();
  // Copy and Delete follow the focus: both are enabled with a marked screen in the list, and both
  // are disabled in the canvas.
  w.frame->UpdateCommandStates();
  QVERIFY(w.frame->Action(kCmdEditCopy)->isEnabled());
  QVERIFY(w.frame->Action(kCmdDelete)->isEnabled());
  // The canvas's screen has no tags, so nothing is selected there.
  w.View().FocusCanvas();
  w.frame->UpdateCommandStates();
  QVERIFY(!w.frame->Action(kCmdEditCopy)->isEnabled());
  QVERIFY(!w.frame->Action(kCmdDelete)->isEnabled());
  // Delete with the list focused deletes the marked screen.
  w.View().FocusList();
  QVERIFY(w.frame->ExecuteCommand(kCmdDelete));
  QCOMPARE(DocScreens(*w.doc), std::vector<uint16_t>{0});
}

void TestViewScreens::delKeyInTheListDeletesTheMarkedScreen() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 1, 2});
  w.View().MarkScreens({1});
  // The key goes straight to the list widget. Deleting 1 from 0, 1 and 2 leaves 2 shown at its
  // place and the focus in the list.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(w.View().ScreenList(), &del);
  QCOMPARE(DocScreens(*w.doc), (std::vector<uint16_t>{0, 2}));
  QCOMPARE(w.View().ShownScreen(), w.doc->FindScreen(2));
  QCOMPARE(w.View().EditFocus(), COrbisView::Focus::kList);
}

void TestViewScreens::gridAndSnapReachesTheCanvas() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  w.dialogs = [](QDialog& d) {
    auto* dialog = qobject_cast<CGridSnapDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    // Snap is turned on and the 12x16 pitch chosen. Snap then reads 1, and the pitch also reaches
    // AppIni() under GridSnap.
    dialog->SnapBox()->setChecked(true);
    dialog->PitchList()->setCurrentIndex(dialog->PitchList()->findText("12x16"));
    dialog->accept();
    return dialog->result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdGridSnap));
  const GridSettings& grid = w.View().Canvas()->Screen().Grid();
  QCOMPARE(grid.xDot, 12);
  QCOMPARE(grid.yDot, 16);
  QCOMPARE(grid.snap, 1);
  QCOMPARE(w.app.AppIni().GetInt("GridSnap", "XDot", 0), 12);
}

void TestViewScreens::screenPaneNumberRules() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 5});
  CScreenPropDlg* pane = w.View().ScreenPane();
  QVERIFY(pane);
  // After MakeScreens the pane edits screen 0, the first listed.
  QCOMPARE(&pane->Screen(), w.doc->FindScreen(0));
  w.prompt.Clear();

  // 1000 restores the old number without a message.
  pane->NumberField()->setText("1000");
  pane->CommitNumber();
  QCOMPARE(pane->NumberField()->text(), QString("0"));
  QVERIFY(w.prompt.boxes.empty());

  // Another screen's number: the message, and the old number back.
  pane->NumberField()->setText("5");
  pane->CommitNumber();
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{"The sreen of same id is already registered"});
  QCOMPARE(pane->NumberField()->text(), QString("0"));
  QCOMPARE(DocScreens(*w.doc), (std::vector<uint16_t>{0, 5}));

  // A free number renumbers the screen and the list follows.
  CScreenData* screen = &pane->Screen();
  pane->NumberField()->setText("12");
  pane->CommitNumber();
  QCOMPARE(screen->Number(), uint16_t(12));
  QCOMPARE(DocScreens(*w.doc), (std::vector<uint16_t>{5, 12}));
  QCOMPARE(w.View().ListedScreens(), (std::vector<uint16_t>{5, 12}));
  QCOMPARE(w.View().MarkedScreens(), std::vector<uint16_t>{12});
  QCOMPARE(w.View().ShownScreen(), screen);
}

void TestViewScreens::screenPaneNameAndArrowRules() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  MakeScreens(w, {0, 5});
  CScreenPropDlg* pane = w.View().ScreenPane();
  QVERIFY(pane);
  CScreenData& screen = pane->Screen();

  // A 24-character name and an empty one are both refused, and the field shows the kept name
  // Screen0 again. Main is taken and reaches the list's column 1.
  pane->NameField()->setText(QString(24, 'a'));
  pane->CommitName();
  QCOMPARE(screen.Name(), std::string("Screen0"));
  QCOMPARE(pane->NameField()->text(), QString("Screen0"));
  pane->NameField()->setText("");
  pane->CommitName();
  QCOMPARE(screen.Name(), std::string("Screen0"));
  pane->NameField()->setText("Main");
  pane->CommitName();
  QCOMPARE(screen.Name(), std::string("Main"));
  QCOMPARE(w.View().ScreenList()->topLevelItem(0)->text(1), QString("Main"));

  // Next takes 7 but refuses 1200 and sets the field back to 7; Previous takes 999.
  pane->NextField()->setValue(7);
  QCOMPARE(screen.Next(), uint16_t(7));
  pane->NextField()->setValue(1200);
  QCOMPARE(screen.Next(), uint16_t(7));
  QCOMPARE(pane->NextField()->value(), 7);
  pane->PreviousField()->setValue(999);
  QCOMPARE(screen.Previous(), uint16_t(999));

  // A screen made by MakeScreens shows its image size as ( 0 x 0 ), and the Background check
  // writes to the screen at once.
  QCOMPARE(pane->ImageSizeText(), QString("( 0 x 0 )"));
  pane->BackgroundCheck()->setChecked(true);
  QVERIFY(screen.UseBackground());
}

// QTEST_MAIN creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestViewScreens)
#include "tst_view_screens.moc"
