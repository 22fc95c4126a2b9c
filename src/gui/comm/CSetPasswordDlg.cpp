/*
 * Builds three masked fields limited to kMaxPasswordLength and hands their texts to the core's
 * SetPassword on OK. The dialog closes only when the result's closeDialog asks for it. Otherwise
 * focus goes to the old field after a wrong password, or to the new field after a refusal.
 */
#include "comm/CSetPasswordDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "comm/CPanelServiceCommands.h"
#include "common/GuiPrompt.h"

namespace orx {

CSetPasswordDlg::CSetPasswordDlg(CPanelLink& link, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_link(link), m_prompt(prompt) {
  setWindowTitle(QStringLiteral("Set Password"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_old = AddField(form, "Old Password:");
  m_new = AddField(form, "New Password:");
  m_confirm = AddField(form, "Confirm New Password:");
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CSetPasswordDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSetPasswordDlg::reject);
  layout->addWidget(buttons);
}

QLineEdit* CSetPasswordDlg::AddField(QFormLayout* form, const char* label) {
  auto* field = new QLineEdit(this);
  // Typed text cannot exceed kMaxPasswordLength characters.
  field->setMaxLength(static_cast<int>(kMaxPasswordLength));
  field->setEchoMode(QLineEdit::Password);
  form->addRow(QString::fromUtf8(label), field);
  return field;
}

void CSetPasswordDlg::accept() {
  m_attempted = true;
  ServicePrompt prompt(m_prompt);
  {
    // The braces end the wait cursor before the dialog closes or focus moves. ServicePrompt takes
    // it down for any box shown during SetPassword.
    WaitCursor wait;
    m_result = SetPassword(m_link, prompt, m_old->text().toStdString(), m_new->text().toStdString(),
                           m_confirm->text().toStdString());
  }
  if (m_result.closeDialog) {
    QDialog::accept();
    return;
  }
  // Back to the field the user most likely has to correct.
  if (m_result.outcome == ServiceOutcome::kWrongPassword) {
    m_old->setFocus();
    // Selecting the old text lets the retyped password replace it in one go.
    m_old->selectAll();
  } else if (m_result.outcome == ServiceOutcome::kRefused) {
    m_new->setFocus();
  }
}

}  // namespace orx
