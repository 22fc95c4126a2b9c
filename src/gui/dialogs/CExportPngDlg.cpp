/*
 * Asks for the scale of a PNG export and shows the resulting picture size beside it. The size is
 * recomputed on every change of the spin box, and Scale() is the value to read once the dialog is
 * accepted.
 */
#include "dialogs/CExportPngDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "render/RenderImage.h"
#include "tags/Geometry.h"

namespace orx {

CExportPngDlg::CExportPngDlg(int scale, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Export Screen as PNG"));
  m_scale = new QSpinBox(this);
  m_scale->setRange(1, kMaxCanvasScale);
  // The starting scale is clamped to the spin box's own range, so 0 or a negative value starts at
  // 1.
  m_scale->setValue(std::clamp(scale, 1, kMaxCanvasScale));
  m_size = new QLabel(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Scale:"), m_scale);
  form->addRow(QStringLiteral("Picture size:"), m_size);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_scale, &QSpinBox::valueChanged, this, [this] { ShowSize(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Called once here so the size line is filled before any change.
  ShowSize();
}

int CExportPngDlg::Scale() const { return m_scale->value(); }

void CExportPngDlg::ShowSize() {
  // The canvas size multiplied by the scale; e.g. scale 2 doubles both numbers shown at scale 1.
  m_size->setText(QStringLiteral("%1 x %2").arg(kCanvasWidth * Scale()).arg(kCanvasHeight * Scale()));
}

}  // namespace orx
