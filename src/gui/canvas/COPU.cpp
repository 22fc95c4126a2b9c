#include "canvas/COPU.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "app/AppContext.h"
#include "base/ProgramDir.h"
#include "canvas/CanvasWidget.h"
#include "common/PictureFile.h"
#include "editor/CanvasHost.h"
#include "render/QtPainter.h"

namespace orx {

namespace {

// The outline is drawn inside the key's rectangle with a 2-unit pen; the
// repaint is widened so no trace of it can stay behind.
constexpr int kHighlightMargin = 3;

// The popup of the front view: the second submenu of the canvas menu,
// "Assign Key...".
constexpr int kKeyPopupSubmenu = 1;

QImage LoadPicture(const std::string& path) {
  // A damaged or hostile file only leaves the view blank: the file is read
  // through the regular-file checks and Qt caps what it will allocate.
  QImage picture = LoadPictureFile(path);
  if (picture.isNull()) return {};
  return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QRect GuiIniRect(const DotRect& r) {
  constexpr int64_t kLargest = 1 << 16;
  const int64_t width = int64_t{r.right} - r.left;
  const int64_t height = int64_t{r.bottom} - r.top;
  if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return {};
  return QRect(r.left, r.top, static_cast<int>(width), static_cast<int>(height));
}

COPU::COPU(AppContext& app, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent)
    : QWidget(parent), m_app(app) {
  setObjectName(QStringLiteral("OPUIMAGECONTROL"));
  // The canvas is the first child: the view and the tests find it there.
  m_canvas = new CanvasWidget(app, prompt, clipboard, this);
  m_canvasBase = CanvasWidget::ScreenRectOf(app);
  m_canvas->setGeometry(m_canvasBase);

  const GuiSettings& gui = app.Gui();
  m_pictureReading = BesideTask<QImage>(
      [path = JoinProgramPath(app.ProgramDirectory(), "\\" + gui.imageFile)] { return LoadPicture(path); });
  for (const DotRect& key : gui.functionKeys) m_keys.push_back(GuiIniRect(key));

  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  const QRect frame = GuiIniRect(gui.image);
  if (!frame.isEmpty())
    setGeometry(frame);
  else if (!Picture().isNull())
    resize(Picture().size());
  else  // just room for the canvas
    resize(QSize(1, 1).expandedTo(QSize(m_canvas->geometry().right() + 1, m_canvas->geometry().bottom() + 1)));
  m_baseSize = size();
}

const QImage& COPU::Picture() const {
  if (m_pictureReading.Valid()) {
    m_picture = m_pictureReading.Get();
    m_scaledPicture = m_picture;
    m_scaledZoom = 1;
  }
  return m_picture;
}

const QImage& COPU::ScaledPicture() const {
  const QImage& picture = Picture();
  if (m_scaledZoom != m_zoom) {
    // Whole factors and a fast enlargement: every pixel of the picture
    // becomes a block, as every dot of the canvas does.
    m_scaledPicture = picture.isNull() || m_zoom == 1
                          ? picture
                          : picture.scaled(picture.size() * m_zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_scaledZoom = m_zoom;
  }
  return m_scaledPicture;
}

void COPU::SetBase(QSize frontSize, const QRect& canvasRect) {
  m_baseSize = frontSize.expandedTo(QSize(1, 1));
  if (!canvasRect.isEmpty()) m_canvasBase = canvasRect;
  resize(m_baseSize * m_zoom);
  m_canvas->SetViewScale(m_zoom, m_canvasBase);
}

void COPU::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, CanvasWidget::kMaxViewScale);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  resize(m_baseSize * zoom);
  m_canvas->SetViewScale(zoom, m_canvasBase);
  update();
}

QPoint COPU::ToPicture(QPoint widgetPos) const {
  // Integer division: the pixel under the mouse, never the nearest one.
  return {widgetPos.x() / m_zoom, widgetPos.y() / m_zoom};
}

QRect COPU::Scaled(const QRect& r) const {
  return QRect(r.x() * m_zoom, r.y() * m_zoom, r.width() * m_zoom, r.height() * m_zoom);
}

QRect COPU::KeyRect(int index) const {
  if (index < 0 || index >= KeyCount()) return {};
  return m_keys[static_cast<size_t>(index)];
}

int COPU::KeyAt(QPoint point) const {
  for (size_t i = 0; i < m_keys.size(); ++i) {
    const QRect& r = m_keys[i];
    if (!r.isEmpty() && r.contains(point)) return static_cast<int>(i);
  }
  return -1;
}

void COPU::paintEvent(QPaintEvent* event) {
  QPainter qp(this);
  // Where the picture does not reach (or there is none) the view shows the
  // window colour, as a blank window would.
  qp.fillRect(event->rect(), palette().window());
  const QImage& picture = ScaledPicture();
  if (!picture.isNull()) {
    const QRect area = event->rect().intersected(picture.rect());
    if (!area.isEmpty()) qp.drawImage(area.topLeft(), picture, area);
  }
  if (m_highlighted >= 0) {
    // The outline is drawn in picture pixels and grows with the picture.
    qp.scale(m_zoom, m_zoom);
    QtPainter painter(qp);
    painter.SetPen(Pen::Solid(m_app.Colors().GetColor(EditorColor::kFocus), 2));
    painter.SetBrush(Brush::Hollow());
    const QRect& r = m_keys[static_cast<size_t>(m_highlighted)];
    painter.DrawRectangle({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
}

void COPU::mouseMoveEvent(QMouseEvent* event) {
  const int key = KeyAt(ToPicture(event->position().toPoint()));
  if (key != m_highlighted) {
    const int margin = kHighlightMargin;
    if (m_highlighted >= 0) update(Scaled(KeyRect(m_highlighted).adjusted(-margin, -margin, margin, margin)));
    m_highlighted = key;
    if (key >= 0) update(Scaled(KeyRect(key).adjusted(-margin, -margin, margin, margin)));
  }
  QWidget::mouseMoveEvent(event);
}

void COPU::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  m_keyIndex = KeyAt(ToPicture(event->position().toPoint()));
  if (m_keyIndex >= 0) emit assignKeyRequested(m_keyIndex);
  event->accept();
}

void COPU::contextMenuEvent(QContextMenuEvent* event) {
  m_keyIndex = KeyAt(ToPicture(event->pos()));
  if (m_keyIndex >= 0) emit popupRequested(kCanvasPopupMenu, kKeyPopupSubmenu, event->globalPos());
  event->accept();
}

void COPU::leaveEvent(QEvent* event) {
  if (m_highlighted >= 0) {
    const int margin = kHighlightMargin;
    update(Scaled(KeyRect(m_highlighted).adjusted(-margin, -margin, margin, margin)));
    m_highlighted = -1;
  }
  QWidget::leaveEvent(event);
}

}  // namespace orx
