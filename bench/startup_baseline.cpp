// The baseline for the editor's start-up: a bare Qt main window with a menu
// bar, a status bar and an empty central widget, built with the same flags,
// that ends once it has been painted the first time (and tells when, as the
// editor does, under ORX_EDITOR_QUIT_AFTER_FIRST_PAINT).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "app/FirstPaintReport.h"

namespace {

class FirstPaintQuit : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, qApp, [] {
        orx::ReportFirstPaint();
        QCoreApplication::quit();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_done = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  for (const char* title : {"&File", "&Edit", "&View", "&Screen", "&Tag", "&Window", "&Help"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
    for (int i = 0; i < 8; ++i) menu->addAction(QStringLiteral("Item %1").arg(i));
  }
  window.setCentralWidget(new QLabel(QStringLiteral("baseline")));
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  FirstPaintQuit quit;
  window.installEventFilter(&quit);
  window.show();
  return QApplication::exec();
}
