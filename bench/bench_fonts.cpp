// Reading GNU Unifont at start-up, building the code-page table, and measuring
// and drawing a tag's text as the canvas does on every repaint.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "base/CodePage.h"
#include "tags/PanelFonts.h"

namespace {

const std::string kUnifont = "/usr/share/unifont/unifont.hex";
const std::string kSmall = ORX_SOURCE_DIR "/assets/fonts/orx_small.hex";

void BM_LoadUnifont(benchmark::State& state) {
  if (!std::ifstream(kUnifont)) {
    state.SkipWithError("unifont is not installed");
    return;
  }
  orx::PanelFont face(16);
  for (auto _ : state) {
    const orx::PanelFont::LoadReport report = face.LoadFile(kUnifont);
    benchmark::DoNotOptimize(report.glyphs);
  }
}
BENCHMARK(BM_LoadUnifont)->Unit(benchmark::kMillisecond);

void BM_BuildCodePageTable(benchmark::State& state) {
  for (auto _ : state) {
    orx::PanelCharMap map("CP949");
    benchmark::DoNotOptimize(map.DoubleByte(0xB0, 0xA1));
  }
}
BENCHMARK(BM_BuildCodePageTable)->Unit(benchmark::kMillisecond);

void BM_RenderTextTag(benchmark::State& state) {
  orx::PanelFonts fonts{orx::CodePage("CP949")};
  std::string error;
  fonts.Load(kUnifont, kSmall, &error);
  // 24 bytes, the longest text of a text tag: letters and Hangul.
  const std::string text = "Temp \xB0\xA1\xB3\xAA\xB4\xD9 12.5 C \xB6\xF3\xB8\xB6";
  const auto face = state.range(0) == 2 ? orx::PanelFace::kLargeDouble : orx::PanelFace::kLargeNormal;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fonts.MeasureCells(text, static_cast<int>(state.range(0))));
    benchmark::DoNotOptimize(fonts.RenderText(text, face));
  }
}
BENCHMARK(BM_RenderTextTag)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
