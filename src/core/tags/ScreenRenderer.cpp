/*
 * The canvas is painted in layers, each over the last: PaintScreenBackground fills the whole
 * canvas with the background colour, adds the screen's background image when the screen asks for
 * one and the catalogue holds it, then the grid. PaintScreen paints that background and then each
 * tag in list order, following each tag with its selection marks when the options ask for them.
 */
#include "tags/ScreenRenderer.h"

#include "app/AppSettings.h"
#include "project/CImageCatalogue.h"
#include "tags/CScreenData.h"
#include "tags/Painter.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

void PaintGrid(Painter& painter, const GridSettings& grid, Color color) {
  if (!grid.showGrid) return;
  // Grid spacing is kept in panel dots and scaled by kZoom into editor units. The first line or
  // spot sits one spacing in from the edge, so none lands on the canvas border.
  const int px = kZoom * grid.xDot, py = kZoom * grid.yDot;
  // A spacing of zero or less would never advance the loops below, so no grid is drawn.
  if (px <= 0 || py <= 0) return;
  const int w = kCanvasWidth, h = kCanvasHeight;
  switch (grid.style) {
    case 0:  // spots
      for (int x = px; x < w; x += px)
        for (int y = py; y < h; y += py) painter.FillRect({x, y, x + 1, y + 1}, color);
      break;
    case 1:
    case 2:
      painter.SetPen(Pen{true, color, 1, grid.style == 1 ? LineStyle::kSolid : LineStyle::kDot});
      for (int x = px; x < w; x += px) painter.DrawLine({x, 0}, {x, h});
      for (int y = py; y < h; y += py) painter.DrawLine({0, y}, {w, y});
      break;
    default:
      break;
  }
}

}  // namespace

void PaintScreenBackground(Painter& painter, const CScreenData* screen, const TagEnvironment& env,
                           const ScreenPaintOptions& options) {
  painter.FillRect({0, 0, kCanvasWidth, kCanvasHeight}, env.colors.back);
  // A negative image number is ruled out before it is cast to the catalogue's unsigned key.
  if (screen && screen->UseBackground() && screen->BackgroundImage() >= 0 && env.images) {
    const CatalogueImage* image =
        env.images->Find(kCategoryUser, static_cast<uint16_t>(screen->BackgroundImage()));
    if (image && !image->picture.IsEmpty()) {
      const MonoBitmap& pic = image->picture;
      // The picture is in panel dots, so its target rectangle is scaled by kZoom.
      painter.DrawMonoBitmap(pic, {0, 0, pic.Width() * kZoom, pic.Height() * kZoom}, env.colors.dot,
                             env.colors.back);
    }
  }
  if (options.grid) PaintGrid(painter, *options.grid, options.gridColor);
}

void PaintScreen(Painter& painter, const CScreenData& screen, const TagEnvironment& env,
                 const ScreenPaintOptions& options) {
  PaintScreenBackground(painter, &screen, env, options);
  for (const CTag* tag : screen.Tags()) {
    tag->Draw(painter);
    if (options.selectionMarks) tag->DrawSelection(painter, screen.IsSelected(tag) ? 1 : 0);
  }
}

}  // namespace orx
