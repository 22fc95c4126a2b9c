#include "canvas/FeedbackOverlay.h"

#include <QPainter>
#include <algorithm>

#include "render/QtPainter.h"

namespace orx {

namespace {
constexpr uint32_t kNothing = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;
}  // namespace

void FeedbackOverlay::Resize(QSize size) {
  if (size.isEmpty()) {
    m_image = QImage();
  } else {
    m_image = QImage(size, QImage::Format_RGB32);
    // A picture that could not be allocated leaves a null image: the
    // feedback is then not shown, which is all that is lost.
    if (!m_image.isNull()) m_image.fill(kNothing);
  }
  m_touched = false;
}

QRect FeedbackOverlay::DrawInverted(const std::function<void(Painter&)>& draw) {
  if (m_image.isNull() || !draw) return {};
  {
    QPainter qp(&m_image);
    QtPainter painter(qp, &m_paintCache);
    painter.SetInvert(true);
    painter.SetBrush(Brush::Hollow());
    draw(painter);
  }
  m_touched = true;
  return m_image.rect();
}

void FeedbackOverlay::InvertPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= m_image.width() || y >= m_image.height()) return;
  auto* line = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
  line[x] ^= kColourBits;
}

QRect FeedbackOverlay::DrawFocusRect(const Rect& rect) {
  const Rect r = rect.Normalized();
  if (m_image.isNull() || r.IsEmpty()) return {};
  // The dots sit where x + y is even, so the pattern does not depend on
  // the order in which the edges are walked and corners are touched once.
  auto dot = [this](int x, int y) {
    if (((x + y) & 1) == 0) InvertPixel(x, y);
  };
  // Only the part that can land on the overlay is walked: a rubber band
  // dragged far outside the window must not cost a loop over its length.
  const int xFrom = std::max(r.left, -1), xTo = std::min(r.right, m_image.width() + 1);
  const int yFrom = std::max(r.top + 1, -1), yTo = std::min(r.bottom - 1, m_image.height() + 1);
  for (int x = xFrom; x < xTo; ++x) {
    dot(x, r.top);
    if (r.bottom - 1 != r.top) dot(x, r.bottom - 1);
  }
  for (int y = yFrom; y < yTo; ++y) {
    dot(r.left, y);
    if (r.right - 1 != r.left) dot(r.right - 1, y);
  }
  m_touched = true;
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)).intersected(m_image.rect());
}

void FeedbackOverlay::Clear() {
  if (!m_image.isNull() && m_touched) m_image.fill(kNothing);
  m_touched = false;
}

bool FeedbackOverlay::IsEmpty() const {
  if (m_image.isNull() || !m_touched) return true;
  for (int y = 0; y < m_image.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(m_image.constScanLine(y));
    for (int x = 0; x < m_image.width(); ++x)
      if (line[x] & kColourBits) return false;
  }
  return true;
}

uint32_t FeedbackOverlay::MaskAt(QPoint p) const {
  if (!m_image.valid(p)) return 0;
  return m_image.pixel(p) & kColourBits;
}

void FeedbackOverlay::ApplyTo(QImage& target, QPoint origin) const {
  if (m_image.isNull() || !m_touched || target.format() != QImage::Format_RGB32) return;
  const QRect area = QRect(origin, target.size()).intersected(m_image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(m_image.constScanLine(y));
    auto* dst = reinterpret_cast<uint32_t*>(target.scanLine(y - origin.y()));
    for (int x = area.left(); x <= area.right(); ++x) dst[x - origin.x()] ^= src[x] & kColourBits;
  }
}

}  // namespace orx
