#include "dialogs/CNewProjectDlg.h"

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
#include "dialogs/CCommPropDlg.h"
#include "dialogs/CConnectDiagramDlg.h"
#include "plc/CPlcDriver.h"

namespace orx {

namespace {

constexpr int kComPorts = 8;

int ChannelIndex(int channel) { return channel == 2 ? 1 : 0; }

}  // namespace

std::string CNewProjectDlg::ProposePath(const std::string& projectFolder) {
  // The folder holds finitely many files, so a free number always turns up.
  for (int n = 1;; ++n) {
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
  for (int i = 1; i <= kComPorts; ++i) m_com->addItem(QStringLiteral("COM%1").arg(i));
  comLabel->setBuddy(m_com);
  auto* diagram = new QPushButton(QStringLiteral("Connection Diagram..."), conn);
  connLayout->addWidget(comLabel);
  connLayout->addWidget(m_com);
  connLayout->addStretch();
  connLayout->addWidget(diagram);
  top->addWidget(conn);

  auto* plc = new QGroupBox(QStringLiteral("PLC Type"), this);
  auto* plcLayout = new QGridLayout(plc);
  const char* names[2] = {"Ch1", "Ch2"};
  const char* ports[2] = {"(RS-232C)", "(RS-422/485)"};
  for (int i = 0; i < 2; ++i) {
    const int channel = i + 1;
    plcLayout->addWidget(new QLabel(QString::fromLatin1(names[i]), plc), i, 0);
    plcLayout->addWidget(new QLabel(QString::fromLatin1(ports[i]), plc), i, 1);
    m_plc[i] = new QComboBox(plc);
    m_plc[i]->addItem(QString::fromLatin1(GetString(msg::kNotUsed)));
    for (const PlcListEntry& entry : m_app.Plc().List(channel)) m_plc[i]->addItem(QString::fromStdString(entry.name));
    m_properties[i] = new QPushButton(QStringLiteral("Properties"), plc);
    m_wiring[i] = new QPushButton(QStringLiteral("Wiring"), plc);
    m_properties[i]->setAutoDefault(false);
    m_wiring[i]->setAutoDefault(false);
    plcLayout->addWidget(m_plc[i], i, 2);
    plcLayout->addWidget(m_properties[i], i, 3);
    plcLayout->addWidget(m_wiring[i], i, 4);
    connect(m_plc[i], qOverload<int>(&QComboBox::activated), this,
            [this, channel](int index) { OnPlcChosen(channel, index); });
    connect(m_properties[i], &QPushButton::clicked, this, [this, channel] { OnProperties(channel); });
    connect(m_wiring[i], &QPushButton::clicked, this, [this, channel] { OnWiring(channel); });
  }
  top->addWidget(plc);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CNewProjectDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CNewProjectDlg::reject);
  top->addWidget(buttons);
  for (QPushButton* b : {browse, diagram}) b->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
  connect(diagram, &QPushButton::clicked, this, &CNewProjectDlg::OnConnectionDiagram);

  const int port = m_data.port.port;
  m_com->setCurrentIndex(port >= 1 && port <= kComPorts ? port - 1 : 0);
  for (int channel = 1; channel <= 2; ++channel) {
    const PlcListEntry* entry = m_app.Plc().FindByCode(channel, Channel(channel).plcType);
    int index = 0;
    if (Channel(channel).plcType != 0 && entry) index = static_cast<int>(entry - m_app.Plc().List(channel).data()) + 1;
    m_plc[ChannelIndex(channel)]->setCurrentIndex(index);
    ApplyPlcType(channel);
  }
  m_name->setText(QString::fromStdString(ProposePath(m_app.ProjectFolder())));
}

const ChannelBlock& CNewProjectDlg::Channel(int channel) const { return m_data.channels[ChannelIndex(channel)]; }

QComboBox* CNewProjectDlg::PlcList(int channel) const { return m_plc[ChannelIndex(channel)]; }

void CNewProjectDlg::SetProjectName(const QString& name) { m_name->setText(name); }
QString CNewProjectDlg::ProjectName() const { return m_name->text(); }
void CNewProjectDlg::SetComPortIndex(int index) { m_com->setCurrentIndex(index); }

bool CNewProjectDlg::IsPropertiesEnabled(int channel) const { return m_properties[ChannelIndex(channel)]->isEnabled(); }
bool CNewProjectDlg::IsWiringEnabled(int channel) const { return m_wiring[ChannelIndex(channel)]->isEnabled(); }

void CNewProjectDlg::SelectPlc(int channel, int index) {
  QComboBox* list = PlcList(channel);
  if (index < 0 || index >= list->count()) return;
  list->setCurrentIndex(index);
  OnPlcChosen(channel, index);
}

void CNewProjectDlg::OnPlcChosen(int channel, int index) {
  ChannelBlock& block = m_data.channels[ChannelIndex(channel)];
  const std::vector<PlcListEntry>& list = m_app.Plc().List(channel);
  if (index <= 0 || index > static_cast<int>(list.size())) {
    block.plcType = 0;
  } else {
    block.plcType = static_cast<uint16_t>(list[static_cast<size_t>(index - 1)].typeCode);
  }
  ApplyPlcType(channel);
}

// The selected PLC type's driver may fix the serial format; then the user has
// nothing to choose and "Properties" stays off.
void CNewProjectDlg::ApplyPlcType(int channel) {
  const int i = ChannelIndex(channel);
  const int index = m_plc[i]->currentIndex();
  const std::vector<PlcListEntry>& list = m_app.Plc().List(channel);
  const PlcListEntry* entry =
      index > 0 && index <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(index - 1)] : nullptr;
  bool fixed = false;
  if (entry && !entry->libraryFile.empty()) {
    PlcCommSetting setting;
    fixed = CPlcDriver::QueryFixedCommSetting(JoinProgramPath(m_app.ProtocolFolder(), entry->libraryFile), &setting);
    if (fixed) {
      ChannelBlock& block = m_data.channels[i];
      block.baudRate = static_cast<uint16_t>(setting.baudIndex);
      block.parity = setting.parity;
      block.dataBits = setting.dataBits;
      block.stopBits = setting.stopBits;
    }
  }
  m_properties[i]->setEnabled(entry != nullptr && !fixed);
  m_wiring[i]->setEnabled(entry != nullptr);
}

int CNewProjectDlg::Run(QDialog& dialog) { return m_runner ? m_runner(dialog) : dialog.exec(); }

void CNewProjectDlg::OnProperties(int channel) {
  const int i = ChannelIndex(channel);
  if (!m_properties[i]->isEnabled()) return;
  CCommPropDlg dialog(m_data.channels[i], channel == 2 ? 2 : 1, m_app.ProjectFolder(), m_prompt, this);
  if (Run(dialog) == QDialog::Accepted) m_data.channels[i] = dialog.Result();
}

void CNewProjectDlg::ShowPicture(const QString& caption, const std::string& path) {
  CConnectDiagramDlg dialog(caption, path, this);
  if (!dialog.HasPicture()) {
    m_prompt.ShowMessage(Format(GetString(msg::kCannotOpenFile), path.c_str()));
    return;
  }
  Run(dialog);
}

void CNewProjectDlg::OnWiring(int channel) {
  const PlcListEntry* entry = m_app.Plc().FindByName(channel, PlcList(channel)->currentText().toStdString());
  // A type without a wiring picture has nothing to show either.
  if (!entry || entry->wiringFile.empty()) {
    m_prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  ShowPicture(QStringLiteral("Wiring"),
              JoinProgramPath(m_app.ProgramDirectory(), m_app.ConnectDir() + "\\" + entry->wiringFile));
}

void CNewProjectDlg::OnConnectionDiagram() {
  const std::string path = m_app.Settings().ConnectionDiagramPath(m_app.ProgramDirectory());
  if (path.empty()) {
    m_prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  ShowPicture(QStringLiteral("Connection Diagram"), path);
}

void CNewProjectDlg::OnBrowse() {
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
  m_data.port.port = m_com->currentIndex() + 1;
  m_data.path = name.toStdString();
  QDialog::accept();
}

}  // namespace orx
