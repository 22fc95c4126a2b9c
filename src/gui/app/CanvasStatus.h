#pragma once
// The status bar's canvas panes: where the mouse is and where the selected
// tag lies, both in panel dots (editor units divided by the editor's zoom
// factor), as the property panes give a tag's place.
#include <QString>

#include "tags/Geometry.h"

namespace orx {

class CScreenData;

// "X: 12 Y: 40" for an editor point on the canvas.
QString MousePositionText(Point editorPoint);
// "Tag X: 10 Y: 20 W: 30 H: 8" for the only selected tag of the screen;
// empty with no screen, no selection or several tags selected.
QString SelectedTagText(const CScreenData* screen);

}  // namespace orx
