/*
 * Builds each tool's cursor lazily: Cursor and HasToolPicture both go through EnsureTool, which on
 * a kind's first request sets the standard fallback and replaces it when the tool picture loads.
 * m_read records that the look-up happened and m_loaded whether it succeeded. The non-tool cursors
 * are plain Qt shapes made anew on each call.
 */
#include "canvas/CanvasCursors.h"

#include <QPixmap>
#include <QString>
#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/ProgramDir.h"
#include "common/PictureFile.h"

namespace orx {

CanvasCursors::CanvasCursors(std::string programDir) : m_programDir(std::move(programDir)) {}

void CanvasCursors::EnsureTool(size_t k) const {
  // m_read is set before the file is read, so a missing or unreadable picture is looked for only
  // once and later calls keep the fallback.
  if (m_read[k]) return;
  m_read[k] = true;
  const int kind = static_cast<int>(k);
  const bool dragOut = kind == kTagLine || kind == kTagRect || kind == kTagCircle;
  m_tools[k] = QCursor(dragOut ? Qt::CrossCursor : Qt::ArrowCursor);
  const std::string path = JoinProgramPath(m_programDir, Format("\\images\\Cursors\\tool_%d.png", kind));
  const QImage image = LoadPictureFile(path);
  if (image.isNull()) return;
  const QPixmap picture = QPixmap::fromImage(image);
  // A picture too small for the hot spot would put the spot off the
  // cursor; it keeps the spot inside the picture instead.
  const int hx = std::min(kHotSpot, picture.width() - 1);
  const int hy = std::min(kHotSpot, picture.height() - 1);
  m_tools[k] = QCursor(picture, hx, hy);
  m_loaded[k] = true;
}

bool CanvasCursors::HasToolPicture(int kind) const {
  if (kind < 0 || kind >= kTagKindCount) return false;
  EnsureTool(static_cast<size_t>(kind));
  return m_loaded[static_cast<size_t>(kind)];
}

QCursor CanvasCursors::Cursor(CanvasCursor which) const {
  switch (which) {
    case kCursorArrow: return QCursor(Qt::ArrowCursor);
    case kCursorMove: return QCursor(Qt::SizeAllCursor);
    case kCursorSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case kCursorSizeNS: return QCursor(Qt::SizeVerCursor);
    case kCursorSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case kCursorSizeWE: return QCursor(Qt::SizeHorCursor);
    default: break;
  }
  // Any other value is taken as a tool kind; one outside 0 to kTagKindCount - 1 gets the arrow.
  const int kind = static_cast<int>(which);
  if (kind >= 0 && kind < kTagKindCount) {
    EnsureTool(static_cast<size_t>(kind));
    return m_tools[static_cast<size_t>(kind)];
  }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace orx
