/*
 * Backs the GUI tests with a private installation and a scripted prompt. TestInstallation saves
 * the XDG_CONFIG_HOME setting, points it into its temporary folder and copies the runtime folder
 * there, skipping owner-executable files; its destructor puts the old setting back.
 * RecordingPrompt logs each question and answers it from its queue, then with defaultAnswer.
 */
#include "GuiTestSupport.h"

#include <filesystem>

namespace orx::test {

namespace fs = std::filesystem;

// The old value is saved first, along with whether it was set at all, so the destructor can tell
// an unset variable from an empty one.
TestInstallation::TestInstallation() {
  m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
  // Even a failed copy never lets a test near the real settings.
  qputenv("XDG_CONFIG_HOME", m_dir.isValid() ? QByteArray::fromStdString(Dir() + "/config")
                                             : QByteArray("/nonexistent/orx-test-config"));
  if (!m_dir.isValid()) return;
  std::error_code ec;
  const fs::path from(ORX_RUNTIME_DIR);
  const fs::path to(m_dir.path().toStdString());
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    // The programs themselves stay behind; everything else is the installation.
    if (entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
      continue;
    fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::recursive, ec);
    // The first copy error stops the copy and leaves m_ok false, so ok() reports the installation
    // as unusable.
    if (ec) return;
  }
  m_ok = true;
}

TestInstallation::~TestInstallation() {
  if (m_hadConfigHome)
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
  else
    qunsetenv("XDG_CONFIG_HOME");
}

std::string TestInstallation::UserPath(const std::string& name) const { return Dir() + "/config/orx-editor/" + name; }

std::string TestInstallation::Dir() const { return m_dir.path().toStdString(); }
std::string TestInstallation::Path(const std::string& relative) const { return Dir() + "/" + relative; }

// Each queued answer is used once, front first; once the queue is empty every question gets
// defaultAnswer.
GuiPrompt::Answer RecordingPrompt::Next() {
  if (answers.empty()) return defaultAnswer;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

bool RecordingPrompt::AskYesNo(const std::string& text) {
  questions.push_back(text);
  return Next() == kYes;
}

GuiPrompt::Answer RecordingPrompt::AskYesNoCancel(const std::string& text) {
  questions.push_back(text);
  return Next();
}

std::vector<std::string> RecordingPrompt::Texts() const {
  std::vector<std::string> out;
  for (const auto& b : boxes) out.push_back(b.text);
  return out;
}

}  // namespace orx::test
