#include "dialogs/CNewScreenDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ScreenNumberSpin.h"
#include "base/CodePage.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "tags/CScreenData.h"

namespace orx {

namespace {
// The screen record keeps the name in 24 bytes with its terminator.
constexpr size_t kMaxNameBytes = 23;
}  // namespace

CNewScreenDlg::CNewScreenDlg(GuiPrompt& prompt, const CodePage& codePage, int proposedNumber, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_codePage(codePage) {
  setWindowTitle(QStringLiteral("Create New Screen"));
  m_number = new ScreenNumberSpin(this);
  m_number->setValue(proposedNumber);
  m_nameEdit = new QLineEdit(DefaultName(proposedNumber), this);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Screen Number:"), m_number);
  form->addRow(QStringLiteral("Screen Name:"), m_nameEdit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewScreenDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewScreenDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Only the arrows rewrite the name; a number typed by hand leaves a name
  // the user may already have chosen.
  connect(m_number, &ScreenNumberSpin::stepped, this,
          [this](int value) { m_nameEdit->setText(DefaultName(value)); });
}

QString CNewScreenDlg::DefaultName(int number) {
  return QString::fromUtf8(GetString(msg::kScreen)) + QString::number(number);
}

int CNewScreenDlg::Number() const { return m_number->value(); }

void CNewScreenDlg::accept() {
  m_number->interpretText();
  bool representable = true;
  const std::string name = m_codePage.FromUtf8(m_nameEdit->text().toStdString(), &representable);
  // The panel stores the name in its code page: a character it cannot hold
  // is refused here rather than stored as a substitute.
  if (!representable) {
    m_prompt.ShowMessage(text::kTextNotInCodePage);
    m_nameEdit->setFocus();
    return;
  }
  if (name.empty() || name.size() > kMaxNameBytes) {
    m_prompt.ShowMessage(text::kScreenNameLength);
    m_nameEdit->setFocus();
    return;
  }
  if (m_number->value() > kMaxScreenNumber) {
    m_prompt.ShowMessage(text::kIdOutOfRange);
    m_number->setFocus();
    return;
  }
  m_name = name;
  QDialog::accept();
}

}  // namespace orx
