#pragma once
// A serial port whose other end is a function: every written request is
// recorded and answered by `respond`, whose reply chunks become readable
// (optionally with a pause between them). Lets the link's timing rules and
// worker be tested without a pty, deterministically.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "comm/ISerialPort.h"

namespace orx::test {

class FakeSerialPort : public ISerialPort {
 public:
  // Returns the reply to one request as chunks that arrive one after the
  // other; an empty list is a panel that stays silent.
  using Responder = std::function<std::vector<std::vector<uint8_t>>(const std::vector<uint8_t>& request)>;

  explicit FakeSerialPort(Responder respond) : m_respond(std::move(respond)) {}

  bool Open(const std::string& path, const SerialConfig&) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++opens;
    openedPath = path;
    if (failOpen) {
      m_error = "cannot open " + path;
      return false;
    }
    m_open = true;
    return true;
  }
  void Close() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    m_queue.clear();
  }
  bool IsOpen() const override { return m_open; }

  bool Write(const uint8_t* data, size_t size, Clock::time_point) override {
    std::vector<uint8_t> request(data, data + size);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (failWriteAt > 0 && static_cast<int>(requests.size()) + 1 == failWriteAt) {
        requests.push_back(request);
        m_error = "write failed";
        return false;
      }
      requests.push_back(request);
    }
    auto chunks = m_respond(request);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (auto& c : chunks) m_queue.insert(m_queue.end(), c.begin(), c.end());
    }
    m_cv.notify_all();
    return true;
  }

  long Read(uint8_t* buffer, size_t maxBytes, Clock::time_point) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = std::min(maxBytes, m_queue.size());
    // Only the bytes of one chunk at a time, to model a reply that trickles.
    if (trickle) n = std::min<size_t>(n, 1);
    for (size_t i = 0; i < n; ++i) {
      buffer[i] = m_queue.front();
      m_queue.pop_front();
    }
    return static_cast<long>(n);
  }
  long BytesWaiting() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return trickle ? std::min<long>(1, static_cast<long>(m_queue.size())) : static_cast<long>(m_queue.size());
  }
  int WaitReadable(Clock::time_point deadline) override {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cv.wait_until(lock, deadline, [&] { return !m_queue.empty(); })) return 1;
    return 0;
  }
  bool Purge(SerialPurge) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++purges;
    m_queue.clear();
    return true;
  }
  bool SetRts(bool on) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    rtsEdges.push_back(on);
    return true;
  }
  const std::string& LastError() const override { return m_error; }
  int LastErrorNumber() const override { return 5; }

  // Bytes the panel sent that the link has not read.
  size_t Unread() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
  }
  std::vector<std::vector<uint8_t>> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return requests;
  }

  bool failOpen = false;
  int failWriteAt = 0;   // 1-based request that fails to write
  bool trickle = false;  // replies become readable one byte at a time
  int opens = 0;
  int purges = 0;
  std::string openedPath;
  std::vector<bool> rtsEdges;
  std::vector<std::vector<uint8_t>> requests;

 private:
  Responder m_respond;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<uint8_t> m_queue;
  bool m_open = false;
  std::string m_error;
};

}  // namespace orx::test
