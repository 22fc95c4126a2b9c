#pragma once
// The common base of the fifteen tag kinds: the tag's place on the panel and
// on the canvas, its kind, its lock state, and the operations through which
// the canvas, the screen model and the property pages drive every kind alike.
// The rectangle is in editor units; panel x and y are always derived from it
// (x = left / 2, y = top / 2), so every move recomputes them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tags/Geometry.h"
#include "tags/TagKind.h"

namespace orx {

class ByteReader;
class ByteWriter;
class CScreenData;
class CTagAddress;
class Painter;
class TagArchive;
class TagCanvas;
struct DriverSlots;
struct TagEnvironment;

// Receives a tag's properties by name (the CLI's JSON, tests).
class TagPropertySink {
 public:
  virtual ~TagPropertySink() = default;
  virtual void Int(const char* name, int64_t value) = 0;
  virtual void Bool(const char* name, bool value) = 0;
  // Panel code-page bytes.
  virtual void Text(const char* name, const std::string& bytes) = 0;
  virtual void Address(const char* name, const CTagAddress& address) = 0;
  virtual void IntList(const char* name, const std::vector<int64_t>& values) = 0;
  // A list of pairs, each shown as {firstName: a, secondName: b}.
  virtual void Pairs(const char* name, const char* firstName, const char* secondName,
                     const std::vector<std::pair<int64_t, int64_t>>& values) = 0;
};

class CTag {
 public:
  CTag(TagKind kind, int32_t reserved = 0);
  virtual ~CTag() = default;
  CTag(const CTag&) = delete;
  CTag& operator=(const CTag&) = delete;

  TagKind Kind() const { return m_kind; }
  const Rect& EditorRect() const { return m_rect; }
  int X() const { return m_x; }
  int Y() const { return m_y; }
  bool IsLocked() const { return m_locked; }
  void SetLocked(bool locked) { m_locked = locked; }
  int32_t Reserved() const { return m_reserved; }

  // Given when the tag joins a screen.
  void Attach(TagCanvas* canvas, const TagEnvironment* env);
  void SetCanvas(TagCanvas* canvas) { m_canvas = canvas; }
  TagCanvas* Canvas() const { return m_canvas; }
  const TagEnvironment* Env() const { return m_env; }

  // ---- Operations of every kind ----
  // A copy of this tag on top of `target`. Returns null and sets *result to
  // 1 (memory full) or 3 (tag limit) when the screen refuses it.
  CTag* Clone(CScreenData& target, int* result = nullptr) const;
  // The property pages check typed X and Y with it before SetPanelPos.
  virtual bool IsInPanel(int x, int y) const;
  // Virtual because a kind whose geometry is not "a size at x and y" (the
  // line: two end points) lays itself out differently.
  virtual void SetPanelPos(int x, int y);
  // After a decode: lay the tag out at its stored x and y.
  virtual void Rebuild();
  virtual Point GetHandlePoint(int handle) const;
  virtual int GetHandleCount() const { return 8; }
  virtual HandleCursor GetHandleCursor(int handle) const;
  virtual void MoveHandleTo(int handle, Point p);
  virtual void SetEditorRect(const Rect& rect);
  // mode 0 not selected, 1 or 2 selected; any other mode draws nothing.
  virtual void DrawSelection(Painter& painter, int mode) const;
  virtual void DrawDragOutline(Painter& painter, int dx, int dy) const;
  // Drawn in inverting mode by the caller: twice erases it.
  virtual void DrawResizeBand(Painter& painter, int handle, Point p) const;
  virtual void MoveBy(int dx, int dy);
  virtual void RecalcSize() {}
  virtual void Draw(Painter& /*painter*/) const {}
  virtual void Serialize(TagArchive& ar);
  // A PLC type change: every address on a changed channel takes the new
  // driver's default address (panel word 0 without a driver).
  virtual void OnDriverChanged(bool ch1Changed, bool ch2Changed);
  // Every address on `channel` takes the channel's new station number.
  virtual void OnStationChanged(int channel, int station);
  // A handle number (1..count), 0 inside the rect, -1 outside.
  virtual int HitTest(Point p, bool testHandles) const;
  virtual bool ContainsPoint(Point p) const;
  virtual bool IntersectsRect(const Rect& rect) const;
  virtual bool IsValidRect(const Rect& rect) const;

  // ---- The stored record ----
  uint32_t RecordSize() const;
  // Writes the record big-endian at `offset` (the address blocks through the
  // channel drivers).
  virtual void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const = 0;
  // Reads the record at `offset` (before Rebuild).
  virtual void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) = 0;

  // Every data-source block of the tag, with the value size its address is
  // converted with and whether the address may be read-only.
  virtual void ForEachAddress(const std::function<void(CTagAddress&, uint32_t valueSize, bool readOnly)>& /*fn*/) {}
  virtual void DescribeProperties(TagPropertySink& /*sink*/) const {}

  // Stored in the digit and button records before each encode.
  virtual bool TakesInput() const { return false; }
  virtual void SetInputOrder(uint16_t /*order*/) {}

 protected:
  // Copies the kind's own properties from a tag of the same kind (Clone).
  virtual void CopyPropertiesFrom(const CTag& other) = 0;

  // Panel x and y from the rectangle.
  void UpdatePanelPos() {
    m_x = m_rect.left / kZoom;
    m_y = m_rect.top / kZoom;
  }
  // Remembers left and top, RecalcSize, MoveBy back, invalidates.
  void Relayout();
  void Invalidate() const;
  void InvalidateAllCanvas() const;
  void NotifyGeometry();
  // The rectangle a handle drag produces, normalised (the base rule).
  Rect RectForHandle(int handle, Point p) const;
  bool IsSelectedOnCanvas() const;

  // Frame of an unselected tag: 1 unit, in the frame colour, around rect.
  void DrawFrame(Painter& painter) const;
  // The base's selection marks: handle circles, or a dotted frame.
  void DrawBaseSelection(Painter& painter, int mode) const;

  Rect m_rect{0, 0, 10, 10};
  bool m_locked = false;
  TagKind m_kind;
  int m_x = 0;
  int m_y = 0;
  int32_t m_reserved = 0;
  TagCanvas* m_canvas = nullptr;
  const TagEnvironment* m_env = nullptr;

 private:
  friend class CScreenData;
  // Kept by the screen that holds the tag: the screen, the tag's place in
  // its stacking order and whether it is in its selection, so that a screen
  // of thousands of tags never searches its lists for one of them.
  const CScreenData* m_holder = nullptr;
  size_t m_stackIndex = 0;
  bool m_selected = false;
};

// The handle circles: 6 units across, centred on the handle point.
Rect HandleMarkRect(Point p);

}  // namespace orx
