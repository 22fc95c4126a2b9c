#include "base/BesideThread.h"

#include <sched.h>

#include <system_error>

namespace orx {

// The work and, when the thread was started away from its maker's
// processor, the processors it may use once it runs.
struct BesideThread::Launch {
  std::unique_ptr<Work> work;
  cpu_set_t allowed{};
  bool restrictFirst = false;
};

BesideThread& BesideThread::operator=(BesideThread&& other) noexcept {
  if (this != &other) {
    Join();
    m_thread = other.m_thread;
    m_running = std::exchange(other.m_running, false);
  }
  return *this;
}

void BesideThread::Join() {
  if (!m_running) return;
  m_running = false;
  ::pthread_join(m_thread, nullptr);
}

void BesideThread::Start(std::unique_ptr<Work> work) {
  auto start = std::make_unique<Launch>();
  start->work = std::move(work);
  pthread_attr_t attr;
  if (const int rc = ::pthread_attr_init(&attr); rc != 0) throw std::system_error(rc, std::generic_category());
  // Start on any processor this thread may use but the one it is on now.
  const int here = ::sched_getcpu();
  if (here >= 0 && here < CPU_SETSIZE && ::sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0 &&
      CPU_COUNT(&start->allowed) > 1 && CPU_ISSET(here, &start->allowed)) {
    cpu_set_t others = start->allowed;
    CPU_CLR(here, &others);
    start->restrictFirst = ::pthread_attr_setaffinity_np(&attr, sizeof others, &others) == 0;
  }
  const int rc = ::pthread_create(&m_thread, &attr, &BesideThread::Trampoline, start.get());
  ::pthread_attr_destroy(&attr);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "cannot start a thread");
  start.release();  // the thread owns it now
  m_running = true;
}

void* BesideThread::Trampoline(void* raw) {
  const std::unique_ptr<Launch> start(static_cast<Launch*>(raw));
  // Running now: free to move wherever the process may run.
  if (start->restrictFirst) ::pthread_setaffinity_np(::pthread_self(), sizeof start->allowed, &start->allowed);
  start->work->Run();
  return nullptr;
}

}  // namespace orx
