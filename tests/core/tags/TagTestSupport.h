#pragma once
// Shared by the tag tests: a painter that records every call, a canvas that
// records invalidations, and a world with the shipped reserved pictures, a
// message table and the three driver slots, so tags size and draw as they do
// in the editor.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "base/ByteReader.h"
#include "project/CImageCatalogue.h"
#include "resources/CMessageTable.h"
#include "tags/CScreenData.h"
#include "tags/DriverSlots.h"
#include "tags/Painter.h"
#include "tags/ScreenUsage.h"
#include "tags/TagCanvas.h"
#include "tags/TagEnvironment.h"

namespace orx::test {

struct PaintCall {
  enum Op { kLine, kRectangle, kFill, kEllipse, kArc, kPie, kBitmap } op;
  Rect rect;         // the figure's rect (for a line: from, to as left/top, right/bottom)
  Point a, b;        // arc/pie start and end
  Pen pen;
  Brush brush;
  bool invert = false;
  Color color = 0;   // fill colour, or the bitmap's dot colour
  Color back = 0;    // the bitmap's background colour
  MonoBitmap bitmap;
};

class RecordingPainter : public Painter {
 public:
  void SetPen(const Pen& pen) override { m_pen = pen; }
  void SetBrush(const Brush& brush) override { m_brush = brush; }
  void SetInvert(bool invert) override { m_invert = invert; }
  void DrawLine(Point from, Point to) override { Add(PaintCall::kLine, {from.x, from.y, to.x, to.y}); }
  void DrawRectangle(const Rect& r) override { Add(PaintCall::kRectangle, r); }
  void FillRect(const Rect& r, Color c) override {
    Add(PaintCall::kFill, r);
    calls.back().color = c;
  }
  void DrawEllipse(const Rect& r) override { Add(PaintCall::kEllipse, r); }
  void DrawArc(const Rect& r, Point s, Point e) override {
    Add(PaintCall::kArc, r);
    calls.back().a = s;
    calls.back().b = e;
  }
  void DrawPie(const Rect& r, Point s, Point e) override {
    Add(PaintCall::kPie, r);
    calls.back().a = s;
    calls.back().b = e;
  }
  void DrawMonoBitmap(const MonoBitmap& bm, const Rect& dest, Color dot, Color back) override {
    Add(PaintCall::kBitmap, dest);
    calls.back().color = dot;
    calls.back().back = back;
    calls.back().bitmap = bm;
  }

  std::vector<PaintCall> calls;

  std::vector<PaintCall> Of(PaintCall::Op op) const {
    std::vector<PaintCall> out;
    for (const auto& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }

 private:
  void Add(PaintCall::Op op, Rect r) {
    PaintCall c{op, r, {}, {}, m_pen, m_brush, m_invert, 0, 0, {}};
    calls.push_back(std::move(c));
  }
  Pen m_pen;
  Brush m_brush;
  bool m_invert = false;
};

class RecordingCanvas : public TagCanvas {
 public:
  void InvalidateArea(const Rect& r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++allInvalidated; }
  bool IsTagSelected(const CTag* tag) const override {
    for (const CTag* t : selected)
      if (t == tag) return true;
    return false;
  }
  void OnTagGeometryChanged(CTag* tag) override { geometryChanged.push_back(tag); }
  void FocusCanvas() override { ++focused; }

  std::vector<Rect> invalidated;
  int allInvalidated = 0;
  std::vector<const CTag*> selected;
  std::vector<CTag*> geometryChanged;
  int focused = 0;
};

// An application started on the build's installation (reserved pictures,
// PLC.INI with its driver libraries), and one screen to put tags on.
class TagWorld {
 public:
  TagWorld() {
    app.Startup(host, ORX_RUNTIME_DIR);
    screen = std::make_unique<CScreenData>(0, 0, 1, "Screen0", &usage, &app.TagEnv());
    screen->SetCanvas(&canvas);
  }
  ~TagWorld() {
    screen.reset();
    app.Shutdown(host);
  }
  DriverSlots Drivers() const { return DriverSlots(app.Drivers()); }

  // Adds a tag of a kind and returns it as its class.
  template <typename T>
  T* Add(int kind) {
    CTag* tag = nullptr;
    if (screen->AddTag(kind, false, &tag) != CScreenData::kAdded) return nullptr;
    return dynamic_cast<T*>(tag);
  }

  AppHost host;
  AppContext app;
  ScreenUsage usage;
  RecordingCanvas canvas;
  std::unique_ptr<CScreenData> screen;
};

// Encodes a tag's record into a fresh buffer.
inline std::vector<uint8_t> EncodeRecord(const CTag& tag, const DriverSlots& drivers) {
  std::vector<uint8_t> bytes(tag.RecordSize(), 0);
  ByteWriter out(bytes);
  tag.Encode(out, 0, drivers);
  return bytes;
}

}  // namespace orx::test
