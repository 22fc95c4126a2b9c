#pragma once
// What every GUI test needs: a private copy of the installation (so a test
// never changes the build's INI files or recent-file list) and a prompt that
// records every message instead of blocking in a modal box.
#include <QByteArray>
#include <QTemporaryDir>
#include <deque>
#include <string>
#include <vector>

#include "common/GuiPrompt.h"

namespace orx::test {

class TestInstallation {
 public:
  // Copies the files beside the built programs into a temporary folder, and
  // points the user's settings (XDG_CONFIG_HOME) at a folder inside it for
  // as long as the installation lives.
  TestInstallation();
  ~TestInstallation();
  TestInstallation(const TestInstallation&) = delete;
  TestInstallation& operator=(const TestInstallation&) = delete;
  bool ok() const { return m_ok; }
  std::string Dir() const;  // without a trailing slash
  std::string Path(const std::string& relative) const;
  // The user's settings file of that name (APP.INI, ORX-Editor.conf, ...).
  std::string UserPath(const std::string& name) const;

 private:
  QTemporaryDir m_dir;
  bool m_ok = false;
  QByteArray m_oldConfigHome;
  bool m_hadConfigHome = false;
};

class RecordingPrompt : public GuiPrompt {
 public:
  struct Box {
    std::string text;
    std::string caption;
    Icon icon = kIconNone;
  };

  void ShowMessage(const std::string& text) override { boxes.push_back({text, {}, kIconNone}); }
  void ShowBox(const std::string& text, const std::string& caption, Icon icon) override {
    boxes.push_back({text, caption, icon});
  }
  // Questions take the queued answers in order, then `defaultAnswer`.
  bool AskYesNo(const std::string& text) override;
  Answer AskYesNoCancel(const std::string& text) override;

  std::vector<std::string> Texts() const;
  void Clear() { boxes.clear(); questions.clear(); }

  std::vector<Box> boxes;
  std::vector<std::string> questions;
  std::deque<Answer> answers;
  Answer defaultAnswer = kYes;

 private:
  Answer Next();
};

}  // namespace orx::test
