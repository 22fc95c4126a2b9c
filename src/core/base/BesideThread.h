#pragma once
// A thread for work that runs beside the thread that starts it.
//
// On some machines a new thread waits on the processor of the thread that
// made it until the scheduler moves it, which can take milliseconds; a
// start-up helper would then take turns with the window instead of running
// beside it. A BesideThread starts on another processor the process may use,
// when there is one, and is free to go anywhere the process may once it
// runs. Otherwise it is a plain joinable thread: the destructor joins, and a
// thread that cannot be made throws std::system_error, as std::thread does.
#include <pthread.h>

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace orx {

class BesideThread {
 public:
  BesideThread() = default;
  template <typename F>
  explicit BesideThread(F&& work) {
    Start(std::make_unique<Job<std::decay_t<F>>>(std::forward<F>(work)));
  }
  ~BesideThread() { Join(); }
  BesideThread(BesideThread&& other) noexcept { *this = std::move(other); }
  BesideThread& operator=(BesideThread&& other) noexcept;
  BesideThread(const BesideThread&) = delete;
  BesideThread& operator=(const BesideThread&) = delete;

  bool Joinable() const { return m_running; }
  // Waits for the work to end; nothing when there is no thread.
  void Join();

 private:
  struct Work {
    virtual ~Work() = default;
    virtual void Run() = 0;
  };
  template <typename F>
  struct Job final : Work {
    explicit Job(F&& f) : work(std::move(f)) {}
    explicit Job(const F& f) : work(f) {}
    void Run() override { work(); }
    F work;
  };

  struct Launch;  // what the new thread takes with it
  void Start(std::unique_ptr<Work> work);
  static void* Trampoline(void* launch);

  pthread_t m_thread{};
  bool m_running = false;
};

// A result worked out on a BesideThread, taken with Get() (which waits for
// it, and throws what the work threw). The destructor waits for the work.
template <typename T>
class BesideTask {
 public:
  BesideTask() = default;
  template <typename F>
  explicit BesideTask(F&& work) {
    std::packaged_task<T()> task(std::forward<F>(work));
    m_result = task.get_future();
    m_thread = BesideThread([task = std::move(task)]() mutable { task(); });
  }

  // False once the result was taken, or for a task that was never given work.
  bool Valid() const { return m_result.valid(); }
  T Get() {
    T value = m_result.get();
    m_thread.Join();
    return value;
  }

 private:
  std::future<T> m_result;
  BesideThread m_thread;  // last: joined before the future goes
};

}  // namespace orx
