/*
 * Edits a copy of one channel's communication block: line settings, HMI and slave stations,
 * time-out, link configuration and, on channel 2 in N:1 or N:M, the set of master stations. The
 * constructor shows the stored values, then hides or disables parts by channel and by the PLC
 * type's high bit. The configuration and HMI handlers, reached from the lists or from
 * SetConfiguration and SetHmiStation, keep the panel's own HMI station among the masters. Master
 * sets can be saved to and loaded from an ini file. accept writes every field back into the copy,
 * which holds the result.
 */
#include "dialogs/CCommPropDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Format.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"

namespace orx {

namespace {

// The section and key the master station list is saved under, as comma-separated numbers such as
// "0,3,17".
constexpr char kStationSection[] = "MasterStation";
constexpr char kStationKey[] = "StationList";
// Room for 32 two-digit numbers and their commas, with plenty to spare for a
// hand-written file.
constexpr size_t kStationListLimit = 1024;
// A PLC type with this bit has no time-out or station settings of its own.
constexpr uint16_t kNoStationSettingsBit = 0x8000;

void FillStations(QComboBox* list) {
  // Stations are numbered from 0, so a station's list position equals its number.
  for (int i = 0; i < CCommPropDlg::kStations; ++i) list->addItem(QString::number(i));
}

// A stored position outside the list shows the first choice.
void SelectPosition(QComboBox* list, int position) {
  // For example, a stored parity of 5 with three choices shows the first choice, None.
  list->setCurrentIndex(position >= 0 && position < list->count() ? position : 0);
}

}  // namespace

CCommPropDlg::CCommPropDlg(const ChannelBlock& block, int channel, const std::string& masterFolder,
                           GuiPrompt& prompt, QWidget* parent)
    : QDialog(parent),
      m_result(block),
      m_channel(channel == 2 ? 2 : 1),
      m_masterFolder(masterFolder),
      m_prompt(prompt),
      m_hideStationSettings((block.plcType & kNoStationSettingsBit) != 0) {
  setWindowTitle(QStringLiteral("Communication Properties"));
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Each label is made the buddy of its field, so its mnemonic focuses the field. labelOut keeps
  // the label so it can be hidden along with the field, and extra puts a third widget, such as the
  // unit, in column 2.
  auto addRow = [&](const QString& label, QWidget* field, QLabel** labelOut = nullptr, QWidget* extra = nullptr) {
    auto* l = new QLabel(label, this);
    l->setBuddy(field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
    if (labelOut) *labelOut = l;
    ++row;
  };

  m_baud = new QComboBox(this);
  // As with the other lists, accept stores the position (0 to 7 here), not the text.
  m_baud->addItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
  addRow(QStringLiteral("Baud Rate:"), m_baud);
  m_parity = new QComboBox(this);
  m_parity->addItems({"None", "Even", "Odd"});
  addRow(QStringLiteral("Parity:"), m_parity);
  m_dataBits = new QComboBox(this);
  m_dataBits->addItems({"8", "7"});
  addRow(QStringLiteral("Data bit:"), m_dataBits);
  m_stopBits = new QComboBox(this);
  m_stopBits->addItems({"1", "2"});
  addRow(QStringLiteral("Stop bit:"), m_stopBits);
  m_hmi = new QComboBox(this);
  FillStations(m_hmi);
  addRow(QStringLiteral("HMI Station:"), m_hmi);
  m_slave = new QComboBox(this);
  FillStations(m_slave);
  addRow(QStringLiteral("Slave station:"), m_slave, &m_slaveLabel);
  m_timeout = new QSpinBox(this);
  // The range matches the uint16_t the time-out is stored in.
  m_timeout->setRange(0, 65535);
  m_timeoutUnit = new QLabel(QStringLiteral("ms"), this);
  addRow(QStringLiteral("Timeout:"), m_timeout, &m_timeoutLabel, m_timeoutUnit);
  m_config = new QComboBox(this);
  m_config->addItems({"1:1", "1:N", "N:1", "N:M"});
  addRow(QStringLiteral("Configuration:"), m_config, &m_configLabel);
  top->addLayout(grid);

  m_masterGroup = new QGroupBox(QStringLiteral("Master Station"), this);
  auto* groupLayout = new QVBoxLayout(m_masterGroup);
  auto* boxes = new QGridLayout;
  for (int i = 0; i < kStations; ++i) {
    m_masters[i] = new QCheckBox(QString::number(i), m_masterGroup);
    // The boxes are laid out eight to a row.
    boxes->addWidget(m_masters[i], i / 8, i % 8);
    // clicked fires only for user clicks, not for setChecked, so boxes ticked by the code never
    // reach ClickMaster.
    connect(m_masters[i], &QCheckBox::clicked, this, [this, i](bool checked) { ClickMaster(i, checked); });
  }
  groupLayout->addLayout(boxes);
  auto* groupRow = new QHBoxLayout;
  m_selectAll = new QCheckBox(QStringLiteral("Select all"), m_masterGroup);
  connect(m_selectAll, &QCheckBox::clicked, this, &CCommPropDlg::ClickSelectAll);
  groupRow->addWidget(m_selectAll);
  groupRow->addWidget(new QLabel(QStringLiteral("No. of Master Station:"), m_masterGroup));
  m_count = new QLabel(m_masterGroup);
  groupRow->addWidget(m_count);
  groupRow->addStretch();
  auto* save = new QPushButton(QStringLiteral("Save Configuration"), m_masterGroup);
  auto* load = new QPushButton(QStringLiteral("Load Configuration"), m_masterGroup);
  // Without auto-default these buttons do not become the default when they have focus, so Enter
  // keeps going to OK.
  save->setAutoDefault(false);
  load->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &CCommPropDlg::OnSaveConfiguration);
  connect(load, &QPushButton::clicked, this, &CCommPropDlg::OnLoadConfiguration);
  groupRow->addWidget(save);
  groupRow->addWidget(load);
  groupLayout->addLayout(groupRow);
  top->addWidget(m_masterGroup);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &CCommPropDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CCommPropDlg::reject);
  top->addWidget(buttons);

  // The stored values.
  SelectPosition(m_baud, block.baudRate);
  SelectPosition(m_parity, block.parity);
  SelectPosition(m_dataBits, block.dataBits);
  SelectPosition(m_stopBits, block.stopBits);
  SelectPosition(m_hmi, block.hmiStation);
  SelectPosition(m_slave, block.slaveStation);
  SelectPosition(m_config, block.configuration);
  // m_hmiStation mirrors the shown HMI position; the handlers use it to know which box was the
  // panel's own before a change.
  m_hmiStation = m_hmi->currentIndex();
  m_timeout->setValue(block.timeout);
  // The stored count is capped at kStations, and entries outside the station range are skipped.
  const int stored = std::min<int>(block.masterCount, kStations);
  for (int i = 0; i < stored; ++i)
    if (block.masters[i] < kStations) m_masters[block.masters[i]]->setChecked(true);

  if (m_channel == 2) {
    // On channel 2 the master group is usable only in N:1 or N:M, and there the panel's own
    // station is ticked even if the stored list lacked it.
    SetGroupEnabled(IsMultiMaster());
    if (IsMultiMaster()) m_masters[m_hmiStation]->setChecked(true);
  } else {
    // Channel 1 is a point-to-point link: no configuration, no masters.
    m_configLabel->setVisible(false);
    m_config->setVisible(false);
    SetGroupEnabled(false);
  }
  // This runs after the channel rules, so it also hides the configuration on channel 2.
  if (m_hideStationSettings) {
    m_timeoutLabel->setVisible(false);
    m_timeout->setVisible(false);
    m_timeoutUnit->setVisible(false);
    m_configLabel->setVisible(false);
    m_config->setVisible(false);
  }
  UpdateSlaveVisibility();
  // The first count is shown with two digits, for example "03", while later updates use "%d" and
  // show "3".
  UpdateCount("%02d");

  // These are connected last, so setting the stored values above runs no handler. activated fires
  // only for user choices, which is why SetConfiguration and SetHmiStation call the handlers
  // themselves.
  connect(m_config, qOverload<int>(&QComboBox::activated), this, &CCommPropDlg::OnConfigurationChanged);
  connect(m_hmi, qOverload<int>(&QComboBox::activated), this, &CCommPropDlg::OnHmiStationChanged);
}

bool CCommPropDlg::IsMultiMaster() const {
  const int c = m_config->currentIndex();
  // Only channel 2 can be multi-master.
  return m_channel == 2 && (c == kNTo1 || c == kNToM);
}

void CCommPropDlg::SetGroupEnabled(bool enabled) { m_masterGroup->setEnabled(enabled); }

void CCommPropDlg::UpdateSlaveVisibility() {
  const int c = m_config->currentIndex();
  // Channel 1 has no configuration of its own: its slave station always counts.
  const bool byConfig = m_channel == 1 || c == k1To1 || c == kNTo1;
  const bool shown = byConfig && !m_hideStationSettings;
  m_slaveLabel->setVisible(shown);
  m_slave->setVisible(shown);
}

void CCommPropDlg::UpdateCount(const char* format) {
  int count = 0;
  for (QCheckBox* box : m_masters) count += box->isChecked() ? 1 : 0;
  m_count->setText(QString::asprintf(format, count));
}

void CCommPropDlg::SetConfiguration(int configuration) {
  // An out-of-range value is ignored and the field stays as it was.
  if (configuration < 0 || configuration >= m_config->count()) return;
  m_config->setCurrentIndex(configuration);
  OnConfigurationChanged(configuration);
}

int CCommPropDlg::ConfigurationField() const { return m_config->currentIndex(); }

void CCommPropDlg::OnConfigurationChanged(int) {
  if (m_channel != 2) return;
  // Switching into a multi-master configuration ticks the panel's own box; leaving it clears every
  // box and the select-all box.
  if (IsMultiMaster()) {
    SetGroupEnabled(true);
    m_masters[m_hmiStation]->setChecked(true);
  } else {
    SetGroupEnabled(false);
    m_selectAll->setChecked(false);
    for (QCheckBox* box : m_masters) box->setChecked(false);
  }
  UpdateSlaveVisibility();
  UpdateCount("%d");
}

void CCommPropDlg::SetHmiStation(int station) {
  if (station < 0 || station >= kStations) return;
  m_hmi->setCurrentIndex(station);
  OnHmiStationChanged(station);
}

int CCommPropDlg::HmiStationField() const { return m_hmi->currentIndex(); }

void CCommPropDlg::OnHmiStationChanged(int index) {
  if (index < 0 || index >= kStations) return;
  // The previous station is read before the new one is stored, so that its box can be cleared.
  const int previous = m_hmiStation;
  m_hmiStation = index;
  // Outside multi-master, or when the station is unchanged, only the stored station is updated and
  // no box moves.
  if (!IsMultiMaster() || previous == index) return;
  m_masters[previous]->setChecked(false);
  m_masters[index]->setChecked(true);
  UpdateCount("%d");
}

void CCommPropDlg::ClickMaster(int station, bool checked) {
  if (station < 0 || station >= kStations) return;
  // The box is set here too, so a caller can drive a click without the mouse.
  m_masters[station]->setChecked(checked);
  // Unticking the panel's own station in multi-master is refused with a message, and the box is
  // ticked again.
  if (!checked && station == m_hmiStation && IsMultiMaster()) {
    m_prompt.ShowMessage(text::kCannotUnselectLocal);
    m_masters[station]->setChecked(true);
  }
  UpdateCount("%d");
}

bool CCommPropDlg::IsMasterChecked(int station) const {
  return station >= 0 && station < kStations && m_masters[station]->isChecked();
}

void CCommPropDlg::ClickSelectAll(bool checked) {
  // The select-all box is set as well, so a direct call leaves it matching the stations.
  m_selectAll->setChecked(checked);
  for (QCheckBox* box : m_masters) box->setChecked(checked);
  // The panel is always one of its own masters in a multi-master link, so
  // clearing every box keeps its own.
  if (!checked && IsMultiMaster()) m_masters[m_hmiStation]->setChecked(true);
  UpdateCount("%d");
}

QString CCommPropDlg::MasterCountText() const { return m_count->text(); }

// isHidden is used rather than isVisible, so these answers hold even while the dialog itself is
// not shown.
bool CCommPropDlg::IsSlaveStationShown() const { return !m_slave->isHidden(); }
bool CCommPropDlg::IsConfigurationShown() const { return !m_config->isHidden(); }
bool CCommPropDlg::IsTimeoutShown() const { return !m_timeout->isHidden(); }
bool CCommPropDlg::IsMasterGroupEnabled() const { return m_masterGroup->isEnabled(); }

bool CCommPropDlg::SaveStations(const QString& path) const {
  QStringList numbers;
  for (int i = 0; i < kStations; ++i)
    if (m_masters[i]->isChecked()) numbers << QString::number(i);
  return IniProfile(path.toStdString())
      .WriteString(kStationSection, kStationKey, numbers.join(QLatin1Char(',')).toStdString());
}

bool CCommPropDlg::LoadStations(const QString& path) {
  const std::string list =
      IniProfile(path.toStdString()).GetString(kStationSection, kStationKey, "", kStationListLimit);
  // A missing or empty list leaves the boxes untouched and returns false, so a file saved with no
  // box ticked loads as nothing.
  if (list.empty()) return false;
  for (QCheckBox* box : m_masters) box->setChecked(false);
  for (const QString& part : QString::fromStdString(list).split(QLatin1Char(','))) {
    bool ok = false;
    const int station = part.trimmed().toInt(&ok);
    // Parts that are not numbers, or are out of range, are skipped: "2, x" ticks station 2 only.
    if (ok && station >= 0 && station < kStations) m_masters[station]->setChecked(true);
  }
  // After a load the panel's own station is always ticked, even outside multi-master.
  m_masters[m_hmiStation]->setChecked(true);
  UpdateCount("%d");
  return true;
}

void CCommPropDlg::OnSaveConfiguration() {
  QString path = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(m_masterFolder),
                                              QStringLiteral("Master Station Files(*.ini);;All Files (*.*)"));
  if (path.isEmpty()) return;
  // A name without a suffix gets ".ini", so "line2" becomes "line2.ini".
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ini");
  // A failed write shows the cannot-open message with the path.
  if (!SaveStations(path)) m_prompt.ShowMessage(Format(GetString(msg::kCannotOpenFile), path.toStdString().c_str()));
}

void CCommPropDlg::OnLoadConfiguration() {
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(m_masterFolder),
                                                    QStringLiteral("Master Station Files(*.ini);;All Files (*.*)"));
  if (!path.isEmpty()) LoadStations(path);
}

void CCommPropDlg::accept() {
  // Starting from the stored copy keeps the fields the dialog does not show, such as plcType.
  ChannelBlock out = m_result;
  out.baudRate = static_cast<uint16_t>(m_baud->currentIndex());
  out.parity = static_cast<uint16_t>(m_parity->currentIndex());
  out.dataBits = static_cast<uint16_t>(m_dataBits->currentIndex());
  out.stopBits = static_cast<uint16_t>(m_stopBits->currentIndex());
  out.hmiStation = static_cast<uint16_t>(m_hmi->currentIndex());
  // Channel 1 keeps its stored configuration, and its slave station is always kept below.
  if (m_channel == 2) out.configuration = static_cast<uint16_t>(m_config->currentIndex());
  const int c = out.configuration;
  // On channel 2 in 1:N or N:M the slave station is stored as 0.
  out.slaveStation = (m_channel == 1 || c == k1To1 || c == kNTo1) ? static_cast<uint16_t>(m_slave->currentIndex()) : 0;
  out.timeout = static_cast<uint16_t>(m_timeout->value());
  // The array is cleared first so entries past the new count are zero. Boxes are written in
  // station order, so ticked 2 and 7 give masters 2, 7 with a count of 2.
  out.masters.fill(0);
  out.masterCount = 0;
  for (int i = 0; i < kStations; ++i)
    if (m_masters[i]->isChecked()) out.masters[out.masterCount++] = static_cast<uint8_t>(i);
  // m_result is replaced only on OK; after Cancel it is still the block that was passed in.
  m_result = out;
  QDialog::accept();
}

}  // namespace orx
