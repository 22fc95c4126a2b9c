#pragma once
// The editing surface: one screen of the project shown at editor scale, the
// active tool, the grid and snap settings, and the selection operations the
// tools and commands share. It owns neither the screen nor its tags; it
// edits them only through CScreenData and the CTag operations, and reaches
// the window only through CanvasHost, so the whole of it runs headless.
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "editor/CanvasHost.h"
#include "tags/CScreenData.h"
#include "tags/DirtyArea.h"
#include "tags/Painter.h"
#include "tags/TagCanvas.h"

namespace orx {

class CEditTool;
class CRCManager;
class CSelectTool;
class IniProfile;
struct TagEnvironment;

inline constexpr int kToolSelection = 100;

// Menu command identifiers the canvas handles itself.
enum CanvasCommand : int {
  kCmdSelectionTool = 32853,
  kCmdGridSnap = 32839,
  kCmdOption = 32854,
};

// What the selection tool's last button-down started; the other tools run
// the selection tool's move and button-up logic with it.
enum class DragMode { kNone, kRubberBand, kMove, kResize };

// One gesture, shared by every tool: a gesture starts at button-down and
// ends at button-up or a cancel.
struct GestureState {
  Point down;
  Point last;
  unsigned downFlags = 0;
  DragMode dragMode = DragMode::kNone;
  int dragHandle = 0;
};

class CSCREEN : public TagCanvas {
 public:
  explicit CSCREEN(CanvasHost& host, const GridSettings& grid = GridSettings{});
  ~CSCREEN() override;
  CSCREEN(const CSCREEN&) = delete;
  CSCREEN& operator=(const CSCREEN&) = delete;

  CanvasHost& Host() { return m_host; }
  GestureState& Gesture() { return m_gesture; }
  const GestureState& Gesture() const { return m_gesture; }

  // ---- Grid and snap ----
  const GridSettings& Grid() const { return m_grid; }
  // Takes the five values as the Grid and Snap dialog confirmed them, writes
  // them to APP.INI when given, rebuilds the background and repaints.
  // Returns false only when the file could not be written.
  bool SetGridSettings(const GridSettings& grid, const IniProfile* appIni);
  // The five values from APP.INI section "GridSnap".
  static GridSettings ReadGridSettings(const IniProfile& appIni);
  static bool WriteGridSettings(const IniProfile& appIni, const GridSettings& grid);
  // A pitch below one dot would stall the grid loops and divide the snap
  // arithmetic by zero, so such a value (only a hand-edited file has one)
  // falls back to the default 8 dots.
  static GridSettings Sanitized(GridSettings grid);
  // Grid pitch in editor units.
  int PitchX() const { return kZoom * m_grid.xDot; }
  int PitchY() const { return kZoom * m_grid.yDot; }

  // The Option dialog's OK: new colours into the scheme and the tags' drawing
  // colours, written to APP.INI when given, then a full repaint.
  bool ApplyColors(CRCManager& scheme, const ColorSettings& colors, const IniProfile* appIni, TagEnvironment* env);

  // ---- The screen shown ----
  void SetScreen(CScreenData* screen);
  void ClearScreen();
  CScreenData* GetScreen() const { return m_screen; }
  // There is no off-screen buffer here: the background is painted with the
  // tags on every paint, so rebuilding it is a repaint of the client.
  void RebuildBackground();
  // Everything the window shows: background, image, grid, tags and their
  // selection marks.
  void PaintScreen(Painter& painter, const TagEnvironment& env, Color gridColor) const;

  // After the message list changed: Text tags show message texts, so each
  // is sized again and keeps its top-left corner; then a full repaint.
  void OnMessagesChanged();
  // After the image list changed: the background image may be another one.
  void OnImagesChanged() { RebuildBackground(); }

  bool IsSelected(const CTag* tag) const;
  // 0 all, 1 the tag, 2 the list (the selection when none), 3 invalidate and
  // deselect every tag of the list unless it is the selection itself.
  void UpdateHint(int hint, const std::vector<CTag*>* list = nullptr, const CTag* tag = nullptr);
  void InvalidateTag(const CTag* tag);
  void CancelTool();
  void ShowTagPosition(const CTag* tag);

  // ---- Selection ----
  CTag* TagAt(Point p) const;
  void Select(CTag* tag, bool add);
  void Deselect(CTag* tag);
  void SelectWithinRect(const Rect& rect, bool add);
  bool CloneSelection();
  bool CanMoveSelection(int dx, int dy) const;
  void MoveSelection(int dx, int dy);
  void DrawDragOutlines(int dx, int dy);
  Point SnapDragOrigin(Point current, Point down) const;
  // The union of the selected rects (empty rect when nothing is selected).
  Rect SelectionUnion() const;
  // Tells the user why the screen refused a new tag (an AddTag result).
  void ReportAddFailure(int result);
  // The Del key and the Edit menu's Delete when the canvas has the focus.
  void DeleteSelection();

  // ---- Tools and commands ----
  int ToolCode() const { return m_toolCode; }
  void SetToolCode(int code) { m_toolCode = code; }
  CEditTool* FindTool(int code) const;
  CSelectTool& SelectTool() const { return *m_selectTool; }
  // The tool a menu command picks, or -1 when the command is not a tool.
  static int ToolForCommand(int commandId);
  // Runs a tool command; false when the identifier is none of them.
  bool OnToolCommand(int commandId);
  // Shown checked in menus and toolbars.
  bool IsToolCommandChecked(int commandId) const;
  // The enabling rule of the canvas's own commands.
  bool IsCommandEnabled(int commandId) const;

  // ---- Events ----
  void OnLButtonDown(unsigned flags, Point p);
  void OnMouseMove(unsigned flags, Point p);
  void OnLButtonUp(unsigned flags, Point p);
  // Before normal dispatch; true when the key was consumed.
  bool OnKeyPreview(CanvasKey key);
  void OnKeyDown(CanvasKey key);
  // A context-menu request at a client point; a point off the canvas shows
  // nothing.
  void OnContextMenu(Point p);

  // ---- TagCanvas ----
  void InvalidateArea(const Rect& rect) override;
  void InvalidateAll() override;
  bool IsTagSelected(const CTag* tag) const override { return IsSelected(tag); }
  void OnTagGeometryChanged(CTag* tag) override { ShowTagPosition(tag); }
  void FocusCanvas() override { m_host.TakeFocus(); }

 private:
  // While one lives, the places the canvas and the tags ask to repaint are
  // gathered and handed to the host once the outermost one ends: an
  // operation on a selection of thousands of tags asks the window for a few
  // rectangles, not for thousands.
  class RepaintBatch;
  // What a tag covers on the canvas, with its handle marks when selected.
  static Rect InvalidationRect(const CTag* tag, bool selected);
  void Invalidate(const Rect& rect);

  CanvasHost& m_host;
  CScreenData* m_screen = nullptr;
  GridSettings m_grid;
  int m_toolCode = kToolSelection;
  GestureState m_gesture;
  std::vector<std::unique_ptr<CEditTool>> m_tools;
  CSelectTool* m_selectTool = nullptr;
  int m_repaintBatches = 0;
  DirtyArea m_dirty;
};

}  // namespace orx
