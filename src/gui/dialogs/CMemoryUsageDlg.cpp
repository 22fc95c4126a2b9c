/*
 * Shows a read-only 3x3 table with one row per memory area: screens, strings and graphics. Its
 * columns are the area's capacity in kilobytes, the used bytes passed in, and the ratio from
 * UsagePercent. The value labels are kept in m_cells so that CellText can read any cell back.
 */
#include "dialogs/CMemoryUsageDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/UsageGauge.h"

namespace orx {

// The header row sits in grid row 0 and the names in column 0, so each value cell lands one row
// and one column further on. A capacity of 65536 shows as "64 kbyte".
CMemoryUsageDlg::CMemoryUsageDlg(const std::array<uint32_t, 3>& used, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("ORX Panel Memory Usage"));
  auto* grid = new QGridLayout;
  const char* const columns[] = {"Total", "Used", "Used Ratio"};
  const char* const rows[] = {"Screens", "Strings", "Graphics"};
  for (int c = 0; c < 3; ++c) {
    auto* header = new QLabel(QString::fromLatin1(columns[c]), this);
    header->setAlignment(Qt::AlignCenter);
    grid->addWidget(header, 0, c + 1);
  }
  for (int r = 0; r < 3; ++r) {
    grid->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r + 1, 0);
    const QString texts[] = {
        QStringLiteral("%1 kbyte").arg(UsageCapacity(r) / 1024),
        QStringLiteral("%1 byte").arg(used[static_cast<size_t>(r)]),
        QStringLiteral("%1 %").arg(UsagePercent(r, used[static_cast<size_t>(r)])),
    };
    for (int c = 0; c < 3; ++c) {
      auto* cell = new QLabel(texts[c], this);
      cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
      grid->addWidget(cell, r + 1, c + 1);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// A row or column outside 0..2 returns an empty string instead of indexing the array.
QString CMemoryUsageDlg::CellText(int row, int column) const {
  if (row < 0 || row > 2 || column < 0 || column > 2) return {};
  return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)]->text();
}

}  // namespace orx
