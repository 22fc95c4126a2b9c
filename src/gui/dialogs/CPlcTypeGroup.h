#pragma once
// The "PLC Type" group shared by the New Project and Change PLC Type
// dialogs: a PLC list per panel channel ("Not used" first), "Properties"
// (the Communication Properties of that channel, when the driver leaves the
// serial format open) and "Wiring" (the PLC's wiring picture). It edits a
// copy of both channel communication blocks.
#include <QGroupBox>
#include <array>

#include "app/DialogRunner.h"
#include "project/ProjectSettings.h"

class QComboBox;
class QPushButton;

namespace orx {

class AppContext;
class GuiPrompt;

class CPlcTypeGroup : public QGroupBox {
  Q_OBJECT

 public:
  CPlcTypeGroup(AppContext& app, const std::array<ChannelBlock, 2>& blocks, GuiPrompt& prompt,
                QWidget* parent = nullptr);

  // Runs the sub-dialogs; tests replace it (an empty runner means exec()).
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

  const std::array<ChannelBlock, 2>& Channels() const { return m_blocks; }
  const ChannelBlock& Channel(int channel) const;  // channel 1 or 2
  QComboBox* PlcList(int channel) const;          // item 0 "Not used"
  // Chooses an item of a channel's PLC list as the user would.
  void SelectPlc(int channel, int index);
  bool IsPropertiesEnabled(int channel) const;
  bool IsWiringEnabled(int channel) const;

 public slots:
  void OnProperties(int channel);
  void OnWiring(int channel);

 private:
  void OnPlcChosen(int channel, int index);
  void ApplyPlcType(int channel);
  int Run(QDialog& dialog);

  AppContext& m_app;
  GuiPrompt& m_prompt;
  std::array<ChannelBlock, 2> m_blocks;
  DialogRunner m_runner;
  std::array<QComboBox*, 2> m_plc{};
  std::array<QPushButton*, 2> m_properties{};
  std::array<QPushButton*, 2> m_wiring{};
};

}  // namespace orx
