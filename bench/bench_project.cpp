// Opening (validate, read, decode) and saving (encode, write) a project as
// large as the panel holds: a screen area close to 64 KB of mixed tags, a
// full string area and a full image area.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchProjects.h"
#include "base/IniProfile.h"
#include "base/SafeFile.h"
#include "project/ProjectFile.h"
#include "project/EditHistory.h"
#include "tags/CScreenData.h"

namespace {

using orx::bench::World;

const std::string& LargestProject() { return orx::bench::LargestProjectFile("/tmp/orx-bench-largest.oep"); }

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

double CpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Open and save together, against the floor of the same work: reading the
// file's bytes and writing them back safely (temporary file, flush, rename),
// with nothing decoded or encoded. The goal is 1 ms of CPU for both.
void BM_OpenAndSaveLargestProject(benchmark::State& state) {
  World w;
  const std::string& path = LargestProject();
  const std::string out = "/tmp/orx-bench-open-save.oep";
  double project = 0;
  double floor = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const double t0 = CpuMs();
    if (!w.doc->Open(path).ok() || !w.doc->Save(out)) state.SkipWithError("open or save failed");
    const double t1 = CpuMs();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!orx::ReadWholeFile(path, size_t{1} << 20, &bytes, &error) || !orx::WriteFileSafely(out, bytes, &error))
      state.SkipWithError("plain copy failed");
    const double t2 = CpuMs();
    project += t1 - t0;
    floor += t2 - t1;
    ++runs;
  }
  std::remove(out.c_str());
  if (runs == 0) return;
  state.counters["open_save_cpu_ms"] = project / runs;
  state.counters["plain_copy_cpu_ms"] = floor / runs;
  state.counters["ratio_to_plain_copy"] = project / floor;
  state.counters["goal_ms"] = 1.0;
  state.counters["ratio_to_goal"] = project / runs;
}
BENCHMARK(BM_OpenAndSaveLargestProject)->Unit(benchmark::kMillisecond);

// Start-up of the application and a document on the installation: how
// often the INI files are read from disk (each key used to read its file
// again; a start asks for dozens).
void BM_StartupIniReads(benchmark::State& state) {
  // The first start of the process reads the files; a second one (the files
  // unchanged) reads none.
  static unsigned long long first = [] {
    const unsigned long long before = orx::IniProfile::FileReads();
    World w;
    return orx::IniProfile::FileReads() - before;
  }();
  unsigned long long again = 0;
  for (auto _ : state) {
    const unsigned long long before = orx::IniProfile::FileReads();
    World w;
    again = orx::IniProfile::FileReads() - before;
  }
  state.counters["ini_reads_first_start"] = static_cast<double>(first);
  state.counters["ini_reads_next_start"] = static_cast<double>(again);
}
BENCHMARK(BM_StartupIniReads)->Unit(benchmark::kMillisecond);

// One undo step on the largest project: a tag nudged on one screen, then
// the checkpoint that records it (encode, compare, keep the changed area).
void BM_HistoryStepLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  orx::CScreenData* screen = w.doc->ScreenAt(1);
  std::vector<orx::CTag*> tags = screen ? screen->Tags() : std::vector<orx::CTag*>{};
  if (tags.empty()) {
    state.SkipWithError("no tags");
    return;
  }
  int dx = 2;
  for (auto _ : state) {
    tags.front()->MoveBy(dx, 0);
    dx = -dx;
    if (!w.doc->History().Checkpoint("Move")) state.SkipWithError("no step recorded");
  }
  state.counters["history_bytes"] = static_cast<double>(w.doc->History().Bytes());
  state.counters["steps"] = static_cast<double>(w.doc->History().StepCount());
}
BENCHMARK(BM_HistoryStepLargestProject)->Unit(benchmark::kMillisecond);

// Undo and redo of such a step: the whole project decoded again.
void BM_HistoryUndoRedoLargestProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(LargestProject()).ok()) {
    state.SkipWithError("project does not open");
    return;
  }
  w.doc->Settings().initialScreen = 7;
  w.doc->History().Checkpoint("Parameter");
  for (auto _ : state) {
    if (!w.doc->History().Undo() || !w.doc->History().Redo()) state.SkipWithError("undo failed");
  }
}
BENCHMARK(BM_HistoryUndoRedoLargestProject)->Unit(benchmark::kMillisecond);

// The memory of a full history: 100 steps, each changing the screen area.
void BM_HistoryFullLargestProject(benchmark::State& state) {
  for (auto _ : state) {
    World w;
    if (!w.doc->Open(LargestProject()).ok()) {
      state.SkipWithError("project does not open");
      return;
    }
    orx::CScreenData* screen = w.doc->ScreenAt(1);
    orx::CTag* tag = screen->Tags().front();
    for (size_t i = 0; i < orx::EditHistory::kMaxSteps; ++i) {
      tag->MoveBy(i % 2 ? -2 : 2, 0);
      w.doc->History().Checkpoint("Move");
    }
    state.counters["history_bytes"] = static_cast<double>(w.doc->History().Bytes());
    state.counters["steps"] = static_cast<double>(w.doc->History().StepCount());
  }
}
BENCHMARK(BM_HistoryFullLargestProject)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
