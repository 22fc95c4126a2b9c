// The project check runs before every download, so it is timed on the
// largest project the panel holds, beside what a download does anyway:
// encoding the four areas. Where-used is timed for an address every digit
// and lamp of that project uses (panel word 0) and for a screen number.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchProjects.h"
#include "check/ProjectCheck.h"

namespace {

using orx::bench::World;

const std::string& LargestProject() { return orx::bench::LargestProjectFile("/tmp/orx-bench-check-largest.oep"); }

// The baseline: the encoding a download runs before it sends anything.
void BM_EncodeAreasLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  for (auto _ : state) w.doc->EncodeAreas();
}
BENCHMARK(BM_EncodeAreasLargestProject)->Unit(benchmark::kMillisecond);

void BM_CheckLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  size_t problems = 0;
  for (auto _ : state) {
    const auto found = orx::CheckProject(*w.doc);
    problems = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["problems"] = static_cast<double>(problems);
  state.counters["screens"] = static_cast<double>(w.doc->ScreenCount());
}
BENCHMARK(BM_CheckLargestProject)->Unit(benchmark::kMillisecond);

void BM_FindUsagesAddressLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::UsageQuery query;
  std::string error;
  orx::ParseAddressQuery("0:0:0", &query, &error);
  size_t users = 0;
  for (auto _ : state) users = orx::FindUsages(*w.doc, query).size();
  state.counters["users"] = static_cast<double>(users);
}
BENCHMARK(BM_FindUsagesAddressLargestProject)->Unit(benchmark::kMillisecond);

void BM_FindUsagesScreenLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::UsageQuery query;
  query.kind = orx::UsageQuery::kScreen;
  query.id = 1;
  size_t users = 0;
  for (auto _ : state) users = orx::FindUsages(*w.doc, query).size();
  state.counters["users"] = static_cast<double>(users);
}
BENCHMARK(BM_FindUsagesScreenLargestProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
