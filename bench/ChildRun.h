#pragma once
// Runs a program as a child process and measures it as a whole: the CPU it
// used (user and system, from the kernel's own account of the child) and
// the wall time from the fork to its exit. Output goes to /dev/null.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace orx::bench {

struct ChildCost {
  bool ok = false;  // started and exited with status 0
  double cpuMs = 0;
  double wallMs = 0;
};

inline double Ms(const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; }

// `extraEnv` entries ("NAME=value") are added to this process's environment.
inline ChildCost RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
  ChildCost cost;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  for (const std::string& e : extraEnv) envStrings.push_back(e);
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return cost;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return cost;
  cost.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  cost.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

// The median of `runs` runs' CPU and wall times (each taken separately);
// not ok when any run failed.
inline ChildCost MedianChild(const std::vector<std::string>& argv, int runs,
                             const std::vector<std::string>& extraEnv = {}) {
  std::vector<double> cpu, wall;
  ChildCost result;
  result.ok = true;
  for (int i = 0; i < runs; ++i) {
    const ChildCost one = RunChild(argv, extraEnv);
    result.ok = result.ok && one.ok;
    cpu.push_back(one.cpuMs);
    wall.push_back(one.wallMs);
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  result.cpuMs = median(cpu);
  result.wallMs = median(wall);
  return result;
}

}  // namespace orx::bench
