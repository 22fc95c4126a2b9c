// Download and Upload from the editor against the simulated panel on a pty:
// the selection dialog's OK connects, the progress dialog follows the worker,
// success and failure end with their messages, a failure opens the
// selection dialog again, and a failed upload leaves the project alone.
// Stop closes quietly and never opens the selection again; a failure that
// was already on its way when Stop was pressed shows the stopped text.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "GuiTestSupport.h"
#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "app/AppContext.h"
#include "base/Strings.h"
#include "comm/CConfirmPasswordDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CProgressDlg.h"
#include "comm/CTransferCommands.h"
#include "comm/CTransferDlg.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

using namespace orx;
using namespace orx::test;

namespace {

struct TransferWorld {
  // `baud` paces the simulated wire (0 answers at once).
  explicit TransferWorld(PanelSimulator::Options options = {}, uint32_t baud = 0) : panel(options), server(panel) {
    server.SetBaudRate(baud);
    started = install.ok() && app.Startup(host, install.Dir());
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
    doc->OnNewDocument(nullptr);
    doc->SetInitialised(true);
    NewProjectData data;
    data.path = install.Path("t.oep");
    data.port = doc->Port();
    data.channels = doc->Settings().channels;
    doc->OnNewDocument(&data);
    // The panel already holds the project's drivers, so the driver check
    // finds them equal and no driver item is needed.
    if (doc->BuildDriverImage()) panel.LoadArea('Z', doc->DriverImage());
    std::string error;
    serving = server.Start(&error);
    link = std::make_unique<CPanelLink>(&app.AppIni(), app.ProgramDirectory());
    link->SetDeviceOverride(server.DevicePath());
    link->SetTimeoutMs(500);
    commands = std::make_unique<CTransferCommands>(*doc, *link, prompt, nullptr);
  }
  ~TransferWorld() {
    commands.reset();
    link.reset();
    server.Stop();
    doc.reset();
    app.Shutdown(host);
  }

  // The selection dialog is answered by `choose` (once per showing, in
  // order; Rejected after them); the progress dialog runs for real.
  void Answer(std::vector<std::function<int(CTransferDlg&)>> choose) {
    selections = std::move(choose);
    commands->SetDialogRunner([this](QDialog& dialog) {
      if (auto* selection = qobject_cast<CTransferDlg*>(&dialog)) {
        ++selectionShown;
        if (selections.empty()) return int(QDialog::Rejected);
        auto next = selections.front();
        selections.erase(selections.begin());
        return next(*selection);
      }
      if (auto* confirm = qobject_cast<CConfirmPasswordDlg*>(&dialog)) {
        confirm->Field()->setText(QString::fromStdString(passwordAnswer));
        confirm->accept();
        return confirm->result();
      }
      return RunProgress(dialog);
    });
  }

  // Stop of the progress dialog is clicked as soon as `ready` holds, which
  // is checked every few milliseconds on the dialog's thread.
  void StopProgressWhen(std::function<bool(const CProgressDlg&)> ready) { stopWhen = std::move(ready); }

  int RunProgress(QDialog& dialog) {
    auto* progress = qobject_cast<CProgressDlg*>(&dialog);
    if (progress == nullptr || !stopWhen) return dialog.exec();
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
      if (!stopWhen(*progress)) return;
      poll.stop();
      stopClicked = true;
      progress->StopButton()->click();
    });
    poll.start();
    return dialog.exec();
  }

  static int ChooseScreen(CTransferDlg& d) {
    TransferChoice choice;
    choice.screen = true;
    d.SetChoice(choice);
    d.accept();
    return d.result();
  }

  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  std::unique_ptr<COrbisDoc> doc;
  PanelSimulator panel;
  SimulatorServer server;
  std::unique_ptr<CPanelLink> link;
  std::unique_ptr<CTransferCommands> commands;
  std::vector<std::function<int(CTransferDlg&)>> selections;
  std::function<bool(const CProgressDlg&)> stopWhen;
  std::string passwordAnswer;  // typed into Confirm Password
  int selectionShown = 0;
  bool stopClicked = false;
  bool started = false;
  bool serving = false;
};

}  // namespace

class TestTransfer : public QObject {
  Q_OBJECT

 private slots:
  void downloadOfTheScreenArea();
  void failedDownloadOpensTheSelectionAgain();
  void uploadReplacesTheProject();
  void damagedUploadLeavesTheProjectAndSaysSo();
  void nothingChosenKeepsTheSelectionOpen();
  void wrongPasswordIsToldUnderPasswordInput();
  void stopWithAFailureOnItsWayShowsTheStoppedText();
  void stopBetweenChunksEndsQuietly_data();
  void stopBetweenChunksEndsQuietly();
};

void TestTransfer::downloadOfTheScreenArea() {
  TransferWorld w;
  QVERIFY(w.started && w.serving);
  w.doc->AddScreen(5);
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Download();
  QCOMPARE(w.commands->State(), CTransferCommands::kCompleted);
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{"Communication success\r\n\r\nCommnunication is completed successfully"});
  const auto used = w.doc->Buffers().Used(kAreaScreen);
  const auto area = w.panel.Area('C');
  QVERIFY(std::equal(used.begin(), used.end(), area.begin()));
  QCOMPARE(w.selectionShown, 1);
  QVERIFY(!w.link->IsPortOpen());
}

void TestTransfer::failedDownloadOpensTheSelectionAgain() {
  PanelSimulator::Options options;
  // Request 1 opens the session, 2 and 3 read the driver heads, 4 is the
  // first screen chunk.
  options.faults[4] = PanelFault{PanelFault::kSilent, 0};
  TransferWorld w(options);
  QVERIFY(w.started && w.serving);
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Download();
  QCOMPARE(w.selectionShown, 2);  // shown again, then cancelled
  QCOMPARE(w.commands->State(), CTransferCommands::kDownloading);
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{"Screen Timeout error"});
  QVERIFY(!w.link->IsPortOpen());
}

void TestTransfer::uploadReplacesTheProject() {
  TransferWorld w;
  QVERIFY(w.started && w.serving);
  // Put a project with screen 9 on the panel first.
  CScreenData* nine = nullptr;
  QCOMPARE(w.doc->AddScreen(9, &nine), 0);
  nine->SetName("Nine");
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Download();
  QCOMPARE(w.commands->State(), CTransferCommands::kCompleted);
  w.doc->DeleteScreen(9);
  QVERIFY(!w.doc->ScreenExists(9));

  bool refreshed = false;
  w.commands->SetUploadedHandler([&] { refreshed = true; });
  w.prompt.Clear();
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Upload(true);
  QCOMPARE(w.prompt.questions.size(), size_t(1));
  QCOMPARE(w.commands->State(), CTransferCommands::kCompleted);
  QVERIFY(refreshed);
  QVERIFY(w.doc->ScreenExists(9));
  QCOMPARE(QString::fromStdString(w.doc->FindScreen(9)->Name()), QStringLiteral("Nine"));
}

void TestTransfer::damagedUploadLeavesTheProjectAndSaysSo() {
  TransferWorld w;
  QVERIFY(w.started && w.serving);
  QCOMPARE(w.doc->AddScreen(4), 0);
  w.doc->EncodeAreas();
  // The panel's screen area arrives whole but its table runs past the area.
  std::vector<uint8_t> damaged(w.doc->Buffers().Used(kAreaScreen).begin(), w.doc->Buffers().Used(kAreaScreen).end());
  damaged[8] = 0x7F;
  w.panel.LoadArea('C', damaged);
  w.doc->SetModified(false);

  bool refreshed = false;
  w.commands->SetUploadedHandler([&] { refreshed = true; });
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Upload(false);
  QCOMPARE(w.prompt.Texts(),
           std::vector<std::string>{"The uploaded data is damaged (screen table lies outside the area).\r\n\r\n"
                                    "The current project was left as it was."});
  QCOMPARE(w.selectionShown, 1);  // the line was not at fault: no retry
  QVERIFY(!refreshed);
  QVERIFY(!w.doc->IsModified());
  QVERIFY(w.doc->ScreenExists(4));
}

// The download's password gate tells a wrong password as the service
// commands do: caption "Password Input", warning icon.
void TestTransfer::wrongPasswordIsToldUnderPasswordInput() {
  PanelSimulator::Options options;
  options.password = "Key7";
  TransferWorld w(options);
  QVERIFY(w.started && w.serving);
  w.doc->AddScreen(5);
  w.passwordAnswer = "Key8";
  w.Answer({[](CTransferDlg& d) {
    TransferWorld::ChooseScreen(d);
    d.reject();  // the selection stays open after the refusal; the user gives up
    return d.result();
  }});
  w.commands->Download();
  QVERIFY(!w.prompt.boxes.empty());
  const RecordingPrompt::Box& box = w.prompt.boxes.front();
  QCOMPARE(box.text, std::string(text::kInvalidPassword));
  QCOMPARE(box.caption, std::string(text::kPasswordCaption));
  QCOMPARE(box.icon, GuiPrompt::kIconWarning);
}

void TestTransfer::nothingChosenKeepsTheSelectionOpen() {
  TransferWorld w;
  QVERIFY(w.started && w.serving);
  w.Answer({[](CTransferDlg& d) {
    d.SetChoice(TransferChoice{});
    d.accept();
    return d.result();
  }});
  w.commands->Download();
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{"There is no selected area.Select area."});
  QCOMPARE(w.panel.RequestCount(), uint64_t(0));
  QCOMPARE(w.commands->State(), CTransferCommands::kIdle);
}

void TestTransfer::stopWithAFailureOnItsWayShowsTheStoppedText() {
  PanelSimulator::Options options;
  // Request 4, the first screen chunk, is never answered.
  options.faults[4] = PanelFault{PanelFault::kSilent, 0};
  TransferWorld w(options);
  QVERIFY(w.started && w.serving);
  // Stop is pressed while the worker still waits for that reply; its
  // time-out, and so the failure, comes only after the click.
  w.link->SetTimeoutMs(1500);
  w.StopProgressWhen([&w](const CProgressDlg&) { return w.panel.RequestCount() >= 4; });
  w.Answer({TransferWorld::ChooseScreen});
  w.commands->Download();
  QVERIFY(w.stopClicked);
  QCOMPARE(w.prompt.Texts(),
           std::vector<std::string>{"Communication is stopped.\r\n\r\nFails to send/receive Screen"});
  QCOMPARE(w.selectionShown, 1);  // a stopped session is not offered again
  QCOMPARE(w.commands->State(), CTransferCommands::kStoppedByUser);
  QVERIFY(!w.link->IsPortOpen());
  QVERIFY(w.panel.SessionClosed());
}

void TestTransfer::stopBetweenChunksEndsQuietly_data() {
  QTest::addColumn<bool>("upload");
  QTest::newRow("download") << false;
  QTest::newRow("upload") << true;
}

void TestTransfer::stopBetweenChunksEndsQuietly() {
  QFETCH(bool, upload);
  // At 9600 baud a full chunk spends about a second on the wire, so Stop
  // lands inside the first exchange, which still completes.
  TransferWorld w({}, 9600);
  QVERIFY(w.started && w.serving);
  w.link->SetTimeoutMs(4000);
  // A screen area of several chunks, in the project and on the panel.
  for (uint16_t n = 1; n <= 200 && w.doc->Buffers().used[kAreaScreen] <= 2 * 1024; ++n) {
    QCOMPARE(w.doc->AddScreen(n), 0);
    w.doc->EncodeAreas();
  }
  QVERIFY(w.doc->Buffers().used[kAreaScreen] > 2 * 1024);
  const auto encoded = w.doc->Buffers().Used(kAreaScreen);
  const std::vector<uint8_t> project(encoded.begin(), encoded.end());
  if (upload) {
    // The panel holds those screens; the project then gets one more, which
    // an upload taken over would drop.
    QVERIFY(w.panel.LoadArea('C', project));
    QCOMPARE(w.doc->AddScreen(999), 0);
  }
  const size_t screens = w.doc->ScreenCount();
  w.StopProgressWhen([](const CProgressDlg& progress) { return progress.LastCode() == kItemStarts; });
  w.Answer({TransferWorld::ChooseScreen});
  if (upload) {
    w.commands->Upload(false);
  } else {
    w.commands->Download();
  }
  QVERIFY(w.stopClicked);
  QVERIFY(w.prompt.Texts().empty());
  QCOMPARE(w.selectionShown, 1);
  QCOMPARE(w.commands->State(), CTransferCommands::kStoppedByUser);
  QVERIFY(!w.link->IsPortOpen());
  QVERIFY(w.panel.SessionClosed());
  // One chunk went and the session closed: session open, the driver check's
  // two reads (download only), the chunk and the close.
  QCOMPARE(w.panel.RequestCount(), uint64_t(upload ? 3 : 5));
  QCOMPARE(w.doc->ScreenCount(), screens);
  if (!upload) {
    const auto stored = w.panel.AreaCopy('C', project.size());
    QVERIFY(std::equal(project.begin(), project.begin() + 1024, stored.begin()));
    QVERIFY(!std::equal(project.begin(), project.end(), stored.begin()));
  }
}

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
