#pragma once
// "Ports": the device each of COM1 to COM8 opens, one editable list per
// port offering the devices found under /dev; a typed path (a pty) is taken
// as it is. The rules are SerialPortsModel's; OK writes the changed keys.
#include <QDialog>
#include <memory>
#include <vector>

#include "app/DialogRunner.h"

class QComboBox;

namespace orx {

class GuiPrompt;
class IniProfile;
class SerialPortsModel;
struct SerialDevice;

class CPortsDlg : public QDialog {
  Q_OBJECT

 public:
  CPortsDlg(const IniProfile& appIni, std::vector<SerialDevice> found, GuiPrompt& prompt, QWidget* parent = nullptr);
  ~CPortsDlg() override;

  // The path field of COMn (1 to 8).
  QComboBox* PathList(int port) const { return m_paths.at(static_cast<size_t>(port - 1)); }
  SerialPortsModel& Model() { return *m_model; }

  // Runs the dialog on the devices under /dev; true when OK wrote the map.
  static bool Edit(const IniProfile& appIni, GuiPrompt& prompt, const DialogRunner& runner, QWidget* parent);

 public slots:
  void accept() override;

 private:
  std::unique_ptr<SerialPortsModel> m_model;
  std::vector<QComboBox*> m_paths;
};

}  // namespace orx
