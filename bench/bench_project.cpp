// Opening (validate, read, decode) and saving (encode, write) a project.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/AppContext.h"
#include "project/COrbisDoc.h"

namespace {

struct World {
  orx::AppHost host;
  orx::AppContext app;
  std::unique_ptr<orx::COrbisDoc> doc;
  World() {
    app.Startup(host);
    doc = std::make_unique<orx::COrbisDoc>(app);
  }
  ~World() {
    doc.reset();
    app.Shutdown(host);
  }
};

const char* kProject = ORX_SOURCE_DIR "/tests/fixtures/projects/full.oep";

void BM_OpenProject(benchmark::State& state) {
  World w;
  for (auto _ : state) {
    orx::FileCheck c = w.doc->Open(kProject);
    if (!c.ok()) state.SkipWithError("fixture project does not open");
  }
}
BENCHMARK(BM_OpenProject);

void BM_SaveProject(benchmark::State& state) {
  World w;
  if (!w.doc->Open(kProject).ok()) {
    state.SkipWithError("fixture project does not open");
    return;
  }
  const std::string out = "/tmp/orx-bench-save.oep";
  for (auto _ : state) {
    if (!w.doc->Save(out)) state.SkipWithError("save failed");
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_SaveProject);

}  // namespace

BENCHMARK_MAIN();
