// Start-up to the first painted window: the editor with the sample project
// against a bare Qt main window with a menu bar (startup_baseline), each as
// a whole process on the offscreen platform, the median of several runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ChildRun.h"

namespace {

using orx::bench::ChildCost;
using orx::bench::MedianChild;

constexpr int kRuns = 11;
const std::vector<std::string> kEnv = {"QT_QPA_PLATFORM=offscreen", "ORX_EDITOR_QUIT_AFTER_FIRST_PAINT=1"};

const ChildCost& Baseline() {
  static const ChildCost cost = MedianChild({ORX_STARTUP_BASELINE}, kRuns, kEnv);
  return cost;
}

void Report(benchmark::State& state, const std::vector<std::string>& argv) {
  ChildCost cost;
  for (auto _ : state) cost = MedianChild(argv, kRuns, kEnv);
  if (!cost.ok || !Baseline().ok) {
    state.SkipWithError("the program did not start and end cleanly");
    return;
  }
  state.counters["wall_ms"] = cost.wallMs;
  state.counters["cpu_ms"] = cost.cpuMs;
  state.counters["baseline_wall_ms"] = Baseline().wallMs;
  state.counters["baseline_cpu_ms"] = Baseline().cpuMs;
  state.counters["wall_ratio"] = cost.wallMs / Baseline().wallMs;
  state.counters["cpu_ratio"] = cost.cpuMs / Baseline().cpuMs;
  state.counters["goal_ratio"] = 1.5;
}

void BM_StartupBaseline(benchmark::State& state) { Report(state, {ORX_STARTUP_BASELINE}); }
BENCHMARK(BM_StartupBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupEditorEmpty(benchmark::State& state) { Report(state, {ORX_EDITOR}); }
BENCHMARK(BM_StartupEditorEmpty)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupEditorSample(benchmark::State& state) { Report(state, {ORX_EDITOR, ORX_SAMPLE}); }
BENCHMARK(BM_StartupEditorSample)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
