// The user's settings over the installation's read-only defaults, seen from
// the running editor. Invariants: what the editor writes (grid, recent
// files, window geometry) lands in the user's folder under XDG_CONFIG_HOME
// and is there at the next start; the installation's APP.INI keeps every
// byte; a settings file that cannot be written is told once; the window
// never opens larger than the screen or off it.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QtTest>
#include <memory>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "app/CMainFrame.h"
#include "app/COrbisView.h"
#include "app/CommandIds.h"
#include "app/UserSettingsFile.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "canvas/CanvasWidget.h"
#include "common/QtClipboardHost.h"
#include "dialogs/CGridSnapDlg.h"
#include "editor/CSCREEN.h"
#include "project/COrbisDoc.h"

using namespace orx;
using namespace orx::test;

namespace {

// One run of the editor on an installation; a second Session on the same
// installation is the next start of the program.
struct Session {
  explicit Session(const TestInstallation& install) : installDir(install.Dir()) {
    started = install.ok() && app.Startup(host, install.Dir());
    doc = std::make_unique<COrbisDoc>(app);
    frame = std::make_unique<CMainFrame>(app, *doc, prompt, clipboard);
    frame->SetDialogRunner([this](QDialog& d) { return dialogs ? dialogs(d) : int(QDialog::Rejected); });
  }
  ~Session() {
    frame.reset();
    doc.reset();
    app.Shutdown(host);
  }
  // Runs Grid and Snap (which needs a screen shown) and picks a pitch.
  bool SetPitch(const QString& pitch) {
    if (!opened) {
      prompt.answers.push_back(GuiPrompt::kNo);
      if (!frame->OpenProject(QString::fromStdString(installDir + "/samples/Sample.OEP"))) return false;
      prompt.answers.clear();
      opened = true;
    }
    dialogs = [pitch](QDialog& d) {
      auto* dialog = qobject_cast<CGridSnapDlg*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      dialog->PitchList()->setCurrentIndex(dialog->PitchList()->findText(pitch));
      dialog->accept();
      return dialog->result();
    };
    return frame->ExecuteCommand(kCmdGridSnap);
  }
  int SettingsFailuresTold() const {
    int n = 0;
    for (const auto& box : prompt.boxes)
      if (box.text.rfind(text::kSettingsNotSaved, 0) == 0) ++n;
    return n;
  }

  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  QtClipboardHost clipboard;
  std::unique_ptr<COrbisDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::function<int(QDialog&)> dialogs;
  std::string installDir;
  bool opened = false;
  bool started = false;
};

QByteArray ReadAll(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  void gridLandsInTheUserFileAndSurvivesARestart();
  void geometryIsRestoredAndKeptOnTheScreen();
  void fitIntoArea_data();
  void fitIntoArea();
  void recentListMovesToTheNewOrganisationOnce();
  void unwritableSettingsAreToldOnce();
};

void TestSettings::gridLandsInTheUserFileAndSurvivesARestart() {
  TestInstallation install;
  QVERIFY(install.ok());
  const QByteArray installed = ReadAll(install.Path("APP.INI"));
  {
    Session s(install);
    QVERIFY(s.started);
    QVERIFY(s.SetPitch("12x16"));
    QCOMPARE(s.frame->View()->Canvas()->Screen().Grid().xDot, 12);
  }
  const IniProfile user(install.UserPath("APP.INI"));
  QCOMPARE(user.GetInt("GridSnap", "XDot", 0), 12);
  QCOMPARE(user.GetInt("GridSnap", "YDot", 0), 16);
  QCOMPARE(ReadAll(install.Path("APP.INI")), installed);  // the installation is never written

  Session again(install);
  QVERIFY(again.started);
  QCOMPARE(again.app.Settings().grid.xDot, 12);
  QCOMPARE(again.frame->View()->Canvas()->Screen().Grid().yDot, 16);
  QCOMPARE(again.SettingsFailuresTold(), 0);
}

void TestSettings::geometryIsRestoredAndKeptOnTheScreen() {
  TestInstallation install;
  QVERIFY(install.ok());
  const QRect area = Available();
  const QRect placed(area.left() + 30, area.top() + 40, area.width() / 2, area.height() / 2);
  {
    Session s(install);
    s.frame->setGeometry(placed);
    QVERIFY(s.frame->close());
  }
  QVERIFY(QFile::exists(QString::fromStdString(install.UserPath("ORX-Editor.conf"))));
  {
    Session s(install);
    QCOMPARE(s.frame->geometry(), placed);
  }
  // A geometry from a larger screen (or edited by hand) is brought inside.
  {
    QSettings file(QString::fromStdString(install.UserPath("ORX-Editor.conf")), QSettings::IniFormat);
    file.setValue("MainFrame/Geometry", QRect(area.right() - 10, area.top() - 300, area.width() * 3, 200));
  }
  {
    Session s(install);
    const QRect shown = s.frame->geometry();
    QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y())
                                                  .arg(shown.width()).arg(shown.height())));
    QCOMPARE(shown.width(), area.width());
    QCOMPARE(shown.height(), 200);
  }
  // With nothing remembered the window takes its default size, never more
  // than the screen.
  QVERIFY(QFile::remove(QString::fromStdString(install.UserPath("ORX-Editor.conf"))));
  Session fresh(install);
  QVERIFY(fresh.frame->width() <= area.width() && fresh.frame->height() <= area.height());
  QCOMPARE(fresh.frame->size(), QSize(790, 590).boundedTo(area.size()));
}

void TestSettings::fitIntoArea_data() {
  QTest::addColumn<QRect>("window");
  QTest::addColumn<QRect>("fitted");
  const QRect area(0, 0, 800, 600);
  QTest::newRow("inside") << QRect(10, 20, 300, 200) << QRect(10, 20, 300, 200);
  QTest::newRow("off the right and bottom") << QRect(700, 550, 300, 200) << QRect(500, 400, 300, 200);
  QTest::newRow("off the left and top") << QRect(-50, -20, 300, 200) << QRect(0, 0, 300, 200);
  QTest::newRow("larger than the screen") << QRect(-10, 5, 2000, 1500) << area;
  QTest::newRow("wide only") << QRect(100, 100, 900, 100) << QRect(0, 100, 800, 100);
}

void TestSettings::fitIntoArea() {
  QFETCH(QRect, window);
  QFETCH(QRect, fitted);
  QCOMPARE(FitIntoArea(window, QRect(0, 0, 800, 600)), fitted);
  // A screen that does not start at the origin (a second monitor).
  QCOMPARE(FitIntoArea(window.translated(1920, 0), QRect(1920, 0, 800, 600)), fitted.translated(1920, 0));
}

void TestSettings::recentListMovesToTheNewOrganisationOnce() {
  TestInstallation install;
  QVERIFY(install.ok());
  // Where Qt keeps the old organisation's list, inside the test's folder.
  const QString oldHome = QString::fromStdString(install.Path("old-config"));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, oldHome);
  const QString a = QString::fromStdString(install.Path("A.OEP"));
  const QString b = QString::fromStdString(install.Path("B.OEP"));
  {
    QSettings old("Local AppWizard-Generated Applications", "ORX-Editor");
    QVERIFY2(old.fileName().startsWith(oldHome), qPrintable(old.fileName()));
    old.setValue("Recent File List/File1", a);
    old.setValue("Recent File List/File2", b);
  }
  const QString newFile = QString::fromStdString(install.UserPath("ORX-Editor.conf"));
  {
    Session s(install);
    QCOMPARE(s.frame->RecentFiles().Files(), QStringList({a, b}));
    // Opening puts a project on top, in the new file.
    s.frame->RecentFiles().Add(b);
    RecentFileList::WaitForWrites();
  }
  {
    QSettings now(newFile, QSettings::IniFormat);
    QCOMPARE(now.value("Recent File List/File1").toString(), b);
    QCOMPARE(now.value("Recent File List/File2").toString(), a);
    now.remove("Recent File List");  // the user's list emptied
  }
  // The old list is taken over once only: an emptied list stays empty.
  Session again(install);
  QVERIFY(again.frame->RecentFiles().Files().isEmpty());
}

void TestSettings::unwritableSettingsAreToldOnce() {
  TestInstallation install;
  QVERIFY(install.ok());
  const QByteArray installed = ReadAll(install.Path("APP.INI"));
  {
    // A file where the user's folder should be: nothing can be written there.
    QFile blocker(QString::fromStdString(install.Path("config")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
  }
  Session s(install);
  QVERIFY(s.started);
  QVERIFY(s.SetPitch("12x16"));
  QVERIFY(s.SetPitch("16x16"));
  QCOMPARE(s.SettingsFailuresTold(), 1);
  const std::string told = s.prompt.boxes.back().text;
  QVERIFY2(told.find(install.UserPath("APP.INI")) != std::string::npos, told.c_str());
  // The setting still holds for this run; the installation is untouched.
  QCOMPARE(s.frame->View()->Canvas()->Screen().Grid().xDot, 16);
  QCOMPARE(ReadAll(install.Path("APP.INI")), installed);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
