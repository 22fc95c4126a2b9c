// The main window's project check and where-used: the Problems dock, going
// to a listed place, Find Usages and the check before a download.
#include <QDockWidget>

#include "app/CMainFrame.h"
#include "app/COrbisView.h"
#include "app/CProblemDock.h"
#include "app/CommandIds.h"
#include "canvas/CanvasWidget.h"
#include "check/DownloadCheck.h"
#include "common/GuiPrompt.h"
#include "dialogs/ProblemListModel.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx {

// The dock is built on first need, docked at the bottom and linked to GoToPlace once; later calls
// return that same dock, so one activation never triggers two jumps.
CProblemDock* CMainFrame::EnsureProblemDock() {
  if (m_problemDock) return m_problemDock;
  m_problemDock = new CProblemDock(m_doc, m_prompt, this);
  addDockWidget(Qt::BottomDockWidgetArea, m_problemDock);
  connect(m_problemDock, &CProblemDock::placeActivated, this, &CMainFrame::GoToPlace);
  return m_problemDock;
}

// Places that open a dialog go through RunAsStep, so whatever is changed in that dialog becomes
// one undo step named after the command that owns the dialog.
void CMainFrame::GoToPlace(const ProjectPlace& place) {
  switch (place.kind) {
    case ProjectPlace::kTag:
      m_view->GoTo(place.screen, place.tagIndex);
      break;
    case ProjectPlace::kScreen:
    case ProjectPlace::kScreenLink:
      m_view->GoTo(place.screen);
      break;
    case ProjectPlace::kFunctionKey:
      // The key's dialog opens only once the screen is shown, because AssignKey works on the shown
      // screen; a negative key just shows the screen.
      if (m_view->GoTo(place.screen) && place.key >= 0)
        RunAsStep(kCmdAssignKey, [&] { m_view->AssignKey(place.key); });
      break;
    case ProjectPlace::kResource:
      switch (place.list) {
        case ProjectPlace::kAlarms:
          // Places count rows from 0 and RunResourceList from 1, hence the +1: place.row 0 selects
          // the first row, and a row of -1 becomes 0, which selects nothing.
          RunAsStep(kCmdAlarm, [&] { RunResourceList("alarms", place.row + 1); });
          break;
        case ProjectPlace::kCalculations:
          RunAsStep(kCmdCalculation, [&] { RunResourceList("calculations", place.row + 1); });
          break;
        case ProjectPlace::kBlockTransfers:
          RunAsStep(kCmdBlockComm, [&] { RunResourceList("block-communications", place.row + 1); });
          break;
        case ProjectPlace::kReservations:
          RunAsStep(kCmdReservation, [&] { RunResourceList("reservations", place.row + 1); });
          break;
        case ProjectPlace::kMessages:
          RunAsStep(kCmdMessage, [&] { RunMessages(); });
          break;
        case ProjectPlace::kImages:
          RunAsStep(kCmdImage, [&] { RunImages(); });
          break;
        case ProjectPlace::kNoList:
          break;
      }
      break;
    case ProjectPlace::kSettings:
      RunAsStep(kCmdParameter, [&] { RunParameter(); });
      break;
    case ProjectPlace::kProject:
      // An area's fill.
      ShowMemoryUsage();
      break;
  }
  // A visible dock is refreshed after the jump and after any dialog edits, so its list matches the
  // project as it is now; a hidden dock is left alone.
  if (m_problemDock && m_problemDock->isVisible()) m_problemDock->Refresh();
}

void CMainFrame::FindUsages() {
  CScreenData* screen = m_view->ShownScreen();
  // Several selected tags give nothing to look for, and neither does a missing screen.
  if (!screen || screen->Selection().size() > 1) return;
  std::vector<UsageQuery> queries;
  if (screen->Selection().size() == 1) {
    queries = UsageQueriesOfTag(m_doc, *screen->Selection().front());
  } else {
    UsageQuery query;
    query.kind = UsageQuery::kScreen;
    query.id = screen->Number();
    queries.push_back(query);
  }
  // Only the tag branch can end up empty; the screen branch always adds one query.
  if (queries.empty()) {
    m_prompt.ShowMessage("The selected tag has no address, message, image or screen to look for.");
    return;
  }
  ShowUsages(std::move(queries));
}

void CMainFrame::ShowUsages(std::vector<UsageQuery> queries) { EnsureProblemDock()->ShowUsages(std::move(queries)); }

bool CMainFrame::CheckBeforeDownload() {
  std::vector<ProjectProblem> problems;
  // When ConfirmDownload declines, the dock is asked to run and show the check itself.
  if (ConfirmDownload(m_doc, m_prompt, &problems)) return true;
  EnsureProblemDock()->ShowCheck();
  return false;
}

}  // namespace orx
