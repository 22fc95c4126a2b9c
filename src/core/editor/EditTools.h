#pragma once
// The canvas tools, one object per tool code for the life of the canvas.
// The canvas forwards every button and move event to the tool of the
// current ToolCode; all tools share the canvas's one GestureState.
//
// When each virtual is called:
//   OnLButtonDown  the left button went down on the canvas while a screen is
//                  shown; the canvas has already copied its snap setting in.
//   OnMouseMove    every move over the canvas, captured or not, with or
//                  without a screen.
//   OnLButtonUp    the left button went up (the canvas takes the focus next).
//   OnCancel       Esc or the Selection command: drop any feedback and
//                  return to Selection.
#include "editor/CSCREEN.h"
#include "tags/TagKind.h"

namespace orx {

class CEditTool {
 public:
  explicit CEditTool(int code) : m_code(code) {}
  virtual ~CEditTool() = default;
  CEditTool(const CEditTool&) = delete;
  CEditTool& operator=(const CEditTool&) = delete;

  int Code() const { return m_code; }
  bool Snap() const { return m_snap; }
  void SetSnap(bool snap) { m_snap = snap; }

  // Base behaviour: button-down captures and starts the gesture, button-up
  // releases, a move records the point and shows the arrow, cancel returns
  // to Selection.
  virtual void OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p);
  virtual void OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p);
  virtual void OnMouseMove(CSCREEN& canvas, unsigned flags, Point p);
  virtual void OnCancel(CSCREEN& canvas);

 protected:
  static bool InsideArea(Point p) { return p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight; }
  // Shows the message of a refused AddTag result.
  static void ReportAddFailure(CSCREEN& canvas, int result);

 private:
  int m_code;
  bool m_snap = false;
};

// Selection: click, Shift-click, rubber band, move (optionally snapped),
// resize of a single tag by a handle, Ctrl-drag duplication.
class CSelectTool : public CEditTool {
 public:
  CSelectTool() : CEditTool(kToolSelection) {}

  void OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnMouseMove(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnCancel(CSCREEN& canvas) override;

  // The offset of the drag outlines with the mouse at p.
  Point MoveOffset(const CSCREEN& canvas, Point p) const;
};

// One click places a tag of its kind at its natural size (every kind but
// Rect, Line and Circle).
class CPlaceTool : public CEditTool {
 public:
  explicit CPlaceTool(TagKind kind) : CEditTool(kind), m_kind(kind) {}

  void OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnMouseMove(CSCREEN& canvas, unsigned flags, Point p) override;

 private:
  TagKind m_kind;
};

// The drag-out tools share one gesture (rubber shape from the down point to
// the mouse) and differ only in the shape they show and the tag they make.
class CDragShapeTool : public CEditTool {
 public:
  explicit CDragShapeTool(TagKind kind) : CEditTool(kind), m_kind(kind) {}

  void OnLButtonDown(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnLButtonUp(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnMouseMove(CSCREEN& canvas, unsigned flags, Point p) override;
  void OnCancel(CSCREEN& canvas) override;

 protected:
  // Draws the rubber shape for a drag from `from` to `to` (inverting).
  virtual void DrawRubber(Painter& painter, Point from, Point to) const = 0;
  // Whether a drag from `from` to `to` (already kept on the display) makes
  // a tag at all; a shape of no size is refused before anything is created.
  virtual bool MakesTag(Point from, Point to) const = 0;
  // Gives the new tag its geometry; false when the tag refuses it.
  virtual bool Shape(CTag& tag, Point from, Point to) const = 0;
  // Where the far end of a drag may lie.
  virtual Point KeepOnDisplay(Point p) const;

 private:
  void ToggleRubber(CSCREEN& canvas, Point to) const;
  TagKind m_kind;
};

class CRectTool : public CDragShapeTool {
 public:
  CRectTool() : CDragShapeTool(kTagRect) {}
  // The normalised rectangle of the drag.
  static Rect DragRect(Point from, Point to);

 protected:
  void DrawRubber(Painter& painter, Point from, Point to) const override;
  bool MakesTag(Point from, Point to) const override;
  bool Shape(CTag& tag, Point from, Point to) const override;
};

class CLineTool : public CDragShapeTool {
 public:
  CLineTool() : CDragShapeTool(kTagLine) {}

 protected:
  void DrawRubber(Painter& painter, Point from, Point to) const override;
  bool MakesTag(Point from, Point to) const override;
  bool Shape(CTag& tag, Point from, Point to) const override;
  Point KeepOnDisplay(Point p) const override;
};

class CCircleTool : public CDragShapeTool {
 public:
  CCircleTool() : CDragShapeTool(kTagCircle) {}
  // The drag's rectangle made square down and to the right, and cut back to
  // a square that still fits on the display.
  static Rect DragSquare(Point from, Point to);

 protected:
  void DrawRubber(Painter& painter, Point from, Point to) const override;
  bool MakesTag(Point from, Point to) const override;
  bool Shape(CTag& tag, Point from, Point to) const override;
};

}  // namespace orx
