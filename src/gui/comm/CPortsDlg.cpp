/*
 * Builds one editable list per COM port, up to kComPortCount, offering the found serial devices
 * and starting from the path SerialPortsModel holds, with the default path as a placeholder. On OK
 * each port's text goes to the model's Set in port order. The first refusal puts focus back on
 * that field. The dialog closes only after every key is taken and the model's Ok does not refuse.
 * Edit scans /dev and runs the dialog through the runner.
 */
#include "comm/CPortsDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/Strings.h"
#include "comm/SerialDeviceFinder.h"
#include "common/GuiPrompt.h"
#include "dialogs/SerialPortsModel.h"

namespace orx {

CPortsDlg::CPortsDlg(const IniProfile& appIni, std::vector<SerialDevice> found, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_model(std::make_unique<SerialPortsModel>(appIni, std::move(found), prompt)) {
  setWindowTitle(QString::fromUtf8(text::kPortsCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Ports count from 1, and grid row and m_paths index are port - 1, which matches PathList.
  for (int port = 1; port <= kComPortCount; ++port) {
    auto* label = new QLabel(QString::fromStdString(SerialPortsModel::Key(port)), this);
    auto* list = new QComboBox(this);
    list->setEditable(true);
    // NoInsert keeps typed text out of the item list; OK reads it back through currentText.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumWidth(360);
    for (const SerialDevice& d : m_model->Devices()) {
      list->addItem(QString::fromStdString(d.path));
      // A by-id name says which adapter it is; the device it leads to is
      // what the kernel numbered it this time.
      if (!d.target.empty())
        list->setItemData(list->count() - 1, QString::fromStdString("-> " + d.target), Qt::ToolTipRole);
    }
    // The model's path is shown as edit text rather than a selected item, so a path missing from
    // the found list still appears.
    list->setEditText(QString::fromStdString(m_model->Path(port)));
    // The hint shows only while the field is empty.
    list->lineEdit()->setPlaceholderText(
        QString::fromStdString(SerialPortsModel::DefaultPath(port) + " (default)"));
    label->setBuddy(list);
    grid->addWidget(label, port - 1, 0);
    grid->addWidget(list, port - 1, 1);
    m_paths.push_back(list);
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPortsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPortsDlg::reject);
  layout->addWidget(buttons);
}

CPortsDlg::~CPortsDlg() = default;

void CPortsDlg::accept() {
  for (int port = 1; port <= kComPortCount; ++port) {
    QComboBox* list = PathList(port);
    // On a refusal the loop stops at this port, and the ports before it have already been passed
    // to Set.
    const EditAnswer answer = m_model->Set(SerialPortsModel::Key(port), list->currentText().toStdString());
    if (answer.status == EditStatus::kRefused) {
      list->setFocus();
      list->lineEdit()->selectAll();
      return;
    }
  }
  // Ok is the model's final check once every key is set; a refusal keeps the dialog open.
  if (m_model->Ok().status == EditStatus::kRefused) return;
  QDialog::accept();
}

bool CPortsDlg::Edit(const IniProfile& appIni, GuiPrompt& prompt, const DialogRunner& runner, QWidget* parent) {
  // /dev is scanned at each call, so the lists hold the devices present when the dialog opens.
  CPortsDlg dialog(appIni, SerialDeviceFinder("/dev").Find(), prompt, parent);
  return RunDialog(runner, dialog) == QDialog::Accepted;
}

}  // namespace orx
