#pragma once
// "Export Screen as PNG": the magnification of the picture. The screen is
// drawn as the command line's render draws it, each editor unit becoming
// scale x scale pixels (1 gives 384 x 128, two pixels per panel dot).
#include <QDialog>

class QSpinBox;
class QLabel;

namespace orx {

class CExportPngDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CExportPngDlg(int scale, QWidget* parent = nullptr);

  int Scale() const;
  QSpinBox* ScaleField() const { return m_scale; }

 private:
  void ShowSize();

  QSpinBox* m_scale = nullptr;
  QLabel* m_size = nullptr;
};

}  // namespace orx
