// The Create New Project and Communication Properties dialogs. Invariants:
// both work on copies and hand them back only on OK; a driver that fixes the
// serial format writes it into the channel block and locks "Properties"; the
// master stations of a multi-master link always include the panel's own
// station; what New Project returns is what the document and APP.INI take.
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include <sys/stat.h>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "dialogs/CCommPropDlg.h"
#include "dialogs/CConnectDiagramDlg.h"
#include "dialogs/CNewProjectDlg.h"
#include "project/COrbisDoc.h"

using namespace orx;
using namespace orx::test;

namespace {

// Compared word for word with the prompt text, so the dialog's message must match it exactly.
constexpr char kCannotUnselect[] =
    "Cannot unselect the same number as the local station number among registered master station numbers.";

// Members are built in declaration order and destroyed in reverse, so the installation exists
// before Startup runs and still exists when Shutdown runs.
struct World {
  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  bool started = false;
  // Runs before start-up, to change the installation's files.
  explicit World(const std::function<void(const TestInstallation&)>& prepare = {}) {
    // Test mode sends the standard writable locations to test folders. It is set before Startup so
    // the user INI the tests read back is not the real one.
    QStandardPaths::setTestModeEnabled(true);
    // An empty std::function (the default) is skipped. A preparer never runs against an
    // installation that failed to build.
    if (install.ok() && prepare) prepare(install);
    // Stays false if either the installation or Startup fails; each test checks it with QVERIFY
    // before touching the app.
    started = install.ok() && app.Startup(host, install.Dir());
  }
  ~World() { app.Shutdown(host); }
};

// Wraps one message so it can be compared with the vector that RecordingPrompt::Texts() returns.
std::vector<std::string> One(const std::string& text) { return {text}; }

// Only the port and the two PLC types are set; all else keeps its defaults. The port is the COM
// number, so Current(1, 0, 3) opens with list index 2 selected.
NewProjectData Current(uint16_t ch1Type, uint16_t ch2Type, int port = 1) {
  NewProjectData d;
  d.port.port = port;
  d.channels[0].plcType = ch1Type;
  d.channels[1].plcType = ch2Type;
  return d;
}

// Only the file's existence matters to ProposePath; the "x" keeps it from being empty.
void Touch(const QString& path) { std::ofstream(path.toStdString()) << "x"; }

// slaveStation is fixed at 9 and masterCount comes from the vector, so {1, 4} gives a count of 2.
// The vector must not be longer than the masters array.
ChannelBlock MultiDrop(uint16_t config, uint16_t hmi, std::vector<uint8_t> masters) {
  ChannelBlock b;
  b.plcType = 1;
  b.configuration = config;
  b.hmiStation = hmi;
  b.slaveStation = 9;
  b.masterCount = static_cast<uint16_t>(masters.size());
  for (size_t i = 0; i < masters.size(); ++i) b.masters[i] = masters[i];
  return b;
}

// Walks the boxes in index order, so the result is ascending and can be compared with sorted
// literals.
std::vector<int> Checked(const CCommPropDlg& dlg) {
  std::vector<int> out;
  for (int i = 0; i < CCommPropDlg::kStations; ++i)
    if (dlg.IsMasterChecked(i)) out.push_back(i);
  return out;
}

}  // namespace

class TestProjectDialogs : public QObject {
  Q_OBJECT

 private slots:
  // ------------------------------------------------------------- new project

  void proposedPathTakesFirstFreeNumber_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("empty folder") << QStringList{} << "notitle1.oep";
    // Numbering starts at 1 and takes the first gap, so when only 2 is taken, 1 is proposed.
    QTest::newRow("1 and 2 taken") << QStringList{"notitle1.oep", "notitle2.oep"} << "notitle3.oep";
    QTest::newRow("only 2 taken") << QStringList{"notitle2.oep"} << "notitle1.oep";
  }
  void proposedPathTakesFirstFreeNumber() {
    QFETCH(QStringList, existing);
    QFETCH(QString, proposed);
    // The folder and the touched files are removed when dir leaves scope.
    QTemporaryDir dir;
    for (const QString& name : existing) Touch(dir.filePath(name));
    QCOMPARE(QString::fromStdString(CNewProjectDlg::ProposePath(dir.path().toStdString())), dir.filePath(proposed));
  }

  void newProjectOpens() {
    World w;
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 0, 3), w.prompt);
    QCOMPARE(dlg.windowTitle(), QString("Create New Project"));
    QCOMPARE(dlg.ProjectName(),
             QString::fromStdString(CNewProjectDlg::ProposePath(w.app.ProjectFolder())));
    // A fresh installation's project folder is empty, so the first free number is 1.
    QVERIFY(dlg.ProjectName().endsWith("/notitle1.oep"));
    QStringList ports;
    for (int i = 0; i < dlg.ComPortList()->count(); ++i) ports << dlg.ComPortList()->itemText(i);
    // Each number shows the device it opens (the shipped map).
    QCOMPARE(ports, QStringList({"COM1 (/dev/ttyS0)", "COM2 (/dev/ttyS1)", "COM3 (/dev/ttyUSB0)",
                                 "COM4 (/dev/ttyUSB1)", "COM5 (/dev/ttyACM0)", "COM6 (/dev/ttyACM1)",
                                 "COM7 (/dev/ttyS2)", "COM8 (/dev/ttyS3)"}));
    // Port 3 from Current maps to zero-based index 2.
    QCOMPARE(dlg.ComPortList()->currentIndex(), 2);
    for (int ch : {1, 2}) {
      QCOMPARE(dlg.PlcList(ch)->count(), 3);
      QCOMPARE(dlg.PlcList(ch)->itemText(0), QString("Not used"));
      QCOMPARE(dlg.PlcList(ch)->itemText(2), QString("NX Link-S"));
    }
    // plcType 1 is list position 1, the second entry.
    QCOMPARE(dlg.PlcList(1)->currentText(), QString("NX Series"));
    QVERIFY(dlg.IsPropertiesEnabled(1));
    QVERIFY(dlg.IsWiringEnabled(1));
    // Type 0 is "Not used", which disables both the Properties and the Wiring buttons.
    QCOMPARE(dlg.PlcList(2)->currentIndex(), 0);
    QVERIFY(!dlg.IsPropertiesEnabled(2));
    QVERIFY(!dlg.IsWiringEnabled(2));
  }

  void choosingPlcTypes() {
    World w;
    QVERIFY(w.started);
    NewProjectData current = Current(1, 0);
    // A different value is planted first to show that choosing the fixed-format PLC overwrites it.
    current.channels[1].baudRate = 7;
    CNewProjectDlg dlg(w.app, current, w.prompt);
    // NX Link-S fixes 19200 baud, 8 data bits, 1 stop bit, even parity.
    dlg.SelectPlc(2, 2);
    QCOMPARE(dlg.Channel(2).plcType, uint16_t{2});
    // The format is stored as list positions, so the planted 7 becomes 4.
    QCOMPARE(dlg.Channel(2).baudRate, uint16_t{4});
    QCOMPARE(dlg.Channel(2).parity, uint16_t{1});
    // The driver fixes the format, so Properties is locked, but Wiring stays available.
    QVERIFY(!dlg.IsPropertiesEnabled(2));
    QVERIFY(dlg.IsWiringEnabled(2));
    dlg.SelectPlc(1, 0);
    QCOMPARE(dlg.Channel(1).plcType, uint16_t{0});
    QVERIFY(!dlg.IsPropertiesEnabled(1));
    QVERIFY(!dlg.IsWiringEnabled(1));
    // Going back to a free type unlocks Properties again.
    dlg.SelectPlc(1, 1);
    QCOMPARE(dlg.Channel(1).plcType, uint16_t{1});
    QVERIFY(dlg.IsPropertiesEnabled(1));
  }

  void okRefusesAMissingName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
  }
  void okRefusesAMissingName() {
    QFETCH(QString, name);
    World w;
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 0), w.prompt);
    // Blanks count as no name, so both rows must be refused.
    dlg.SetProjectName(name);
    dlg.accept();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kProjectNameNotInput)));
    // The refused OK leaves the dialog open, so its result stays Rejected.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    // Nothing is handed back, so the returned data keeps its empty path.
    QVERIFY(dlg.Result().path.empty());
  }

  void okHandsTheChoicesToTheDocument() {
    World w;
    QVERIFY(w.started);
    COrbisDoc doc(w.app);
    doc.SetInitialised(true);
    // Seeds the dialog from the document so the test covers the round trip from the document to
    // the dialog and back.
    NewProjectData current{doc.PathName(), doc.Port(), doc.Settings().channels};
    CNewProjectDlg dlg(w.app, current, w.prompt);
    const QString path = QString::fromStdString(w.install.Path("Project/Line 4.oep"));
    // The leading and trailing blanks and the tab are trimmed; the result path equals path
    // exactly.
    dlg.SetProjectName("  " + path + " \t");
    // Index 4 is COM5, so the returned port is 5.
    dlg.SetComPortIndex(4);
    dlg.SelectPlc(1, 1);
    dlg.SelectPlc(2, 0);
    dlg.accept();
    QVERIFY(w.prompt.boxes.empty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(dlg.Result().path), path);
    QCOMPARE(dlg.Result().port.port, 5);

    QVERIFY(doc.OnNewDocument(&dlg.Result()));
    QCOMPARE(QString::fromStdString(doc.PathName()), path);
    QCOMPARE(doc.Settings().Channel(1).plcType, uint16_t{1});
    QCOMPARE(doc.Settings().Channel(2).plcType, uint16_t{0});
    // OnNewDocument also writes the chosen port to the user's APP.INI.
    QCOMPARE(IniProfile(w.app.UserAppIniPath()).GetInt("comm_setup", "Port", 0), 5);
    QVERIFY(!QFile::exists(path));  // written by the first save, not here
  }

  void propertiesEditsACopy() {
    World w;
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 1), w.prompt);
    int runs = 0;
    bool acceptIt = true;
    // The runner stands in for exec(): the nested dialog is driven at once and its return value is
    // used as the result code.
    dlg.SetDialogRunner([&](QDialog& d) {
      ++runs;
      auto* comm = qobject_cast<CCommPropDlg*>(&d);
      if (!comm) return int(QDialog::Rejected);
      // Edits are made before deciding, so the rejected pass proves that edits on a cancelled copy
      // do not leak back.
      comm->TimeoutField()->setValue(1234);
      comm->SetConfiguration(CCommPropDlg::kNToM);
      if (!acceptIt) {
        comm->reject();
        return int(QDialog::Rejected);
      }
      comm->accept();
      return int(QDialog::Accepted);
    });
    acceptIt = false;
    dlg.OnProperties(2);
    QCOMPARE(runs, 1);
    // 500 is the untouched default; the rejected copy's 1234 was dropped.
    QCOMPARE(dlg.Channel(2).timeout, uint16_t{500});
    acceptIt = true;
    dlg.OnProperties(2);
    QCOMPARE(dlg.Channel(2).timeout, uint16_t{1234});
    QCOMPARE(dlg.Channel(2).configuration, uint16_t{CCommPropDlg::kNToM});
    // Only the channel whose Properties was opened changes.
    QCOMPARE(dlg.Channel(1).timeout, uint16_t{500});
    // A locked channel opens nothing.
    dlg.SelectPlc(1, 2);
    dlg.OnProperties(1);
    // The count stays at 2: the locked channel never reached the runner.
    QCOMPARE(runs, 2);
  }

  void pictures() {
    World w;
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 0), w.prompt);
    QStringList shown;
    dlg.SetDialogRunner([&](QDialog& d) {
      auto* pic = qobject_cast<CConnectDiagramDlg*>(&d);
      // Only dialogs that actually loaded a picture are recorded.
      if (pic && pic->HasPicture()) shown << pic->windowTitle();
      return int(QDialog::Accepted);
    });
    dlg.OnWiring(1);
    dlg.OnConnectionDiagram();
    QVERIFY(w.prompt.boxes.empty());
    QCOMPARE(shown, QStringList({"Wiring", "Connection Diagram"}));
    dlg.OnWiring(2);  // "Not used" has no entry
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kFileNameNotInput)));
  }

  void picturesThatAreMissing() {
    // The preparer runs before start-up: it blanks the Connect entry in APP.INI and deletes the
    // channel-1 wiring image.
    World w([](const TestInstallation& inst) {
      const IniProfile ini(inst.Path("APP.INI"));
      ini.WriteString("comm_setup", "Connect", "");
      QFile::remove(QString::fromStdString(inst.Path("images/Connect/NX_CH1.bmp")));
    });
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 0), w.prompt);
    int runs = 0;
    dlg.SetDialogRunner([&](QDialog&) { return ++runs, int(QDialog::Accepted); });
    // A blank entry is reported as a missing file name, and no dialog is opened.
    dlg.OnConnectionDiagram();
    QCOMPARE(w.prompt.Texts(), One(GetString(msg::kFileNameNotInput)));
    w.prompt.Clear();
    dlg.OnWiring(1);
    QCOMPARE(w.prompt.boxes.size(), size_t{1});
    // A named file that cannot be read gets a different message, which starts with this prefix.
    QVERIFY(w.prompt.boxes[0].text.find("cannot open the file[") == 0);
    // Neither failure reaches the runner.
    QCOMPARE(runs, 0);
  }

  void pictureThatIsAFifoIsRefusedWithoutBlocking() {
    World w([](const TestInstallation& inst) {
      const std::string path = inst.Path("images/Connect/NX_CH1.bmp");
      QFile::remove(QString::fromStdString(path));
      // A named pipe with no writer would block a plain read. The test finishing at all, with the
      // usual error, shows the dialog refuses it before reading.
      QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    });
    QVERIFY(w.started);
    CNewProjectDlg dlg(w.app, Current(1, 0), w.prompt);
    int runs = 0;
    dlg.SetDialogRunner([&](QDialog&) { return ++runs, int(QDialog::Accepted); });
    dlg.OnWiring(1);
    QCOMPARE(w.prompt.boxes.size(), size_t{1});
    QVERIFY(w.prompt.boxes[0].text.find("cannot open the file[") == 0);
    QCOMPARE(runs, 0);
  }

  // -------------------------------------------------- communication settings

  void commOpensWithStoredValues() {
    RecordingPrompt prompt;
    ChannelBlock b = MultiDrop(CCommPropDlg::kNToM, 4, {1, 4});
    b.baudRate = 99;  // not a list position: shows the first choice
    // Parity is a list position; 2 shows as "Odd".
    b.parity = 2;
    b.timeout = 750;
    // Channel 2 with an empty station folder; configuration-dependent controls apply only on
    // channel 2.
    CCommPropDlg dlg(b, 2, "", prompt);
    QCOMPARE(dlg.windowTitle(), QString("Communication Properties"));
    QCOMPARE(dlg.BaudList()->currentIndex(), 0);
    QCOMPARE(dlg.ParityList()->currentText(), QString("Odd"));
    QCOMPARE(dlg.TimeoutField()->value(), 750);
    QCOMPARE(Checked(dlg), (std::vector<int>{1, 4}));
    QCOMPARE(dlg.MasterCountText(), QString("02"));
    QVERIFY(dlg.IsMasterGroupEnabled());
    QVERIFY(dlg.IsConfigurationShown());
    // N:M keeps no slave station, so that field is hidden.
    QVERIFY(!dlg.IsSlaveStationShown());
  }

  void commVisibility_data() {
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("plcType");
    QTest::addColumn<int>("config");
    QTest::addColumn<bool>("slave");
    QTest::addColumn<bool>("configShown");
    QTest::addColumn<bool>("timeout");
    QTest::addColumn<bool>("group");
    // Across the rows, the slave field shows for 1:1 and N:1, and the master group is enabled only
    // for N:1 and N:M on channel 2. Channel 1 hides the configuration whatever value it holds.
    QTest::newRow("ch2 1:1") << 2 << 1 << 0 << true << true << true << false;
    QTest::newRow("ch2 1:N") << 2 << 1 << 1 << false << true << true << false;
    QTest::newRow("ch2 N:1") << 2 << 1 << 2 << true << true << true << true;
    QTest::newRow("ch2 N:M") << 2 << 1 << 3 << false << true << true << true;
    QTest::newRow("ch1") << 1 << 1 << 0 << true << false << true << false;
    QTest::newRow("ch1 ignores config") << 1 << 1 << 3 << true << false << true << false;
    // Type 0x8001 hides the slave, configuration and timeout fields, yet on channel 2 the master
    // group still follows the configuration.
    QTest::newRow("ch2 no station settings") << 2 << 0x8001 << 2 << false << false << false << true;
    QTest::newRow("ch1 no station settings") << 1 << 0x8001 << 0 << false << false << false << false;
  }
  void commVisibility() {
    QFETCH(int, channel);
    QFETCH(int, plcType);
    QFETCH(int, config);
    QFETCH(bool, slave);
    QFETCH(bool, configShown);
    QFETCH(bool, timeout);
    QFETCH(bool, group);
    RecordingPrompt prompt;
    // MultiDrop sets plcType 1; the row's type is put in afterwards.
    ChannelBlock b = MultiDrop(static_cast<uint16_t>(config), 0, {});
    b.plcType = static_cast<uint16_t>(plcType);
    CCommPropDlg dlg(b, channel, "", prompt);
    QCOMPARE(dlg.IsSlaveStationShown(), slave);
    QCOMPARE(dlg.IsConfigurationShown(), configShown);
    QCOMPARE(dlg.IsTimeoutShown(), timeout);
    QCOMPARE(dlg.IsMasterGroupEnabled(), group);
  }

  void commConfigurationSwitches() {
    RecordingPrompt prompt;
    CCommPropDlg dlg(MultiDrop(CCommPropDlg::kNToM, 4, {1, 4, 9}), 2, "", prompt);
    // Select all checks every station box, whatever was checked before.
    dlg.ClickSelectAll(true);
    QCOMPARE(Checked(dlg).size(), size_t{32});
    // 1:N clears every box, the HMI station's included, and disables the group.
    dlg.SetConfiguration(CCommPropDlg::k1ToN);
    QVERIFY(Checked(dlg).empty());
    QVERIFY(!dlg.IsMasterGroupEnabled());
    QVERIFY(!dlg.IsSlaveStationShown());
    QCOMPARE(dlg.MasterCountText(), QString("0"));
    dlg.SetConfiguration(CCommPropDlg::kNTo1);
    // N:1 puts back only the HMI station 4, not the earlier {1, 4, 9}.
    QCOMPARE(Checked(dlg), (std::vector<int>{4}));
    QVERIFY(dlg.IsSlaveStationShown());
    QCOMPARE(dlg.MasterCountText(), QString("1"));
  }

  void commHmiStationIsAlwaysAMaster() {
    RecordingPrompt prompt;
    CCommPropDlg dlg(MultiDrop(CCommPropDlg::kNTo1, 4, {2, 4}), 2, "", prompt);
    // Moving the HMI station from 4 to 6 unchecks 4 and checks 6.
    dlg.SetHmiStation(6);
    QCOMPARE(Checked(dlg), (std::vector<int>{2, 6}));
    dlg.ClickMaster(2, false);
    QVERIFY(prompt.boxes.empty());
    // Unchecking the HMI station is refused with a message, and its box stays checked.
    dlg.ClickMaster(6, false);
    QCOMPARE(prompt.Texts(), One(kCannotUnselect));
    QVERIFY(dlg.IsMasterChecked(6));
    prompt.Clear();
    dlg.ClickSelectAll(true);
    dlg.ClickSelectAll(false);
    // Select all followed by select none still leaves the HMI station.
    QCOMPARE(Checked(dlg), (std::vector<int>{6}));
    // Outside a multi-master link the HMI station's box is free.
    dlg.SetConfiguration(CCommPropDlg::k1To1);
    dlg.ClickMaster(6, false);
    QVERIFY(prompt.boxes.empty());
  }

  void commOkStoresTheFields() {
    RecordingPrompt prompt;
    // No masters are handed in, yet the HMI station 3 ends up among the result's masters.
    CCommPropDlg dlg(MultiDrop(CCommPropDlg::kNToM, 3, {}), 2, "", prompt);
    dlg.BaudList()->setCurrentIndex(7);
    dlg.DataBitsList()->setCurrentIndex(1);
    dlg.StopBitsList()->setCurrentIndex(1);
    dlg.TimeoutField()->setValue(65535);
    dlg.ClickMaster(17, true);
    dlg.ClickMaster(0, true);
    dlg.accept();
    ChannelBlock r = dlg.Result();
    QCOMPARE(r.baudRate, uint16_t{7});
    QCOMPARE(r.dataBits, uint16_t{1});
    QCOMPARE(r.stopBits, uint16_t{1});
    QCOMPARE(r.timeout, uint16_t{65535});
    QCOMPARE(r.configuration, uint16_t{3});
    QCOMPARE(r.slaveStation, uint16_t{0});  // only 1:1 and N:1 keep a slave
    QCOMPARE(r.masterCount, uint16_t{3});
    // Masters are stored in ascending order, {0, 3, 17}, and the unused slots after them stay 0.
    QCOMPARE((std::vector<int>{r.masters[0], r.masters[1], r.masters[2], r.masters[3]}),
             (std::vector<int>{0, 3, 17, 0}));

    CCommPropDlg again(MultiDrop(CCommPropDlg::kNTo1, 3, {3}), 2, "", prompt);
    // N:1 keeps a slave, taken from the list position.
    again.SlaveList()->setCurrentIndex(12);
    again.accept();
    QCOMPARE(again.Result().slaveStation, uint16_t{12});
  }

  void commMasterStationFiles() {
    RecordingPrompt prompt;
    QTemporaryDir dir;
    CCommPropDlg dlg(MultiDrop(CCommPropDlg::kNToM, 3, {0, 3, 17}), 2, dir.path().toStdString(), prompt);
    const QString saved = dir.filePath("plant.ini");
    // Saves the checked stations as a comma list under [MasterStation] StationList.
    QVERIFY(dlg.SaveStations(saved));
    QCOMPARE(IniProfile(saved.toStdString()).GetString("MasterStation", "StationList", "", 200),
             std::string("0,3,17"));

    auto write = [&](const QString& name, const std::string& text) {
      std::ofstream(dir.filePath(name).toStdString()) << text;
      return dir.filePath(name);
    };
    QVERIFY(dlg.LoadStations(write("a.ini", "[MasterStation]\nStationList=1,5,40\n")));
    // Loading replaces the earlier 0 and 17; the out-of-range 40 is dropped and the own station 3
    // is kept.
    QCOMPARE(Checked(dlg), (std::vector<int>{1, 3, 5}));  // 40 ignored, own station kept
    QCOMPARE(dlg.MasterCountText(), QString("3"));
    // Non-numbers, negatives and empty entries are skipped, and blanks around a number are
    // accepted.
    QVERIFY(dlg.LoadStations(write("b.ini", "[MasterStation]\nStationList=x, 7 ,-2,,31\n")));
    QCOMPARE(Checked(dlg), (std::vector<int>{3, 7, 31}));
    // A file without the [MasterStation] section, or a missing file, returns false.
    QVERIFY(!dlg.LoadStations(write("c.ini", "[Other]\nStationList=1\n")));
    QVERIFY(!dlg.LoadStations(dir.filePath("missing.ini")));
    // Failed loads leave the boxes as the last good load set them.
    QCOMPARE(Checked(dlg), (std::vector<int>{3, 7, 31}));
  }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestProjectDialogs)
#include "tst_dialogs_project.moc"
