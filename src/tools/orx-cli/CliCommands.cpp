#include "CliCommands.h"

#include <cstdio>
#include <iostream>

#include "ProjectJson.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"

namespace orx::cli {

namespace {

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
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
  }
  ~Session() {
    doc.reset();
    app.Shutdown(host);
  }
};

void PrintRefusal(const FileCheck& check) {
  std::string message = check.Message();
  if (message.empty()) message = check.reason.empty() ? "cannot read this file" : check.reason;
  std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace

int Validate(const std::string& path) {
  // The same checks as opening: the container, then every area's content.
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.doc->Open(path);
  if (!check.ok()) {
    PrintRefusal(check);
    return 1;
  }
  std::puts("ok");
  return 0;
}

int Info(const std::string& path) {
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.doc->Open(path);
  if (!check.ok()) {
    PrintRefusal(check);
    return 1;
  }
  std::cout << ProjectToJson(*s.doc).dump(2) << "\n";
  return 0;
}

int Resave(const std::string& in, const std::string& out) {
  Session s;
  s.doc->SetPrompt(nullptr);
  FileCheck check = s.doc->Open(in);
  if (!check.ok()) {
    PrintRefusal(check);
    return 1;
  }
  std::string error;
  if (!s.doc->Save(out, &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int NewProject(const std::string& out) {
  Session s;
  s.doc->OnNewDocument(nullptr);  // the start-up project
  s.doc->SetInitialised(true);
  NewProjectData data;
  data.path = out;
  data.port = s.doc->Port();
  data.channels = s.doc->Settings().channels;
  s.doc->OnNewDocument(&data);
  std::string error;
  if (!s.doc->Save(out, &error)) {
    std::fprintf(stderr, "orx-cli: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace orx::cli
