/*
 * Draws the panel's front picture at the editor's zoom, with the runtime's live display painted
 * into the display rectangle, and turns mouse and keyboard input into PanelRuntime calls. The
 * picture, the display rectangle and the key rectangles from the GUI settings are scaled once in
 * the constructor, so the event handlers compare widget pixels directly. A mouse press either
 * holds one picture key or starts a touch on the display, and the release ends whichever was
 * started. Each input that reaches the runtime repaints the widget and emits changed so the window
 * refreshes its state.
 */
#include "preview/CPanelFaceWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "app/AppContext.h"
#include "base/ProgramDir.h"
#include "canvas/COPU.h"
#include "canvas/CanvasWidget.h"
#include "common/PictureFile.h"
#include "dialogs/PreviewModel.h"
#include "render/LiveImage.h"
#include "runtime/PanelRuntime.h"

namespace orx {

namespace {

// Keys 0..7 of the picture are F1..F4 and the four arrows, as in the editor.
constexpr PanelKey kPictureKeys[] = {PanelKey::kF1, PanelKey::kF2,   PanelKey::kF3,   PanelKey::kF4,
                                     PanelKey::kUp, PanelKey::kDown, PanelKey::kLeft, PanelKey::kRight};
// Bounds the key index into kPictureKeys; any further function-key rectangles in the settings are
// ignored.
constexpr int kPictureKeyCount = 8;

// Origin and size both scale: (10, 20, 30 x 40) at zoom 2 becomes (20, 40, 60 x 80).
QRect Scaled(const QRect& r, int zoom) {
  return QRect(r.x() * zoom, r.y() * zoom, r.width() * zoom, r.height() * zoom);
}

}  // namespace

CPanelFaceWidget::CPanelFaceWidget(const AppContext& app, PreviewModel& model, int zoom, QWidget* parent)
    : QWidget(parent), m_model(model), m_zoom(std::clamp(zoom, 1, kMaxDisplayScale / 2)) {
  setObjectName(QStringLiteral("PreviewPanel"));
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills its whole rectangle itself, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  const GuiSettings& gui = app.Gui();
  QImage picture = LoadPictureFile(JoinProgramPath(app.ProgramDirectory(), "\\" + gui.imageFile));
  const QRect display = CanvasWidget::ScreenRectOf(app);
  QSize base = GuiIniRect(gui.image).size();
  // The settings' image rectangle gives the size; when it is empty the picture's own size is used,
  // and an empty size when there is no picture.
  if (base.isEmpty()) base = picture.isNull() ? QSize() : picture.size();
  // Grown so the display always fits: a display ending at (319, 239) makes the face at least 320 x
  // 240 before zooming.
  base = base.expandedTo(QSize(display.right() + 1, display.bottom() + 1));
  m_size = base * m_zoom;
  // Fast transformation repeats pixels, so the picture stays as sharp as on the editor's canvas.
  if (!picture.isNull())
    m_picture = picture.convertToFormat(QImage::Format_RGB32)
                    .scaled(picture.size() * m_zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  m_display = Scaled(display, m_zoom);
  // Rectangles keep the settings' order, so rectangle i belongs to kPictureKeys[i].
  for (size_t i = 0; i < gui.functionKeys.size() && i < kPictureKeyCount; ++i)
    m_keys.push_back(Scaled(GuiIniRect(gui.functionKeys[i]), m_zoom));
  setFixedSize(m_size);
}

QSize CPanelFaceWidget::sizeHint() const { return m_size; }

QRect CPanelFaceWidget::DisplayRect() const { return m_display; }

QRect CPanelFaceWidget::KeyRect(int index) const {
  return index >= 0 && index < static_cast<int>(m_keys.size()) ? m_keys[static_cast<size_t>(index)] : QRect();
}

void CPanelFaceWidget::paintEvent(QPaintEvent* event) {
  QPainter qp(this);
  // The picture may be missing or smaller than the widget, and the widget is opaque, so the
  // background is filled first.
  qp.fillRect(event->rect(), palette().window());
  if (!m_picture.isNull()) qp.drawImage(0, 0, m_picture);
  const PanelRuntime& runtime = m_model.Runtime();
  // Each panel dot is kZoom editor units, each unit m_zoom pixels.
  const QImage display = RenderLiveDisplay(runtime, 2 * m_zoom);
  if (!display.isNull()) {
    qp.drawImage(m_display.topLeft(), display);
  } else {
    // A null image means no screen or a scale out of range; the display area is shown black.
    qp.fillRect(m_display, Qt::black);
  }
  // A dark display is still readable in the preview, only dimmed.
  if (!runtime.BacklightOn()) qp.fillRect(m_display, QColor(0, 0, 0, 170));
  // Only a key held with the mouse is outlined; keyboard presses are not drawn.
  if (m_pressedKey >= 0) {
    qp.setPen(QPen(palette().highlight().color(), 2));
    qp.setBrush(Qt::NoBrush);
    qp.drawRect(KeyRect(m_pressedKey).adjusted(1, 1, -1, -1));
  }
}

void CPanelFaceWidget::mousePressEvent(QMouseEvent* event) {
  // Any click focuses the face, so the keyboard reaches the panel from then on.
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  for (int i = 0; i < static_cast<int>(m_keys.size()); ++i) {
    // Empty rectangles stand for keys the picture lacks; keys are tested before the display, so a
    // key overlapping the display wins.
    if (!m_keys[static_cast<size_t>(i)].isEmpty() && m_keys[static_cast<size_t>(i)].contains(p)) {
      m_pressedKey = i;
      m_model.Runtime().PressKey(kPictureKeys[i]);
      update();
      emit changed();
      return;
    }
  }
  if (m_display.contains(p)) {
    // Widget pixels to editor units.
    m_model.Runtime().Touch(Point{(p.x() - m_display.x()) / m_zoom, (p.y() - m_display.y()) / m_zoom});
    m_touching = true;
    update();
    emit changed();
  }
}

void CPanelFaceWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A release after a press that hit neither a key nor the display does nothing and emits nothing.
  if (m_pressedKey >= 0) {
    m_model.Runtime().ReleaseKey(kPictureKeys[m_pressedKey]);
    m_pressedKey = -1;
  } else if (m_touching) {
    m_model.Runtime().ReleaseTouch();
    m_touching = false;
  } else {
    return;
  }
  update();
  emit changed();
}

std::optional<PanelKey> CPanelFaceWidget::KeyOfQtKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_F1: return PanelKey::kF1;
    case Qt::Key_F2: return PanelKey::kF2;
    case Qt::Key_F3: return PanelKey::kF3;
    case Qt::Key_F4: return PanelKey::kF4;
    case Qt::Key_Up: return PanelKey::kUp;
    case Qt::Key_Down: return PanelKey::kDown;
    case Qt::Key_Left: return PanelKey::kLeft;
    case Qt::Key_Right: return PanelKey::kRight;
    case Qt::Key_Return:
    // Return and the keypad's Enter both act as the panel's Enter.
    case Qt::Key_Enter: return PanelKey::kEnter;
    case Qt::Key_Escape: return PanelKey::kEsc;
    default: return std::nullopt;
  }
}

void CPanelFaceWidget::keyPressEvent(QKeyEvent* event) {
  if (std::optional<PanelKey> key = KeyOfQtKey(event->key())) {
    // A held key repeats on the keyboard, never on the panel.
    if (!event->isAutoRepeat()) m_model.Runtime().PressKey(*key);
    // Auto-repeats are still accepted, so a held key is not passed on to the dialog.
    event->accept();
    update();
    emit changed();
    return;
  }
  const QString text = event->text();
  if (text.size() == 1) {
    const QChar c = text[0].toUpper();
    // After toUpper, lowercase a to f are typed as A to F.
    if (c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) || c == QLatin1Char('-')) {
      m_model.Runtime().Type(std::string(1, static_cast<char>(c.toLatin1())));
      event->accept();
      update();
      emit changed();
      return;
    }
  }
  // Other keys go to QWidget, so the dialog's own keys, such as Tab, keep working.
  QWidget::keyPressEvent(event);
}

void CPanelFaceWidget::keyReleaseEvent(QKeyEvent* event) {
  if (std::optional<PanelKey> key = KeyOfQtKey(event->key())) {
    // Repeated releases are skipped as well, so a held key stays pressed in the runtime until the
    // real release.
    if (!event->isAutoRepeat()) m_model.Runtime().ReleaseKey(*key);
    event->accept();
    update();
    emit changed();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

}  // namespace orx
