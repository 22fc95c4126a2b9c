#include "dialogs/CConnectDiagramDlg.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orx {

CConnectDiagramDlg::CConnectDiagramDlg(const QString& caption, const std::string& picturePath, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto* top = new QVBoxLayout(this);
  auto* picture = new QLabel(this);
  QImage image;
  m_loaded = !picturePath.empty() && image.load(QString::fromStdString(picturePath));
  if (m_loaded) {
    picture->setPixmap(QPixmap::fromImage(image));
  } else {
    picture->setText(QString::fromStdString(picturePath));
  }
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(picture);
  scroll->setWidgetResizable(false);
  if (m_loaded) scroll->setMinimumSize(std::min(image.width() + 4, 900), std::min(image.height() + 4, 700));
  top->addWidget(scroll);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CConnectDiagramDlg::accept);
  top->addWidget(buttons);
}

}  // namespace orx
