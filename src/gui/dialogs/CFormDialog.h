#pragma once
// A modal dialog over a form model: the model's fields in a form pane, then
// OK and Cancel. OK runs the model's checks; a refusal (its message already
// shown) keeps the dialog open with what was entered.
#include <QDialog>
#include <functional>

#include "app/DialogRunner.h"
#include "dialogs/FormModel.h"

namespace orx {

class CFormPane;
class GuiPrompt;

class CFormDialog : public QDialog {
  Q_OBJECT

 public:
  // `close` runs for OK (true) and Cancel (false); by default the model's
  // own Ok() and Cancel().
  CFormDialog(FormModel& model, GuiPrompt& prompt, QWidget* parent = nullptr,
              std::function<EditAnswer(bool ok)> close = {});

  CFormPane* Pane() const { return m_pane; }
  // How "Input Address" is run inside the dialog (tests).
  void SetDialogRunner(DialogRunner runner);

  void accept() override;
  void reject() override;

 private:
  FormModel& m_model;
  CFormPane* m_pane = nullptr;
  std::function<EditAnswer(bool)> m_close;
};

}  // namespace orx
