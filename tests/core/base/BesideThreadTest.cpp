// Threads that work beside their maker: the work runs and is waited for,
// a task's result or failure comes back, and once running the thread may
// use every processor its maker may, also when there is only one.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/BesideThread.h"

namespace orx {
namespace {

cpu_set_t CurrentAffinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
  return set;
}

// Restricts the calling thread to fewer processors for one test.
class ScopedAffinity {
 public:
  explicit ScopedAffinity(const cpu_set_t& set) : m_old(CurrentAffinity()) {
    m_ok = ::pthread_setaffinity_np(::pthread_self(), sizeof set, &set) == 0;
  }
  ~ScopedAffinity() { ::pthread_setaffinity_np(::pthread_self(), sizeof m_old, &m_old); }
  bool ok() const { return m_ok; }

 private:
  cpu_set_t m_old;
  bool m_ok = false;
};

TEST(BesideThread, JoinWaitsForTheWork) {
  std::atomic<bool> done{false};
  BesideThread thread([&done] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    done = true;
  });
  EXPECT_TRUE(thread.Joinable());
  thread.Join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(thread.Joinable());
  thread.Join();  // a second time does nothing
}

TEST(BesideThread, DestructorAndMoveAssignmentWaitForTheWork) {
  std::atomic<int> ended{0};
  std::atomic<bool> release{false};
  {
    BesideThread first([&ended] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++ended;
    });
    BesideThread second(std::move(first));
    EXPECT_FALSE(first.Joinable());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_TRUE(second.Joinable());
    // The first work is waited for here; the new one waits to be released.
    second = BesideThread([&] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++ended;
    });
    EXPECT_EQ(ended, 1);
    release = true;
  }
  EXPECT_EQ(ended, 2);
}

TEST(BesideThread, RunningThreadMayUseEveryProcessorItsMakerMay) {
  const cpu_set_t maker = CurrentAffinity();
  cpu_set_t seen;
  CPU_ZERO(&seen);
  BesideThread([&seen] { seen = CurrentAffinity(); }).Join();
  EXPECT_TRUE(CPU_EQUAL(&seen, &maker));
}

TEST(BesideThread, MakerOnOneProcessorStillGetsItsThread) {
  const int here = ::sched_getcpu();
  ASSERT_GE(here, 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(here, &one);
  const ScopedAffinity only(one);
  ASSERT_TRUE(only.ok());
  int ranOn = -1;
  cpu_set_t seen;
  CPU_ZERO(&seen);
  BesideThread([&] {
    ranOn = ::sched_getcpu();
    seen = CurrentAffinity();
  }).Join();
  EXPECT_EQ(ranOn, here);
  EXPECT_TRUE(CPU_EQUAL(&seen, &one));
}

TEST(BesideTask, GivesTheResultOnce) {
  BesideTask<std::string> task([] { return std::string("read"); });
  ASSERT_TRUE(task.Valid());
  EXPECT_EQ(task.Get(), "read");
  EXPECT_FALSE(task.Valid());
  EXPECT_FALSE(BesideTask<int>().Valid());
}

TEST(BesideTask, PassesOnWhatTheWorkThrew) {
  BesideTask<int> task([]() -> int { throw std::runtime_error("unreadable"); });
  try {
    task.Get();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "unreadable");
  }
}

TEST(BesideTask, ResultNeverTakenIsWaitedForAtTheEnd) {
  std::atomic<bool> done{false};
  {
    BesideTask<int> task([&done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done = true;
      return 1;
    });
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace orx
