#pragma once
// "Confirm Password": asked whenever the panel reports a password, before a
// transfer, a font or a clock setting is allowed.
#include <QDialog>

#include "app/DialogRunner.h"
#include "comm/PanelTransfer.h"

class QLineEdit;

namespace orx {

class GuiPrompt;

class CConfirmPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  CConfirmPasswordDlg(GuiPrompt& prompt, QWidget* parent = nullptr);
  QLineEdit* Field() const { return m_field; }
  std::string Password() const;

 public slots:
  // Refuses an empty field and characters outside A-Z, a-z, 0-9.
  void accept() override;

 private:
  GuiPrompt& m_prompt;
  QLineEdit* m_field;
};

// The PasswordAsker of the core gate, shown through a dialog runner.
class DialogPasswordAsker : public PasswordAsker {
 public:
  DialogPasswordAsker(GuiPrompt& prompt, QWidget* parent, const DialogRunner* runner)
      : m_prompt(prompt), m_parent(parent), m_runner(runner) {}
  bool AskPassword(std::string& password) override;

 private:
  GuiPrompt& m_prompt;
  QWidget* m_parent;
  const DialogRunner* m_runner;
};

}  // namespace orx
