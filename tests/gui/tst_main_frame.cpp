// The main window: the memory gauges and their labels, the enabling of the
// commands that need a project, the question when the window closes, and the
// Memory Usage dialog.
#include <QAction>
#include <QComboBox>
#include <QPixmap>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "app/MainCommands.h"
#include "app/UsageGauge.h"
#include "app/AppSettings.h"
#include "base/IniProfile.h"
#include "comm/CComPortDlg.h"
#include "common/PictureFile.h"
#include "dialogs/CChangePlcDlg.h"
#include "comm/CPanelLink.h"
#include "dialogs/CMemoryUsageDlg.h"
#include "editor/Arrange.h"
#include "editor/CSCREEN.h"
#include "project/CImageCatalogue.h"
#include "resources/CMessageTable.h"

using namespace orx;
using namespace orx::test;

class TestMainFrame : public QObject {
  Q_OBJECT

 private slots:
  void gaugeLabelRule_data();
  void gaugeLabelRule();
  void gaugesFollowTheDocument();
  void commandsNeedAProject();
  void toolbarCommandsHaveTheirPictures();
  void closingWithAProjectAsks();
  void closingWithoutAProjectDoesNotAsk();
  void changeComPortStoresAndHandsOverThePort();
  void changePlcTypeAsksThenResetsTheChannel();
  void memoryUsageDialogShowsTheAreas();
  void startupProblemsAreShownOnceInOneBox();
  void aDriverThatFailsWithAProjectIsShownOnce();
};

void TestMainFrame::gaugeLabelRule_data() {
  QTest::addColumn<int>("area");
  QTest::addColumn<qulonglong>("used");
  QTest::addColumn<int>("percent");
  QTest::addColumn<QString>("label");
  // 45875 x 100 / 65536 = 69.99: truncated, never rounded.
  QTest::newRow("screens 69") << 0 << 45875ull << 69 << "Screens  69%";
  QTest::newRow("screens 5") << 0 << 3277ull << 5 << "Screens   5%";
  QTest::newRow("strings full") << 1 << 32768ull << 100 << "Strings 100%";
  QTest::newRow("strings just below") << 1 << 32767ull << 99 << "Strings  99%";
  QTest::newRow("graphics empty") << 2 << 0ull << 0 << "Graphics   0%";
  QTest::newRow("graphics 50") << 2 << 32768ull << 50 << "Graphics  50%";
  // An estimate past the capacity keeps the gauge in range.
  QTest::newRow("screens over") << 0 << 70000ull << 100 << "Screens 100%";
}

void TestMainFrame::gaugeLabelRule() {
  QFETCH(int, area);
  QFETCH(qulonglong, used);
  QFETCH(int, percent);
  QFETCH(QString, label);
  QCOMPARE(UsagePercent(area, used), percent);
  QCOMPARE(QString::fromStdString(UsageLabel(UsageBaseLabel(area), percent)), label);
}

void TestMainFrame::gaugesFollowTheDocument() {
  FrameWorld w;
  QVERIFY(w.started);
  w.frame->OnAreaUsage(0, 45875);
  QCOMPARE(w.frame->GaugeValue(0), 69);
  QCOMPARE(w.frame->GaugeLabel(0), QString("Screens  69%"));
  w.frame->OnAreaUsage(1, 32768);
  QCOMPARE(w.frame->GaugeValue(1), 100);
  QCOMPARE(w.frame->GaugeLabel(1), QString("Strings 100%"));
  // An unknown area changes nothing.
  w.frame->OnAreaUsage(3, 65536);
  QCOMPARE(w.frame->GaugeLabel(0), QString("Screens  69%"));
  QCOMPARE(w.frame->GaugeLabel(2), QString::fromStdString(UsageLabel("Graphics   0%",
                                                                       UsagePercent(2, w.app.Images().MemoryCount()))));

  // The real notifications: opening a project and changing its messages.
  QVERIFY(w.OpenSample());
  QCOMPARE(w.frame->GaugeValue(0), UsagePercent(0, w.doc->ScreenUsage()));
  const int before = w.frame->GaugeValue(1);
  const std::string text(24, 'x');
  for (uint16_t id = 5000; w.app.Messages().ByteCount() < 32768 / 2; ++id) w.app.Messages().Add(id, text);
  QCOMPARE(w.frame->GaugeValue(1), UsagePercent(1, w.app.Messages().ByteCount()));
  QVERIFY(w.frame->GaugeValue(1) > before);
  QCOMPARE(w.frame->GaugeLabel(1),
           QString::fromStdString(UsageLabel("Strings   0%", UsagePercent(1, w.app.Messages().ByteCount()))));
}

void TestMainFrame::commandsNeedAProject() {
  FrameWorld w;
  QVERIFY(w.started);
  // Never offered: printing, help, and the commands without their dialogs.
  const int never[] = {kCmdFilePrint, kCmdFilePrintPreview, kCmdFilePrintSetup, kCmdHelpContents};
  const int needProject[] = {kCmdFileSave, kCmdFileSaveAs, kCmdNewScreen, kCmdMessage, kCmdImage, kCmdGridSnap,
                             kCmdDownload, kCmdChangePlcType};
  for (int id : needProject) QVERIFY2(!w.frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
  QVERIFY(w.frame->Action(kCmdFileOpen)->isEnabled());
  QVERIFY(w.frame->Action(kCmdMemoryUsage)->isEnabled());
  // Upload can always replace what is shown, or bring a project in.
  QVERIFY(w.frame->Action(kCmdUpload)->isEnabled());

  QVERIFY(w.OpenSample());
  for (int id : needProject) QVERIFY2(w.frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
  for (int id : never) QVERIFY2(!w.frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
  // The Selection tool is checked, and the tag tools are one exclusive group.
  QVERIFY(w.frame->Action(kCmdSelectionTool)->isChecked());
  QVERIFY(w.frame->ExecuteCommand(32860));  // Rect
  QVERIFY(w.frame->Action(32860)->isChecked());
  QVERIFY(!w.frame->Action(kCmdSelectionTool)->isChecked());
}

// The pictures are decoded beside the window as it is built; every command
// with a picture file has it, as its toolbar button shows it, by the time
// the window exists, and a command without one has none.
void TestMainFrame::toolbarCommandsHaveTheirPictures() {
  FrameWorld w;
  QVERIFY(w.started);
  const std::string dir = w.app.ProgramDirectory() + "/images/Toolbar/";
  const struct {
    int id;
    const char* file;  // nullptr: no picture
  } cases[] = {{kCmdFileNew, "cmd_new.png"}, {kCmdEditCut, "cmd_cut.png"}, {kCmdSelectionTool, "tool_select.png"},
               {kCmdDownload, "cmd_download.png"}, {kCmdFileSaveAs, nullptr}, {kCmdDelete, nullptr}};
  for (const auto& c : cases) {
    const QIcon icon = w.frame->Action(c.id)->icon();
    QCOMPARE(icon.isNull(), c.file == nullptr);
    if (!c.file) continue;
    // As a pixmap of the window's, as the toolbar draws it.
    const QImage file = QPixmap::fromImage(LoadPictureFile(dir + c.file)).toImage();
    QVERIFY(!file.isNull());
    QCOMPARE(icon.pixmap(file.size()).toImage().convertToFormat(file.format()), file);
  }
  // Every command with a picture of the installation has it.
  for (const CommandInfo& info : AllCommands())
    if (!info.icon.isEmpty()) QVERIFY2(!w.frame->Action(info.id)->icon().isNull(), qPrintable(info.icon));
}

void TestMainFrame::closingWithAProjectAsks() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  w.frame->show();
  // A changed project asks (an unchanged one does not: see the undo tests).
  w.doc->Settings().initialScreen = 9;
  w.prompt.Clear();
  w.prompt.answers = {GuiPrompt::kCancel};
  QVERIFY(!w.frame->close());
  QVERIFY(w.frame->isVisible());
  QCOMPARE(w.prompt.questions.size(), size_t(1));
  QVERIFY(QString::fromStdString(w.prompt.questions[0]).contains("Sample.OEP"));

  w.prompt.answers = {GuiPrompt::kNo};
  QVERIFY(w.frame->close());
  QCOMPARE(w.prompt.questions.size(), size_t(2));
}

void TestMainFrame::closingWithoutAProjectDoesNotAsk() {
  FrameWorld w;
  QVERIFY(w.started);
  w.frame->show();
  QVERIFY(w.frame->close());
  QVERIFY(w.prompt.questions.empty());
}

void TestMainFrame::memoryUsageDialogShowsTheAreas() {
  CMemoryUsageDlg dialog({45875, 32768, 100});
  QCOMPARE(dialog.windowTitle(), QString("ORX Panel Memory Usage"));
  const char* expected[3][3] = {
      {"64 kbyte", "45875 byte", "69 %"},
      {"32 kbyte", "32768 byte", "100 %"},
      {"64 kbyte", "100 byte", "0 %"},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) QCOMPARE(dialog.CellText(r, c), QString(expected[r][c]));
}

void TestMainFrame::changeComPortStoresAndHandsOverThePort() {
  FrameWorld w;
  QVERIFY(w.started);
  w.dialogs = [](QDialog& d) {
    auto* dialog = qobject_cast<CComPortDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->PortList()->setCurrentIndex(5);
    dialog->accept();
    return dialog->result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdChangeComPort));
  QCOMPARE(w.doc->Port().port, 6);
  QCOMPARE(w.frame->Link().PortSettings().port, 6);
  QCOMPARE(w.frame->Link().DevicePath(), SerialDevicePath(w.app.AppIni(), 6));
  const IniProfile ini(w.install.UserPath("APP.INI"));  // the user's settings, not the installation
  QCOMPARE(ini.GetInt("comm_setup", "Port", 0), 6);
  QCOMPARE(ini.GetInt("comm_setup", "BaudRate", 0), 115200);

  // Cancel changes nothing.
  w.dialogs = [](QDialog&) { return int(QDialog::Rejected); };
  w.frame->ExecuteCommand(kCmdChangeComPort);
  QCOMPARE(w.doc->Port().port, 6);
}

void TestMainFrame::changePlcTypeAsksThenResetsTheChannel() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const uint16_t before = w.doc->Settings().channels[0].plcType;
  QVERIFY(before != 0);
  // Channel 1 becomes "Not used".
  w.dialogs = [](QDialog& d) {
    auto* dialog = qobject_cast<CChangePlcDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->Group()->SelectPlc(1, 0);
    dialog->accept();
    return dialog->result();
  };
  // Refused at the question: nothing changes.
  w.prompt.Clear();
  w.prompt.answers.push_back(GuiPrompt::kNo);
  QVERIFY(w.frame->ExecuteCommand(kCmdChangePlcType));
  QCOMPARE(w.prompt.questions.size(), size_t(1));
  QCOMPARE(QString::fromStdString(w.prompt.questions[0]),
           QStringLiteral("The selected PLC is different from the current PLC type.\n\nAre you sure to change?"));
  QCOMPARE(w.doc->Settings().channels[0].plcType, before);

  w.prompt.Clear();
  w.prompt.answers.push_back(GuiPrompt::kYes);
  QVERIFY(w.frame->ExecuteCommand(kCmdChangePlcType));
  QCOMPARE(w.doc->Settings().channels[0].plcType, uint16_t(0));
  QVERIFY(w.doc->IsModified());
  QVERIFY(!w.app.Driver(1).HasLibrary());
}

// The files start-up went without: one warning box with every path and
// reason, shown once however often the window asks.
void TestMainFrame::startupProblemsAreShownOnceInOneBox() {
  TestInstallation install;
  QVERIFY(install.ok());
  const std::string lamp = install.Path("images/Reserved/LAMP0.BMP");
  QVERIFY(QFile::remove(QString::fromStdString(lamp)));
  const IniProfile ini(install.Path("APP.INI"));
  QVERIFY(ini.WriteString("BUTTON_IMG_FILES", "BUTTON_IMG_0", "../../APP.INI"));  // not a picture
  AppHost host;
  AppContext app;
  QVERIFY(app.Startup(host, install.Dir()));
  {
    RecordingPrompt prompt;
    QtClipboardHost clipboard;
    COrbisDoc doc(app);
    CMainFrame frame(app, doc, prompt, clipboard);
    QVERIFY(prompt.boxes.empty());  // nothing before the window asks
    frame.ShowLoadProblems();
    QCOMPARE(prompt.boxes.size(), size_t(1));
    const RecordingPrompt::Box& box = prompt.boxes[0];
    QCOMPARE(box.caption, std::string("ORX-Editor"));
    QCOMPARE(box.icon, GuiPrompt::kIconWarning);
    QVERIFY2(box.text.find(lamp + ": cannot open the file: the file does not exist") != std::string::npos,
             box.text.c_str());
    QVERIFY2(box.text.find(install.Path("images/Reserved/../../APP.INI") + ": ") != std::string::npos, box.text.c_str());
    frame.ShowLoadProblems();
    QCOMPARE(prompt.boxes.size(), size_t(1));
    // The program went on: the pictures that loaded are there.
    QVERIFY(app.Images().Find(kCategoryLamp, 1001) && !app.Images().Find(kCategoryLamp, 1001)->picture.IsEmpty());
  }
  app.Shutdown(host);
}

void TestMainFrame::aDriverThatFailsWithAProjectIsShownOnce() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.app.LoadProblems().empty());
  const QString library = QString::fromStdString(w.install.Path("Protocols/nx_series.so"));
  QVERIFY(QFile::remove(library));
  QVERIFY(w.OpenSample());
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  QVERIFY2(w.prompt.boxes[0].text.find(library.toStdString() + ": the file does not exist") != std::string::npos,
           w.prompt.boxes[0].text.c_str());
  QVERIFY(w.OpenSample());
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
}

QTEST_MAIN(TestMainFrame)
#include "tst_main_frame.moc"
