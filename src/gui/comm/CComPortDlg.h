#pragma once
// "Change COM Port": which of COM1 to COM8 the panel is on. Only the port
// is offered; speed and framing come from APP.INI alone.
#include <QDialog>

#include "app/DialogRunner.h"
#include "comm/PanelPortSettings.h"

class QComboBox;

namespace orx {

class AppContext;
class GuiPrompt;

class CComPortDlg : public QDialog {
  Q_OBJECT

 public:
  CComPortDlg(const AppContext& app, const PanelPortSettings& current, GuiPrompt& prompt, QWidget* parent = nullptr);

  // The settings with the chosen port; valid after OK.
  const PanelPortSettings& Result() const { return m_settings; }
  QComboBox* PortList() const { return m_port; }
  void SetDialogRunner(DialogRunner runner) { m_runner = std::move(runner); }

 public slots:
  void accept() override;
  void OnConnectionDiagram();
  // "Ports...": maps COM1..COM8 to devices; the list shows the new map.
  void OnPorts();

 private:
  const AppContext& m_app;
  GuiPrompt& m_prompt;
  DialogRunner m_runner;
  QComboBox* m_port;
  PanelPortSettings m_settings;
};

}  // namespace orx
