#pragma once
// The Problems dock: the project check's list, or where an address, a
// message, an image or a screen is used. A double-click (or Enter) on a row
// asks the main window to go to its place. The list itself and its texts are
// the core model's; this dock only shows them.
#include <QDockWidget>
#include <memory>
#include <vector>

#include "check/ProjectCheck.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orx {

class COrbisDoc;
class Prompt;
class ProblemListModel;

class CProblemDock : public QDockWidget {
  Q_OBJECT

 public:
  CProblemDock(const COrbisDoc& doc, Prompt& prompt, QWidget* parent = nullptr);
  ~CProblemDock() override;

  // Runs the check (or the search) and shows the dock.
  void ShowCheck();
  void ShowUsages(std::vector<UsageQuery> queries);
  // Works the list out again on the document as it stands (after an edit,
  // or when a project was opened); nothing when the dock shows nothing.
  void Refresh();
  // The model behind the list; null before the first ShowCheck/ShowUsages.
  ProblemListModel* Model() const { return m_model.get(); }
  QTreeWidget* List() const { return m_list; }
  QLabel* SummaryLabel() const { return m_summary; }
  // What a double-click on row `row` does.
  void ActivateRow(int row);

 signals:
  void placeActivated(const orx::ProjectPlace& place);

 private:
  void Fill();

  const COrbisDoc& m_doc;
  Prompt& m_prompt;
  std::unique_ptr<ProblemListModel> m_model;
  QLabel* m_summary = nullptr;
  QPushButton* m_refresh = nullptr;
  QTreeWidget* m_list = nullptr;
};

}  // namespace orx
