#pragma once
// "Ports": which device each of COM1 to COM8 opens (APP.INI section
// "SerialDevices", keys "COM1".."COM8"). Each row is a device path, chosen
// from the devices found on this machine or typed (a pty's path works the
// same); an empty row means the port's default /dev/ttyS<n-1>. Works on a
// copy: OK writes the keys that changed, Cancel writes nothing.
//
// Field keys are the INI keys ("COM1"); Rows() lists the devices found, one
// row of path and, for a by-id link, the device it leads to.
#include <array>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "comm/SerialDeviceFinder.h"
#include "dialogs/FormModel.h"

namespace orx {

class IniProfile;

class SerialPortsModel : public FormModel {
 public:
  // APP.INI reads device paths of at most this many characters.
  static constexpr int kMaxPathLength = 259;

  SerialPortsModel(const IniProfile& appIni, std::vector<SerialDevice> found, Prompt& prompt);

  std::string Title() const override;
  std::vector<FormField> Fields() const override;
  bool IsDialog() const override { return true; }
  EditAnswer Ok() override;
  std::vector<std::vector<std::string>> Rows() const override;

  const std::vector<SerialDevice>& Devices() const { return m_found; }
  // The path as the row holds it now (empty: the default), and the default.
  const std::string& Path(int port) const { return m_paths.at(static_cast<size_t>(port - 1)); }
  static std::string DefaultPath(int port);
  static std::string Key(int port);

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  const IniProfile& m_appIni;
  std::vector<SerialDevice> m_found;
  std::array<std::string, kComPortCount> m_stored;
  std::array<std::string, kComPortCount> m_paths;
};

}  // namespace orx
