#include "FuzzRender.h"

#include <QImage>
#include <QPainter>

#include "FuzzSupport.h"
#include "render/LiveImage.h"
#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "runtime/PanelRuntime.h"
#include "tags/CScreenData.h"
#include "tags/ScreenRenderer.h"
#include "tags/TagEnvironment.h"

namespace orx::fuzz {

void RenderScreen(const CScreenData& screen, const TagEnvironment& env) {
  // One picture for the whole run: allocating it per screen would only add
  // time without adding coverage.
  static QImage* image = new QImage(NewCanvasImage(1, env.colors.back));
  Check(!image->isNull(), "the canvas picture can be made");
  image->fill(static_cast<uint>(env.colors.back));
  QPainter qp(image);
  QtPainter painter(qp);
  PaintScreen(painter, screen, env, ScreenPaintOptions{});
}

void RenderLiveDisplay(const PanelRuntime& runtime) {
  const QImage picture = orx::RenderLiveDisplay(runtime, 1);
  Check(!picture.isNull() || runtime.Screen() == nullptr, "a shown screen gives a display picture");
}

}  // namespace orx::fuzz
