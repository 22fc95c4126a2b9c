/*
 * Implements the editing canvas that the tools and menu commands drive. The constructor builds one
 * tool per tag kind plus the selection tool, and every mouse event goes to whichever tool
 * `FindTool` returns for the current tool code. Selection changes go through `CScreenData`, and
 * their repaint requests go through `Invalidate`. While any `RepaintBatch` is alive, those
 * requests gather in `m_dirty` instead of reaching the host. The operations that switch the
 * property pane do so only after their batch has closed and the gathered rectangles have been
 * flushed.
 */
#include "editor/CSCREEN.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/IniProfile.h"
#include "base/Strings.h"
#include "editor/CRCManager.h"
#include "editor/EditTools.h"
#include "tags/ScreenRenderer.h"
#include "tags/ScreenUsage.h"
#include "tags/TagEnvironment.h"

namespace orx {

namespace {

// The tag tool commands, in TagKind order.
constexpr std::array<int, kTagKindCount> kToolCommands = {32805, 32807, 32806, 32809, 32808, 32831, 32812, 32810,
                                                          32863, 32813, 32814, 32860, 32811, 32861, 32872};

// Grid pitch in dots, used both when a key is missing from APP.INI and when `Sanitized` rejects a
// value.
constexpr int kDefaultPitch = 8;

}  // namespace

// Batches nest through the `m_repaintBatches` counter. Only the outermost one, when it is
// destroyed, flushes `m_dirty`, handing each gathered rectangle to the host with no background
// erase.
class CSCREEN::RepaintBatch {
 public:
  explicit RepaintBatch(CSCREEN& canvas) : m_canvas(canvas) { ++m_canvas.m_repaintBatches; }
  ~RepaintBatch() {
    if (--m_canvas.m_repaintBatches == 0)
      m_canvas.m_dirty.Flush([this](const Rect& r) { m_canvas.m_host.InvalidateRect(r, false); });
  }
  RepaintBatch(const RepaintBatch&) = delete;
  RepaintBatch& operator=(const RepaintBatch&) = delete;

 private:
  CSCREEN& m_canvas;
};

// The selection tool goes into `m_tools` first and `m_selectTool` keeps a raw pointer to it. The
// pointer stays valid because the `unique_ptr` owns the tool, however the vector grows. Rect, Line
// and Circle get their own tools; every other kind gets a `CPlaceTool` built with that kind.
CSCREEN::CSCREEN(CanvasHost& host, const GridSettings& grid) : m_host(host), m_grid(Sanitized(grid)) {
  auto select = std::make_unique<CSelectTool>();
  m_selectTool = select.get();
  m_tools.push_back(std::move(select));
  for (int kind = 0; kind < kTagKindCount; ++kind) {
    const auto k = static_cast<TagKind>(kind);
    if (k == kTagRect)
      m_tools.push_back(std::make_unique<CRectTool>());
    else if (k == kTagLine)
      m_tools.push_back(std::make_unique<CLineTool>());
    else if (k == kTagCircle)
      m_tools.push_back(std::make_unique<CCircleTool>());
    else
      m_tools.push_back(std::make_unique<CPlaceTool>(k));
  }
}

CSCREEN::~CSCREEN() = default;

// ---- Grid and snap ----

GridSettings CSCREEN::Sanitized(GridSettings grid) {
  // Only pitches from 1 to 0xFFFF dots pass. For example, 0 or 70000 becomes 8, and each axis is
  // checked separately.
  if (grid.xDot < 1 || grid.xDot > 0xFFFF) grid.xDot = kDefaultPitch;
  if (grid.yDot < 1 || grid.yDot > 0xFFFF) grid.yDot = kDefaultPitch;
  return grid;
}

// Defaults for missing keys are snap off, grid shown, an 8-dot pitch and style 0. The result is
// sanitized like any other input.
GridSettings CSCREEN::ReadGridSettings(const IniProfile& appIni) {
  GridSettings g;
  g.snap = appIni.GetInt("GridSnap", "Snap", 0);
  g.showGrid = appIni.GetInt("GridSnap", "ShowGrid", 1);
  g.xDot = appIni.GetInt("GridSnap", "XDot", kDefaultPitch);
  g.yDot = appIni.GetInt("GridSnap", "YDot", kDefaultPitch);
  g.style = appIni.GetInt("GridSnap", "Style", 0);
  return Sanitized(g);
}

bool CSCREEN::WriteGridSettings(const IniProfile& appIni, const GridSettings& grid) {
  // Each later write is placed before `&& ok`, so it always runs. A failed key does not stop the
  // remaining four from being written, and the result is false if any one failed.
  bool ok = appIni.WriteString("GridSnap", "Snap", std::to_string(grid.snap));
  ok = appIni.WriteString("GridSnap", "ShowGrid", std::to_string(grid.showGrid)) && ok;
  ok = appIni.WriteString("GridSnap", "XDot", std::to_string(grid.xDot)) && ok;
  ok = appIni.WriteString("GridSnap", "YDot", std::to_string(grid.yDot)) && ok;
  ok = appIni.WriteString("GridSnap", "Style", std::to_string(grid.style)) && ok;
  return ok;
}

// The sanitized values are what get stored and written, never the raw input. With no file given,
// the result is always true.
bool CSCREEN::SetGridSettings(const GridSettings& grid, const IniProfile* appIni) {
  m_grid = Sanitized(grid);
  const bool ok = appIni ? WriteGridSettings(*appIni, m_grid) : true;
  RebuildBackground();
  return ok;
}

// The tag environment and the file are both optional, but the scheme always takes the new colours
// and the client is always repainted.
bool CSCREEN::ApplyColors(CRCManager& scheme, const ColorSettings& colors, const IniProfile* appIni,
                          TagEnvironment* env) {
  scheme.SetColors(colors);
  if (env) scheme.ApplyTo(env->colors);
  const bool ok = appIni ? scheme.WriteColors(*appIni) : true;
  RebuildBackground();
  return ok;
}

// ---- The screen shown ----

void CSCREEN::SetScreen(CScreenData* screen) {
  // Passing null only clears the pointer: there is no pane switch and no repaint. `ClearScreen` is
  // the call that does both.
  m_screen = screen;
  if (!screen) return;
  screen->SetCanvas(this);
  m_host.ShowPropertyPane(kScreenPropertyPane);
  RebuildBackground();
}

void CSCREEN::ClearScreen() {
  m_host.ClosePropertyPane();
  m_screen = nullptr;
  RebuildBackground();
}

void CSCREEN::RebuildBackground() { m_host.InvalidateClient(false); }

// `options` points at `m_grid`, which outlives the paint call. With no screen, only the background
// and grid are painted.
void CSCREEN::PaintScreen(Painter& painter, const TagEnvironment& env, Color gridColor) const {
  ScreenPaintOptions options;
  options.grid = &m_grid;
  options.gridColor = gridColor;
  options.selectionMarks = true;
  if (m_screen)
    orx::PaintScreen(painter, *m_screen, env, options);
  else
    PaintScreenBackground(painter, nullptr, env, options);
}

void CSCREEN::OnMessagesChanged() {
  if (m_screen) {
    for (CTag* tag : m_screen->Tags()) {
      // Message tags show a message as their sample, so they are sized
      // again too.
      if (tag->Kind() != kTagText && tag->Kind() != kTagMessage) continue;
      // The top-left is remembered before resizing and the tag is moved back afterwards. For
      // example, if `RecalcSize` shifts `left` from 40 to 36, `MoveBy(4, …)` restores it.
      const int left = tag->EditorRect().left, top = tag->EditorRect().top;
      tag->RecalcSize();
      tag->MoveBy(left - tag->EditorRect().left, top - tag->EditorRect().top);
    }
  }
  m_host.InvalidateClient(true);
}

bool CSCREEN::IsSelected(const CTag* tag) const { return m_screen && m_screen->IsSelected(tag); }

void CSCREEN::UpdateHint(int hint, const std::vector<CTag*>* list, const CTag* tag) {
  switch (hint) {
    case 0:
      m_host.InvalidateClient(false);
      break;
    case 1:
      InvalidateTag(tag);
      break;
    case 2: {
      // With neither a list nor a screen there is nothing to fall back on. The batch turns a large
      // list into a few host rectangles.
      if (!list && !m_screen) break;
      // A copy: invalidating must not depend on the list staying put.
      const std::vector<CTag*> tags = list ? *list : m_screen->Selection();
      RepaintBatch batch(*this);
      for (const CTag* t : tags)
        if (t) Invalidate(InvalidationRect(t, IsSelected(t)));
      break;
    }
    case 3: {
      // Nothing happens when the list is the selection itself. The loop runs on a copy because
      // `Deselect` changes the selection.
      if (!list || !m_screen || list == &m_screen->Selection()) break;
      const std::vector<CTag*> tags = *list;
      for (CTag* t : tags) {
        InvalidateTag(t);
        Deselect(t);
      }
      break;
    }
    default:
      break;
  }
}

// Example: a selected tag at {10,10,50,30} becomes {4,4,57,37} before the final `Inflated(1)`.
Rect CSCREEN::InvalidationRect(const CTag* tag, bool selected) {
  Rect r = tag->EditorRect().Normalized();
  // The handle marks stick out of a selected tag's rect.
  if (selected) r = Rect{r.left - 6, r.top - 6, r.right + 7, r.bottom + 7};
  return r.Inflated(1);
}

void CSCREEN::InvalidateTag(const CTag* tag) {
  if (!tag) return;
  Invalidate(InvalidationRect(tag, IsSelected(tag)));
}

void CSCREEN::Invalidate(const Rect& rect) {
  if (m_repaintBatches > 0)
    m_dirty.Add(rect);
  else
    m_host.InvalidateRect(rect, false);
}

// The active tool gets `OnCancel` before the code drops back to the selection tool. An unknown
// code just resets.
void CSCREEN::CancelTool() {
  if (CEditTool* tool = FindTool(m_toolCode)) tool->OnCancel(*this);
  m_toolCode = kToolSelection;
}

void CSCREEN::ShowTagPosition(const CTag* tag) {
  // The position is shown only while exactly one tag is selected.
  if (!tag || !m_screen || m_screen->Selection().size() != 1) return;
  m_host.ShowTagPosition(*tag);
}

// ---- Selection ----

CTag* CSCREEN::TagAt(Point p) const {
  if (!m_screen) return nullptr;
  // Walks from the last tag to the first, so the last tag in the screen's order wins. `i-- > 0`
  // also handles an empty screen.
  for (size_t i = m_screen->TagCount(); i-- > 0;) {
    CTag* tag = m_screen->TagAt(i);
    if (tag->ContainsPoint(p)) return tag;
  }
  return nullptr;
}

void CSCREEN::Select(CTag* tag, bool add) {
  if (!m_screen) return;
  {
    RepaintBatch batch(*this);
    if (!add) {
      // The old selection is invalidated while it is still selected, so the rectangles include its
      // handle marks.
      UpdateHint(2);
      m_screen->ClearSelection();
    }
    // Locked tags are never selected. When `AddToSelection` refuses a tag, nothing is repainted
    // for it.
    if (tag && !tag->IsLocked() && m_screen->AddToSelection(tag)) InvalidateTag(tag);
  }
  const std::vector<CTag*>& selection = m_screen->Selection();
  // One selected tag shows its kind's pane; none or several show the screen's pane.
  m_host.ShowPropertyPane(selection.size() == 1 ? static_cast<int>(selection.front()->Kind()) : kScreenPropertyPane);
}

void CSCREEN::Deselect(CTag* tag) {
  if (!m_screen || !m_screen->IsSelected(tag)) return;
  InvalidateTag(tag);
  m_screen->RemoveFromSelection(tag);
}

void CSCREEN::SelectWithinRect(const Rect& rect, bool add) {
  if (!m_screen) return;
  {
    RepaintBatch batch(*this);
    if (!add) {
      UpdateHint(2);
      m_screen->ClearSelection();
    }
    for (size_t i = 0; i < m_screen->TagCount(); ++i) {
      CTag* tag = m_screen->TagAt(i);
      // Skips tags that miss the band, locked tags, and tags the selection refuses.
      if (!tag->IntersectsRect(rect) || tag->IsLocked() || !m_screen->AddToSelection(tag)) continue;
      Invalidate(InvalidationRect(tag, true));
    }
  }
  // The pane is switched once, for the selection the band leaves: a pane
  // per tag on the way would be built and thrown away for nothing.
  const std::vector<CTag*>& selection = m_screen->Selection();
  m_host.ShowPropertyPane(selection.size() == 1 ? static_cast<int>(selection.front()->Kind()) : kScreenPropertyPane);
}

bool CSCREEN::CloneSelection() {
  if (!m_screen) return false;
  // A copy, since `SetSelection` below replaces the selection.
  const std::vector<CTag*> originals = m_screen->Selection();
  std::vector<CTag*> copies;
  copies.reserve(originals.size());
  {
    // The usage batch closes before any repainting, so the gauge hears of all the clones at once.
    ScreenUsage::Batch usage(m_screen->Usage());
    for (const CTag* tag : originals) {
      int result = 0;
      CTag* copy = tag->Clone(*m_screen, &result);
      if (!copy) {
        // On any failed clone, the clones made so far are removed and the selection is left
        // untouched.
        m_screen->RemoveTags(copies);
        ReportAddFailure(result);
        return false;
      }
      copies.push_back(copy);
    }
  }
  RepaintBatch batch(*this);
  UpdateHint(2);
  m_screen->SetSelection(copies);
  for (const CTag* copy : copies) InvalidateTag(copy);
  return true;
}

// The move is all or nothing: one tag whose offset rect is invalid blocks the whole move. An empty
// selection passes.
bool CSCREEN::CanMoveSelection(int dx, int dy) const {
  if (!m_screen) return false;
  for (const CTag* tag : m_screen->Selection())
    if (!tag->IsValidRect(tag->EditorRect().Offset(dx, dy))) return false;
  return true;
}

void CSCREEN::MoveSelection(int dx, int dy) {
  if (!CanMoveSelection(dx, dy)) return;
  // A copy, so the loop does not depend on the selection staying put while tags are moved.
  const std::vector<CTag*> selection = m_screen->Selection();
  RepaintBatch batch(*this);
  for (CTag* tag : selection) {
    tag->SetEditorRect(tag->EditorRect().Offset(dx, dy));
    ShowTagPosition(tag);
  }
}

// The host draws in inverting mode, so calling this again with the same offset erases the
// outlines.
void CSCREEN::DrawDragOutlines(int dx, int dy) {
  if (!m_screen || m_screen->Selection().empty()) return;
  m_host.DrawFeedback([&](Painter& painter) {
    for (const CTag* tag : m_screen->Selection()) tag->DrawDragOutline(painter, dx, dy);
  });
}

Rect CSCREEN::SelectionUnion() const {
  if (!m_screen || m_screen->Selection().empty()) return {};
  const auto& selection = m_screen->Selection();
  // The front tag's rect seeds the union, so the empty default rect cannot stretch it towards the
  // origin.
  Rect u = selection.front()->EditorRect().Normalized();
  for (const CTag* tag : selection) u = u.United(tag->EditorRect().Normalized());
  return u;
}

Point CSCREEN::SnapDragOrigin(Point c, Point d) const {
  const Rect u = SelectionUnion();
  const int px = PitchX(), py = PitchY();
  int l = u.left + (c.x - d.x);
  int t = u.top + (c.y - d.y);
  // With no motion, the origin is returned unclamped and unsnapped.
  if (c == d) return {l, t};
  l = std::max(l, 0);
  t = std::max(t, 0);
  l = std::min(l, kCanvasWidth - px);
  t = std::min(t, kCanvasHeight - py);
  // Only a selection that already fits on the canvas is also kept from crossing the right or
  // bottom edge.
  if (u.right <= kCanvasWidth && u.bottom <= kCanvasHeight) {
    if (l + u.Width() > kCanvasWidth) l = kCanvasWidth - u.Width();
    if (t + u.Height() > kCanvasHeight) t = kCanvasHeight - u.Height();
  }
  // A pitch wider than the display leaves l or t negative here; the grid's
  // first point, 0, is the nearest place the selection can land.
  l = std::max(l, 0) / px * px;
  // Integer division floors to the pitch. For example, with `u.left` 40, a drag of 13 and a pitch
  // of 16, l = 53 becomes 48.
  t = std::max(t, 0) / py * py;
  return {l, t};
}

void CSCREEN::DeleteSelection() {
  if (!m_screen || m_screen->Selection().empty()) return;
  {
    RepaintBatch batch(*this);
    UpdateHint(2);
    m_screen->RemoveSelected();
  }
  // After the batch has flushed the old selection's rectangles, the whole client is repainted and
  // the pane returns to the screen's.
  m_host.InvalidateClient(false);
  m_host.ShowPropertyPane(kScreenPropertyPane);
}

void CSCREEN::ReportAddFailure(int result) {
  // Any other result shows no message.
  if (result == CScreenData::kMemoryFull)
    m_host.ShowMessage(GetString(msg::kMemoryFull));
  else if (result == CScreenData::kLimit)
    m_host.ShowMessage(text::kMaxTagCount);
}

// ---- Tools and commands ----

CEditTool* CSCREEN::FindTool(int code) const {
  for (const auto& tool : m_tools)
    if (tool->Code() == code) return tool.get();
  return nullptr;
}

// The index into `kToolCommands` is the TagKind, so a tag tool's code equals its kind. The
// selection tool's code, 100, lies outside that range.
int CSCREEN::ToolForCommand(int commandId) {
  if (commandId == kCmdSelectionTool) return kToolSelection;
  for (int kind = 0; kind < kTagKindCount; ++kind)
    if (kToolCommands[static_cast<size_t>(kind)] == commandId) return kind;
  return -1;
}

bool CSCREEN::OnToolCommand(int commandId) {
  const int tool = ToolForCommand(commandId);
  if (tool < 0) return false;
  if (tool == kToolSelection) {
    m_toolCode = kToolSelection;
    return true;
  }
  // With no screen, a tag tool is refused with a message. The command still counts as handled and
  // the tool code is unchanged.
  if (!m_screen) {
    m_host.ShowMessage(text::kNoScreenForEditing);
    return true;
  }
  m_toolCode = tool;
  return true;
}

bool CSCREEN::IsToolCommandChecked(int commandId) const {
  const int tool = ToolForCommand(commandId);
  return tool >= 0 && tool == m_toolCode;
}

bool CSCREEN::IsCommandEnabled(int commandId) const {
  // Tool commands and Option are always enabled; Grid and Snap needs a screen.
  if (ToolForCommand(commandId) >= 0 || commandId == kCmdOption) return true;
  if (commandId == kCmdGridSnap) return m_screen != nullptr;
  return false;
}

// ---- Events ----

void CSCREEN::OnLButtonDown(unsigned flags, Point p) {
  if (!m_screen) return;
  m_host.TakeFocus();
  CEditTool* tool = FindTool(m_toolCode);
  if (!tool) return;
  // The snap flag is handed to the tool on every button-down, so a grid change takes effect with
  // the next gesture.
  tool->SetSnap(m_grid.snap != 0);
  tool->OnLButtonDown(*this, flags, p);
}

void CSCREEN::OnMouseMove(unsigned flags, Point p) {
  if (CEditTool* tool = FindTool(m_toolCode)) tool->OnMouseMove(*this, flags, p);
}

void CSCREEN::OnLButtonUp(unsigned flags, Point p) {
  // Button-up reaches the tool even without a screen, so a gesture that was started can still end.
  if (CEditTool* tool = FindTool(m_toolCode)) tool->OnLButtonUp(*this, flags, p);
  m_host.TakeFocus();
}

bool CSCREEN::OnKeyPreview(CanvasKey key) {
  if (key == CanvasKey::kEscape) {
    CancelTool();
    // Escape cancels the tool but is not consumed, so normal dispatch still sees it.
    return false;
  }
  if (!m_screen || m_screen->Selection().empty()) return false;
  // One panel dot per key press.
  switch (key) {
    // `kZoom` editor units per press. Arrow keys are consumed only when something is selected.
    case CanvasKey::kLeft: MoveSelection(-kZoom, 0); return true;
    case CanvasKey::kUp: MoveSelection(0, -kZoom); return true;
    case CanvasKey::kRight: MoveSelection(kZoom, 0); return true;
    case CanvasKey::kDown: MoveSelection(0, kZoom); return true;
    default: return false;
  }
}

void CSCREEN::OnKeyDown(CanvasKey key) {
  if (key == CanvasKey::kDelete) DeleteSelection();
}

void CSCREEN::OnContextMenu(Point p) {
  // Points outside the canvas bounds are ignored.
  if (p.x < 0 || p.y < 0 || p.x >= kCanvasWidth || p.y >= kCanvasHeight) return;
  if (CTag* tag = TagAt(p)) {
    // Right-clicking an unselected tag makes it the only selection. Clicking a selected tag keeps
    // a multiple selection as it is.
    if (!IsSelected(tag)) Select(tag, false);
  }
  m_host.InvalidateClient(false);
  m_host.ShowPopupMenu(kCanvasPopupMenu, p);
}

// ---- TagCanvas ----

void CSCREEN::InvalidateArea(const Rect& rect) { Invalidate(rect); }

void CSCREEN::InvalidateAll() { m_host.InvalidateClient(false); }

}  // namespace orx
