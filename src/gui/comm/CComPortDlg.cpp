/*
 * Builds the "Change COM Port" dialog: a port list filled from APP.INI, a Ports... button that
 * edits the port map and refills the list, a Connection Diagram button, and OK/Cancel. The chosen
 * port is written into the copied settings only in accept, so Result holds the choice only after
 * OK. Both helper dialogs run through the runner given to SetDialogRunner.
 */
#include "comm/CComPortDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "base/Strings.h"
#include "comm/CPortsDlg.h"
#include "comm/ComPortList.h"
#include "common/GuiPrompt.h"
#include "dialogs/CConnectDiagramDlg.h"

namespace orx {

CComPortDlg::CComPortDlg(const AppContext& app, const PanelPortSettings& current, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_app(app), m_prompt(prompt), m_settings(current) {
  setWindowTitle(QStringLiteral("Change COM Port"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("COM Port"), this));
  m_port = new QComboBox(this);
  FillComPortList(*m_port, m_app.AppIni());
  // Ports 1 to 8 map to list indices 0 to 7 (port 3 selects index 2); any other stored number
  // falls back to the first entry.
  m_port->setCurrentIndex(current.port >= 1 && current.port <= 8 ? current.port - 1 : 0);
  row->addWidget(m_port);
  auto* ports = new QPushButton(QString::fromUtf8(text::kPortsButton), this);
  connect(ports, &QPushButton::clicked, this, &CComPortDlg::OnPorts);
  row->addWidget(ports);
  auto* diagram = new QPushButton(QStringLiteral("Connection Diagram..."), this);
  connect(diagram, &QPushButton::clicked, this, &CComPortDlg::OnConnectionDiagram);
  row->addWidget(diagram);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CComPortDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CComPortDlg::reject);
  layout->addWidget(buttons);
}

void CComPortDlg::accept() {
  // The reverse of the constructor's mapping: index 2 gives port 3.
  m_settings.port = m_port->currentIndex() + 1;
  QDialog::accept();
}

void CComPortDlg::OnConnectionDiagram() {
  CConnectDiagramDlg::ShowConnectionDiagram(m_app, m_prompt, m_runner, this);
}

void CComPortDlg::OnPorts() {
  // The list is rebuilt only when Edit returns true.
  if (CPortsDlg::Edit(m_app.AppIni(), m_prompt, m_runner, this)) FillComPortList(*m_port, m_app.AppIni());
}

}  // namespace orx
