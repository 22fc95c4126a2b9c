#pragma once
// The byte pipe under the panel link. The link only ever needs these few
// operations, so sessions and frames can be tested against a pty or a fake
// without a real RS-232C port.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "comm/PanelPortSettings.h"

namespace orx {

// Parity and stop-bit values keep the numbering of the "comm_setup" keys
// ("Parity", "StopBit"), so a stored setting converts without a table.
enum class SerialParity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class SerialStopBits : uint8_t { One = 0, OneAndHalf = 1, Two = 2 };

struct SerialConfig {
  int32_t baudRate = 115200;
  uint8_t dataBits = 8;
  SerialParity parity = SerialParity::None;
  SerialStopBits stopBits = SerialStopBits::One;
};

// The stored codes pass through unchanged; a code the line cannot take is
// refused by Open with a message naming it.
inline SerialConfig ToSerialConfig(const PanelPortSettings& settings) {
  SerialConfig config;
  config.baudRate = settings.baudRate;
  config.dataBits = settings.dataBits;
  config.parity = static_cast<SerialParity>(settings.parity);
  config.stopBits = static_cast<SerialStopBits>(settings.stopBits);
  return config;
}

enum class SerialPurge : uint8_t { Input = 1, Output = 2, Both = 3 };

class ISerialPort {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~ISerialPort() = default;

  // Opens the device for exclusive use and puts it in raw mode with the given
  // line settings. Opening an open port closes it first. On failure the port
  // stays closed and LastError() says why.
  virtual bool Open(const std::string& devicePath, const SerialConfig& config) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Hands every byte to the driver, waiting for room until the deadline.
  // False when the port fails or the deadline passes first.
  virtual bool Write(const uint8_t* data, size_t size, Clock::time_point deadline) = 0;

  // Reads at most `maxBytes`, waiting until at least one byte is there or the
  // deadline passes. Returns the count read (0 when nothing came in time) or
  // -1 when the port failed.
  virtual long Read(uint8_t* buffer, size_t maxBytes, Clock::time_point deadline) = 0;

  // Bytes received and not yet read, or -1 when the port cannot tell.
  virtual long BytesWaiting() = 0;

  // Waits until received bytes are waiting or the deadline passes, without
  // reading them: 1 bytes are there (or the line changed state, which the
  // next Read reports), 0 deadline passed, -1 the port failed. Ports that can
  // sleep in the kernel override the polling default.
  virtual int WaitReadable(Clock::time_point deadline) {
    for (;;) {
      const long waiting = BytesWaiting();
      if (waiting < 0) return -1;
      if (waiting > 0) return 1;
      if (Clock::now() >= deadline) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Drops what is queued in the chosen direction(s) without sending it.
  virtual bool Purge(SerialPurge what) = 0;

  // Raises or lowers the RTS line. Lines without modem control (a pty) take
  // it as done.
  virtual bool SetRts(bool on) = 0;

  // Why the last failing call failed, and the system error number behind it
  // (0 when the failure was not a system call's).
  virtual const std::string& LastError() const = 0;
  virtual int LastErrorNumber() const = 0;
};

}  // namespace orx
