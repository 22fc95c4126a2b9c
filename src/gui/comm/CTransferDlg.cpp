/*
 * Builds the item-selection dialog: five item boxes and a select-all box, a COM port list with
 * Ports and Connection Diagram buttons, and OK and Cancel. Prepare must run before each showing.
 * It resets the result, the driver flag and the caption, and refreshes the port list from the
 * application settings. OK writes the chosen port to the link and to the settings file, then hands
 * the choice to AcceptTransferChoice, which decides whether the dialog closes. Choice then reports
 * the boxes to whoever ran the dialog.
 */
#include "comm/CTransferDlg.h"

#include "comm/CPanelServiceCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "comm/CConfirmPasswordDlg.h"
#include "comm/CPanelLink.h"
#include "comm/CPanelServiceCommands.h"
#include "comm/CPortsDlg.h"
#include "comm/ComPortList.h"
#include "common/GuiPrompt.h"
#include "dialogs/CConnectDiagramDlg.h"
#include "project/COrbisDoc.h"

namespace orx {

CTransferDlg::CTransferDlg(COrbisDoc& doc, CPanelLink& link, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_link(link), m_prompt(prompt) {
  auto* layout = new QVBoxLayout(this);
  m_screen = new QCheckBox(QStringLiteral("Screen"), this);
  m_image = new QCheckBox(QStringLiteral("Bitmap"), this);
  m_string = new QCheckBox(QStringLiteral("String"), this);
  m_global = new QCheckBox(QStringLiteral("Global: Alarm, Calc, Block Communication, Parameter"), this);
  m_constant = new QCheckBox(QStringLiteral("English Font, HMI Menu"), this);
  m_all = new QCheckBox(QStringLiteral("Select all"), this);
  // The select-all box sits in the layout with the others, but only OnSelectAll uses it; Choice
  // never reads it.
  for (QCheckBox* box : {m_screen, m_image, m_string, m_global, m_constant, m_all}) layout->addWidget(box);
  connect(m_all, &QCheckBox::toggled, this, &CTransferDlg::OnSelectAll);

  auto* portRow = new QHBoxLayout;
  portRow->addWidget(new QLabel(QStringLiteral("COM Port"), this));
  m_port = new QComboBox(this);
  // The list is filled here once and is refilled in Prepare and after a changed Ports map.
  FillComPortList(*m_port, m_doc.App().AppIni());
  portRow->addWidget(m_port);
  auto* ports = new QPushButton(QString::fromUtf8(text::kPortsButton), this);
  connect(ports, &QPushButton::clicked, this, &CTransferDlg::OnPorts);
  portRow->addWidget(ports);
  auto* diagram = new QPushButton(QStringLiteral("Connection Diagram..."), this);
  connect(diagram, &QPushButton::clicked, this, &CTransferDlg::OnConnectionDiagram);
  portRow->addWidget(diagram);
  layout->addLayout(portRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CTransferDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTransferDlg::reject);
  layout->addWidget(buttons);
}

void CTransferDlg::Prepare(bool upload, const PanelPortSettings& settings, bool confirmReplace) {
  m_upload = upload;
  m_settings = settings;
  m_confirmReplace = confirmReplace;
  m_driverFlag = false;
  // Resetting the result to Rejected keeps an Accepted left over from an earlier showing from
  // being read after this one.
  setResult(QDialog::Rejected);
  setWindowTitle(QString::fromUtf8(upload ? text::kUploadCaption : text::kDownloadCaption));
  // For upload the font and menu box is hidden, and Choice reports it false for upload even if it
  // is still checked from a download.
  m_constant->setVisible(!upload);
  // The map may have changed since the dialog was built (another dialog's
  // "Ports...").
  FillComPortList(*m_port, m_doc.App().AppIni());
  // Port numbers 1 to 8 map to list positions 0 to 7; any other number, such as 0 or 9, selects
  // position 0 (COM1).
  m_port->setCurrentIndex(settings.port >= 1 && settings.port <= 8 ? settings.port - 1 : 0);
}

TransferChoice CTransferDlg::Choice() const {
  TransferChoice c;
  c.screen = m_screen->isChecked();
  c.image = m_image->isChecked();
  c.string = m_string->isChecked();
  c.global = m_global->isChecked();
  c.constant = !m_upload && m_constant->isChecked();
  return c;
}

void CTransferDlg::SetChoice(const TransferChoice& c) {
  m_screen->setChecked(c.screen);
  m_image->setChecked(c.image);
  m_string->setChecked(c.string);
  m_global->setChecked(c.global);
  m_constant->setChecked(c.constant);
}

void CTransferDlg::OnSelectAll(bool on) {
  // Unticking select-all clears all five item boxes, and ticking it sets all five.
  for (QCheckBox* box : {m_screen, m_image, m_string, m_global, m_constant}) box->setChecked(on);
}

void CTransferDlg::OnConnectionDiagram() {
  // m_runner is a borrowed pointer that may be null; in that case a default-constructed runner is
  // passed instead.
  CConnectDiagramDlg::ShowConnectionDiagram(m_doc.App(), m_prompt, m_runner ? *m_runner : DialogRunner{}, this);
}

void CTransferDlg::OnPorts() {
  // The list is refilled only when Edit reports a change, and FillComPortList keeps the chosen
  // position.
  if (CPortsDlg::Edit(m_doc.App().AppIni(), m_prompt, m_runner ? *m_runner : DialogRunner{}, this))
    FillComPortList(*m_port, m_doc.App().AppIni());
}

void CTransferDlg::accept() {
  // The list position is turned back into a port number: position 2 gives port 3.
  m_settings.port = m_port->currentIndex() + 1;
  // The port is applied to the link and saved under comm_setup/Port before the choice is checked,
  // so it stays even when the check keeps the dialog open.
  m_link.ApplyPortSettings(m_settings);
  m_link.ClearLastError();
  m_doc.App().AppIni().WriteString("comm_setup", "Port", std::to_string(m_settings.port));
  DialogPasswordAsker asker(m_prompt, this, m_runner);
  // The password gate's refusals carry the caption and icon they have in
  // the panel service commands.
  ServicePrompt prompt(m_prompt);
  // The flag goes through a local that AcceptTransferChoice may change, and it is stored back
  // whether or not the dialog closes.
  bool driverFlag = m_driverFlag;
  const bool close =
      AcceptTransferChoice(m_upload, Choice(), m_confirmReplace, m_link, m_doc, prompt, asker, driverFlag);
  m_driverFlag = driverFlag;
  // Only a true result closes the dialog; otherwise it stays open with its boxes as they were.
  if (close) QDialog::accept();
}

}  // namespace orx
