// File > Export as Text... and Import from Text...: the exported text
// imports as a new, unsaved project that saves the same file as the one it
// came from; a broken text lists its errors and leaves the project open.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CommandIds.h"
#include "project/ProjectFile.h"

using namespace orx;
using namespace orx::test;

class TestProjectText : public QObject {
  Q_OBJECT

 private slots:
  void anExportedTextImportsAsANewUnsavedProject();
  void aBrokenTextListsItsErrorsAndKeepsTheProject();
};

namespace {

std::vector<uint8_t> Saved(COrbisDoc& doc) {
  doc.EncodeAreas();
  return BuildProjectBytes(doc.Buffers());
}

}  // namespace

void TestProjectText::anExportedTextImportsAsANewUnsavedProject() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const std::vector<uint8_t> sample = Saved(*w.doc);
  const size_t screens = w.doc->ScreenCount();
  QTemporaryDir dir;
  w.nextPath = dir.filePath("sample");  // the extension is added
  QVERIFY(w.frame->IsCommandEnabled(kCmdFileExportText));
  QVERIFY(w.frame->ExecuteCommand(kCmdFileExportText));
  QVERIFY(QFile::exists(dir.filePath("sample.json")));

  w.nextPath = dir.filePath("sample.json");
  w.prompt.answers.push_back(GuiPrompt::kNo);  // do not save the sample
  QVERIFY(w.frame->ExecuteCommand(kCmdFileImportText));
  QVERIFY(w.doc->PathName().empty());
  QVERIFY(w.doc->IsModified());
  QVERIFY(w.frame->windowTitle().contains(QStringLiteral("Untitled")));
  QCOMPARE(w.doc->ScreenCount(), screens);
  QVERIFY(w.View().ShownScreen() != nullptr);
  QVERIFY(Saved(*w.doc) == sample);
}

void TestProjectText::aBrokenTextListsItsErrorsAndKeepsTheProject() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const std::vector<uint8_t> sample = Saved(*w.doc);
  QTemporaryDir dir;
  QFile broken(dir.filePath("broken.json"));
  QVERIFY(broken.open(QIODevice::WriteOnly));
  broken.write("{\"format\": \"orx-project-text\", \"format_version\": 1, \"colour\": 2}");
  broken.close();
  w.nextPath = broken.fileName();
  w.prompt.Clear();
  w.prompt.answers.push_back(GuiPrompt::kNo);
  QVERIFY(!w.frame->ExecuteCommand(kCmdFileImportText));
  QCOMPARE(w.prompt.boxes.size(), size_t(1));
  const std::string& text = w.prompt.boxes[0].text;
  QVERIFY2(text.rfind("The text cannot be imported as a project.\n", 0) == 0, text.c_str());
  QVERIFY2(text.find("colour: unknown key") != std::string::npos, text.c_str());
  QVERIFY2(text.find("settings: missing") != std::string::npos, text.c_str());
  QCOMPARE(w.doc->PathName(), w.SamplePath().toStdString());
  QVERIFY(Saved(*w.doc) == sample);
}

QTEST_MAIN(TestProjectText)
#include "tst_project_text.moc"
