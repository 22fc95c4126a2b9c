// The ORX-Editor program: start-up, the main window, an optional project
// file from the command line, shut-down.
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/AppContext.h"
#include "app/CMainFrame.h"
#include "app/FirstPaintReport.h"
#include "app/QtAppHost.h"
#include "app/StartupReadAhead.h"
#include "base/Strings.h"
#include "common/GuiPrompt.h"
#include "common/PictureFile.h"
#include "common/QtClipboardHost.h"
#include "project/COrbisDoc.h"

namespace {

// Runs its work once, right after the window it watches is painted for the
// first time (the whole window is painted in one pass).
class AfterFirstPaint : public QObject {
 public:
  explicit AfterFirstPaint(std::function<void()> work) : m_work(std::move(work)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && m_work) {
      QTimer::singleShot(0, qApp, std::exchange(m_work, nullptr));
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_work;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ORX-Editor"));
  QApplication::setOrganizationName(QStringLiteral("ORX-Editor"));

  orx::QtAppHost host;
  orx::AppContext app;
  // Qt's font list is read beside the rest of the start-up from here on.
  orx::StartupReadAhead readAhead;
  orx::QtPrompt prompt;
  if (!app.Startup(host)) {
    const char* text = orx::GetString(orx::msg::kCannotInitOle);
    std::fprintf(stderr, "orx-editor: %s\n", text);
    prompt.ShowMessage(text);
    readAhead.Finish();
    app.Shutdown(host);
    return 1;
  }

  int status = 0;
  {
    const QStringList arguments = QApplication::arguments();
    const bool project = arguments.size() > 1;
    // With a project, the panel fonts its first screen will need are read
    // beside the window next. (Without one nothing needs them yet.)
    readAhead.ThenRead(project ? &app.Fonts() : nullptr);
    orx::QtClipboardHost clipboard;
    orx::COrbisDoc doc(app);
    orx::CMainFrame frame(app, doc, prompt, clipboard);
    prompt.SetParent(&frame);
    // The program's icon is not needed for the first paint: it is read
    // once the window is up.
    const std::string iconPath = app.ProgramDirectory() + "/images/orx-editor.png";
    AfterFirstPaint setIcon([iconPath] {
      const QIcon icon = orx::LoadIconFile(iconPath);
      if (!icon.isNull()) QApplication::setWindowIcon(icon);
    });
    frame.installEventFilter(&setIcon);
    frame.show();
    // What start-up had to go without, told once, before any project.
    frame.ShowLoadProblems();
    // The font files are read beside the window; what is wrong with them is
    // told once the window can show it. The word may come from the reading
    // thread, so it is posted to the window's.
    app.SetLoadProblemListener([&frame] {
      QMetaObject::invokeMethod(&frame, [&frame] { frame.ShowLoadProblems(); }, Qt::QueuedConnection);
    });
    if (project) {
      frame.OpenProject(arguments.at(1));
    }
    // For measuring start-up: the program ends once its window has been
    // painted the first time. When the variable holds the CLOCK_MONOTONIC
    // time of the program's start in nanoseconds, the time to that paint and
    // the CPU used by then are printed first.
    AfterFirstPaint quitAfterPaint([] {
      orx::ReportFirstPaint();
      QCoreApplication::quit();
    });
    if (qEnvironmentVariableIsSet("ORX_EDITOR_QUIT_AFTER_FIRST_PAINT")) frame.installEventFilter(&quitAfterPaint);
    status = QApplication::exec();
    app.SetLoadProblemListener(nullptr);
    prompt.SetParent(nullptr);
  }
  readAhead.Finish();
  app.Shutdown(host);
  return status;
}
