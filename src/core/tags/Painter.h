#pragma once
// What the tags draw with. Coordinates are editor units; the canvas and the
// renderer map them onto their surfaces. Tags draw text by building a
// one-bit picture with the panel fonts and drawing it as a bitmap, so what
// the canvas shows is exactly the panel's dots.
#include <cstdint>

#include "base/MonoBitmap.h"
#include "tags/Geometry.h"

namespace orx {

// 0x00BBGGRR: red in the lowest byte, as the editor colours are stored.
using Color = uint32_t;

inline constexpr int ColorRed(Color c) { return static_cast<int>(c & 0xFF); }
inline constexpr int ColorGreen(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int ColorBlue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
inline constexpr Color MakeColor(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Line kinds of the shape tags: 0 solid, 1 dotted, 2 dashed.
enum class LineStyle : int { kSolid = 0, kDot = 1, kDash = 2 };

struct Pen {
  bool visible = true;
  Color color = 0;
  int width = 1;  // editor units
  LineStyle style = LineStyle::kSolid;

  static Pen None() { return Pen{false, 0, 0, LineStyle::kSolid}; }
  static Pen Solid(Color c, int width) { return Pen{true, c, width, LineStyle::kSolid}; }
  bool operator==(const Pen&) const = default;
};

struct Brush {
  bool visible = false;
  Color color = 0;

  static Brush Hollow() { return Brush{false, 0}; }
  static Brush Solid(Color c) { return Brush{true, c}; }
  bool operator==(const Brush&) const = default;
};

class Painter {
 public:
  virtual ~Painter() = default;

  virtual void SetPen(const Pen& pen) = 0;
  virtual void SetBrush(const Brush& brush) = 0;
  // Inverting mode: every later drawing inverts the destination instead of
  // painting a colour, so drawing the same figure twice erases it (drag
  // feedback). Off by default.
  virtual void SetInvert(bool invert) = 0;

  virtual void DrawLine(Point from, Point to) = 0;
  // Outline with the pen, inside with the brush, like a GDI rectangle: the
  // figure covers [left, right) x [top, bottom).
  virtual void DrawRectangle(const Rect& rect) = 0;
  // Fills [left, right) x [top, bottom) with a colour; pen and brush unused.
  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void DrawEllipse(const Rect& rect) = 0;
  // The part of the ellipse inscribed in rect that runs counter-clockwise
  // from the ray (centre -> start) to the ray (centre -> end). A pie adds the
  // two radii and fills the sector with the brush.
  virtual void DrawArc(const Rect& rect, Point start, Point end) = 0;
  virtual void DrawPie(const Rect& rect, Point start, Point end) = 0;
  // A one-bit picture stretched onto dest: 0 bits (black) in dotColor and 1
  // bits (white) in backColor.
  virtual void DrawMonoBitmap(const MonoBitmap& bitmap, const Rect& dest, Color dotColor, Color backColor) = 0;
};

}  // namespace orx
