#pragma once
// The estimate of the bytes the screen area will need: 10 for its prefix, 704
// per screen and every tag's record. The document owns it; every screen adds
// and removes through it, and the main window hears of every change.
#include <cstdint>

#include "base/Observers.h"

namespace orx {

inline constexpr uint32_t kScreenUsageStart = 10;
inline constexpr uint32_t kScreenUsageLimit = 0x10000;

class ScreenUsage {
 public:
  uint32_t Value() const { return m_value; }
  void SetObserver(UsageObserver* observer) {
    m_observer = observer;
    Notify();
  }
  void Set(uint32_t value) {
    m_value = value < kScreenUsageStart ? kScreenUsageStart : value;
    Notify();
  }
  void Add(int64_t delta) {
    const int64_t next = static_cast<int64_t>(m_value) + delta;
    Set(next < 0 ? 0u : static_cast<uint32_t>(next));
  }
  // True when `bytes` more would stay within the area.
  bool Fits(uint32_t bytes) const { return uint64_t{m_value} + bytes <= kScreenUsageLimit; }

  // While one lives, changes are counted but told to the observer only once,
  // when the last one goes (and only if the value changed): a paste of
  // thousands of tags would otherwise update the main window's gauge, and
  // repaint it, thousands of times. Null means no counter.
  class Batch {
   public:
    explicit Batch(ScreenUsage* usage) : m_usage(usage) {
      if (!m_usage) return;
      if (m_usage->m_batches++ == 0) m_usage->m_told = m_usage->m_value;
    }
    ~Batch() {
      if (m_usage && --m_usage->m_batches == 0 && m_usage->m_value != m_usage->m_told) m_usage->Notify();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    ScreenUsage* m_usage;
  };

 private:
  void Notify() const {
    if (m_observer && m_batches == 0) m_observer->OnAreaUsage(kUsageScreen, m_value);
  }
  uint32_t m_value = kScreenUsageStart;
  UsageObserver* m_observer = nullptr;
  int m_batches = 0;
  uint32_t m_told = kScreenUsageStart;  // the value when the outermost batch began
};

}  // namespace orx
