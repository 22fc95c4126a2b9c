#pragma once
// Paints a screen as the canvas shows it: the background colour, the
// screen's background image, optionally the grid, then every tag from the
// back of the list to the front, each followed by its selection marks.
#include "tags/Painter.h"

namespace orx {

class CScreenData;
class Painter;
struct GridSettings;
struct TagEnvironment;

struct ScreenPaintOptions {
  const GridSettings* grid = nullptr;  // null: no grid
  Color gridColor = 0xFFFFFF;
  bool selectionMarks = true;          // the canvas shows them; a rendered picture does not
};

// The background alone (colour, background image, grid) on the whole canvas.
void PaintScreenBackground(Painter& painter, const CScreenData* screen, const TagEnvironment& env,
                           const ScreenPaintOptions& options);
// Background, then the tags.
void PaintScreen(Painter& painter, const CScreenData& screen, const TagEnvironment& env,
                 const ScreenPaintOptions& options);

}  // namespace orx
