#include "app/CanvasStatus.h"

#include "tags/CScreenData.h"
#include "tags/CTag.h"

namespace orx {

QString MousePositionText(Point editorPoint) {
  return QStringLiteral("X: %1 Y: %2").arg(editorPoint.x / kZoom).arg(editorPoint.y / kZoom);
}

QString SelectedTagText(const CScreenData* screen) {
  if (!screen || screen->Selection().size() != 1) return QString();
  const CTag* tag = screen->Selection().front();
  // Divided as the tag derives its own X and Y, so the figures are the
  // pane's; a line may run right to left or bottom to top: its box is given.
  const Rect r = tag->EditorRect().Normalized();
  return QStringLiteral("Tag X: %1 Y: %2 W: %3 H: %4")
      .arg(r.left / kZoom)
      .arg(r.top / kZoom)
      .arg(r.Width() / kZoom)
      .arg(r.Height() / kZoom);
}

}  // namespace orx
