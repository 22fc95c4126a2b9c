#include "dialogs/CGridSnapDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/GuiPrompt.h"

namespace orx {

namespace {

// "Default(&F)" selects the third pitch entry, 8x8.
constexpr int kDefaultPitchIndex = 2;

// The number before "x" and the number after it; false when the entry does
// not read that way.
bool ParsePitch(const QString& entry, int* x, int* y) {
  const int cut = entry.indexOf(QLatin1Char('x'));
  if (cut <= 0) return false;
  bool okX = false;
  bool okY = false;
  const int px = entry.left(cut).toInt(&okX);
  const int py = entry.mid(cut + 1).toInt(&okY);
  if (!okX || !okY || px < 1 || py < 1) return false;
  *x = px;
  *y = py;
  return true;
}

}  // namespace

const QStringList& CGridSnapDlg::PitchEntries() {
  static const QStringList entries = {QStringLiteral("4x4"),   QStringLiteral("6x8"),   QStringLiteral("8x8"),
                                      QStringLiteral("12x16"), QStringLiteral("16x16"), QStringLiteral("24x16"),
                                      QStringLiteral("32x16")};
  return entries;
}

CGridSnapDlg::CGridSnapDlg(const GridSettings& current, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt), m_result(current) {
  setWindowTitle(QStringLiteral("Grid and Snap"));
  auto* top = new QVBoxLayout(this);

  m_snap = new QCheckBox(QStringLiteral("Snap to grid(&G)"), this);
  m_snap->setChecked(current.snap != 0);
  m_showGrid = new QCheckBox(QStringLiteral("Show Grid(&D)"), this);
  m_showGrid->setChecked(current.showGrid != 0);
  top->addWidget(m_snap);
  top->addWidget(m_showGrid);

  auto* form = new QFormLayout;
  m_pitch = new QComboBox(this);
  m_pitch->addItems(PitchEntries());
  // A pitch that is not one of the entries (typed into APP.INI by hand)
  // shows no selection and is kept by OK.
  m_pitch->setCurrentIndex(m_pitch->findText(QString::asprintf("%dx%d", current.xDot, current.yDot)));
  m_style = new QComboBox(this);
  m_style->addItems({QStringLiteral("Spot"), QStringLiteral("Solid Line"), QStringLiteral("Dotted Line")});
  m_style->setCurrentIndex(current.style >= 0 && current.style < m_style->count() ? current.style : -1);
  form->addRow(QStringLiteral("Pitch(&P):"), m_pitch);
  form->addRow(QStringLiteral("Style(&S):"), m_style);
  top->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* def = buttons->addButton(QStringLiteral("Default(&F)"), QDialogButtonBox::ResetRole);
  connect(def, &QPushButton::clicked, this, &CGridSnapDlg::OnDefault);
  connect(buttons, &QDialogButtonBox::accepted, this, &CGridSnapDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CGridSnapDlg::reject);
  top->addWidget(buttons);
}

void CGridSnapDlg::OnDefault() {
  m_snap->setChecked(false);
  m_showGrid->setChecked(true);
  m_pitch->setCurrentIndex(kDefaultPitchIndex);
  m_style->setCurrentIndex(0);
}

void CGridSnapDlg::accept() {
  GridSettings out = m_result;
  out.snap = m_snap->isChecked() ? 1 : 0;
  out.showGrid = m_showGrid->isChecked() ? 1 : 0;
  int x = 0;
  int y = 0;
  if (m_pitch->currentIndex() >= 0 && ParsePitch(m_pitch->currentText(), &x, &y)) {
    out.xDot = x;
    out.yDot = y;
  }
  // A style outside the list (only a hand-edited file has one) stays as read.
  if (m_style->currentIndex() >= 0) out.style = m_style->currentIndex();
  m_result = out;
  QDialog::accept();
}

}  // namespace orx
