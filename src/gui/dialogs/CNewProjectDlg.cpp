/*
 * Builds the "Create New Project" dialog: a path field with a save-file browser, a COM port list,
 * and a CPlcTypeGroup that edits both panel channels. The dialog works on a copy of the
 * NewProjectData it is given, and the PLC group holds its own copy of the channel blocks. Only
 * accept() gathers the port, the channels and the trimmed path back into m_data, which Result()
 * returns. Most channel accessors simply forward to the group by channel number.
 */
#include "dialogs/CNewProjectDlg.h"

#include "comm/ComPortList.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "base/Format.h"
#include "base/ProgramDir.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "dialogs/CConnectDiagramDlg.h"
#include "dialogs/CPlcTypeGroup.h"

namespace orx {

namespace {

// List items 0..7 stand for ports 1..8; see the mapping in the constructor.
constexpr int kComPorts = 8;

}  // namespace

std::string CNewProjectDlg::ProposePath(const std::string& projectFolder) {
  // The folder holds finitely many files, so a free number always turns up.
  for (int n = 1;; ++n) {
    // For example, if notitle1.oep and notitle2.oep already exist in the folder, the loop returns
    // the path ending in notitle3.oep.
    std::string path = JoinProgramPath(projectFolder, Format("%s%d.oep", GetString(msg::kNoTitle), n));
    if (!FileExists(path)) return path;
  }
}

CNewProjectDlg::CNewProjectDlg(AppContext& app, const NewProjectData& current, GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_app(app), m_prompt(prompt), m_data(current) {
  setWindowTitle(QStringLiteral("Create New Project"));
  auto* top = new QVBoxLayout(this);

  auto* info = new QGroupBox(QStringLiteral("Project Information"), this);
  auto* infoLayout = new QHBoxLayout(info);
  auto* nameLabel = new QLabel(QStringLiteral("Project Name"), info);
  m_name = new QLineEdit(info);
  m_name->setMinimumWidth(320);
  nameLabel->setBuddy(m_name);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), info);
  infoLayout->addWidget(nameLabel);
  infoLayout->addWidget(m_name, 1);
  infoLayout->addWidget(browse);
  top->addWidget(info);

  auto* conn = new QGroupBox(QStringLiteral("ORX Panel Connection"), this);
  auto* connLayout = new QHBoxLayout(conn);
  auto* comLabel = new QLabel(QStringLiteral("COM Port"), conn);
  m_com = new QComboBox(conn);
  FillComPortList(*m_com, m_app.AppIni());
  comLabel->setBuddy(m_com);
  auto* diagram = new QPushButton(QStringLiteral("Connection Diagram..."), conn);
  connLayout->addWidget(comLabel);
  connLayout->addWidget(m_com);
  connLayout->addStretch();
  connLayout->addWidget(diagram);
  top->addWidget(conn);

  // The group copies the channel blocks, so edits made there reach m_data only when accept() reads
  // them back.
  m_plcGroup = new CPlcTypeGroup(m_app, m_data.channels, m_prompt, this);
  top->addWidget(m_plcGroup);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewProjectDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewProjectDlg::reject);
  top->addWidget(buttons);
  // Without autoDefault, pressing Enter in the name field goes to OK rather than to whichever of
  // these buttons last had focus.
  for (QPushButton* b : {browse, diagram}) b->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
  connect(diagram, &QPushButton::clicked, this, &CNewProjectDlg::OnConnectionDiagram);

  // Port 3 selects item 2 (COM3); a stored port of 0 or 9 falls back to item 0.
  const int port = m_data.port.port;
  m_com->setCurrentIndex(port >= 1 && port <= kComPorts ? port - 1 : 0);
  // The field starts with a fresh unused path, not with the path held in the given data.
  m_name->setText(QString::fromStdString(ProposePath(m_app.ProjectFolder())));
}

const ChannelBlock& CNewProjectDlg::Channel(int channel) const { return m_plcGroup->Channel(channel); }
QComboBox* CNewProjectDlg::PlcList(int channel) const { return m_plcGroup->PlcList(channel); }
void CNewProjectDlg::SelectPlc(int channel, int index) { m_plcGroup->SelectPlc(channel, index); }
bool CNewProjectDlg::IsPropertiesEnabled(int channel) const { return m_plcGroup->IsPropertiesEnabled(channel); }
bool CNewProjectDlg::IsWiringEnabled(int channel) const { return m_plcGroup->IsWiringEnabled(channel); }
void CNewProjectDlg::OnProperties(int channel) { m_plcGroup->OnProperties(channel); }
void CNewProjectDlg::OnWiring(int channel) { m_plcGroup->OnWiring(channel); }
// The runner is copied first, for the connection diagram, and then moved into the group for its
// Properties and Wiring dialogs; moving first would leave m_runner empty.
void CNewProjectDlg::SetDialogRunner(DialogRunner runner) {
  m_runner = runner;
  m_plcGroup->SetDialogRunner(std::move(runner));
}

void CNewProjectDlg::SetProjectName(const QString& name) { m_name->setText(name); }
QString CNewProjectDlg::ProjectName() const { return m_name->text(); }
void CNewProjectDlg::SetComPortIndex(int index) { m_com->setCurrentIndex(index); }

void CNewProjectDlg::OnConnectionDiagram() {
  CConnectDiagramDlg::ShowConnectionDiagram(m_app, m_prompt, m_runner, this);
}

void CNewProjectDlg::OnBrowse() {
  // With DontConfirmOverwrite, picking an existing file asks nothing and simply puts that path
  // into the field.
  const QString path =
      QFileDialog::getSaveFileName(this, QString(), m_name->text(),
                                   QStringLiteral("ORX-Editor Project (*.OEP);;All Files (*.*)"), nullptr,
                                   QFileDialog::DontConfirmOverwrite);
  if (!path.isEmpty()) m_name->setText(path);
}

void CNewProjectDlg::accept() {
  // A name of blanks only would leave no path once trimmed, so it counts as
  // no name.
  const QString name = m_name->text().trimmed();
  if (name.isEmpty()) {
    m_prompt.ShowMessage(GetString(msg::kProjectNameNotInput));
    return;
  }
  // This is the inverse of the constructor's mapping: item 0 is stored as port 1.
  m_data.port.port = m_com->currentIndex() + 1;
  // The channels are read from the group only here, so a cancelled dialog leaves m_data's channels
  // unchanged.
  m_data.channels = m_plcGroup->Channels();
  m_data.path = name.toStdString();
  QDialog::accept();
}

}  // namespace orx
