// Download and Upload from the editor against the simulated panel on a pty:
// the selection dialog's OK connects, the progress dialog follows the worker,
// success and failure end with their messages, a failure opens the
// selection dialog again, and a failed upload leaves the project alone.
#include <QCheckBox>
#include <QtTest>
#include <memory>

#include "GuiTestSupport.h"
#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "app/AppContext.h"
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
  explicit TransferWorld(PanelSimulator::Options options = {}) : panel(options), server(panel) {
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
      return dialog.exec();
    });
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
  int selectionShown = 0;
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
  void nothingChosenKeepsTheSelectionOpen();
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

QTEST_MAIN(TestTransfer)
#include "tst_transfer.moc"
