// Whole-process cost of orx-cli commands on the largest project, against
// `orx-cli --help` (which starts the program and does nothing else): the
// commands that never draw text must not pay for fonts, and a start must
// not re-read its INI files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchProjects.h"
#include "ChildRun.h"

namespace {

using orx::bench::ChildCost;
using orx::bench::MedianChild;

constexpr int kRuns = 21;
const std::string kCli = ORX_CLI;

const std::string& LargestProject() {
  static const std::string path = [] {
    std::string p = "/tmp/orx-bench-cli-largest.oep";
    orx::bench::BuildLargestProject(p);
    return p;
  }();
  return path;
}

const ChildCost& Help() {
  static const ChildCost help = MedianChild({kCli, "--help"}, kRuns);
  return help;
}

void Report(benchmark::State& state, const std::vector<std::string>& argv) {
  ChildCost cost;
  for (auto _ : state) cost = MedianChild(argv, kRuns);
  if (!cost.ok || !Help().ok) {
    state.SkipWithError("the command failed");
    return;
  }
  state.counters["cpu_ms"] = cost.cpuMs;
  state.counters["wall_ms"] = cost.wallMs;
  state.counters["help_cpu_ms"] = Help().cpuMs;
  state.counters["cpu_ratio_to_help"] = cost.cpuMs / Help().cpuMs;
  state.counters["goal_ratio"] = 1.5;
}

void BM_CliHelp(benchmark::State& state) { Report(state, {kCli, "--help"}); }
BENCHMARK(BM_CliHelp)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CliValidateLargest(benchmark::State& state) { Report(state, {kCli, "validate", LargestProject()}); }
BENCHMARK(BM_CliValidateLargest)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CliInfoLargest(benchmark::State& state) { Report(state, {kCli, "info", LargestProject()}); }
BENCHMARK(BM_CliInfoLargest)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CliResaveLargest(benchmark::State& state) {
  Report(state, {kCli, "resave", LargestProject(), "/tmp/orx-bench-cli-resaved.oep"});
}
BENCHMARK(BM_CliResaveLargest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
