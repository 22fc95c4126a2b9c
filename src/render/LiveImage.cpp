#include "render/LiveImage.h"

#include <QPainter>

#include "render/QtPainter.h"
#include "render/RenderImage.h"
#include "runtime/LiveRenderer.h"
#include "runtime/PanelRuntime.h"
#include "tags/TagEnvironment.h"

namespace orx {

QImage RenderLiveDisplay(const PanelRuntime& runtime, int scale) {
  if (scale < 1 || scale > kMaxDisplayScale || runtime.Screen() == nullptr) return QImage();
  const TagEnvironment& env = runtime.Env();
  // Tags draw in editor units, two to a dot, and every dot is a 2 x 2 block
  // of them: drawn at one pixel a unit, each block's top-left pixel is the
  // dot.
  QImage units = NewCanvasImage(1, env.colors.back);
  if (units.isNull()) return units;
  {
    QPainter qp(&units);
    QtPainter painter(qp);
    PaintLiveScreen(painter, *runtime.Screen(), env, runtime.LiveState());
  }
  QImage dots(kPanelWidth * scale, kPanelHeight * scale, QImage::Format_RGB32);
  if (dots.isNull()) return dots;
  for (int y = 0; y < kPanelHeight; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(units.constScanLine(y * kZoom));
    for (int sy = 0; sy < scale; ++sy) {
      QRgb* dst = reinterpret_cast<QRgb*>(dots.scanLine(y * scale + sy));
      for (int x = 0; x < kPanelWidth; ++x)
        for (int sx = 0; sx < scale; ++sx) dst[x * scale + sx] = src[x * kZoom];
    }
  }
  return dots;
}

}  // namespace orx
