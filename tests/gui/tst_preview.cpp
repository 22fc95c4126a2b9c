// The Preview window on the sample project: F5 opens it on the initial
// screen; the keyboard and clicks on the picture's keys act as the panel's
// keys; a touch on the display acts on a button; the device table watches,
// sets and toggles addresses; an alarm shows in the list with its buzzer;
// the display shows what the runtime draws; opening it again runs the
// project as edited since.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "dialogs/PreviewModel.h"
#include "preview/CPanelFaceWidget.h"
#include "preview/CPreviewDlg.h"
#include "render/LiveImage.h"
#include "runtime/PanelRuntime.h"

using namespace orx;
using namespace orx::test;

class TestPreview : public QObject {
  Q_OBJECT

 private slots:
  void f5OpensThePreviewOnTheInitialScreen();
  void keysFromTheKeyboardAndThePicture();
  void aTouchOnTheDisplayActsOnTheButton();
  void theDeviceTableWatchesSetsAndToggles();
  void anAlarmShowsWithItsBuzzer();
  void theDisplayIsTheRuntimesPicture();
  void reopeningRunsTheEditedProject();
};

namespace {

uint32_t ReadAddress(CPreviewDlg& dlg, const char* text) {
  std::string error;
  std::optional<DeviceRef> ref = ParseDeviceRef(text, dlg.Model().Runtime().Drivers(), &error);
  return ref ? dlg.Model().Runtime().Read(*ref) : 0xDEADBEEF;
}

void WriteAddress(CPreviewDlg& dlg, const char* text, uint32_t value) {
  std::string error;
  std::optional<DeviceRef> ref = ParseDeviceRef(text, dlg.Model().Runtime().Drivers(), &error);
  QVERIFY2(ref.has_value(), error.c_str());
  dlg.Model().Runtime().Write(*ref, value);
}

// Runs `check` inside the Preview window that F5 opens on the sample.
bool RunInPreview(FrameWorld& w, const std::function<void(CPreviewDlg&)>& check) {
  bool ran = false;
  w.dialogs = [&](QDialog& d) {
    auto* dlg = qobject_cast<CPreviewDlg*>(&d);
    if (dlg == nullptr) return int(QDialog::Rejected);
    // Time passes only when the test says so.
    dlg->Model().SetRunning(false);
    check(*dlg);
    ran = true;
    return int(QDialog::Rejected);
  };
  const bool executed = w.frame->ExecuteCommand(kCmdPreview);
  w.dialogs = nullptr;
  return executed && ran;
}

}  // namespace

void TestPreview::f5OpensThePreviewOnTheInitialScreen() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(!w.frame->IsCommandEnabled(kCmdPreview));  // no project yet
  QVERIFY(w.OpenSample());
  QVERIFY(w.frame->IsCommandEnabled(kCmdPreview));
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) {
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Preview"));
    QCOMPARE(dlg.Model().Runtime().ScreenNumber(), uint16_t{0});
    QVERIFY(dlg.StatusLabel()->text().startsWith(QStringLiteral("Screen 0")));
  }));
}

void TestPreview::keysFromTheKeyboardAndThePicture() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) {
    CPanelFaceWidget* face = dlg.Face();
    // The sample's F4 shows screen 3, F2 screen 1.
    QTest::keyClick(face, Qt::Key_F4);
    QCOMPARE(dlg.Model().Runtime().ScreenNumber(), uint16_t{3});
    QVERIFY(dlg.StatusLabel()->text().startsWith(QStringLiteral("Screen 3")));
    const QRect f2 = face->KeyRect(1);
    QVERIFY(!f2.isEmpty());
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, f2.center());
    QCOMPARE(dlg.Model().Runtime().ScreenNumber(), uint16_t{1});
    // Up adds 10 to word 11 on every screen of the sample.
    QTest::keyClick(face, Qt::Key_Up);
    QTest::keyClick(face, Qt::Key_Up);
    QCOMPARE(ReadAddress(dlg, "0:0:11"), 20u);
    // Back on the main screen, Enter focuses the speed digit and the typed
    // digits go into it.
    QTest::keyClick(face, Qt::Key_F1);
    QTest::keyClick(face, Qt::Key_Return);
    QVERIFY(dlg.Model().Runtime().InputMode());
    QTest::keyClicks(face, QStringLiteral("345"));
    QTest::keyClick(face, Qt::Key_Return);
    QCOMPARE(ReadAddress(dlg, "0:0:11"), 345u);
  }));
}

void TestPreview::aTouchOnTheDisplayActsOnTheButton() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) {
    CPanelFaceWidget* face = dlg.Face();
    // The sample's toggle button covers panel dots 162..185 x 43..58.
    const QRect display = face->DisplayRect();
    const int pixelsPerDot = display.width() / kPanelWidth;
    const QPoint onButton = display.topLeft() + QPoint(170 * pixelsPerDot, 50 * pixelsPerDot);
    QCOMPARE(ReadAddress(dlg, "0:0:510@bit"), 0u);
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, onButton);
    QCOMPARE(ReadAddress(dlg, "0:0:510@bit"), 1u);
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, onButton);
    QCOMPARE(ReadAddress(dlg, "0:0:510@bit"), 0u);
    // Beside it nothing is touched.
    QTest::mouseClick(face, Qt::LeftButton, Qt::NoModifier, display.topLeft() + QPoint(2, 2));
    QCOMPARE(ReadAddress(dlg, "0:0:510@bit"), 0u);
  }));
}

void TestPreview::theDeviceTableWatchesSetsAndToggles() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [&w](CPreviewDlg& dlg) {
    auto* input = dlg.findChild<QLineEdit*>(QStringLiteral("watch"));
    auto* add = dlg.findChild<QPushButton*>(QStringLiteral("add"));
    QVERIFY(input && add);
    QTableWidget* table = dlg.WatchTable();
    // Enter in the address field adds it and leaves the run as it was (a
    // shown window's default button would take the Enter too).
    dlg.show();
    const bool running = dlg.Model().Running();
    input->setText(QStringLiteral("0:0:11"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(dlg.Model().Running(), running);
    QCOMPARE(table->rowCount(), 1);
    input->setText(QStringLiteral("0:0:500@bit"));  // bit 0 of word 50, the sample's lamp
    add->click();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Word"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Bit"));
    // A typed value goes to the device.
    table->item(0, 2)->setText(QStringLiteral("1234"));
    QCOMPARE(ReadAddress(dlg, "0:0:11"), 1234u);
    // A value the device changes shows in the table.
    WriteAddress(dlg, "0:0:11", 77);
    dlg.Refresh();
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("77"));
    // Double-click toggles a bit.
    emit table->cellDoubleClicked(1, 0);
    QCOMPARE(ReadAddress(dlg, "0:0:500@bit"), 1u);
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("1"));
    // A wrong value or address is refused with a message, nothing changes.
    w.prompt.Clear();
    table->item(0, 2)->setText(QStringLiteral("12x"));
    QCOMPARE(ReadAddress(dlg, "0:0:11"), 77u);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("77"));
    input->setText(QStringLiteral("0:0:WHAT"));
    add->click();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(w.prompt.boxes.size(), size_t{2});
    // Remove takes the selected row away.
    table->setCurrentCell(0, 0);
    dlg.findChild<QPushButton*>(QStringLiteral("remove"))->click();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Bit"));
  }));
}

void TestPreview::anAlarmShowsWithItsBuzzer() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) {
    dlg.Model().SetRunning(true);
    // The sample's first alarm: bit 500 (word 50, bit 0) on, the buzzer for
    // 10 seconds.
    WriteAddress(dlg, "0:0:500@bit", 1);
    dlg.Advance(100);
    QCOMPARE(dlg.AlarmList()->count(), 1);
    QVERIFY(dlg.AlarmList()->item(0)->text().endsWith(QStringLiteral("Motor overload")));
    QVERIFY(dlg.StatusLabel()->text().contains(QStringLiteral("Buzzer on (10 s)")));
    for (int i = 0; i < 11; ++i) dlg.Advance(1000);
    QVERIFY(!dlg.StatusLabel()->text().contains(QStringLiteral("Buzzer")));
    QCOMPARE(dlg.AlarmList()->count(), 1);  // still active: the bit is still on
    WriteAddress(dlg, "0:0:500@bit", 0);
    dlg.Advance(100);
    QCOMPARE(dlg.AlarmList()->count(), 0);
  }));
}

void TestPreview::theDisplayIsTheRuntimesPicture() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) {
    WriteAddress(dlg, "0:0:11", 1500);
    dlg.Refresh();
    CPanelFaceWidget* face = dlg.Face();
    const QImage shown = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect display = face->DisplayRect();
    const int scale = display.width() / kPanelWidth;
    const QImage expected = RenderLiveDisplay(dlg.Model().Runtime(), scale);
    QVERIFY(!expected.isNull());
    QCOMPARE(shown.copy(display), expected);
  }));
}

void TestPreview::reopeningRunsTheEditedProject() {
  FrameWorld w;
  QVERIFY(w.started && w.OpenSample());
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) { QCOMPARE(dlg.Model().Runtime().ScreenNumber(), uint16_t{0}); }));
  w.doc->Settings().initialScreen = 2;
  QVERIFY(RunInPreview(w, [](CPreviewDlg& dlg) { QCOMPARE(dlg.Model().Runtime().ScreenNumber(), uint16_t{2}); }));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
