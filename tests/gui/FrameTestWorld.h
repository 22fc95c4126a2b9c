#pragma once
// One editor per test: a private installation, the application objects, the
// document and the main window with a recording prompt and the real
// clipboard. Modal dialogs and file choosers are answered by the test.
#include <QDialog>
#include <QFile>
#include <QStandardPaths>
#include <filesystem>
#include <memory>

#include "GuiTestSupport.h"
#include "app/AppContext.h"
#include "app/CMainFrame.h"
#include "app/COrbisView.h"
#include "common/QtClipboardHost.h"
#include "project/COrbisDoc.h"

namespace orx::test {

struct FrameWorld {
  TestInstallation install;
  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  QtClipboardHost clipboard;
  std::unique_ptr<COrbisDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  // What the next Open / Save As chooser returns.
  QString nextPath;
  // Fills in and closes each modal dialog; Rejected when unset.
  std::function<int(QDialog&)> dialogs;

  // `settingsFrom`: a user settings folder (an earlier world's
  // install.UserPath("")) whose files this world starts with, as a program
  // started again by the same user would.
  explicit FrameWorld(const std::string& settingsFrom = {}) {
    QStandardPaths::setTestModeEnabled(true);
    if (!settingsFrom.empty()) {
      std::error_code ec;
      std::filesystem::create_directories(install.UserPath(""), ec);
      std::filesystem::copy(settingsFrom, install.UserPath(""),
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                            ec);
    }
    started = install.ok() && app.Startup(host, install.Dir());
    doc = std::make_unique<COrbisDoc>(app);
    frame = std::make_unique<CMainFrame>(app, *doc, prompt, clipboard);
    frame->SetPathAsker([this](bool, const QString&) { return nextPath; });
    frame->SetDialogRunner([this](QDialog& d) { return dialogs ? dialogs(d) : int(QDialog::Rejected); });
  }
  ~FrameWorld() {
    frame.reset();
    doc.reset();
    app.Shutdown(host);
  }

  COrbisView& View() const { return *frame->View(); }
  QString SamplePath() const { return QString::fromStdString(install.Path("samples/Sample.OEP")); }
  // Opens the bundled sample; the project shown before (if any) is dropped.
  bool OpenSample() {
    prompt.answers.push_back(GuiPrompt::kNo);
    const bool ok = frame->OpenProject(SamplePath());
    prompt.answers.clear();
    return ok;
  }
  static QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  bool started = false;
};

}  // namespace orx::test
