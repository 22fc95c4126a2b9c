#pragma once
// The small interfaces through which core reaches the window side. The GUI
// implements them; tests use recording fakes; the CLI prints.
#include <string>

namespace orx {

// Area usage for the status-bar gauges (area 0 screen, 1 string, 2 image).
class UsageObserver {
 public:
  virtual ~UsageObserver() = default;
  virtual void OnAreaUsage(int area, unsigned bytes) = 0;
};

enum UsageArea : int { kUsageScreen = 0, kUsageString = 1, kUsageImage = 2 };

// Message boxes.
class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual bool AskYesNo(const std::string& text) = 0;
};

// A prompt that shows nothing and answers yes; for headless callers that have
// already decided.
class SilentPrompt : public Prompt {
 public:
  void ShowMessage(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return true; }
};

}  // namespace orx
