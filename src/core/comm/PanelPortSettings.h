#pragma once
// The PC side of the serial connection to the panel, kept in APP.INI section
// "comm_setup" and handed to the serial link.
#include <cstdint>

namespace orx {

class IniProfile;

struct PanelPortSettings {
  int32_t port = 1;          // COM1..COM8
  int32_t baudRate = 115200; // bits per second
  uint8_t dataBits = 8;
  uint8_t stopBits = 0;      // stop bits code
  uint8_t parity = 0;        // parity code

  // Reads "Port", "BaudRate", "StopBit", "Parity", "DataBit". A port outside
  // 1..8 is taken as 1.
  static PanelPortSettings Read(const IniProfile& appIni);
  // Writes the five keys as decimal text.
  bool Write(const IniProfile& appIni) const;

  bool operator==(const PanelPortSettings&) const = default;
};

}  // namespace orx
