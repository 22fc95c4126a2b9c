#pragma once
// A private installation (INI files, pictures, Protocols/) copied from the
// build's runtime folder, an application started on it and a document.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../base/ScopedEnv.h"
#include "app/AppContext.h"
#include "base/Observers.h"
#include "project/COrbisDoc.h"

namespace orx::test {

class RecordingPrompt : public Prompt {
 public:
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  bool answer = true;
};

class ProjectWorld {
 public:
  ProjectWorld() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orx-project-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_dir = pattern;
    // The user's settings of this world only: what one test writes never
    // reaches another, nor the real configuration folder.
    m_configHome = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", (m_dir + "/config").c_str());
    const fs::path runtime = ORX_RUNTIME_DIR;
    for (const char* name : {"APP.INI", "GUI.INI", "PLC.INI"})
      fs::copy_file(runtime / name, fs::path(m_dir) / name);
    for (const char* name : {"images", "Protocols"})
      fs::copy(runtime / name, fs::path(m_dir) / name, fs::copy_options::recursive);
  }
  ~ProjectWorld() {
    doc.reset();
    if (started) app.Shutdown(host);
    m_configHome.reset();
    std::error_code ec;
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
  }

  // Starts the application and creates the document (after any INI edits).
  void Start() {
    started = app.Startup(host, m_dir);
    doc = std::make_unique<COrbisDoc>(app);
    doc->SetPrompt(&prompt);
  }

  // A new project as File New makes it after start-up.
  void NewProject() {
    doc->OnNewDocument(nullptr);
    doc->SetInitialised(true);
    NewProjectData data;
    data.path = File("new.oep");
    data.port = doc->Port();
    data.channels = doc->Settings().channels;
    doc->OnNewDocument(&data);
  }

  const std::string& Dir() const { return m_dir; }
  std::string File(const std::string& name) const { return m_dir + "/" + name; }
  // The user's file of that name, which every settings write changes.
  std::string UserFile(const std::string& name) const { return m_dir + "/config/orx-editor/" + name; }

  AppHost host;
  AppContext app;
  RecordingPrompt prompt;
  std::unique_ptr<COrbisDoc> doc;
  bool started = false;

 private:
  std::string m_dir;
  std::unique_ptr<ScopedEnv> m_configHome;
};

}  // namespace orx::test
