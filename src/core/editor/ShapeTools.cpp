// The drag-out tools: Rect, Line and Circle.
#include <algorithm>

#include "editor/EditTools.h"
#include "tags/CCircleTag.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/Painter.h"

namespace orx {

// ---- CDragShapeTool ----

Point CDragShapeTool::KeepOnDisplay(Point p) const {
  // A shape's far corner is an excluded edge, so it may lie on the
  // display's right or bottom edge itself.
  return {std::clamp(p.x, 0, kCanvasWidth), std::clamp(p.y, 0, kCanvasHeight)};
}

// OnMouseMove repeats the draw at the last point before drawing at the new one. It relies on a
// repeated draw removing the earlier outline.
void CDragShapeTool::ToggleRubber(CSCREEN& canvas, Point to) const {
  const Point from = canvas.Gesture().down;
  const Point end = KeepOnDisplay(to);
  canvas.Host().DrawFeedback([&](Painter& painter) { DrawRubber(painter, from, end); });
}

// The base call comes first because ToggleRubber reads the press point from the gesture state.
void CDragShapeTool::OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) {
  if (!InsideArea(p)) return;
  CEditTool::OnLButtonDown(canvas, flags, p);
  ToggleRubber(canvas, p);
}

// Snap is switched off on every move. The rubber shape follows the mouse only while it is
// captured.
void CDragShapeTool::OnMouseMove(CSCREEN& canvas, unsigned /*flags*/, Point p) {
  canvas.SelectTool().SetSnap(false);
  if (canvas.Host().HasCapture()) {
    ToggleRubber(canvas, canvas.Gesture().last);
    ToggleRubber(canvas, p);
    canvas.Gesture().last = p;
  }
  canvas.Host().SetCursor(ToolCursor(m_kind));
}

// Without capture no drag was started, so there is nothing to erase or create.
void CDragShapeTool::OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) {
  CanvasHost& host = canvas.Host();
  if (!host.HasCapture()) return;
  const GestureState& g = canvas.Gesture();
  // The rubber shape shows the last reported point; it goes in every case,
  // also when the drag ends where it began.
  ToggleRubber(canvas, g.last);
  const Point from = g.down;
  const Point to = KeepOnDisplay(p);
  CScreenData* screen = canvas.GetScreen();
  // The unclamped point is compared with the press point, while MakesTag and Shape get the clamped
  // one. A tag that Shape rejects is removed, so a failed drag leaves no tag behind.
  if (screen && !(p == from) && MakesTag(from, to)) {
    CTag* tag = nullptr;
    const int result = screen->AddTag(m_kind, false, &tag);
    if (result != CScreenData::kAdded || !tag) {
      ReportAddFailure(canvas, result);
    } else if (!Shape(*tag, from, to)) {
      screen->RemoveTag(tag);
    } else {
      canvas.Select(tag, false);
      canvas.ShowTagPosition(tag);
    }
  }
  CEditTool::OnLButtonUp(canvas, flags, p);
}

// Erases the rubber shape at its last point before the mouse is released.
void CDragShapeTool::OnCancel(CSCREEN& canvas) {
  if (canvas.Host().HasCapture()) {
    ToggleRubber(canvas, canvas.Gesture().last);
    canvas.Host().ReleaseMouse();
  }
  CEditTool::OnCancel(canvas);
}

// ---- CRectTool ----

Rect CRectTool::DragRect(Point from, Point to) { return Rect{from.x, from.y, to.x, to.y}.Normalized(); }

void CRectTool::DrawRubber(Painter& painter, Point from, Point to) const { painter.DrawRectangle(DragRect(from, to)); }

// The width is divided by kZoom, which rounds down, so a drag narrower or shorter than kZoom
// pixels makes no tag.
bool CRectTool::MakesTag(Point from, Point to) const {
  const Rect r = DragRect(from, to);
  return r.Width() / kZoom >= 1 && r.Height() / kZoom >= 1;
}

bool CRectTool::Shape(CTag& tag, Point from, Point to) const {
  auto* rect = dynamic_cast<CRectTag*>(&tag);
  if (!rect) return false;
  const Rect r = DragRect(from, to);
  if (!rect->SetWidth(r.Width() / kZoom) || !rect->SetHeight(r.Height() / kZoom)) return false;
  rect->SetPanelPos(r.left / kZoom, r.top / kZoom);
  return true;
}

// ---- CLineTool ----

void CLineTool::DrawRubber(Painter& painter, Point from, Point to) const { painter.DrawLine(from, to); }

// An end point is a dot of its own, so it stays on the last dot of the
// display rather than on the edge past it.
Point CLineTool::KeepOnDisplay(Point p) const {
  // Clamped to width minus one and height minus one.
  return {std::clamp(p.x, 0, kCanvasWidth - 1), std::clamp(p.y, 0, kCanvasHeight - 1)};
}

// A line whose two ends fall in the same panel dot is refused.
bool CLineTool::MakesTag(Point from, Point to) const {
  return !(from.x / kZoom == to.x / kZoom && from.y / kZoom == to.y / kZoom);
}

bool CLineTool::Shape(CTag& tag, Point from, Point to) const {
  auto* line = dynamic_cast<CLineTag*>(&tag);
  return line && line->SetPoints(from.x / kZoom, from.y / kZoom, to.x / kZoom, to.y / kZoom);
}

// ---- CCircleTool ----

Rect CCircleTool::DragSquare(Point from, Point to) {
  // The side is the larger of width and height, cut so the square stays on the display from its
  // top-left corner. With its left edge 10 pixels from the right edge, a 40 by 20 drag gives a
  // side of 10.
  Rect r = Rect{from.x, from.y, to.x, to.y}.Normalized();
  int side = std::max(r.Width(), r.Height());
  side = std::min({side, kCanvasWidth - r.left, kCanvasHeight - r.top});
  side = std::max(side, 0);
  r.right = r.left + side;
  r.bottom = r.top + side;
  return r;
}

void CCircleTool::DrawRubber(Painter& painter, Point from, Point to) const { painter.DrawEllipse(DragSquare(from, to)); }

// The radius in panel dots is half the side divided by kZoom, rounded down.
bool CCircleTool::MakesTag(Point from, Point to) const {
  return DragSquare(from, to).Width() / (2 * kZoom) >= CCircleTag::kMinRadius;
}

bool CCircleTool::Shape(CTag& tag, Point from, Point to) const {
  auto* circle = dynamic_cast<CCircleTag*>(&tag);
  if (!circle) return false;
  const Rect r = DragSquare(from, to);
  // The radius is capped at kMaxRadius before SetRadius, so a large drag gives the largest circle
  // rather than a refusal.
  if (!circle->SetRadius(std::min(r.Width() / (2 * kZoom), static_cast<int>(CCircleTag::kMaxRadius)))) return false;
  circle->SetPanelPos(r.left / kZoom, r.top / kZoom);
  return true;
}

}  // namespace orx
