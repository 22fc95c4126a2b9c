#pragma once
// "Create New Project": the project file path, the PC serial port and the PLC
// type of each panel channel. Works on copies of the document's settings;
// Result() is what COrbisDoc::OnNewDocument takes after OK.
#include <QDialog>
#include <array>
#include <string>

#include "app/DialogRunner.h"
#include "project/COrbisDoc.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orx {

class AppContext;
class CPlcTypeGroup;
class GuiPrompt;

class CNewProjectDlg : public QDialog {
  Q_OBJECT

 public:
  CNewProjectDlg(AppContext& app, const NewProjectData& current, GuiPrompt& prompt, QWidget* parent = nullptr);

  // Valid after accept(): the trimmed path, port and both channel blocks.
  const NewProjectData& Result() const { return m_data; }

  // The first "<project folder>/notitle<N>.oep" (N = 1, 2, ...) with no file.
  static std::string ProposePath(const std::string& projectFolder);

  void SetDialogRunner(DialogRunner runner);

  // Fields, for tests and keyboard-free callers.
  void SetProjectName(const QString& name);
  QString ProjectName() const;
  void SetComPortIndex(int index);  // 0 = COM1
  QComboBox* ComPortList() const { return m_com; }
  QComboBox* PlcList(int channel) const;  // channel 1 or 2; item 0 "Not used"
  // Chooses an item of a channel's PLC list as the user would.
  void SelectPlc(int channel, int index);
  bool IsPropertiesEnabled(int channel) const;
  bool IsWiringEnabled(int channel) const;
  // The channel block as edited so far.
  const ChannelBlock& Channel(int channel) const;

 public slots:
  void OnBrowse();
  void OnProperties(int channel);
  void OnWiring(int channel);
  void OnConnectionDiagram();
  void accept() override;

 private:

  AppContext& m_app;
  GuiPrompt& m_prompt;
  NewProjectData m_data;
  DialogRunner m_runner;
  QLineEdit* m_name = nullptr;
  QComboBox* m_com = nullptr;
  CPlcTypeGroup* m_plcGroup = nullptr;
};

}  // namespace orx
