#pragma once
// ISerialPort on a POSIX terminal device (a serial port or a pty slave):
// termios in raw mode, non-blocking descriptor, and poll() for every wait so a
// caller waiting for a reply sleeps in the kernel instead of spinning.
#include <termios.h>

#include <optional>
#include <string>

#include "comm/ISerialPort.h"

namespace orx {

class TermiosSerialPort : public ISerialPort {
 public:
  TermiosSerialPort() = default;
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  bool Open(const std::string& devicePath, const SerialConfig& config) override;
  void Close() override;
  bool IsOpen() const override { return m_fd >= 0; }

  bool Write(const uint8_t* data, size_t size, Clock::time_point deadline) override;
  long Read(uint8_t* buffer, size_t maxBytes, Clock::time_point deadline) override;
  long BytesWaiting() override;
  int WaitReadable(Clock::time_point deadline) override;
  bool Purge(SerialPurge what) override;
  bool SetRts(bool on) override;

  const std::string& LastError() const override { return m_lastError; }
  int LastErrorNumber() const override { return m_lastErrno; }

  // The termios speed constant for a baud rate, or nothing when the rate is
  // not one the terminal interface can set.
  static std::optional<unsigned> SpeedCode(int32_t baudRate);

  // Puts raw mode and the line settings into `tio`. Returns why the settings
  // cannot be used, or an empty text.
  static std::string ApplyLineSettings(termios& tio, const SerialConfig& config);

 private:
  bool Configure(const SerialConfig& config);
  bool Fail(const std::string& what, int err);
  void ClearError();
  // Waits until the descriptor is ready for `events` or the deadline passes.
  // 1 ready, 0 deadline passed, -1 failure (error recorded).
  int WaitFor(short events, Clock::time_point deadline, const char* what);

  int m_fd = -1;
  std::string m_path;
  std::string m_lastError;
  int m_lastErrno = 0;
};

}  // namespace orx
