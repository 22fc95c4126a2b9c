// The ORX-Editor program: start-up, the main window, an optional project
// file from the command line, shut-down.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdio>

#include "app/AppContext.h"
#include "app/CMainFrame.h"
#include "app/QtAppHost.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "common/PictureFile.h"
#include "common/QtClipboardHost.h"
#include "project/COrbisDoc.h"

namespace {

class FirstPaintQuit : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_done = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORX-Editor"));

  orx::QtAppHost host;
  orx::AppContext app;
  orx::QtPrompt prompt;
  if (!app.Startup(host)) {
    const char* text = orx::GetString(orx::msg::kCannotInitOle);
    std::fprintf(stderr, "orx-editor: %s\n", text);
    prompt.ShowMessage(text);
    app.Shutdown(host);
    return 1;
  }
  // The program's icon is read once the window is up: it is not needed for
  // the first paint.
  const std::string iconPath = app.ProgramDirectory() + "/images/orx-editor.png";
  QTimer::singleShot(0, qApp, [iconPath] {
    const QIcon icon = orx::LoadIconFile(iconPath);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
  });

  int status = 0;
  {
    orx::QtClipboardHost clipboard;
    orx::COrbisDoc doc(app);
    orx::CMainFrame frame(app, doc, prompt, clipboard);
    prompt.SetParent(&frame);
    frame.show();
    // What start-up had to go without, told once, before any project.
    frame.ShowLoadProblems();
    // A font file is read when the first text is drawn; what is wrong with
    // it is told right after that paint.
    app.SetLoadProblemListener([&frame] {
      QTimer::singleShot(0, &frame, [&frame] { frame.ShowLoadProblems(); });
    });
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) frame.OpenProject(arguments.at(1));
    // For measuring start-up: the program ends once its window has been
    // painted the first time (the whole window is painted in one pass).
    FirstPaintQuit quitAfterPaint;
    if (qEnvironmentVariableIsSet("ORX_EDITOR_QUIT_AFTER_FIRST_PAINT")) frame.installEventFilter(&quitAfterPaint);
    status = QApplication::exec();
    app.SetLoadProblemListener(nullptr);
    prompt.SetParent(nullptr);
  }
  app.Shutdown(host);
  return status;
}
