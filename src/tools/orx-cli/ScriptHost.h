#pragma once
// The canvas host of a scripted run: there is no window, so invalidation,
// cursors and drag feedback are dropped, while the mouse capture and the
// keyboard focus are kept as state because the canvas logic reads them back.
// Every message the editor would show in a box is printed as one line
// "message: TEXT", its line breaks written as a literal "\n" so that one
// message is always one line of the transcript.
#include <iosfwd>
#include <string>

#include "base/Observers.h"
#include "editor/CanvasHost.h"

namespace orx::cli {

class ScriptHost : public CanvasHost, public Prompt {
 public:
  explicit ScriptHost(std::ostream& out) : m_out(out) {}

  void InvalidateRect(const Rect&, bool) override {}
  void InvalidateClient(bool) override {}
  void CaptureMouse() override { m_captured = true; }
  void ReleaseMouse() override { m_captured = false; }
  bool HasCapture() const override { return m_captured; }
  void SetCursor(CanvasCursor) override {}
  void DrawFeedback(const std::function<void(Painter&)>&) override {}
  void DrawFocusRect(const Rect&) override {}
  // Clicking the canvas gives it the keyboard focus, which decides where
  // Cut, Copy and Paste act next.
  void TakeFocus() override { m_canvasFocus = true; }
  void ShowPopupMenu(int, Point) override {}
  void ShowPropertyPane(int) override {}
  void ClosePropertyPane() override {}
  void ShowTagPosition(const CTag&) override {}
  // Shared by the canvas and the document's message boxes.
  void ShowMessage(const std::string& text) override;
  // A question is printed with the answer the script chose with `answer`
  // (yes until it says otherwise).
  bool AskYesNo(const std::string& text) override;
  void SetAnswer(bool yes) { m_answer = yes; }

  bool CanvasHasFocus() const { return m_canvasFocus; }
  void SetCanvasFocus(bool canvas) { m_canvasFocus = canvas; }

  // The one-line form of a message text.
  static std::string OneLine(const std::string& text);

 private:
  std::ostream& m_out;
  bool m_captured = false;
  bool m_canvasFocus = true;
  bool m_answer = true;
};

}  // namespace orx::cli
