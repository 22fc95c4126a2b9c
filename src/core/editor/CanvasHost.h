#pragma once
// The window operations the canvas and its tools need. The GUI's canvas
// widget implements them; tests drive the whole mouse and keyboard logic
// against a recording fake. Coordinates are editor units in the canvas's
// client area.
#include <functional>
#include <string>

#include "tags/Geometry.h"
#include "tags/TagKind.h"

namespace orx {

class CTag;
class Painter;

// The cursors the canvas shows. The values 0 to 14 are the tag tools'
// cursors, one per TagKind, so a kind converts directly.
enum CanvasCursor : int {
  kCursorArrow = 100,
  kCursorMove,       // four-way arrow over a tag that can be dragged
  kCursorSizeNWSE,   // the four handle sizing cursors
  kCursorSizeNS,
  kCursorSizeNESW,
  kCursorSizeWE,
};

inline constexpr CanvasCursor ToolCursor(TagKind kind) { return static_cast<CanvasCursor>(kind); }
inline constexpr CanvasCursor SizingCursor(HandleCursor c) {
  switch (c) {
    case HandleCursor::kSizeNWSE: return kCursorSizeNWSE;
    case HandleCursor::kSizeNS: return kCursorSizeNS;
    case HandleCursor::kSizeNESW: return kCursorSizeNESW;
    case HandleCursor::kSizeWE: return kCursorSizeWE;
  }
  return kCursorArrow;
}

// Key flags of a mouse event.
enum KeyFlags : unsigned {
  kFlagShift = 0x04,
  kFlagCtrl = 0x08,
};

// The keys the canvas reacts to; everything else is kKeyOther.
enum class CanvasKey { kLeft, kUp, kRight, kDown, kEscape, kDelete, kOther };

// The popup menu of the canvas (its first submenu is shown).
inline constexpr int kCanvasPopupMenu = 103;
// The property pane of the screen itself, as opposed to a tag kind's.
inline constexpr int kScreenPropertyPane = 100;

class CanvasHost {
 public:
  virtual ~CanvasHost() = default;

  // Schedules a repaint of part or all of the client. Without erasing the
  // background is left as it is, which is how the canvas avoids flicker.
  virtual void InvalidateRect(const Rect& rect, bool erase) = 0;
  virtual void InvalidateClient(bool erase) = 0;

  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  // Whether the canvas holds the mouse capture right now: the toolkit may
  // have taken it away (another window popped up) in the middle of a drag.
  virtual bool HasCapture() const = 0;

  virtual void SetCursor(CanvasCursor cursor) = 0;

  // Drag feedback drawn straight onto the window: `draw` gets a painter in
  // inverting mode with a hollow brush, so drawing the same figure twice
  // erases it and nothing needs repainting while the mouse moves.
  virtual void DrawFeedback(const std::function<void(Painter&)>& draw) = 0;
  // The toolkit's dotted focus rectangle, also inverting.
  virtual void DrawFocusRect(const Rect& rect) = 0;

  virtual void TakeFocus() = 0;
  // Shows the first submenu of `menuId` at a client point; its commands go
  // to the main window.
  virtual void ShowPopupMenu(int menuId, Point point) = 0;
  // Switches the property pane: a TagKind, or kScreenPropertyPane.
  virtual void ShowPropertyPane(int kind) = 0;
  virtual void ClosePropertyPane() = 0;
  // The open pane of the tag's kind shows the tag's new X and Y.
  virtual void ShowTagPosition(const CTag& tag) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace orx
