// The Option and Grid and Snap dialogs. Invariants: fields open with the
// values handed in; OK is the only way a value leaves the dialog; after the
// Option dialog the interval and the six colours reach the document, the
// tags' colours and APP.INI; a grid pitch that is not a list entry survives
// OK untouched.
#include <QCheckBox>
#include <QComboBox>
#include <QStandardPaths>
#include <QtTest>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "base/IniProfile.h"
#include "dialogs/CGridSnapDlg.h"
#include "dialogs/COptionDlg.h"
#include "editor/CSCREEN.h"
#include "project/COrbisDoc.h"

using namespace orx;
using namespace orx::test;

namespace {

struct World {
  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  bool started = false;
  World() {
    QStandardPaths::setTestModeEnabled(true);
    started = install.ok() && app.Startup(host, install.Dir());
  }
  ~World() { app.Shutdown(host); }
  AppSettings Reread() const { return AppSettings::Read(IniProfile::Overlay(app.AppIniPath(), app.UserAppIniPath())); }
};

}  // namespace

class TestOptionDialogs : public QObject {
  Q_OBJECT

 private slots:
  void optionOpensWithCurrentValues() {
    World w;
    QVERIFY(w.started);
    ColorSettings colors;
    colors.fill = 0x123456;
    w.app.Colors().SetColors(colors);
    COptionDlg dlg(200, w.app.Colors(), w.prompt);
    // 200 minutes is more than the dialog offers: it shows the longest period.
    QCOMPARE(dlg.IntervalField(), 120);
    QCOMPARE(dlg.ColorField(EditorColor::kFill), 0x123456u);
    QCOMPARE(dlg.ColorField(EditorColor::kBack), 2509065u);
  }

  void optionOkReachesDocumentTagsAndIni() {
    World w;
    QVERIFY(w.started);
    COrbisDoc doc(w.app);
    COptionDlg dlg(doc.AutosaveInterval(), w.app.Colors(), w.prompt);
    dlg.SetIntervalField(45);
    dlg.SetColorField(EditorColor::kFill, 0x00FF00);
    dlg.SetColorField(EditorColor::kFocus, 0x0000FF);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Interval(), 45);
    QVERIFY(dlg.IntervalChanged());
    QVERIFY(dlg.ColorsChanged());
    // The scheme has the colours as soon as the dialog closes.
    QCOMPARE(w.app.Colors().Colors().fill, 0x00FF00u);

    QVERIFY(dlg.Apply(doc, w.app));
    QCOMPARE(doc.AutosaveInterval(), 45);
    QCOMPARE(w.app.TagEnv().colors.dot, Color{0x00FF00});
    const IniProfile ini(w.app.UserAppIniPath());
    QCOMPARE(ini.GetString("AutoSave", "Interval", "", 20), std::string("45"));
    QCOMPARE(ini.GetString("Color", "Fill", "", 20), std::string("65280"));
    QCOMPARE(ini.GetString("Color", "Focus", "", 20), std::string("255"));
    const AppSettings again = w.Reread();
    QCOMPARE(again.autosaveMinutes, 45);
    QCOMPARE(again.colors.fill, 0x00FF00u);
    QCOMPARE(again.colors.back, 2509065u);  // untouched colours are written as they were
  }

  void optionCancelChangesNothing() {
    World w;
    QVERIFY(w.started);
    const ColorSettings before = w.app.Colors().Colors();
    COptionDlg dlg(10, w.app.Colors(), w.prompt);
    dlg.SetIntervalField(99);
    dlg.SetColorField(EditorColor::kGrid, 0x010203);
    dlg.reject();
    QCOMPARE(w.app.Colors().Colors().grid, before.grid);
    QCOMPARE(dlg.Interval(), 10);
    QVERIFY(!dlg.IntervalChanged());
    QVERIFY(!dlg.ColorsChanged());
  }

  void gridOpensWithMatchingPitch_data() {
    QTest::addColumn<int>("xDot");
    QTest::addColumn<int>("yDot");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("pitchShown");
    QTest::addColumn<int>("styleShown");
    QTest::newRow("8x8 spot") << 8 << 8 << 0 << "8x8" << 0;
    QTest::newRow("12x16 dotted") << 12 << 16 << 2 << "12x16" << 2;
    QTest::newRow("10x8 is no entry") << 10 << 8 << 1 << "" << 1;
    QTest::newRow("8x6 is not 6x8") << 8 << 6 << 0 << "" << 0;
    QTest::newRow("style 3 shows none") << 4 << 4 << 3 << "4x4" << -1;
  }
  void gridOpensWithMatchingPitch() {
    QFETCH(int, xDot);
    QFETCH(int, yDot);
    QFETCH(int, style);
    QFETCH(QString, pitchShown);
    QFETCH(int, styleShown);
    RecordingPrompt prompt;
    GridSettings g;
    g.xDot = xDot;
    g.yDot = yDot;
    g.style = style;
    CGridSnapDlg dlg(g, prompt);
    QCOMPARE(dlg.PitchList()->currentText(), pitchShown);
    QCOMPARE(dlg.StyleList()->currentIndex(), styleShown);
    // OK with nothing touched gives back what came in.
    dlg.accept();
    QCOMPARE(dlg.Result().xDot, xDot);
    QCOMPARE(dlg.Result().yDot, yDot);
    QCOMPARE(dlg.Result().style, style);
  }

  void gridOkTakesTheChosenFields() {
    RecordingPrompt prompt;
    GridSettings g;
    g.xDot = 10;
    g.yDot = 10;
    CGridSnapDlg dlg(g, prompt);
    dlg.SnapBox()->setChecked(true);
    dlg.ShowGridBox()->setChecked(false);
    dlg.PitchList()->setCurrentIndex(dlg.PitchList()->findText("24x16"));
    dlg.StyleList()->setCurrentIndex(1);
    dlg.accept();
    const GridSettings r = dlg.Result();
    QCOMPARE(r.snap, 1);
    QCOMPARE(r.showGrid, 0);
    QCOMPARE(r.xDot, 24);
    QCOMPARE(r.yDot, 16);
    QCOMPARE(r.style, 1);
    QVERIFY(prompt.boxes.empty());
  }

  void gridDefaultButton() {
    RecordingPrompt prompt;
    GridSettings g{1, 0, 32, 16, 2};
    CGridSnapDlg dlg(g, prompt);
    QCOMPARE(CGridSnapDlg::PitchEntries(),
             QStringList({"4x4", "6x8", "8x8", "12x16", "16x16", "24x16", "32x16"}));
    dlg.OnDefault();
    dlg.accept();
    const GridSettings r = dlg.Result();
    QCOMPARE(r.snap, 0);
    QCOMPARE(r.showGrid, 1);
    QCOMPARE(r.xDot, 8);
    QCOMPARE(r.yDot, 8);
    QCOMPARE(r.style, 0);
  }

  void gridResultReachesIni() {
    // What the editor does on OK: the canvas takes the result and writes it.
    World w;
    QVERIFY(w.started);
    GridSettings g = w.app.Settings().grid;
    g.xDot = 10;  // typed into APP.INI by hand
    CGridSnapDlg dlg(g, w.prompt);
    dlg.SnapBox()->setChecked(true);
    dlg.StyleList()->setCurrentIndex(2);
    dlg.accept();
    QVERIFY(CSCREEN::WriteGridSettings(w.app.AppIni(), dlg.Result()));
    const GridSettings again = w.Reread().grid;
    QCOMPARE(again.snap, 1);
    QCOMPARE(again.xDot, 10);
    QCOMPARE(again.yDot, g.yDot);
    QCOMPARE(again.style, 2);
  }
};

QTEST_MAIN(TestOptionDialogs)
#include "tst_dialogs_option.moc"
