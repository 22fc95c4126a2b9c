// The panel service commands from the editor against the simulated panel on
// a pty: setting, changing and clearing the password, the live panel clock
// and its setting, and the font download under the progress dialog.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QtTest>
#include <fstream>
#include <memory>

#include "GuiTestSupport.h"
#include "PanelSimulator.h"
#include "SimulatorServer.h"
#include "app/AppContext.h"
#include "base/Strings.h"
#include "comm/CConfirmPasswordDlg.h"
#include "comm/CDateTimeDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CPanelServiceCommands.h"
#include "comm/CProgressDlg.h"
#include "comm/CSetPasswordDlg.h"
#include "project/COrbisDoc.h"

using namespace orx;
using namespace orx::test;

namespace {

using Box = RecordingPrompt::Box;

// 2010-01-02 03:04:05 as civil seconds since 1970: the simulated panel's
// notion of "now" is frozen there, so its clock only moves when it is set.
constexpr int64_t kFrozenNow = 1262401445;

// Builds the installation, the started application, a document, a simulated panel served on a pty,
// a link aimed at that pty and the service commands, with every dialog sent through Run.
struct ServiceWorld {
  // Members are constructed in declaration order, so panel exists before server is given a
  // reference to it; install, app and prompt are already built when the body runs.
  explicit ServiceWorld(PanelSimulator::Options options = {}, uint32_t baud = 0) : panel(options), server(panel) {
    started = install.ok() && app.Startup(host, install.Dir());
    // Only stopDuringTheFontTransfer passes a rate (38400); every other test keeps the default of
    // 0.
    server.SetBaudRate(baud);
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
    // The simulated panel reads its time from this lambda, so any clock reading shows kFrozenNow
    // until the clock is set.
    panel.SetLocalClock([] { return kFrozenNow; });
    std::string error;
    // The error text is not kept; the tests only check serving.
    serving = server.Start(&error);
    link = std::make_unique<CPanelLink>(&app.AppIni(), app.ProgramDirectory());
    // The link talks to the simulator's pty instead of the port in the settings.
    link->SetDeviceOverride(server.DevicePath());
    link->SetTimeoutMs(500);
    commands = std::make_unique<CPanelServiceCommands>(*doc, *link, prompt, nullptr);
    // Every modal dialog the commands open goes through Run instead of exec(), so the tests fill
    // its fields without blocking.
    commands->SetDialogRunner([this](QDialog& dialog) { return Run(dialog); });
  }
  // Tears down in dependency order: the commands and the link before the server stops, the
  // document before Shutdown, and Shutdown while host still exists.
  ~ServiceWorld() {
    commands.reset();
    link.reset();
    server.Stop();
    doc.reset();
    app.Shutdown(host);
  }

  // Fills and closes each known dialog from the world's fields and returns its result as exec()
  // would.
  int Run(QDialog& dialog) {
    if (auto* setPassword = qobject_cast<CSetPasswordDlg*>(&dialog)) {
      ++passwordShown;
      setPassword->OldField()->setText(QString::fromStdString(oldPassword));
      setPassword->NewField()->setText(QString::fromStdString(newPassword));
      setPassword->ConfirmField()->setText(QString::fromStdString(confirmPassword));
      // accept() does not always close the dialog: when the entered passwords are refused it stays
      // unaccepted, so closedAfterOk records what happened and reject() then ends it so Run can
      // return.
      setPassword->accept();
      closedAfterOk = setPassword->result() == QDialog::Accepted;
      if (!closedAfterOk) setPassword->reject();
      return setPassword->result();
    }
    if (auto* confirm = qobject_cast<CConfirmPasswordDlg*>(&dialog)) {
      ++confirmShown;
      // An empty confirmAnswer stands for the user cancelling the question.
      if (!confirmAnswer) return int(QDialog::Rejected);
      confirm->Field()->setText(QString::fromStdString(*confirmAnswer));
      confirm->accept();
      return confirm->result();
    }
    // The hook runs while the dialog is shown; reject() then closes it whether or not the hook
    // accepted, and the setting is checked inside the hook.
    if (auto* dateTime = qobject_cast<CDateTimeDlg*>(&dialog)) {
      if (onDateTime) onDateTime(*dateTime);
      dateTime->reject();
      return dateTime->result();
    }
    // Any other dialog runs modally through exec() as usual.
    return dialog.exec();
  }

  // A box counts only when its text, caption and icon all match the same recorded box.
  bool HasBox(const std::string& text, const std::string& caption, GuiPrompt::Icon icon) const {
    for (const Box& box : prompt.boxes) {
      if (box.text == text && box.caption == caption && box.icon == icon) return true;
    }
    return false;
  }

  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  std::unique_ptr<COrbisDoc> doc;
  PanelSimulator panel;
  SimulatorServer server;
  std::unique_ptr<CPanelLink> link;
  std::unique_ptr<CPanelServiceCommands> commands;
  bool started = false;
  bool serving = false;

  // Set by each test before it runs a command; Run copies them into the dialog's fields.
  std::string oldPassword, newPassword, confirmPassword;
  std::optional<std::string> confirmAnswer;
  std::function<void(CDateTimeDlg&)> onDateTime;
  // Counts how often each password dialog reached Run.
  int passwordShown = 0;
  int confirmShown = 0;
  bool closedAfterOk = false;
};

PanelSimulator::Options WithPassword(const std::string& password) {
  PanelSimulator::Options options;
  options.password = password;
  return options;
}

// The result is the stream state after the write, so a file that cannot be opened or written gives
// false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

class TestPanelServices : public QObject {
  Q_OBJECT

 private slots:
  void setPassword_data();
  void setPassword();
  void refusedFieldsNeverReachThePanel_data();
  void refusedFieldsNeverReachThePanel();
  void passwordFieldsHoldTenCharacters();
  void clearPassword_data();
  void clearPassword();
  void clockSetFromTheChosenValue();
  void panelWithoutClockRefusesTheSetting();
  void closingTheClockDialogStopsTheReading();
  void fontTooBigIsRefused();
  void smallFontReachesThePanel();
  void fontNotConfirmedSendsNothing();
  void stopDuringTheFontTransfer();
};

void TestPanelServices::setPassword_data() {
  QTest::addColumn<QString>("panelPassword");
  QTest::addColumn<QString>("oldPassword");
  QTest::addColumn<QString>("newPassword");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<QString>("message");
  // A panel without a password accepts an empty old password.
  QTest::newRow("panel without a password") << "" << "" << "Abc123" << true << text::kPasswordChanged;
  QTest::newRow("change with the old one") << "Old1" << "Old1" << "New22x" << true << text::kPasswordChanged;
  QTest::newRow("wrong old password") << "Old1" << "Bad9" << "New22x" << false << text::kInvalidPassword;
  QTest::newRow("old password missing") << "Old1" << "" << "New22x" << false << text::kPasswordNotInput;
}

void TestPanelServices::setPassword() {
  QFETCH(QString, panelPassword);
  QFETCH(QString, oldPassword);
  QFETCH(QString, newPassword);
  QFETCH(bool, changed);
  QFETCH(QString, message);
  ServiceWorld w(WithPassword(panelPassword.toStdString()));
  QVERIFY(w.started && w.serving);
  w.oldPassword = oldPassword.toStdString();
  w.newPassword = w.confirmPassword = newPassword.toStdString();
  // Runs the set-password dialog through Run with the fields set above.
  w.commands->Password();

  QCOMPARE(w.passwordShown, 1);
  const GuiPrompt::Icon icon = changed ? GuiPrompt::kIconInformation : GuiPrompt::kIconWarning;
  QVERIFY(w.HasBox(message.toStdString(), text::kPasswordCaption, icon));
  // Each case shows exactly one box: success with an information icon, refusal with a warning.
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  // The panel's password changes only when the command reports success.
  QCOMPARE(QString::fromStdString(w.panel.Password()), changed ? newPassword : panelPassword);
  // A refused attempt keeps the dialog open for another try.
  QCOMPARE(w.closedAfterOk, changed);
  // After a successful change the port is closed again.
  QVERIFY(!w.link->IsPortOpen() || !changed);
}

void TestPanelServices::refusedFieldsNeverReachThePanel_data() {
  QTest::addColumn<QString>("newPassword");
  QTest::addColumn<QString>("confirmPassword");
  QTest::addColumn<QString>("message");
  // A hyphen is refused as a character, before any request reaches the panel.
  QTest::newRow("hyphen") << "ab-12" << "ab-12" << text::kPasswordCharacters;
  QTest::newRow("confirm differs") << "abc12" << "abc13" << text::kInvalidPassword;
  QTest::newRow("new empty") << "" << "abc12" << text::kPasswordNotInput;
  QTest::newRow("confirm empty") << "abc12" << "" << text::kPasswordNotInput;
}

void TestPanelServices::refusedFieldsNeverReachThePanel() {
  QFETCH(QString, newPassword);
  QFETCH(QString, confirmPassword);
  QFETCH(QString, message);
  ServiceWorld w;
  QVERIFY(w.started && w.serving);
  w.newPassword = newPassword.toStdString();
  w.confirmPassword = confirmPassword.toStdString();
  w.commands->Password();
  QVERIFY(w.HasBox(message.toStdString(), text::kPasswordCaption, GuiPrompt::kIconWarning));
  QVERIFY(!w.closedAfterOk);
  // Zero requests: each of these refusals happens in the dialog before the port is opened.
  QCOMPARE(w.panel.RequestCount(), uint64_t(0));
  QVERIFY(!w.panel.HasPassword());
  QVERIFY(!w.link->IsPortOpen());
}

// Every password field keeps only the first ten of twelve typed characters and echoes as a
// password.
void TestPanelServices::passwordFieldsHoldTenCharacters() {
  ServiceWorld w;
  QVERIFY(w.started);
  CSetPasswordDlg dialog(*w.link, w.prompt);
  for (QLineEdit* field : {dialog.OldField(), dialog.NewField(), dialog.ConfirmField()}) {
    QTest::keyClicks(field, QStringLiteral("abcdefghijKL"));
    QCOMPARE(field->text(), QStringLiteral("abcdefghij"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
  }
}

void TestPanelServices::clearPassword_data() {
  QTest::addColumn<QString>("panelPassword");
  QTest::addColumn<QString>("answer");  // "-" cancels the question
  QTest::addColumn<QString>("passwordAfter");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("confirmShown");
  // A panel without a password is cleared without the confirmation question.
  QTest::newRow("no password: success only") << "" << "-" << "" << text::kPasswordCleared << 0;
  QTest::newRow("right password clears") << "Key7" << "Key7" << "" << text::kPasswordCleared << 1;
  QTest::newRow("wrong password keeps it") << "Key7" << "Key8" << "Key7" << text::kInvalidPassword << 1;
  QTest::newRow("cancel keeps it") << "Key7" << "-" << "Key7" << "" << 1;
}

void TestPanelServices::clearPassword() {
  QFETCH(QString, panelPassword);
  QFETCH(QString, answer);
  QFETCH(QString, passwordAfter);
  QFETCH(QString, message);
  QFETCH(int, confirmShown);
  ServiceWorld w(WithPassword(panelPassword.toStdString()));
  QVERIFY(w.started && w.serving);
  // With "-" confirmAnswer stays empty, so Run rejects the confirmation dialog.
  if (answer != QStringLiteral("-")) w.confirmAnswer = answer.toStdString();
  // The count before the command, so only this command's requests are measured.
  const uint64_t before = w.panel.RequestCount();
  w.commands->ClearPassword();

  QCOMPARE(w.confirmShown, confirmShown);
  QCOMPARE(QString::fromStdString(w.panel.Password()), passwordAfter);
  // An empty message stands for the cancel case, which shows no box at all.
  if (message.isEmpty()) {
    QVERIFY(w.prompt.boxes.empty());
  } else {
    QCOMPARE(w.prompt.boxes.size(), size_t(1));
    // Only the success text is expected with the information icon; every other message is a
    // warning.
    const bool success = message == QString::fromUtf8(text::kPasswordCleared);
    QVERIFY(w.HasBox(message.toStdString(), text::kPasswordCaption,
                     success ? GuiPrompt::kIconInformation : GuiPrompt::kIconWarning));
  }
  // Checked only for the panel without a password, where no confirmation and no write take place.
  if (panelPassword.isEmpty()) {
    // Only the session open and close: nothing is written.
    QCOMPARE(w.panel.RequestCount() - before, uint64_t(2));
  }
  // Every case ends with the port closed.
  QVERIFY(!w.link->IsPortOpen());
}

void TestPanelServices::clockSetFromTheChosenValue() {
  ServiceWorld w;
  QVERIFY(w.started && w.serving);
  QString firstReading;
  QString afterSet;
  bool setOk = false;
  w.onDateTime = [&](CDateTimeDlg& d) {
    // The live reading of the (frozen) panel clock.
    QVERIFY(QTest::qWaitFor([&] { return !d.HmiClockLabel()->text().isEmpty(); }, 5000));
    // The frozen clock gives "2010-01-02 Sat 03:04:05", compared after the dialog closes.
    firstReading = d.HmiClockLabel()->text();
    // Clearing the label makes the next wait see only a reading taken after the clock was set.
    d.HmiClockLabel()->clear();
    d.SetBelowValue(true);
    d.DateEdit()->setDate(QDate(2004, 6, 1));
    d.TimeEdit()->setTime(QTime(13, 5, 9));
    d.accept();
    // The set must succeed while the dialog stays open after accept(), so the live reading goes on
    // and shows the new time.
    setOk = d.LastResult().ok() && d.result() != QDialog::Accepted;
    // The panel's time is frozen, so any later reading shows the value that was set.
    QVERIFY(QTest::qWaitFor([&] { return !d.HmiClockLabel()->text().isEmpty(); }, 5000));
    afterSet = d.HmiClockLabel()->text();
  };
  w.commands->DateTime();
  QVERIFY(setOk);
  QCOMPARE(firstReading, QStringLiteral("2010-01-02 Sat 03:04:05"));
  // The clock record the panel stored, compared byte for byte.
  const std::array<uint8_t, 8> expected = {0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02};
  QCOMPARE(w.panel.ClockRecord(), expected);
  QCOMPARE(afterSet, QStringLiteral("2004-06-01 Tue 13:05:09"));
  // The setting is confirmed.
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  QCOMPARE(w.prompt.boxes[0].text, std::string(text::kClockSet));
  QCOMPARE(w.prompt.boxes[0].icon, GuiPrompt::kIconInformation);
  // The port is closed once the dialog is gone.
  QVERIFY(!w.link->IsPortOpen());
}

// The simulated panel has no clock, so the setting comes back as a NAK.
void TestPanelServices::panelWithoutClockRefusesTheSetting() {
  PanelSimulator::Options options;
  options.noClock = true;
  ServiceWorld w(options);
  QVERIFY(w.started && w.serving);
  w.onDateTime = [&](CDateTimeDlg& d) {
    d.SetBelowValue(false);
    d.accept();
  };
  w.commands->DateTime();
  // The NAK is shown as "NAK receive : " followed by kNakNoClock, and it is the only box.
  const std::string nak = std::string("NAK receive : ") + text::kNakNoClock;
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{nak});
  QVERIFY(!w.link->IsPortOpen());
}

// The hook returns without accepting, so Run rejects the dialog straight after the first panel
// reading.
void TestPanelServices::closingTheClockDialogStopsTheReading() {
  ServiceWorld w;
  QVERIFY(w.started && w.serving);
  QLabel* pcClock = nullptr;
  w.onDateTime = [&](CDateTimeDlg& d) {
    QVERIFY(QTest::qWaitFor([&] { return !d.HmiClockLabel()->text().isEmpty(); }, 5000));
    pcClock = d.PcClockLabel();
    // The PC clock is shown as date, three-letter day and time, and the PC clock choice is the one
    // checked when the dialog opens.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d [A-Z][a-z]{2} \\d\\d:\\d\\d:\\d\\d$"))
                .match(pcClock->text())
                .hasMatch());
    QVERIFY(d.PcClockChoice()->isChecked());
  };
  w.commands->DateTime();
  QVERIFY(pcClock != nullptr);
  // Nothing reads the panel any more once the dialog is gone.
  QVERIFY(!w.link->IsPortOpen());
  const uint64_t after = w.panel.RequestCount();
  // Waits 700 ms, longer than the link's 500 ms timeout, and no further request may arrive
  // meanwhile.
  QTest::qWait(700);
  QCOMPARE(w.panel.RequestCount(), after);
}

void TestPanelServices::fontTooBigIsRefused() {
  ServiceWorld w;
  QVERIFY(w.started && w.serving);
  const std::string path = w.install.Path("big.BMA");
  // One byte more than kFontImageCapacity - kFontImageHeader, so the file does not fit beside the
  // header.
  QVERIFY(WriteFile(path, std::vector<uint8_t>(kFontImageCapacity - kFontImageHeader + 1, 0x5A)));
  w.commands->SetPathAsker([&](const QString&, const QString&) { return QString::fromStdString(path); });
  w.commands->Font();
  // The question comes first; the size is refused after it, with no request sent and no progress
  // dialog.
  QCOMPARE(w.prompt.questions, std::vector<std::string>{text::kAreYouSure});
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kFontTooBig});
  QCOMPARE(w.panel.RequestCount(), uint64_t(0));
  QVERIFY(!w.commands->ProgressShown());
}

void TestPanelServices::smallFontReachesThePanel() {
  // A panel with a password, so the font download asks for it and confirmAnswer supplies it.
  ServiceWorld w(WithPassword("Fnt1"));
  QVERIFY(w.started && w.serving);
  w.confirmAnswer = "Fnt1";
  std::vector<uint8_t> font(3000);
  // A changing byte pattern, so a shifted or lost byte would not compare equal.
  for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>(i * 7 + 3);
  const std::string path = w.install.Path("small.BMA");
  QVERIFY(WriteFile(path, font));
  QString askedDirectory, askedFilter;
  w.commands->SetPathAsker([&](const QString& directory, const QString& filter) {
    askedDirectory = directory;
    askedFilter = filter;
    return QString::fromStdString(path);
  });
  w.commands->Font();

  // The chooser opens in the installation's Fonts directory with the font filter.
  QCOMPARE(askedDirectory, QDir(QString::fromStdString(w.install.Dir())).filePath(QStringLiteral("Fonts")));
  QCOMPARE(askedFilter, QStringLiteral("Font Files(*.BMA);;All Files (*.*)"));
  QCOMPARE(w.confirmShown, 1);
  QVERIFY(w.commands->ProgressShown());
  QCOMPARE(w.prompt.Texts(), std::vector<std::string>{text::kCommSuccess});
  // Reads back the font image plus its header from area 'F' of the simulated panel.
  const std::vector<uint8_t> area = w.panel.AreaCopy('F', font.size() + kFontImageHeader);
  QCOMPARE(area.size(), font.size() + kFontImageHeader);
  const std::vector<uint8_t> size(area.begin(), area.begin() + 4);
  // The first four bytes hold the size high byte first: 0x0B * 256 + 0xBE = 2816 + 190 = 3006.
  QCOMPARE(size, (std::vector<uint8_t>{0x00, 0x00, 0x0B, 0xBE}));  // 3000 + 6
  QVERIFY(std::equal(font.begin(), font.end(), area.begin() + kFontImageHeader));
  // The document's font buffer holds the image that was sent.
  QCOMPARE(w.doc->FontBuffer().size(), size_t(kFontImageCapacity));
  QVERIFY(std::equal(area.begin(), area.end(), w.doc->FontBuffer().begin()));
  QVERIFY(!w.link->IsPortOpen());
}

void TestPanelServices::fontNotConfirmedSendsNothing() {
  ServiceWorld w;
  QVERIFY(w.started && w.serving);
  const std::string path = w.install.Path("small.BMA");
  QVERIFY(WriteFile(path, std::vector<uint8_t>(100, 1)));
  w.commands->SetPathAsker([&](const QString&, const QString&) { return QString::fromStdString(path); });
  // Answers No to the question, so neither a box nor a request follows.
  w.prompt.answers.push_back(GuiPrompt::kNo);
  w.commands->Font();
  QVERIFY(w.prompt.boxes.empty());
  QCOMPARE(w.panel.RequestCount(), uint64_t(0));

  // A cancelled chooser does not even ask.
  w.prompt.Clear();
  // An empty path from the chooser ends the command before the question.
  w.commands->SetPathAsker([](const QString&, const QString&) { return QString(); });
  w.commands->Font();
  QVERIFY(w.prompt.questions.empty());
}

void TestPanelServices::stopDuringTheFontTransfer() {
  // A slow wire, so the transfer is still running when Stop is pressed: the
  // window has to stay responsive while the worker sends.
  ServiceWorld w({}, 38400);
  QVERIFY(w.started && w.serving);
  const std::string path = w.install.Path("slow.BMA");
  // 40000 bytes on the slow wire, so the transfer is still running when Stop is clicked.
  QVERIFY(WriteFile(path, std::vector<uint8_t>(40000, 0x33)));
  w.commands->SetPathAsker([&](const QString&, const QString&) { return QString::fromStdString(path); });
  bool pressed = false;
  // The timer fires inside the progress dialog's modal loop, which is why it can press Stop while
  // Font() has not returned.
  QTimer stopper;
  stopper.setInterval(20);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    auto* progress = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
    // Waits for a non-zero percentage, so Stop is pressed once the transfer has begun, and only
    // once.
    if (pressed || progress == nullptr || progress->Percent() == 0) return;
    pressed = true;
    progress->StopButton()->click();
  });
  stopper.start();
  w.commands->Font();
  QVERIFY(pressed);
  // The outcome is kStopped, and no success text was shown.
  QCOMPARE(w.commands->LastResult().outcome, ServiceOutcome::kStopped);
  for (const std::string& text : w.prompt.Texts()) QVERIFY(text != text::kCommSuccess);
  // Index 40005 is the last byte of the 40006-byte area read back; it does not hold the file's
  // 0x33, so the tail of the file never reached the panel.
  QVERIFY(w.panel.AreaCopy('F', 40006)[40005] != 0x33);
}

// Creates the application object and runs every private slot, data-driven ones once per row.
QTEST_MAIN(TestPanelServices)
#include "tst_panel_services.moc"
