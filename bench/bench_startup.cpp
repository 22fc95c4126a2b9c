// Start-up to the first painted window: the editor, empty and with the sample
// project, against a bare Qt main window with a menu bar (startup_baseline),
// each as a whole process on the offscreen platform, the median of several
// rounds that run each program once in turn. Each program is given the
// CLOCK_MONOTONIC time just before it is spawned and prints the time to its
// first paint and the CPU it used by then. The counters are the figures;
// the time column only shows how long the measuring took (all rounds fall
// to the first benchmark).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 21;  // rounds

struct FirstPaint {
  bool ok = false;
  double wallMs = 0;   // spawn to first paint
  double cpuMs = 0;    // CPU by the first paint
};

long long MonotonicNs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

FirstPaint RunOnce(const std::vector<std::string>& argv) {
  FirstPaint result;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return result;
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
  envStrings.push_back("QT_QPA_PLATFORM=offscreen");
  const long long start = MonotonicNs();
  envStrings.push_back("ORX_EDITOR_QUIT_AFTER_FIRST_PAINT=" + std::to_string(start));
  std::vector<char*> env;
  for (std::string& e : envStrings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  if (spawned != 0) return result;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
  result.ok = std::sscanf(out.c_str(), "first_paint wall_ms=%lf cpu_ms=%lf", &result.wallMs, &result.cpuMs) == 2;
  return result;
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The programs measured, the baseline first.
enum Program { kBaseline, kEditorEmpty, kEditorSample, kPrograms };

std::vector<std::string> CommandOf(Program program) {
  switch (program) {
    case kBaseline: return {ORX_STARTUP_BASELINE};
    case kEditorEmpty: return {ORX_EDITOR};
    case kEditorSample: return {ORX_EDITOR, ORX_SAMPLE};
    case kPrograms: break;
  }
  return {};
}

// Every program once per round, in turn, so that a machine that is slower
// for a while weighs on all of them alike; the median of each program's runs.
const std::array<FirstPaint, kPrograms>& Medians() {
  static const std::array<FirstPaint, kPrograms> medians = [] {
    std::array<std::vector<double>, kPrograms> wall, cpu;
    std::array<FirstPaint, kPrograms> result;
    for (FirstPaint& r : result) r.ok = true;
    for (int round = 0; round < kRuns; ++round) {
      for (int p = 0; p < kPrograms; ++p) {
        const FirstPaint one = RunOnce(CommandOf(static_cast<Program>(p)));
        result[p].ok = result[p].ok && one.ok;
        wall[p].push_back(one.wallMs);
        cpu[p].push_back(one.cpuMs);
      }
    }
    for (int p = 0; p < kPrograms; ++p) {
      result[p].wallMs = MedianOf(wall[p]);
      result[p].cpuMs = MedianOf(cpu[p]);
    }
    return result;
  }();
  return medians;
}

void Report(benchmark::State& state, Program program) {
  FirstPaint cost;
  for (auto _ : state) cost = Medians()[program];
  const FirstPaint& baseline = Medians()[kBaseline];
  if (!cost.ok || !baseline.ok) {
    state.SkipWithError("the program did not report its first paint");
    return;
  }
  state.counters["paint_wall_ms"] = cost.wallMs;
  state.counters["paint_cpu_ms"] = cost.cpuMs;
  state.counters["baseline_wall_ms"] = baseline.wallMs;
  state.counters["baseline_cpu_ms"] = baseline.cpuMs;
  state.counters["wall_ratio"] = cost.wallMs / baseline.wallMs;
  state.counters["cpu_ratio"] = cost.cpuMs / baseline.cpuMs;
  state.counters["goal_ratio"] = 1.5;
}

void BM_StartupBaseline(benchmark::State& state) { Report(state, kBaseline); }
BENCHMARK(BM_StartupBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupEditorEmpty(benchmark::State& state) { Report(state, kEditorEmpty); }
BENCHMARK(BM_StartupEditorEmpty)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupEditorSample(benchmark::State& state) { Report(state, kEditorSample); }
BENCHMARK(BM_StartupEditorSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
