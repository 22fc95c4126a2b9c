/*
 * Wraps a form model in a modal dialog. A form pane shows and edits the fields, and OK or Cancel
 * hand the decision to a close function given by the caller or, when none is given, to the model's
 * Ok() and Cancel().
 */
#include "dialogs/CFormDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "panes/CFormPane.h"

namespace orx {

CFormDialog::CFormDialog(FormModel& model, GuiPrompt& prompt, QWidget* parent,
                         std::function<EditAnswer(bool ok)> close)
    : QDialog(parent), m_model(model), m_close(std::move(close)) {
  setWindowTitle(QString::fromStdString(model.Title()));
  auto* layout = new QVBoxLayout(this);
  m_pane = new CFormPane(model, prompt, this);
  layout->addWidget(m_pane);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CFormDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CFormDialog::reject);
  layout->addWidget(buttons);
}

void CFormDialog::SetDialogRunner(DialogRunner runner) { m_pane->SetDialogRunner(std::move(runner)); }

void CFormDialog::accept() {
  // A text still being typed counts, as leaving the field would.
  if (QWidget* focus = focusWidget()) focus->clearFocus();
  // The focus is cleared first so the check sees the field's final text.
  const EditAnswer answer = m_close ? m_close(true) : m_model.Ok();
  // A refused or disabled answer keeps the dialog open and redraws the pane from the model; any
  // other status closes it.
  if (answer.status == EditStatus::kRefused || answer.status == EditStatus::kDisabled) {
    m_pane->Refresh();
    return;
  }
  QDialog::accept();
}

void CFormDialog::reject() {
  // Cancel always closes the dialog; the answer from m_close is ignored.
  if (m_close)
    m_close(false);
  else
    m_model.Cancel();
  QDialog::reject();
}

}  // namespace orx
