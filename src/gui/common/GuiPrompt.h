#pragma once
// Every message box of the editor goes through a GuiPrompt handed to the
// window that shows it, so tests answer questions and read the texts without
// a modal box blocking the event loop.
#include <string>

#include "base/Observers.h"

class QWidget;

namespace orx {

class GuiPrompt : public Prompt {
 public:
  enum Answer { kYes, kNo, kCancel };
  enum Icon { kIconNone, kIconInformation, kIconWarning, kIconError, kIconQuestion };

  // A plain message with an OK button (Prompt::ShowMessage) or with a caption
  // and an icon.
  virtual void ShowBox(const std::string& text, const std::string& caption, Icon icon) = 0;
  // Yes, No and Cancel, as when a modified project is about to be replaced.
  virtual Answer AskYesNoCancel(const std::string& text) = 0;
};

// The real boxes, parented to the given window (the main frame).
class QtPrompt : public GuiPrompt {
 public:
  explicit QtPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  void ShowBox(const std::string& text, const std::string& caption, Icon icon) override;
  Answer AskYesNoCancel(const std::string& text) override;

 private:
  QWidget* m_parent;
};

}  // namespace orx
