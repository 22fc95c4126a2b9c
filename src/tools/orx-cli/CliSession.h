#pragma once
// The application and document a command works on, started as the editor
// starts them; what the program had to go without is told on stderr.
#include <cstdio>
#include <memory>
#include <string>

#include "CliCommands.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"

namespace orx::cli {

// Messages the editor would show in a box go to standard error.
class StderrPrompt : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool AskYesNo(const std::string& text) override {
    std::fprintf(stderr, "%s (yes)\n", text.c_str());
    return true;
  }
};

struct Session {
  AppHost host;
  AppContext app;
  StderrPrompt prompt;
  std::unique_ptr<COrbisDoc> doc;

  Session() {
    app.Startup(host);
    // A settings file that cannot be written is told once, on stderr.
    app.SettingsWrites().SetListener(
        [](const std::string& text) { std::fprintf(stderr, "orx-cli: %s\n", text.c_str()); });
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
  }
  ~Session() {
    ReportLoadProblems(app);
    doc.reset();
    app.Shutdown(host);
  }

  // Opens the project; what the program had to go without (including the
  // drivers the project names) is told before the command's own output.
  FileCheck Open(const std::string& path) {
    FileCheck check = doc->Open(path);
    ReportLoadProblems(app);
    return check;
  }
};

}  // namespace orx::cli
