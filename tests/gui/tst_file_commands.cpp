// The file commands: Save As and reopening give the same bytes, a refused
// file leaves the shown project as it was, the question before a project is
// replaced, New Project, the recent-file list, a dropped file, and the
// auto-save tick.
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "FrameTestWorld.h"
#include "app/RecentFileList.h"
#include "app/CommandIds.h"
#include "base/Strings.h"
#include "dialogs/CNewProjectDlg.h"
#include "dialogs/COptionDlg.h"
#include "editor/CSCREEN.h"
#include "project/ProjectFile.h"

using namespace orx;
using namespace orx::test;

class TestFileCommands : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void saveAsThenReopenGivesTheSameBytes();
  void saveAsAddsTheExtension();
  void refusedFileLeavesTheProject();
  void cancelBeforeReplacingKeepsTheProject();
  void newProjectBuildsScreenZero();
  void recentFilesReopen();
  void droppedFileIsOpened();
  void autosaveTickSavesSilentlyWithAPath();
  void autosaveTickWithoutAPathDoesNothing();
  void optionDialogRestartsTheTimer();
};

void TestFileCommands::saveAsThenReopenGivesTheSameBytes() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  const QString first = dir.filePath("first.OEP");
  const QString second = dir.filePath("second.OEP");
  w.nextPath = first;
  QVERIFY(w.frame->ExecuteCommand(kCmdFileSaveAs));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), first);
  QVERIFY(w.frame->windowTitle().startsWith("first.OEP"));

  w.prompt.answers = {GuiPrompt::kNo};
  QVERIFY(w.frame->OpenProject(first));
  w.nextPath = second;
  QVERIFY(w.frame->ExecuteCommand(kCmdFileSaveAs));
  const QByteArray a = FrameWorld::ReadAll(first);
  QVERIFY(a.size() > 122);
  QCOMPARE(FrameWorld::ReadAll(second), a);
  // What was saved is the clean state.
  QVERIFY(!w.doc->IsModified());
  // File Save writes to the project's own path.
  QVERIFY(QFile::remove(second));
  QVERIFY(w.frame->ExecuteCommand(kCmdFileSave));
  QCOMPARE(FrameWorld::ReadAll(second), a);
}

void TestFileCommands::saveAsAddsTheExtension() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  w.nextPath = dir.filePath("plain");
  QVERIFY(w.frame->ExecuteCommand(kCmdFileSaveAs));
  QVERIFY(QFile::exists(dir.filePath("plain.OEP")));
  // A folder that cannot be written: the save fails with a message and the
  // path stays.
  w.prompt.Clear();
  w.nextPath = dir.filePath("missing/folder/x.OEP");
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileSaveAs));
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), dir.filePath("plain.OEP"));
}

void TestFileCommands::refusedFileLeavesTheProject() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const CScreenData* shown = w.View().ShownScreen();
  const std::vector<uint16_t> listed = w.View().ListedScreens();
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.OEP");
  QByteArray bytes = FrameWorld::ReadAll(w.SamplePath());
  bytes.append('\0');  // one byte too many
  QFile file(bad);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();

  w.prompt.Clear();
  w.prompt.answers = {GuiPrompt::kNo};
  QVERIFY(!w.frame->OpenProject(bad));
  QCOMPARE(w.prompt.Texts().back(), std::string(GetString(msg::kCannotReadFile)) + "\n\n" + bad.toStdString());
  QCOMPARE(w.View().ShownScreen(), shown);
  QCOMPARE(w.View().ListedScreens(), listed);
  QCOMPARE(QString::fromStdString(w.doc->PathName()), w.SamplePath());
}

void TestFileCommands::cancelBeforeReplacingKeepsTheProject() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  const QString copy = dir.filePath("copy.OEP");
  QVERIFY(QFile::copy(w.SamplePath(), copy));
  // Only a changed project asks before it is replaced.
  w.doc->Settings().initialScreen = 9;
  w.prompt.Clear();
  w.prompt.answers = {GuiPrompt::kCancel};
  QVERIFY(!w.frame->OpenProject(copy));
  QCOMPARE(w.prompt.questions.size(), size_t(1));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), w.SamplePath());

  // Yes saves the shown project first, then opens the other one.
  w.prompt.answers = {GuiPrompt::kYes};
  QFile::remove(w.SamplePath());
  QVERIFY(w.frame->OpenProject(copy));
  QVERIFY(QFile::exists(w.SamplePath()));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), copy);
}

void TestFileCommands::newProjectBuildsScreenZero() {
  FrameWorld w;
  QVERIFY(w.started);
  QTemporaryDir dir;
  const QString path = dir.filePath("fresh.oep");
  w.dialogs = [&](QDialog& d) {
    auto* dialog = qobject_cast<CNewProjectDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->SetProjectName("  " + path + " ");
    dialog->accept();
    return dialog->result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdFileNew));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), path);
  QCOMPARE(w.View().ListedScreens(), std::vector<uint16_t>{0});
  QVERIFY(w.View().ShownScreen() == w.doc->FindScreen(0));
  QCOMPARE(w.doc->FindScreen(0)->Name(), std::string("Screen0"));
  QVERIFY(!w.View().ScreenList()->isHidden());
  // No file until the project is saved.
  QVERIFY(!QFile::exists(path));

  // Cancelling New leaves the project as it was.
  w.dialogs = nullptr;
  w.prompt.answers = {GuiPrompt::kNo};
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileNew));
  QCOMPARE(QString::fromStdString(w.doc->PathName()), path);
  QCOMPARE(w.doc->ScreenCount(), size_t(1));
}

void TestFileCommands::recentFilesReopen() {
  QTemporaryDir dir;
  const QString copy = dir.filePath("recent.OEP");
  const std::string settings = dir.filePath("settings").toStdString();
  {
    FrameWorld w;
    QVERIFY(w.started);
    QVERIFY(QFile::copy(w.SamplePath(), copy));
    w.prompt.answers = {GuiPrompt::kNo};
    QVERIFY(w.frame->OpenProject(copy));
    QCOMPARE(w.frame->RecentFiles().Files().value(0), QFileInfo(copy).canonicalFilePath());
    RecentFileList::WaitForWrites();
    std::filesystem::copy(w.install.UserPath(""), settings, std::filesystem::copy_options::recursive);
  }
  // A new window of the same user reads the list back and opens its first
  // entry.
  FrameWorld w(settings);
  QVERIFY(w.started);
  QVERIFY(w.frame->Action(kCmdFileRecent1)->isVisible());
  QVERIFY(w.frame->ExecuteCommand(kCmdFileRecent1));
  QCOMPARE(QFileInfo(QString::fromStdString(w.doc->PathName())).canonicalFilePath(),
           QFileInfo(copy).canonicalFilePath());
  // An entry whose file is gone is refused and leaves the list.
  const QString gone = dir.filePath("gone.OEP");
  w.frame->RecentFiles().Add(gone);
  w.frame->UpdateCommandStates();
  w.prompt.Clear();
  w.prompt.answers = {GuiPrompt::kNo};
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileRecent1));
  // Said as a file that cannot be opened, named, not as an incompatible one.
  QCOMPARE(w.prompt.Texts().size(), size_t(1));
  QVERIFY2(w.prompt.Texts()[0].rfind("cannot open the file[" + gone.toStdString() + "]\n", 0) == 0,
           w.prompt.Texts()[0].c_str());
  QVERIFY(!w.frame->RecentFiles().Files().contains(QFileInfo(gone).absoluteFilePath()));
  QCOMPARE(QFileInfo(QString::fromStdString(w.doc->PathName())).canonicalFilePath(),
           QFileInfo(copy).canonicalFilePath());
  // Only four entries are kept.
  for (int i = 0; i < 5; ++i) w.frame->RecentFiles().Add(dir.filePath(QString("p%1.OEP").arg(i)));
  QCOMPARE(w.frame->RecentFiles().Files().size(), 4);
  QCOMPARE(w.frame->RecentFiles().Files().first(), QFileInfo(dir.filePath("p4.OEP")).absoluteFilePath());
  // The list is written beside the window, one write after another: what is
  // read back is the last list, in its order.
  const RecentFileList readBack;
  QCOMPARE(readBack.Files(), w.frame->RecentFiles().Files());
}

void TestFileCommands::droppedFileIsOpened() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.frame->acceptDrops());
  w.frame->show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(w.SamplePath())});
  // As a drag does it: the window accepts the drag, then takes the drop.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.frame.get(), &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.frame.get(), &drop);
  QCOMPARE(QString::fromStdString(w.doc->PathName()), w.SamplePath());
  QVERIFY(w.View().ShownScreen() != nullptr);
}

void TestFileCommands::autosaveTickSavesSilentlyWithAPath() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QTemporaryDir dir;
  const QString path = dir.filePath("auto.OEP");
  w.doc->SetPathName(path.toStdString());
  w.prompt.Clear();
  QVERIFY(w.View().OnAutosaveTick());
  QVERIFY(QFile::exists(path));
  QVERIFY(w.prompt.boxes.empty());
  QVERIFY(w.prompt.questions.empty());
  QVERIFY(!w.doc->IsModified());  // the project's own file holds it now
  const QByteArray saved = FrameWorld::ReadAll(path);
  std::vector<uint8_t> bytes(saved.begin(), saved.end());
  QVERIFY(CheckProjectBytes(bytes).ok());

  // The interval decides the timer: on at 3 minutes, off at 0.
  QVERIFY(w.doc->SetAutosaveInterval(3));
  w.View().RestartAutosave();
  QVERIFY(w.View().AutosaveTimer().isActive());
  QCOMPARE(w.View().AutosaveTimer().interval(), 3 * 60000);
  QVERIFY(w.doc->SetAutosaveInterval(0));
  w.View().RestartAutosave();
  QVERIFY(!w.View().AutosaveTimer().isActive());
}

void TestFileCommands::autosaveTickWithoutAPathDoesNothing() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.doc->PathName().empty());
  QVERIFY(!w.View().OnAutosaveTick());
  QVERIFY(w.prompt.boxes.empty());
  QVERIFY(w.prompt.questions.empty());
}

void TestFileCommands::optionDialogRestartsTheTimer() {
  FrameWorld w;
  QVERIFY(w.started);
  int minutes = 7;
  w.dialogs = [&](QDialog& d) {
    auto* dialog = qobject_cast<COptionDlg*>(&d);
    if (!dialog) return int(QDialog::Rejected);
    dialog->SetIntervalField(minutes);
    dialog->accept();
    return dialog->result();
  };
  QVERIFY(w.frame->ExecuteCommand(kCmdOption));
  QVERIFY(w.View().AutosaveTimer().isActive());
  QCOMPARE(w.View().AutosaveTimer().interval(), 7 * 60000);
  QCOMPARE(w.app.AppIni().GetInt("AutoSave", "Interval", -1), 7);
  minutes = 0;
  QVERIFY(w.frame->ExecuteCommand(kCmdOption));
  QVERIFY(!w.View().AutosaveTimer().isActive());
}

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
