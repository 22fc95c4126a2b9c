/*
 * Shows a "PLC Type" group with one row for each channel, 1 and 2. Each row has a PLC list whose
 * item 0 is "Not used" and whose item k is entry k-1 of the application's PLC list for that
 * channel, plus Properties and Wiring buttons. The group edits its own copy of both channel
 * blocks. Choosing a PLC stores its type code, and ApplyPlcType may then overwrite the serial
 * settings with the driver's fixed ones and switches the buttons on or off. Channels() hands the
 * blocks back to the owner.
 */
#include "dialogs/CPlcTypeGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/AppContext.h"
#include "base/ProgramDir.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "dialogs/CCommPropDlg.h"
#include "dialogs/CConnectDiagramDlg.h"
#include "plc/CPlcDriver.h"

namespace orx {

namespace {

// Any channel other than 2, including 0 or 3, acts on Ch1.
int ChannelIndex(int channel) { return channel == 2 ? 1 : 0; }

}  // namespace

CPlcTypeGroup::CPlcTypeGroup(AppContext& app, const std::array<ChannelBlock, 2>& blocks, GuiPrompt& prompt,
                             QWidget* parent)
    : QGroupBox(QStringLiteral("PLC Type"), parent), m_app(app), m_prompt(prompt), m_blocks(blocks) {
  auto* layout = new QGridLayout(this);
  const char* names[2] = {"Ch1", "Ch2"};
  const char* ports[2] = {"(RS-232C)", "(RS-422/485)"};
  for (int i = 0; i < 2; ++i) {
    const int channel = i + 1;
    layout->addWidget(new QLabel(QString::fromLatin1(names[i]), this), i, 0);
    layout->addWidget(new QLabel(QString::fromLatin1(ports[i]), this), i, 1);
    m_plc[i] = new QComboBox(this);
    m_plc[i]->addItem(QString::fromLatin1(GetString(msg::kNotUsed)));
    for (const PlcListEntry& entry : m_app.Plc().List(channel)) m_plc[i]->addItem(QString::fromStdString(entry.name));
    m_properties[i] = new QPushButton(QStringLiteral("Properties"), this);
    m_wiring[i] = new QPushButton(QStringLiteral("Wiring"), this);
    m_properties[i]->setAutoDefault(false);
    m_wiring[i]->setAutoDefault(false);
    layout->addWidget(m_plc[i], i, 2);
    layout->addWidget(m_properties[i], i, 3);
    layout->addWidget(m_wiring[i], i, 4);
    // activated fires only for user choices, not for setCurrentIndex, which is why SelectPlc calls
    // OnPlcChosen itself.
    connect(m_plc[i], qOverload<int>(&QComboBox::activated), this,
            [this, channel](int index) { OnPlcChosen(channel, index); });
    connect(m_properties[i], &QPushButton::clicked, this, [this, channel] { OnProperties(channel); });
    connect(m_wiring[i], &QPushButton::clicked, this, [this, channel] { OnWiring(channel); });
  }
  // The current PLC of each channel is preselected; a code the list does not
  // know shows as "Not used".
  for (int channel = 1; channel <= 2; ++channel) {
    const PlcListEntry* entry = m_app.Plc().FindByCode(channel, Channel(channel).plcType);
    int index = 0;
    // The entry's offset from the start of the list, plus 1 for "Not used", gives the list item;
    // the third entry shows as item 3.
    if (Channel(channel).plcType != 0 && entry) index = static_cast<int>(entry - m_app.Plc().List(channel).data()) + 1;
    m_plc[ChannelIndex(channel)]->setCurrentIndex(index);
    // This runs once per channel, so the initial button states and any fixed serial format hold
    // before the user does anything.
    ApplyPlcType(channel);
  }
}

const ChannelBlock& CPlcTypeGroup::Channel(int channel) const { return m_blocks[ChannelIndex(channel)]; }
QComboBox* CPlcTypeGroup::PlcList(int channel) const { return m_plc[ChannelIndex(channel)]; }
bool CPlcTypeGroup::IsPropertiesEnabled(int channel) const { return m_properties[ChannelIndex(channel)]->isEnabled(); }
bool CPlcTypeGroup::IsWiringEnabled(int channel) const { return m_wiring[ChannelIndex(channel)]->isEnabled(); }

void CPlcTypeGroup::SelectPlc(int channel, int index) {
  QComboBox* list = PlcList(channel);
  // An index outside the list is ignored, with no change to the block.
  if (index < 0 || index >= list->count()) return;
  list->setCurrentIndex(index);
  OnPlcChosen(channel, index);
}

void CPlcTypeGroup::OnPlcChosen(int channel, int index) {
  ChannelBlock& block = m_blocks[ChannelIndex(channel)];
  const std::vector<PlcListEntry>& list = m_app.Plc().List(channel);
  // Item 0 ("Not used") and any index outside the list both store type 0.
  if (index <= 0 || index > static_cast<int>(list.size())) {
    block.plcType = 0;
  } else {
    // For example, item 2 stores list[1].typeCode.
    block.plcType = static_cast<uint16_t>(list[static_cast<size_t>(index - 1)].typeCode);
  }
  ApplyPlcType(channel);
}

// The selected PLC type's driver may fix the serial format; then the user has
// nothing to choose and "Properties" stays off.
void CPlcTypeGroup::ApplyPlcType(int channel) {
  const int i = ChannelIndex(channel);
  const int index = m_plc[i]->currentIndex();
  const std::vector<PlcListEntry>& list = m_app.Plc().List(channel);
  const PlcListEntry* entry =
      index > 0 && index <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(index - 1)] : nullptr;
  bool fixed = false;
  // An entry without a library file is never treated as fixed, so its Properties button stays
  // enabled.
  if (entry && !entry->libraryFile.empty()) {
    PlcCommSetting setting;
    const std::string library = JoinProgramPath(m_app.DriverLibraryFolder(), entry->libraryFile);
    fixed = CPlcDriver::QueryFixedCommSetting(library, &setting);
    if (fixed) {
      ChannelBlock& block = m_blocks[i];
      block.baudRate = static_cast<uint16_t>(setting.baudIndex);
      block.parity = setting.parity;
      block.dataBits = setting.dataBits;
      block.stopBits = setting.stopBits;
    }
  }
  // Properties needs a chosen PLC whose format is not fixed; Wiring needs only a chosen PLC.
  m_properties[i]->setEnabled(entry != nullptr && !fixed);
  m_wiring[i]->setEnabled(entry != nullptr);
}

int CPlcTypeGroup::Run(QDialog& dialog) { return RunDialog(m_runner, dialog); }

void CPlcTypeGroup::OnProperties(int channel) {
  const int i = ChannelIndex(channel);
  // This guard also covers direct calls, such as those forwarded by CNewProjectDlg, that bypass
  // the disabled button.
  if (!m_properties[i]->isEnabled()) return;
  CCommPropDlg dialog(m_blocks[i], channel == 2 ? 2 : 1, m_app.ProjectFolder(), m_prompt, this);
  // The dialog edits its own copy; the block is replaced only on Accepted.
  if (Run(dialog) == QDialog::Accepted) m_blocks[i] = dialog.Result();
}

void CPlcTypeGroup::OnWiring(int channel) {
  // The entry is found by the name shown in the list, not by the item index.
  const PlcListEntry* entry = m_app.Plc().FindByName(channel, PlcList(channel)->currentText().toStdString());
  // A type without a wiring picture has nothing to show either.
  if (!entry || entry->wiringFile.empty()) {
    m_prompt.ShowMessage(GetString(msg::kFileNameNotInput));
    return;
  }
  // The picture's path is ConnectDir, a backslash and the wiring file name, joined to the program
  // directory.
  CConnectDiagramDlg::Show(QStringLiteral("Wiring"),
              JoinProgramPath(m_app.ProgramDirectory(), m_app.ConnectDir() + "\\" + entry->wiringFile), m_prompt,
              m_runner, this);
}

}  // namespace orx
