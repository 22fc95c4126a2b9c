// Export and import of the project text for the largest project the panel
// holds (full string and image areas, a screen area close to 64 KB of mixed
// tags), against opening and saving the same project's file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchProjects.h"
#include "project/ProjectFile.h"
#include "project/ProjectText.h"

namespace {

using orx::bench::World;

const std::string& LargestProject() { return orx::bench::LargestProjectFile("/tmp/orx-bench-text-largest.oep"); }

void BM_ExportLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) bytes = orx::ExportProjectText(*w.doc).size();
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportLargestProject)->Unit(benchmark::kMillisecond);

void BM_ImportLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  const std::string text = orx::ExportProjectText(*w.doc);
  for (auto _ : state) {
    std::vector<orx::TextError> errors;
    if (!orx::ImportProjectText(text, *w.doc, &errors)) state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportLargestProject)->Unit(benchmark::kMillisecond);

// The baseline: opening the same project from its file bytes.
void BM_OpenLargestProjectBytes(benchmark::State& state) {
  World w;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!orx::ReadWholeFile(LargestProject(), orx::kMaxProjectFileSize, &bytes, &error)) {
    state.SkipWithError("project cannot be read");
    return;
  }
  for (auto _ : state)
    if (!w.doc->OpenBytes(bytes, "").ok()) state.SkipWithError("project does not open");
}
BENCHMARK(BM_OpenLargestProjectBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
