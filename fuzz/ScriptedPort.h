#pragma once
// A serial port for the link entries: whatever the link writes is answered at
// once by a function (the simulated panel, or replies taken from the fuzzed
// input), and a wait for bytes that are not there ends at once instead of at
// the deadline, so an input never sleeps through a time-out.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "comm/ISerialPort.h"

namespace orx::fuzz {

class ScriptedPort : public ISerialPort {
 public:
  using Responder = std::function<std::vector<uint8_t>(std::span<const uint8_t> request)>;

  explicit ScriptedPort(Responder respond) : m_respond(std::move(respond)) {}

  bool Open(const std::string&, const SerialConfig&) override {
    m_open = true;
    return true;
  }
  void Close() override {
    m_open = false;
    m_queue.clear();
  }
  bool IsOpen() const override { return m_open; }
  bool Write(const uint8_t* data, size_t size, Clock::time_point) override {
    if (!m_open) return false;
    const std::vector<uint8_t> reply = m_respond(std::span<const uint8_t>(data, size));
    m_queue.insert(m_queue.end(), reply.begin(), reply.end());
    return true;
  }
  long Read(uint8_t* buffer, size_t maxBytes, Clock::time_point) override {
    size_t n = std::min(maxBytes, m_queue.size());
    for (size_t i = 0; i < n; ++i) {
      buffer[i] = m_queue.front();
      m_queue.pop_front();
    }
    return static_cast<long>(n);
  }
  long BytesWaiting() override { return static_cast<long>(m_queue.size()); }
  int WaitReadable(Clock::time_point) override { return m_queue.empty() ? 0 : 1; }
  bool Purge(SerialPurge) override {
    m_queue.clear();
    return true;
  }
  bool SetRts(bool) override { return true; }
  const std::string& LastError() const override { return m_error; }
  int LastErrorNumber() const override { return 0; }

 private:
  Responder m_respond;
  std::deque<uint8_t> m_queue;
  bool m_open = false;
  std::string m_error;
};

}  // namespace orx::fuzz
