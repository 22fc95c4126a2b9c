#pragma once
// "ORX Panel Memory Usage": capacity, used bytes and used ratio of the
// screen, string and image areas. Read-only; its one button closes it.
#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;

namespace orx {

class CMemoryUsageDlg : public QDialog {
  Q_OBJECT

 public:
  // Used bytes of the screen, string and image areas, in that order.
  CMemoryUsageDlg(const std::array<uint32_t, 3>& used, QWidget* parent = nullptr);

  // Row 0 Screens, 1 Strings, 2 Graphics; column 0 Total, 1 Used, 2 Used Ratio.
  QString CellText(int row, int column) const;

 private:
  std::array<std::array<QLabel*, 3>, 3> m_cells{};
};

}  // namespace orx
