/*
 * Builds the Input Address dialog from an AddressEntry made from the driver slots and the caller's
 * input, and shows that entry's state. It has the area list, the input field capped at the entry's
 * maximum length, and the special buffer list, where each item stores its word as user data.
 * Choosing a special buffer lets the entry rewrite the input text. OK passes the typed text and
 * the area position to AddressEntry::Accept and closes only when the address is accepted, keeping
 * the result for Result.
 */
#include "dialogs/CAddressDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"

namespace orx {

CAddressDlg::CAddressDlg(const DriverSlots& drivers, const AddressEntryInput& input, GuiPrompt& prompt,
                         QWidget* parent)
    : QDialog(parent), m_entry(drivers, input), m_prompt(prompt) {
  setWindowTitle(QStringLiteral("Input Address"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;

  m_areas = new QComboBox(this);
  for (const std::string& area : m_entry.Areas()) m_areas->addItem(QString::fromStdString(area));
  // The selected area and the enabled states come from the entry as it was built, not from the
  // widgets.
  m_areas->setCurrentIndex(m_entry.SelectedArea());
  m_areas->setEnabled(m_entry.AreaListEnabled());
  form->addRow(QStringLiteral("Area:"), m_areas);

  m_input = new QLineEdit(this);
  m_input->setMaxLength(static_cast<int>(AddressEntry::kMaxInputLength));
  m_input->setText(QString::fromStdString(m_entry.InputText()));
  form->addRow(QStringLiteral("Address:"), m_input);
  top->addLayout(form);

  top->addWidget(new QLabel(QStringLiteral("Special buffer"), this));
  m_special = new QListWidget(this);
  for (const SpecialBuffer& buffer : m_entry.SpecialList()) {
    auto* item = new QListWidgetItem(QString::fromUtf8(buffer.name.data(), static_cast<qsizetype>(buffer.name.size())), m_special);
    // Each item carries the buffer's word under Qt::UserRole; the dialog itself never reads it
    // back.
    item->setData(Qt::UserRole, static_cast<int>(buffer.word));
  }
  m_special->setEnabled(m_entry.SpecialListEnabled());
  // A negative selected position leaves no row current.
  if (m_entry.SelectedSpecial() >= 0) m_special->setCurrentRow(m_entry.SelectedSpecial());
  top->addWidget(m_special);
  // Connected after the opening selection so that it does not count as a
  // choice.
  connect(m_special, &QListWidget::currentRowChanged, this, &CAddressDlg::OnSpecialChosen);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CAddressDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CAddressDlg::reject);
  top->addWidget(buttons);
  m_input->setFocus();
}

void CAddressDlg::OnSpecialChosen(int row) {
  // The field changes only when the entry accepts the row, and the text it gets is the entry's
  // input text.
  if (m_entry.ChooseSpecialBuffer(row)) m_input->setText(QString::fromStdString(m_entry.InputText()));
}

void CAddressDlg::accept() {
  // The area is passed as its list position.
  AddressEntryResult result = m_entry.Accept(m_input->text().toStdString(), m_areas->currentIndex());
  if (!result.accepted) {
    m_prompt.ShowMessage(result.message);
    // Focus goes back to the field, with the text left as typed.
    m_input->setFocus();
    return;
  }
  m_result = std::move(result);
  QDialog::accept();
}

}  // namespace orx
