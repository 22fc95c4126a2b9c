/*
 * Asks for the password in a masked field capped at the frame's password length, and keeps OK from
 * closing the dialog while PasswordFieldError reports a problem. DialogPasswordAsker runs this
 * dialog and hands the text back only when it was accepted.
 */
#include "comm/CConfirmPasswordDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "common/GuiPrompt.h"

namespace orx {

CConfirmPasswordDlg::CConfirmPasswordDlg(GuiPrompt& prompt, QWidget* parent) : QDialog(parent), m_prompt(prompt) {
  setWindowTitle(QString::fromUtf8(text::kConfirmPassword));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8(text::kInputPassword), this));
  m_field = new QLineEdit(this);
  m_field->setMaxLength(static_cast<int>(frame::kPasswordLength));
  m_field->setEchoMode(QLineEdit::Password);
  layout->addWidget(m_field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CConfirmPasswordDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CConfirmPasswordDlg::reject);
  layout->addWidget(buttons);
}

std::string CConfirmPasswordDlg::Password() const { return m_field->text().toStdString(); }

void CConfirmPasswordDlg::accept() {
  // A non-empty message keeps the dialog open: the warning is shown and focus goes back to the
  // field for correction.
  const std::string error = PasswordFieldError(Password());
  if (!error.empty()) {
    m_prompt.ShowBox(error, text::kPasswordCaption, GuiPrompt::kIconWarning);
    m_field->setFocus();
    return;
  }
  QDialog::accept();
}

bool DialogPasswordAsker::AskPassword(std::string& password) {
  CConfirmPasswordDlg dialog(m_prompt, m_parent);
  // Without a runner a default-constructed DialogRunner is passed to RunDialog; on Cancel the
  // caller's string is left unchanged.
  if (RunDialog(m_runner ? *m_runner : DialogRunner{}, dialog) != QDialog::Accepted) return false;
  password = dialog.Password();
  return true;
}

}  // namespace orx
