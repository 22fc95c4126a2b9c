#pragma once
// The panel front view: the picture of the panel's face with the screen
// canvas where the display is, and the function keys as hot areas. The
// picture and key rectangles come from GUI.INI, so another panel model needs
// only another picture and another set of keys.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <vector>

#include "base/BesideThread.h"

namespace orx {

class AppContext;
class CanvasWidget;
class ClipboardHost;
class GuiPrompt;

struct DotRect;

// A rectangle of GUI.INI, which a user may edit: one that is inside out, or
// too large to be a place on the picture, becomes an empty rect (a key
// nobody can hit).
QRect GuiIniRect(const DotRect& r);

class COPU : public QWidget {
  Q_OBJECT

 public:
  // Creates the canvas as the first child, at the "SCREEN" rectangle.
  COPU(AppContext& app, GuiPrompt& prompt, ClipboardHost& clipboard, QWidget* parent = nullptr);

  CanvasWidget* Canvas() const { return m_canvas; }
  int KeyCount() const { return static_cast<int>(m_keys.size()); }
  QRect KeyRect(int index) const;
  // The key under the mouse now (-1 for none) and the key of the last
  // double-click or right-click (-1 after a click outside every key).
  int HighlightedKey() const { return m_highlighted; }
  int KeyIndex() const { return m_keyIndex; }
  // The first key whose rectangle holds the point, or -1.
  int KeyAt(QPoint point) const;
  bool HasPicture() const { return !Picture().isNull(); }

  // The view scale (whole factors, 1 to CanvasWidget::kMaxViewScale): the
  // picture, the key areas and the canvas grow together. Key rectangles and
  // KeyAt stay in the picture's own pixels.
  void SetZoom(int zoom);
  int Zoom() const { return m_zoom; }
  // The front view's size at scale 1.
  QSize BaseSize() const { return m_baseSize; }
  // The view's layout: the front view's size and the canvas rectangle at
  // scale 1; both are applied at the current scale.
  void SetBase(QSize frontSize, const QRect& canvasRect);

 signals:
  // Assign Key for a key (double-click): the view runs the Function Key
  // Property dialog on that key's record of the shown screen.
  void assignKeyRequested(int keyIndex);
  // Right-click on a key: the second popup of menu 103 ("Assign Key...").
  void popupRequested(int menuId, int submenu, QPoint globalPos);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // A key rectangle as widget pixels at the current scale.
  QRect Scaled(const QRect& r) const;
  QPoint ToPicture(QPoint widgetPos) const;
  // The front picture, waiting for its reading to end the first time.
  const QImage& Picture() const;
  // The picture at the current scale.
  const QImage& ScaledPicture() const;

  AppContext& m_app;
  CanvasWidget* m_canvas = nullptr;
  // The picture is read on a thread of its own while the window is built;
  // it is taken from there when it is first needed (at the latest, the
  // first paint).
  mutable BesideTask<QImage> m_pictureReading;
  mutable QImage m_picture;
  mutable QImage m_scaledPicture;  // m_picture enlarged to m_scaledZoom
  mutable int m_scaledZoom = 1;
  QSize m_baseSize;
  QRect m_canvasBase;      // the canvas rectangle at scale 1
  int m_zoom = 1;
  std::vector<QRect> m_keys;
  int m_highlighted = -1;
  int m_keyIndex = -1;
};

}  // namespace orx
