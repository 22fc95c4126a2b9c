// Opening (validate, read, decode) and saving (encode, write) a project as
// large as the panel holds: a screen area close to 64 KB of mixed tags, a
// full string area and a full image area.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchProjects.h"

namespace {

using orx::bench::BuildLargestProject;
using orx::bench::World;

const std::string& LargestProject() {
  static const std::string path = [] {
    std::string p = "/tmp/orx-bench-largest.oep";
    BuildLargestProject(p);
    return p;
  }();
  return path;
}

void BM_OpenLargestProject(benchmark::State& state) {
  World w;
  const std::string& path = LargestProject();
  for (auto _ : state) {
    if (!w.doc->Open(path).ok()) state.SkipWithError("project does not open");
  }
  const auto& b = w.doc->Buffers();
  state.counters["screen_bytes"] = b.used[orx::kAreaScreen];
  state.counters["string_bytes"] = b.used[orx::kAreaString];
  state.counters["image_bytes"] = b.used[orx::kAreaImage];
}
BENCHMARK(BM_OpenLargestProject)->Unit(benchmark::kMillisecond);

void BM_SaveLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  const std::string out = "/tmp/orx-bench-save.oep";
  for (auto _ : state) {
    if (!w.doc->Save(out)) state.SkipWithError("save failed");
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_SaveLargestProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
