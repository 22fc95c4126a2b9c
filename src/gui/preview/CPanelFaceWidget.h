#pragma once
// The panel as the Preview window shows it: the front picture with the live
// display where the panel's display is, the keys of the picture clickable
// (held down while the mouse button is), touches on the display, and the
// keyboard standing in for the panel's keys (F1-F4, the arrows, Enter,
// Escape, and digits, A-F and '-' for entry).
#include <QImage>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

namespace orx {

class AppContext;
class PreviewModel;
enum class PanelKey : uint8_t;

class CPanelFaceWidget : public QWidget {
  Q_OBJECT
 public:
  // `zoom` is the editor's view scale: the picture and the display are
  // shown as large as on the editor's canvas.
  CPanelFaceWidget(const AppContext& app, PreviewModel& model, int zoom, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // The display's rectangle in widget pixels.
  QRect DisplayRect() const;
  // The rectangle of key `index` (0..7: F1..F4, Up, Down, Left, Right) in
  // widget pixels; empty when the picture has no such key.
  QRect KeyRect(int index) const;

 signals:
  // After any key, touch or typing: the window shows the new state.
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  static std::optional<PanelKey> KeyOfQtKey(int qtKey);

  PreviewModel& m_model;
  int m_zoom;
  QImage m_picture;         // at the zoom
  QSize m_size;             // the front view's size at the zoom
  QRect m_display;          // at the zoom
  std::vector<QRect> m_keys;  // at the zoom
  int m_pressedKey = -1;    // a key held with the mouse
  bool m_touching = false;
};

}  // namespace orx
