#pragma once
// A recording canvas host and a world with one screen shown on a canvas, for
// driving gestures headless. The host keeps the inverting feedback as a set
// of figures currently on the window (drawing a figure a second time takes
// it off again), so a test can tell that a gesture cleaned up after itself.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "editor/CSCREEN.h"
#include "editor/CanvasHost.h"
#include "editor/EditTools.h"
#include "../tags/TagTestSupport.h"

namespace orx::test {

class FakeCanvasHost : public CanvasHost {
 public:
  void InvalidateRect(const Rect& rect, bool) override { invalidated.push_back(rect); }
  void InvalidateClient(bool) override { ++clientInvalidations; }
  void CaptureMouse() override {
    captured = true;
    ++captures;
  }
  void ReleaseMouse() override { captured = false; }
  bool HasCapture() const override { return captured; }
  void SetCursor(CanvasCursor c) override { cursor = c; }
  void DrawFeedback(const std::function<void(Painter&)>& draw) override {
    RecordingPainter painter;
    painter.SetInvert(true);
    painter.SetBrush(Brush::Hollow());
    draw(painter);
    for (const PaintCall& call : painter.calls) {
      EXPECT_TRUE(call.invert) << "feedback must be drawn inverting";
      Toggle(std::make_tuple(static_cast<int>(call.op), call.rect.left, call.rect.top, call.rect.right,
                             call.rect.bottom));
    }
    ++feedbackDraws;
  }
  void DrawFocusRect(const Rect& r) override {
    Toggle(std::make_tuple(-1, r.left, r.top, r.right, r.bottom));
    focusRects.push_back(r);
  }
  void TakeFocus() override { ++focusTaken; }
  void ShowPopupMenu(int menuId, Point p) override { popups.push_back({menuId, p}); }
  void ShowPropertyPane(int kind) override { panes.push_back(kind); }
  void ClosePropertyPane() override { ++panesClosed; }
  void ShowTagPosition(const CTag& tag) override { positions.push_back({tag.X(), tag.Y()}); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }

  // Figures still on the window: op (-1 for a focus rectangle) and rect.
  using Figure = std::tuple<int, int, int, int, int>;
  std::vector<Figure> Visible() const {
    std::vector<Figure> out;
    for (const auto& [figure, count] : m_onWindow)
      if (count % 2) out.push_back(figure);
    return out;
  }

  bool captured = false;
  int captures = 0;
  CanvasCursor cursor = kCursorArrow;
  int clientInvalidations = 0;
  int feedbackDraws = 0;
  int focusTaken = 0;
  int panesClosed = 0;
  std::vector<Rect> invalidated;
  std::vector<Rect> focusRects;
  std::vector<std::pair<int, Point>> popups;
  std::vector<int> panes;
  std::vector<Point> positions;
  std::vector<std::string> messages;

 private:
  void Toggle(const Figure& f) { ++m_onWindow[f]; }
  std::map<Figure, int> m_onWindow;
};

// A canvas showing TagWorld's screen.
class CanvasWorld {
 public:
  explicit CanvasWorld(GridSettings grid = GridSettings{}) : canvas(host, grid) {
    canvas.SetScreen(world.screen.get());
  }

  CScreenData& Screen() { return *world.screen; }

  // A rectangle tag on the given editor rect (even coordinates).
  CTag* AddRect(const Rect& r) {
    CTag* tag = nullptr;
    EXPECT_EQ(Screen().AddTag(kTagRect, false, &tag), CScreenData::kAdded);
    tag->SetEditorRect(r);
    EXPECT_EQ(tag->EditorRect(), r);
    return tag;
  }

  void Click(Point p, unsigned flags = 0) {
    canvas.OnLButtonDown(flags, p);
    canvas.OnLButtonUp(flags, p);
  }
  void Drag(Point from, Point to, unsigned flags = 0) {
    canvas.OnLButtonDown(flags, from);
    canvas.OnMouseMove(flags, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    canvas.OnMouseMove(flags, to);
    canvas.OnLButtonUp(flags, to);
  }
  std::vector<CTag*> Selection() { return Screen().Selection(); }

  TagWorld world;
  FakeCanvasHost host;
  CSCREEN canvas;
};

}  // namespace orx::test
