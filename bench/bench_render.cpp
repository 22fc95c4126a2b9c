// Drawing a screen crowded with tags through the Qt painter into a picture,
// as the canvas repaints it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "app/AppContext.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "tags/CScreenData.h"
#include "tags/ScreenRenderer.h"
#include "tags/ScreenUsage.h"

namespace {

// Times repainting one screen, filled with tags once before the loop, at the scale given by the
// benchmark argument (1 or 3).
void BM_DrawCrowdedScreen(benchmark::State& state) {
  orx::AppHost host;
  orx::AppContext app;
  app.Startup(host);
  orx::ScreenUsage usage;
  orx::CScreenData screen(0, 0, 1, "Crowded", &usage, &app.TagEnv());
  // Every kind up to its limits: 50 data-bound tags and 150 others.
  const int bound[] = {orx::kTagDigit, orx::kTagMessage, orx::kTagLamp, orx::kTagButton, orx::kTagPie,
                       orx::kTagBar, orx::kTagTrend, orx::kTagRotate, orx::kTagMove};
  const int others[] = {orx::kTagText, orx::kTagImage, orx::kTagRect, orx::kTagLine, orx::kTagCircle,
                        orx::kTagClock};
  int placed = 0;
  // The kinds cycle by i % 9, so the first five kinds get six tags and the other four get five; i
  // = 7 lands at x 161 % 160 = 1, y 77 % 48 = 29.
  for (int i = 0; i < 50; ++i) {
    orx::CTag* tag = nullptr;
    // A nonzero return means the tag was refused, so placed, reported as the tags counter, can
    // stay under 200.
    if (screen.AddTag(bound[i % 9], false, &tag) == 0) {
      tag->SetPanelPos((i * 23) % 160, (i * 11) % 48);
      ++placed;
    }
  }
  for (int i = 0; i < 150; ++i) {
    orx::CTag* tag = nullptr;
    if (screen.AddTag(others[i % 6], false, &tag) == 0) {
      tag->SetPanelPos((i * 13) % 170, (i * 5) % 50);
      ++placed;
    }
  }
  const int scale = static_cast<int>(state.range(0));
  QImage image = orx::NewCanvasImage(scale, app.TagEnv().colors.back);
  for (auto _ : state) {
    // Each iteration opens a new painter on the same picture without clearing it, so every pass
    // draws over the previous one.
    QPainter qp(&image);
    qp.scale(scale, scale);
    orx::QtPainter painter(qp);
    orx::PaintScreen(painter, screen, app.TagEnv(), orx::ScreenPaintOptions{});
  }
  state.counters["tags"] = placed;
  app.Shutdown(host);
}
BENCHMARK(BM_DrawCrowdedScreen)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
