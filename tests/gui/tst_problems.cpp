// The Problems dock: Check Project lists the project's problems and a
// double-click goes to the place (the tag selected with its pane, or a
// resource list open on the row); Download asks when the check finds errors
// and lists them when the user declines; Find Usages lists where the
// selected tag's addresses, or the shown screen, are used.
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "FrameTestWorld.h"
#include "app/CProblemDock.h"
#include "app/CommandIds.h"
#include "canvas/CanvasWidget.h"
#include "comm/CTransferDlg.h"
#include "dialogs/CResourceListDlg.h"
#include "dialogs/ProblemListModel.h"
#include "dialogs/ResourceListModel.h"
#include "editor/CSCREEN.h"
#include "panes/CAddressBlockWidget.h"
#include "panes/CFormPane.h"
#include "tags/CScreenData.h"
#include "tags/CTag.h"

using namespace orx;
using namespace orx::test;

class TestProblems : public QObject {
  Q_OBJECT

 private slots:
  void theSampleChecksClean();
  void aProblemLeadsToItsTag();
  void aResourceProblemOpensTheListOnItsRow();
  void downloadAsksWhenTheCheckFindsErrors();
  void findUsagesOfTheSelectedTagAndOfTheScreen();
  void findUsagesFromThePaneAddress();
};

namespace {

// The shown screen's first tag pushed past the right edge of the display:
// the check's geometry error, placed at that tag. Returns its index.
int PushFirstTagOffTheDisplay(FrameWorld& w) {
  CScreenData* screen = w.View().ShownScreen();
  if (!screen || screen->TagCount() == 0) return -1;
  CTag* tag = screen->TagAt(0);
  Rect r = tag->EditorRect();
  const int width = r.right - r.left;
  r.left = kCanvasWidth - width / 2 - 2;
  r.right = r.left + width;
  tag->SetEditorRect(r);
  return 0;
}

// The first error row of the dock, -1 when none.
int FirstErrorRow(const CProblemDock& dock) {
  const std::vector<ProjectProblem>& problems = dock.Model()->Problems();
  for (size_t i = 0; i < problems.size(); ++i)
    if (problems[i].severity == ProblemSeverity::kError) return static_cast<int>(i);
  return -1;
}

}  // namespace

void TestProblems::theSampleChecksClean() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(!w.frame->IsCommandEnabled(kCmdCheckProject));  // no project yet
  QVERIFY(w.OpenSample());
  QVERIFY(w.frame->IsCommandEnabled(kCmdCheckProject));
  QVERIFY(w.frame->ExecuteCommand(kCmdCheckProject));
  CProblemDock* dock = w.frame->ProblemDock();
  QVERIFY(dock != nullptr);
  QVERIFY(!dock->isHidden());
  QCOMPARE(dock->windowTitle(), QStringLiteral("Project Check"));
  QVERIFY(!HasErrors(dock->Model()->Problems()));
  QCOMPARE(dock->List()->topLevelItemCount(), static_cast<int>(dock->Model()->Problems().size()));
}

void TestProblems::aProblemLeadsToItsTag() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const int screen = w.View().ShownScreenNumber();
  const int index = PushFirstTagOffTheDisplay(w);
  QVERIFY(index >= 0);
  const int kind = static_cast<int>(w.View().ShownScreen()->TagAt(0)->Kind());
  // Another screen is shown when the row is opened.
  QVERIFY(w.frame->ExecuteCommand(kCmdCheckProject));
  CProblemDock* dock = w.frame->ProblemDock();
  const int row = FirstErrorRow(*dock);
  QVERIFY(row >= 0);
  const ProjectProblem problem = dock->Model()->Problems()[static_cast<size_t>(row)];
  QCOMPARE(problem.where.kind, ProjectPlace::kTag);
  QCOMPARE(problem.where.screen, screen);
  QCOMPARE(problem.where.tagIndex, index);
  QCOMPARE(dock->List()->topLevelItem(row)->text(0), QStringLiteral("Error"));
  QVERIFY(dock->SummaryLabel()->text().startsWith(QStringLiteral("1 error")));

  CScreenData* other = nullptr;
  for (CScreenData* s : w.doc->Screens())
    if (s->Number() != screen) other = s;
  QVERIFY(other != nullptr);
  QVERIFY(w.View().GoTo(other->Number()));
  QCOMPARE(w.View().ShownScreenNumber(), static_cast<int>(other->Number()));

  dock->ActivateRow(row);
  QCOMPARE(w.View().ShownScreenNumber(), screen);
  const std::vector<CTag*>& selection = w.View().ShownScreen()->Selection();
  QCOMPARE(selection.size(), size_t(1));
  QCOMPARE(selection.front(), w.View().ShownScreen()->TagAt(0));
  QCOMPARE(w.View().PropertyPaneKind(), kind);

  // Mended, the list follows the next step.
  Rect r = selection.front()->EditorRect();
  const int width = r.right - r.left;
  r.left = 0;
  r.right = width;
  selection.front()->SetEditorRect(r);
  dock->Refresh();
  QVERIFY(!HasErrors(dock->Model()->Problems()));
}

void TestProblems::aResourceProblemOpensTheListOnItsRow() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  const size_t alarms = w.doc->Resources().alarms.size();
  // A new alarm row names message 999, which the table does not hold.
  AlarmRecord alarm = alarms > 0 ? w.doc->Resources().alarms.front() : AlarmRecord{};
  w.doc->Resources().alarms.push_back(alarm);
  ProjectPlace place;
  place.kind = ProjectPlace::kResource;
  place.list = ProjectPlace::kAlarms;
  place.row = static_cast<int>(alarms);
  int selected = -1;
  QString title;
  w.dialogs = [&](QDialog& d) {
    if (auto* list = qobject_cast<CResourceListDlg*>(&d)) {
      selected = list->Model().SelectedRow();
      title = d.windowTitle();
    }
    return int(QDialog::Rejected);
  };
  w.frame->GoToPlace(place);
  QCOMPARE(selected, static_cast<int>(alarms) + 1);
  QVERIFY(!title.isEmpty());
}

void TestProblems::downloadAsksWhenTheCheckFindsErrors() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  QVERIFY(PushFirstTagOffTheDisplay(w) >= 0);
  int transferDialogs = 0;
  w.dialogs = [&](QDialog& d) {
    if (qobject_cast<CTransferDlg*>(&d)) ++transferDialogs;
    return int(QDialog::Rejected);
  };
  // No: nothing goes to the panel, the dock lists the problems.
  w.prompt.answers.push_back(GuiPrompt::kNo);
  w.frame->ExecuteCommand(kCmdDownload);
  QCOMPARE(transferDialogs, 0);
  QCOMPARE(w.prompt.questions.size(), size_t(1));
  QVERIFY(QString::fromStdString(w.prompt.questions[0]).contains(QStringLiteral("Download anyway?")));
  QVERIFY(QString::fromStdString(w.prompt.questions[0]).contains(QStringLiteral("E03")));
  QVERIFY(w.frame->ProblemDock() != nullptr && !w.frame->ProblemDock()->isHidden());
  QVERIFY(HasErrors(w.frame->ProblemDock()->Model()->Problems()));

  // Yes: the download goes on to its item selection.
  w.prompt.Clear();
  w.prompt.answers.push_back(GuiPrompt::kYes);
  w.frame->ExecuteCommand(kCmdDownload);
  QCOMPARE(transferDialogs, 1);

  // A clean project is not asked about.
  QVERIFY(w.OpenSample());
  w.prompt.Clear();
  w.frame->ExecuteCommand(kCmdDownload);
  QVERIFY(w.prompt.questions.empty());
  QCOMPARE(transferDialogs, 2);
}

void TestProblems::findUsagesOfTheSelectedTagAndOfTheScreen() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  CScreenData* screen = w.View().ShownScreen();
  // Nothing selected: where the shown screen is reached from.
  screen->ClearSelection();
  QVERIFY(w.frame->IsCommandEnabled(kCmdFindUsages));
  QVERIFY(w.frame->ExecuteCommand(kCmdFindUsages));
  CProblemDock* dock = w.frame->ProblemDock();
  QVERIFY(dock != nullptr);
  QCOMPARE(dock->windowTitle(), QStringLiteral("Usages of screen %1").arg(screen->Number()));

  // A data-bound tag: its own place is among the uses of its address.
  int bound = -1;
  for (size_t i = 0; i < screen->TagCount() && bound < 0; ++i)
    if (!UsageQueriesOfTag(*w.doc, *screen->TagAt(i)).empty() &&
        UsageQueriesOfTag(*w.doc, *screen->TagAt(i)).front().kind == UsageQuery::kAddress)
      bound = static_cast<int>(i);
  QVERIFY(bound >= 0);
  w.View().GoTo(screen->Number(), bound);
  QVERIFY(w.frame->ExecuteCommand(kCmdFindUsages));
  bool self = false;
  for (size_t row = 0; row < dock->Model()->RowCount(); ++row) {
    const ProjectPlace place = *dock->Model()->PlaceOfRow(row);
    self |= place.kind == ProjectPlace::kTag && place.screen == screen->Number() && place.tagIndex == bound;
  }
  QVERIFY(self);
  QCOMPARE(dock->List()->topLevelItemCount(), static_cast<int>(dock->Model()->RowCount()));

  // Two tags selected: there is no one thing to look for.
  CTag* second = screen->TagAt(bound == 0 ? 1 : 0);
  w.View().Canvas()->Screen().Select(second, true);
  QVERIFY(screen->Selection().size() == 2 || second->IsLocked());
  if (screen->Selection().size() == 2) QVERIFY(!w.frame->IsCommandEnabled(kCmdFindUsages));
}

void TestProblems::findUsagesFromThePaneAddress() {
  FrameWorld w;
  QVERIFY(w.started);
  QVERIFY(w.OpenSample());
  CScreenData* screen = w.View().ShownScreen();
  int bound = -1;
  for (size_t i = 0; i < screen->TagCount() && bound < 0; ++i) {
    w.View().GoTo(screen->Number(), static_cast<int>(i));
    CFormPane* pane = w.View().TagPane();
    if (pane && !pane->findChildren<CAddressBlockWidget*>().isEmpty()) bound = static_cast<int>(i);
  }
  QVERIFY(bound >= 0);
  CAddressBlockWidget* address = w.View().TagPane()->findChildren<CAddressBlockWidget*>().front();
  QCOMPARE(address->AddressDisplay()->contextMenuPolicy(), Qt::CustomContextMenu);
  emit address->usagesRequested();
  CProblemDock* dock = w.frame->ProblemDock();
  QVERIFY(dock != nullptr && !dock->isHidden());
  QVERIFY(dock->windowTitle().startsWith(QStringLiteral("Usages of address")));
  bool self = false;
  for (size_t row = 0; row < dock->Model()->RowCount(); ++row) {
    const ProjectPlace place = *dock->Model()->PlaceOfRow(row);
    self |= place.kind == ProjectPlace::kTag && place.screen == screen->Number() && place.tagIndex == bound;
  }
  QVERIFY(self);
}

QTEST_MAIN(TestProblems)
#include "tst_problems.moc"
