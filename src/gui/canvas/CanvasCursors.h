#pragma once
// The mouse cursors of the canvas: one per tag tool, drawn as pictures
// beside the program, and the toolkit's own arrow, four-way and sizing
// cursors. A tool picture that is missing or unreadable falls back to a
// standard cursor (a cross for the drag-out tools, the arrow otherwise), so
// a damaged installation costs only the look of the cursor.
#include <QCursor>
#include <array>
#include <string>

#include "editor/CanvasHost.h"
#include "tags/CScreenData.h"
#include "tags/TagKind.h"

namespace orx {

class CanvasCursors {
 public:
  // The hot spot of every tool picture (they are 32 x 32).
  static constexpr int kHotSpot = 15;

  // Each tool's picture is images/Cursors/tool_<k>.png in the program
  // directory, read the first time its cursor is asked for (the window's
  // first paint needs none of them).
  explicit CanvasCursors(std::string programDir);

  QCursor Cursor(CanvasCursor which) const;
  // Whether the tool's own picture was found (false: a standard cursor).
  bool HasToolPicture(int kind) const;

 private:
  void EnsureTool(size_t kind) const;

  std::string m_programDir;
  mutable std::array<QCursor, kTagKindCount> m_tools;
  mutable std::array<bool, kTagKindCount> m_read{};    // the picture was looked for
  mutable std::array<bool, kTagKindCount> m_loaded{};  // and found
};

}  // namespace orx
