#pragma once
// "Communication Properties": one channel's communication block (serial
// format, stations, time-out, multi-drop configuration and master stations).
// Works on a copy; Result() is the edited block after OK.
#include <QDialog>
#include <array>
#include <string>

#include "project/ProjectSettings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace orx {

class GuiPrompt;

class CCommPropDlg : public QDialog {
  Q_OBJECT

 public:
  enum Configuration { k1To1 = 0, k1ToN = 1, kNTo1 = 2, kNToM = 3 };
  static constexpr int kStations = 32;

  // channel 1 or 2; masterFolder is where master station files are offered
  // first (the project folder).
  CCommPropDlg(const ChannelBlock& block, int channel, const std::string& masterFolder, GuiPrompt& prompt,
               QWidget* parent = nullptr);

  // Valid after accept().
  const ChannelBlock& Result() const { return m_result; }

  // Fields, as the user sets them (each runs the same rules as a click).
  void SetConfiguration(int configuration);
  int ConfigurationField() const;
  void SetHmiStation(int station);
  int HmiStationField() const;
  // A click on box `station` that leaves it in state `checked`.
  void ClickMaster(int station, bool checked);
  bool IsMasterChecked(int station) const;
  void ClickSelectAll(bool checked);
  QString MasterCountText() const;

  bool IsSlaveStationShown() const;
  bool IsConfigurationShown() const;
  bool IsTimeoutShown() const;
  bool IsMasterGroupEnabled() const;

  QComboBox* BaudList() const { return m_baud; }
  QComboBox* ParityList() const { return m_parity; }
  QComboBox* DataBitsList() const { return m_dataBits; }
  QComboBox* StopBitsList() const { return m_stopBits; }
  QComboBox* SlaveList() const { return m_slave; }
  QSpinBox* TimeoutField() const { return m_timeout; }

  // Master station files (section "MasterStation", key "StationList").
  bool SaveStations(const QString& path) const;
  // False when the file has no station list (the boxes stay as they were).
  bool LoadStations(const QString& path);

 public slots:
  void OnSaveConfiguration();
  void OnLoadConfiguration();
  void accept() override;

 private slots:
  void OnConfigurationChanged(int index);
  void OnHmiStationChanged(int index);

 private:
  bool IsMultiMaster() const;
  void UpdateSlaveVisibility();
  void UpdateCount(const char* format);
  void SetGroupEnabled(bool enabled);

  ChannelBlock m_result;
  int m_channel;
  std::string m_masterFolder;
  GuiPrompt& m_prompt;
  bool m_hideStationSettings = false;
  int m_hmiStation = 0;
  QComboBox* m_baud = nullptr;
  QComboBox* m_parity = nullptr;
  QComboBox* m_dataBits = nullptr;
  QComboBox* m_stopBits = nullptr;
  QComboBox* m_hmi = nullptr;
  QComboBox* m_slave = nullptr;
  QLabel* m_slaveLabel = nullptr;
  QSpinBox* m_timeout = nullptr;
  QLabel* m_timeoutLabel = nullptr;
  QLabel* m_timeoutUnit = nullptr;
  QComboBox* m_config = nullptr;
  QLabel* m_configLabel = nullptr;
  QGroupBox* m_masterGroup = nullptr;
  std::array<QCheckBox*, kStations> m_masters{};
  QCheckBox* m_selectAll = nullptr;
  QLabel* m_count = nullptr;
};

}  // namespace orx
