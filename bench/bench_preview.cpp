// The offline preview: a simulated minute of the panel's scan (6,000 scans
// with every timer, alarm and calculation on the way) on the sample and on
// the largest project, and one picture of the live display as the Preview
// window draws it twenty times a second.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchProjects.h"
#include "render/LiveImage.h"
#include "runtime/PanelRuntime.h"

namespace {

using orx::bench::World;

const std::string& SampleProject() {
  static const std::string path = std::string(ORX_SOURCE_DIR) + "/assets/samples/Sample.OEP";
  return path;
}

const std::string& LargestProject() { return orx::bench::LargestProjectFile("/tmp/orx-bench-preview-largest.oep"); }

void StepMinute(benchmark::State& state, const std::string& path) {
  World w;
  if (!w.doc->Open(path).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::PanelRuntime runtime(*w.doc, orx::PanelClockTime{});
  for (auto _ : state) runtime.Step(60000);
  state.counters["scans/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 6000,
                                                 benchmark::Counter::kIsRate);
  state.counters["tags"] = static_cast<double>(runtime.Screen() ? runtime.Screen()->TagCount() : 0);
}

void BM_PreviewMinuteSample(benchmark::State& state) { StepMinute(state, SampleProject()); }
BENCHMARK(BM_PreviewMinuteSample)->Unit(benchmark::kMillisecond);

void BM_PreviewMinuteLargest(benchmark::State& state) { StepMinute(state, LargestProject()); }
BENCHMARK(BM_PreviewMinuteLargest)->Unit(benchmark::kMillisecond);

void BM_PreviewDisplayPicture(benchmark::State& state) {
  World w;
  if (!w.doc->Open(SampleProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::PanelRuntime runtime(*w.doc, orx::PanelClockTime{});
  runtime.Step(1000);
  for (auto _ : state) {
    QImage picture = orx::RenderLiveDisplay(runtime, 4);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PreviewDisplayPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
