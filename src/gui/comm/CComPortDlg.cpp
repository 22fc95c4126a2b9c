#include "comm/CComPortDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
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
  for (int i = 1; i <= 8; ++i) m_port->addItem(QStringLiteral("COM%1").arg(i));
  m_port->setCurrentIndex(current.port >= 1 && current.port <= 8 ? current.port - 1 : 0);
  row->addWidget(m_port);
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
  m_settings.port = m_port->currentIndex() + 1;
  QDialog::accept();
}

void CComPortDlg::OnConnectionDiagram() {
  CConnectDiagramDlg::ShowConnectionDiagram(m_app, m_prompt, m_runner, this);
}

}  // namespace orx
