#pragma once
// The serial devices of this machine a COM number can be mapped to: the
// on-board ports (ttyS*), USB adapters (ttyUSB*, ttyACM*) and the stable
// names udev gives adapters under serial/by-id, with the device each of those
// links leads to. The /dev folder is a parameter so tests list a scratch tree.
#include <functional>
#include <string>
#include <vector>

namespace orx {

struct SerialDevice {
  std::string path;    // as the user would type it: "/dev/ttyUSB0"
  std::string target;  // a by-id link's device ("/dev/ttyUSB0"); empty for the others
  bool operator==(const SerialDevice&) const = default;
};

class SerialDeviceFinder {
 public:
  // Decides whether a path (following links) is a device a port can open.
  using DeviceCheck = std::function<bool(const std::string& path)>;

  explicit SerialDeviceFinder(std::string devRoot = "/dev");

  // The default check asks for a character device; tests that cannot make
  // device nodes replace it.
  void SetDeviceCheck(DeviceCheck check) { m_check = std::move(check); }

  // ttyS*, ttyUSB*, ttyACM* in that order, each by its number, then the
  // by-id links by name. Entries that are not devices, and links that lead
  // nowhere, are left out; a missing folder gives no entries.
  std::vector<SerialDevice> Find() const;

  // A character device, or a link that leads to one.
  static bool IsCharacterDevice(const std::string& path);

 private:
  std::string m_root;
  DeviceCheck m_check;
};

}  // namespace orx
