/*
 * Runs the mouse gestures of the selection and placement tools on the canvas's one shared
 * GestureState. Button-down records the down point and a drag mode, then captures the mouse. Each
 * captured move erases the inverting feedback drawn for g.last and draws it again for the new
 * point. Button-up erases the last feedback, applies it (select within the band, move the
 * selection, or move a handle) and releases the capture. Cancel erases the feedback and clears the
 * drag mode. The placement tool adds its tag on button-down and hands moves and button-up to the
 * select tool with snap off.
 */
#include "editor/EditTools.h"

#include <algorithm>

#include "tags/Painter.h"

namespace orx {

namespace {

// Handle drags land on whole panel dots, rounding away from the origin's
// left/top side: (v + 1) / 2 * 2 with division toward zero.
int RoundUpEven(int v) { return (v + 1) / 2 * 2; }
// Moves land on whole panel dots, rounding down (an odd -3 becomes -4).
int RoundDownEven(int v) { return v - (v & 1); }

Rect FocusRect(Point a, Point b) { return Rect{a.x, a.y, b.x, b.y}.Normalized(); }

// Null unless exactly one tag is selected; no screen or a multiple selection also give null, so
// handle resizing and the per-kind property pane apply only to a single tag.
CTag* OnlySelected(const CSCREEN& canvas) {
  const CScreenData* screen = canvas.GetScreen();
  if (!screen || screen->Selection().size() != 1) return nullptr;
  return screen->Selection().front();
}

}  // namespace

// ---- CEditTool ----

void CEditTool::OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) {
  // Capturing keeps moves and the button-up coming to this tool even after the mouse leaves the
  // canvas; both down and last start at p.
  canvas.Host().CaptureMouse();
  GestureState& g = canvas.Gesture();
  g.downFlags = flags;
  g.down = p;
  g.last = p;
}

void CEditTool::OnLButtonUp(CSCREEN& canvas, unsigned /*flags*/, Point /*p*/) { canvas.Host().ReleaseMouse(); }

void CEditTool::OnMouseMove(CSCREEN& canvas, unsigned /*flags*/, Point p) {
  canvas.Gesture().last = p;
  canvas.Host().SetCursor(kCursorArrow);
}

void CEditTool::OnCancel(CSCREEN& canvas) { canvas.SetToolCode(kToolSelection); }

void CEditTool::ReportAddFailure(CSCREEN& canvas, int result) { canvas.ReportAddFailure(result); }

// ---- CSelectTool ----

Point CSelectTool::MoveOffset(const CSCREEN& canvas, Point p) const {
  // Without snap the offset is the mouse travel since button-down: down (10,10) and p (17,12) give
  // (7,2). With snap it is whatever puts the top-left of the selection's union onto the point
  // SnapDragOrigin returns.
  const GestureState& g = canvas.Gesture();
  if (!Snap()) return {p.x - g.down.x, p.y - g.down.y};
  const Rect u = canvas.SelectionUnion();
  const Point origin = canvas.SnapDragOrigin(p, g.down);
  return {origin.x - u.left, origin.y - u.top};
}

void CSelectTool::OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) {
  GestureState& g = canvas.Gesture();
  CScreenData* screen = canvas.GetScreen();
  if (!screen) return;
  const bool shift = (flags & kFlagShift) != 0;
  const bool ctrl = (flags & kFlagCtrl) != 0;
  g.dragMode = DragMode::kNone;

  // A handle of the single selected tag takes precedence over a move. HitTest gives a positive
  // handle number, 0 for the tag's body and a negative value for a miss.
  if (CTag* only = OnlySelected(canvas)) {
    const int handle = only->HitTest(p, true);
    if (handle > 0) {
      g.dragMode = DragMode::kResize;
      g.dragHandle = handle;
      canvas.Host().DrawFeedback([&](Painter& painter) { only->DrawResizeBand(painter, handle, p); });
    }
  }

  if (g.dragMode == DragMode::kNone) {
    if (CTag* hit = canvas.TagAt(p)) {
      g.dragMode = DragMode::kMove;
      if (!canvas.IsSelected(hit))
        canvas.Select(hit, shift);
      else if (shift)
        canvas.Deselect(hit);
      // When the Ctrl clone fails, OnCancel runs and the function returns before the base call, so
      // the mouse is never captured.
      if (ctrl && !canvas.CloneSelection()) {
        // The duplicate would not fit; the gesture ends here, before any
        // capture, and the screen stays as it was.
        g.dragMode = DragMode::kNone;
        OnCancel(canvas);
        return;
      }
      // Outlines are drawn inverting: drawing the same offset a second time erases them, and the
      // moves and the button-up rely on that.
      canvas.DrawDragOutlines(0, 0);
      if (CTag* only = OnlySelected(canvas)) canvas.Host().ShowPropertyPane(only->Kind());
    } else {
      // A click on empty space clears the selection unless Shift is held, and starts a zero-size
      // band that the first move erases.
      if (!shift) canvas.Select(nullptr, false);
      g.dragMode = DragMode::kRubberBand;
      canvas.Host().DrawFocusRect(FocusRect(p, p));
      canvas.Host().ShowPropertyPane(kScreenPropertyPane);
    }
  }

  g.last = p;
  CEditTool::OnLButtonDown(canvas, flags, p);
}

void CSelectTool::OnMouseMove(CSCREEN& canvas, unsigned flags, Point p) {
  GestureState& g = canvas.Gesture();
  CScreenData* screen = canvas.GetScreen();
  CanvasHost& host = canvas.Host();

  // With no capture there is no gesture, so only the cursor changes: sizing over a handle, move
  // over any tag, otherwise the arrow.
  if (!host.HasCapture()) {
    if (canvas.ToolCode() != kToolSelection || !screen) return;
    if (CTag* only = OnlySelected(canvas)) {
      const int handle = only->HitTest(p, true);
      if (handle > 0) {
        host.SetCursor(SizingCursor(only->GetHandleCursor(handle)));
        return;
      }
    }
    for (CTag* tag : screen->Tags()) {
      if (tag->HitTest(p, true) >= 0) {
        host.SetCursor(kCursorMove);
        return;
      }
    }
    CEditTool::OnMouseMove(canvas, flags, p);
    return;
  }

  if (screen) {
    // Each case erases what was drawn at g.last before drawing at p. g.last is updated only after
    // the switch, so the erase always matches what is on screen.
    switch (g.dragMode) {
      case DragMode::kRubberBand:
        host.DrawFocusRect(FocusRect(g.down, g.last));
        host.DrawFocusRect(FocusRect(g.down, p));
        break;
      case DragMode::kMove: {
        const Point before = MoveOffset(canvas, g.last);
        const Point after = MoveOffset(canvas, p);
        canvas.DrawDragOutlines(before.x, before.y);
        canvas.DrawDragOutlines(after.x, after.y);
        break;
      }
      case DragMode::kResize:
        if (CTag* only = OnlySelected(canvas)) {
          const Point last = g.last;
          const int handle = g.dragHandle;
          host.DrawFeedback([&](Painter& painter) {
            only->DrawResizeBand(painter, handle, last);
            only->DrawResizeBand(painter, handle, p);
          });
        }
        break;
      case DragMode::kNone:
        break;
    }
  }
  g.last = p;
  // A delegating tool such as placement keeps the cursor it set itself.
  if (canvas.ToolCode() == kToolSelection) CEditTool::OnMouseMove(canvas, flags, p);
}

void CSelectTool::OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) {
  CanvasHost& host = canvas.Host();
  if (!host.HasCapture()) return;
  GestureState& g = canvas.Gesture();
  if (canvas.GetScreen()) {
    switch (g.dragMode) {
      case DragMode::kRubberBand:
        host.DrawFocusRect(FocusRect(g.down, g.last));
        canvas.SelectWithinRect(FocusRect(g.down, g.last), true);
        break;
      case DragMode::kMove: {
        const Point offset = MoveOffset(canvas, g.last);
        canvas.DrawDragOutlines(offset.x, offset.y);
        // The outlines follow the raw offset, but the move lands on even dots: an offset of (7,-3)
        // moves the selection by (6,-4).
        canvas.MoveSelection(RoundDownEven(offset.x), RoundDownEven(offset.y));
        break;
      }
      case DragMode::kResize:
        if (CTag* only = OnlySelected(canvas)) {
          const Point last = g.last;
          const int handle = g.dragHandle;
          host.DrawFeedback([&](Painter& painter) { only->DrawResizeBand(painter, handle, last); });
          // The handle lands on even dots rounded up: (13,-3) becomes (14,-2).
          only->MoveHandleTo(handle, {RoundUpEven(last.x), RoundUpEven(last.y)});
        }
        break;
      case DragMode::kNone:
        break;
    }
  }
  CEditTool::OnLButtonUp(canvas, flags, p);
}

void CSelectTool::OnCancel(CSCREEN& canvas) {
  CanvasHost& host = canvas.Host();
  GestureState& g = canvas.Gesture();
  // Only a captured gesture has feedback on screen, and drawing it once more erases it.
  if (host.HasCapture()) {
    if (canvas.GetScreen()) {
      switch (g.dragMode) {
        case DragMode::kRubberBand:
          host.DrawFocusRect(FocusRect(g.down, g.last));
          break;
        case DragMode::kMove: {
          const Point offset = MoveOffset(canvas, g.last);
          canvas.DrawDragOutlines(offset.x, offset.y);
          break;
        }
        case DragMode::kResize:
          if (CTag* only = OnlySelected(canvas)) {
            const Point last = g.last;
            const int handle = g.dragHandle;
            host.DrawFeedback([&](Painter& painter) { only->DrawResizeBand(painter, handle, last); });
          }
          break;
        case DragMode::kNone:
          break;
      }
    }
    host.ReleaseMouse();
  }
  // The feedback is gone; a later button-up must not act on this gesture.
  g.dragMode = DragMode::kNone;
  CEditTool::OnCancel(canvas);
}

// ---- CPlaceTool ----

void CPlaceTool::OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) {
  GestureState& g = canvas.Gesture();
  // The base call comes first, so the capture and the down point hold even when the click is
  // outside the area or the add fails. The button-up then releases the capture through the select
  // tool.
  CEditTool::OnLButtonDown(canvas, flags, p);
  // A placement draws no drag feedback, so the rest of this gesture must not
  // run a move, rubber band or resize left over from an earlier selection
  // gesture: its inverting erase would paint stray outlines and its button-up
  // would move or resize the tag just placed.
  g.dragMode = DragMode::kNone;
  CScreenData* screen = canvas.GetScreen();
  // InsideArea also accepts points on the right and bottom edges.
  if (!screen || !InsideArea(p)) return;

  CTag* tag = nullptr;
  const int result = screen->AddTag(m_kind, false, &tag);
  // On a refused add the failure is reported and the tool cancelled, so no tag is positioned.
  if (result != CScreenData::kAdded || !tag) {
    ReportAddFailure(canvas, result);
    canvas.CancelTool();
    return;
  }
  // The first SetPanelPos lets EditorRect report the tag's size at the click. A click at x=301
  // starts at 300; if 300+w passes kCanvasWidth the tag moves to kCanvasWidth−w, is then floored
  // at 0 and rounded down to even.
  int x = RoundDownEven(p.x), y = RoundDownEven(p.y);
  tag->SetPanelPos(x / kZoom, y / kZoom);
  const int w = tag->EditorRect().Width(), h = tag->EditorRect().Height();
  if (x + w > kCanvasWidth) x = kCanvasWidth - w;
  if (y + h > kCanvasHeight) y = kCanvasHeight - h;
  // A tag larger than the display keeps its left/top edge on the display.
  x = RoundDownEven(std::max(x, 0));
  y = RoundDownEven(std::max(y, 0));
  tag->SetPanelPos(x / kZoom, y / kZoom);
  canvas.Select(tag, false);
  canvas.ShowTagPosition(tag);
  g.dragHandle = 0;
  g.last = p;
}

void CPlaceTool::OnMouseMove(CSCREEN& canvas, unsigned flags, Point p) {
  CSelectTool& select = canvas.SelectTool();
  // Snap is turned off so the delegated gesture never snaps. With the drag mode at kNone the
  // select tool only records the point, leaving this tool's cursor in place.
  select.SetSnap(false);
  canvas.Host().SetCursor(ToolCursor(m_kind));
  select.OnMouseMove(canvas, flags, p);
}

void CPlaceTool::OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) {
  CSelectTool& select = canvas.SelectTool();
  select.SetSnap(false);
  select.OnLButtonUp(canvas, flags, p);
}

}  // namespace orx
