#pragma once
// Shows a connection or wiring diagram picture ("Connection Diagram..." and
// "Wiring" of the New Project dialog).
#include <QDialog>
#include <string>

class QLabel;

namespace orx {

class CConnectDiagramDlg : public QDialog {
  Q_OBJECT

 public:
  CConnectDiagramDlg(const QString& caption, const std::string& picturePath, QWidget* parent = nullptr);
  // False when the picture could not be read (the dialog then says so).
  bool HasPicture() const { return m_loaded; }

 private:
  bool m_loaded = false;
};

}  // namespace orx
