#pragma once
// "Set Password": sets a password on the panel, or changes it when the panel
// has one (the old password is then checked by the panel first).
#include <QDialog>

#include "comm/PanelServices.h"

class QFormLayout;
class QLineEdit;

namespace orx {

class CPanelLink;
class GuiPrompt;

class CSetPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  CSetPasswordDlg(CPanelLink& link, GuiPrompt& prompt, QWidget* parent = nullptr);

  QLineEdit* OldField() const { return m_old; }
  QLineEdit* NewField() const { return m_new; }
  QLineEdit* ConfirmField() const { return m_confirm; }

  // Whether OK was pressed at least once, and how its last run ended.
  bool Attempted() const { return m_attempted; }
  const ServiceResult& LastResult() const { return m_result; }

 public slots:
  // Checks the fields and writes the new password; the dialog closes only
  // when the write was allowed (or the panel gave an unexpected check
  // answer), so a typo or a wrong old password can be corrected in place.
  void accept() override;

 private:
  QLineEdit* AddField(QFormLayout* form, const char* label);

  CPanelLink& m_link;
  GuiPrompt& m_prompt;
  QLineEdit* m_old;
  QLineEdit* m_new;
  QLineEdit* m_confirm;
  ServiceResult m_result;
  bool m_attempted = false;
};

}  // namespace orx
