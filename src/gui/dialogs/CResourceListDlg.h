#pragma once
// "Alarm", "Calculation", "Block Communication" and "Reservation": the list
// of a resource model's rows with Add, Delete, Update, OK and Cancel. Add
// and Update (and a double-click) open the record's property dialog; the
// Delete key deletes the selected row. The model works on copies, so
// Cancel leaves the project as it was.
#include <QDialog>
#include <memory>

#include "app/DialogRunner.h"
#include "dialogs/ResourceListModel.h"

class QPushButton;
class QTreeWidget;

namespace orx {

class GuiPrompt;

class CResourceListDlg : public QDialog {
  Q_OBJECT

 public:
  CResourceListDlg(std::unique_ptr<ResourceListModel> model, GuiPrompt& prompt, QWidget* parent = nullptr);
  ~CResourceListDlg() override;

  ResourceListModel& Model() const { return *m_model; }
  // How the property dialogs (and their Input Address) are run; tests.
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }
  QTreeWidget* List() const { return m_list; }

  // The buttons, as a click runs them.
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  void OnDoubleClick();

  void accept() override;
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Press(const char* button);
  // Runs the property dialog the model opened, if any.
  void RunProperty();
  void Refill();

  std::unique_ptr<ResourceListModel> m_model;
  GuiPrompt& m_prompt;
  DialogRunner m_runner;
  QTreeWidget* m_list = nullptr;
};

}  // namespace orx
