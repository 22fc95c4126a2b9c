#pragma once
// Puts a PanelSimulator on a pseudo-terminal so the editor's own serial code
// can talk to it as to a panel on a COM port. One thread reads the master
// side, cuts the stream into requests and writes each reply back.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "PanelSimulator.h"
#include "RequestAssembler.h"

namespace orx {

class SimulatorServer {
 public:
  explicit SimulatorServer(PanelSimulator& panel);
  ~SimulatorServer();
  SimulatorServer(const SimulatorServer&) = delete;
  SimulatorServer& operator=(const SimulatorServer&) = delete;

  // Pace like a wire at this rate (10 bits per byte); 0 answers at once.
  // Set before Start.
  void SetBaudRate(uint32_t baud) { m_baud = baud; }
  // Stop serving after the first session close has been answered.
  void SetExitOnClose(bool on) { m_exitOnClose = on; }
  // How long a part of a frame may wait for the rest before it is dropped.
  void SetIdleDrop(std::chrono::milliseconds idle) { m_idleDrop = idle; }

  bool Start(std::string* error);
  void Stop();

  // The slave side the client opens, e.g. /dev/pts/5.
  const std::string& DevicePath() const { return m_devicePath; }
  bool Running() const { return m_running.load(); }
  // True once the server stopped on its own after a session close.
  bool ExitedOnClose() const { return m_exitedOnClose.load(); }

 private:
  void Serve();
  // Writes the reply at wire speed; false when stopping interrupted it.
  bool SendReply(const std::vector<uint8_t>& reply);
  bool WriteAll(const uint8_t* data, size_t size);
  void WaitUntil(std::chrono::steady_clock::time_point when);
  // Waits until the client has taken every byte of the last reply, so
  // closing the master right after cannot throw it away.
  void WaitDrained(std::chrono::milliseconds limit);
  std::chrono::nanoseconds WireTime(size_t bytes) const;

  PanelSimulator& m_panel;
  RequestAssembler m_assembler;
  uint32_t m_baud = 0;
  bool m_exitOnClose = false;
  std::chrono::milliseconds m_idleDrop{250};
  int m_master = -1;
  int m_slave = -1;
  int m_stopPipe[2] = {-1, -1};
  std::string m_devicePath;
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_exitedOnClose{false};
};

}  // namespace orx
