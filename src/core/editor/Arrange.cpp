#include "editor/Arrange.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tags/TagCanvas.h"

namespace orx {

namespace {

size_t SelectedCount(const CScreenData* screen) { return screen ? screen->Selection().size() : 0; }

// A moved tag tells the canvas about its new geometry; walking a copy keeps
// the command safe should the canvas touch the selection meanwhile.
std::vector<CTag*> SelectedTags(const CScreenData* screen) {
  return screen ? screen->Selection() : std::vector<CTag*>{};
}

Rect UnionOf(const std::vector<CTag*>& tags) {
  Rect u = tags.front()->EditorRect();
  for (const CTag* t : tags) u = u.United(t->EditorRect());
  return u;
}

// One direction of the display: the rectangle's near and far edge on it and
// the display's extent along it. Spacing and centring are the same rule
// across and down.
struct Axis {
  int Rect::*nearEdge;
  int Rect::*farEdge;
  int extent;
};
constexpr Axis kAcross{&Rect::left, &Rect::right, kCanvasWidth};
constexpr Axis kDown{&Rect::top, &Rect::bottom, kCanvasHeight};

// Align to the smallest near edge of the selection. The search starts at the
// display's extent, so a selection lying wholly beyond it stays put.
void AlignNear(CScreenData* screen, const Axis& axis) {
  const std::vector<CTag*> tags = SelectedTags(screen);
  if (tags.size() < 2) return;
  int a = axis.extent;
  for (const CTag* t : tags) a = std::min(a, t->EditorRect().*axis.nearEdge);
  if (a >= axis.extent) return;
  for (CTag* t : tags) {
    Rect r = t->EditorRect();
    r.*axis.farEdge += a - r.*axis.nearEdge;
    r.*axis.nearEdge = a;
    t->SetEditorRect(r);
  }
}

// Align to the largest far edge. A selection already reaching the display's
// far edge is not aligned at all.
void AlignFar(CScreenData* screen, const Axis& axis) {
  const std::vector<CTag*> tags = SelectedTags(screen);
  if (tags.size() < 2) return;
  int a = 0;
  for (const CTag* t : tags) a = std::max(a, t->EditorRect().*axis.farEdge);
  if (a >= axis.extent) return;
  for (CTag* t : tags) {
    Rect r = t->EditorRect();
    r.*axis.nearEdge += a - r.*axis.farEdge;
    r.*axis.farEdge = a;
    t->SetEditorRect(r);
  }
}

void ScreenNear(CScreenData* screen, const Axis& axis) {
  for (CTag* t : SelectedTags(screen)) {
    Rect r = t->EditorRect();
    r.*axis.farEdge -= r.*axis.nearEdge;
    r.*axis.nearEdge = 0;
    t->SetEditorRect(r);
  }
}

void ScreenFar(CScreenData* screen, const Axis& axis) {
  for (CTag* t : SelectedTags(screen)) {
    Rect r = t->EditorRect();
    const int size = r.*axis.farEdge - r.*axis.nearEdge;
    if (size > axis.extent) continue;
    r.*axis.nearEdge = axis.extent - size;
    r.*axis.farEdge = axis.extent;
    t->SetEditorRect(r);
  }
}

void Center(CScreenData* screen, const Axis& axis) {
  const std::vector<CTag*> tags = SelectedTags(screen);
  if (tags.empty()) return;
  const Rect u = UnionOf(tags);
  const int offset = axis.extent / 2 - u.*axis.nearEdge - (u.*axis.farEdge - u.*axis.nearEdge) / 2;
  for (CTag* t : tags) {
    Rect r = t->EditorRect();
    r.*axis.nearEdge += offset;
    r.*axis.farEdge += offset;
    t->SetEditorRect(r);
  }
}

ArrangeResult SpaceEvenly(CScreenData* screen, const Axis& axis) {
  std::vector<CTag*> tags = SelectedTags(screen);
  const size_t n = tags.size();
  if (n <= 2) return ArrangeResult::kDone;
  const Rect u = UnionOf(tags);
  // Tags sharing a near edge keep their selection order.
  std::stable_sort(tags.begin(), tags.end(), [&](const CTag* a, const CTag* b) {
    return a->EditorRect().*axis.nearEdge < b->EditorRect().*axis.nearEdge;
  });
  int64_t sizes = 0;
  for (const CTag* t : tags) sizes += t->EditorRect().*axis.farEdge - t->EditorRect().*axis.nearEdge;
  const int64_t span = static_cast<int64_t>(u.*axis.farEdge) - u.*axis.nearEdge;
  if (span < sizes) return ArrangeResult::kNoSpace;
  const int gap = static_cast<int>((span - sizes) / static_cast<int64_t>(n - 1));

  // The edge computed for a tag carries on to the next one even when the tag
  // refuses its new rectangle, so one stuck tag does not shift the rest.
  int edge = tags.front()->EditorRect().*axis.farEdge;
  for (size_t i = 1; i < n; ++i) {
    Rect r = tags[i]->EditorRect();
    const int size = r.*axis.farEdge - r.*axis.nearEdge;
    r.*axis.nearEdge = edge + gap;
    r.*axis.farEdge = r.*axis.nearEdge + size;
    tags[i]->SetEditorRect(r);
    edge = r.*axis.farEdge;
  }
  return ArrangeResult::kDone;
}

// Selection marks of the different kinds reach beyond their rectangles by
// different amounts; the canvas is small, so a change of the whole selection
// repaints all of it.
void RepaintCanvas(const CScreenData* screen) {
  if (screen->Canvas()) screen->Canvas()->InvalidateAll();
}

}  // namespace

bool IsArrangeCommand(int id) {
  switch (id) {
    case kCmdDelete:
    case kCmdSendToBack:
    case kCmdBringToFront:
    case kCmdSelectAll:
    case kCmdAlignLeft:
    case kCmdAlignRight:
    case kCmdAlignTop:
    case kCmdAlignBottom:
    case kCmdLockTag:
    case kCmdUnlockTag:
    case kCmdScreenLeft:
    case kCmdScreenRight:
    case kCmdScreenTop:
    case kCmdScreenBottom:
    case kCmdSpaceEvenlyAcross:
    case kCmdSpaceEvenlyDown:
    case kCmdCenterHorizontally:
    case kCmdCenterVertically:
      return true;
    default:
      return false;
  }
}

bool CommandEnabled(int id, const CScreenData* screen) {
  if (!screen) return false;
  const size_t selected = SelectedCount(screen);
  switch (id) {
    case kCmdAlignLeft:
    case kCmdAlignRight:
    case kCmdAlignTop:
    case kCmdAlignBottom:
      return selected >= 2;
    case kCmdSpaceEvenlyAcross:
    case kCmdSpaceEvenlyDown:
      return selected >= 3;
    case kCmdDelete:
    case kCmdSendToBack:
    case kCmdBringToFront:
    case kCmdLockTag:
    case kCmdScreenLeft:
    case kCmdScreenRight:
    case kCmdScreenTop:
    case kCmdScreenBottom:
    case kCmdCenterHorizontally:
    case kCmdCenterVertically:
      return selected >= 1;
    case kCmdUnlockTag:
      return true;
    case kCmdSelectAll:
      return screen->TagCount() >= 1;
    default:
      return false;
  }
}

ArrangeResult RunArrangeCommand(int id, CScreenData* screen) {
  if (!IsArrangeCommand(id)) return ArrangeResult::kNotArrangement;
  if (!CommandEnabled(id, screen)) return ArrangeResult::kDisabled;
  switch (id) {
    case kCmdDelete: DeleteSelected(screen); return ArrangeResult::kSelectionChanged;
    case kCmdSendToBack: SendSelectionToBack(screen); break;
    case kCmdBringToFront: BringSelectionToFront(screen); break;
    case kCmdSelectAll: SelectAll(screen); return ArrangeResult::kSelectionChanged;
    case kCmdAlignLeft: AlignLeft(screen); break;
    case kCmdAlignRight: AlignRight(screen); break;
    case kCmdAlignTop: AlignTop(screen); break;
    case kCmdAlignBottom: AlignBottom(screen); break;
    case kCmdLockTag: LockSelected(screen); return ArrangeResult::kSelectionChanged;
    case kCmdUnlockTag: UnlockAll(screen); break;
    case kCmdScreenLeft: AlignScreenLeft(screen); break;
    case kCmdScreenRight: AlignScreenRight(screen); break;
    case kCmdScreenTop: AlignScreenTop(screen); break;
    case kCmdScreenBottom: AlignScreenBottom(screen); break;
    case kCmdSpaceEvenlyAcross: return SpaceEvenlyAcross(screen);
    case kCmdSpaceEvenlyDown: return SpaceEvenlyDown(screen);
    case kCmdCenterHorizontally: CenterHorizontally(screen); break;
    case kCmdCenterVertically: CenterVertically(screen); break;
    default: return ArrangeResult::kNotArrangement;
  }
  return ArrangeResult::kDone;
}

void BringSelectionToFront(CScreenData* screen) {
  if (screen) screen->BringToFront();
}

void SendSelectionToBack(CScreenData* screen) {
  if (screen) screen->SendToBack();
}

void AlignLeft(CScreenData* screen) { AlignNear(screen, kAcross); }
void AlignRight(CScreenData* screen) { AlignFar(screen, kAcross); }
void AlignTop(CScreenData* screen) { AlignNear(screen, kDown); }
void AlignBottom(CScreenData* screen) { AlignFar(screen, kDown); }

void AlignScreenLeft(CScreenData* screen) { ScreenNear(screen, kAcross); }
void AlignScreenRight(CScreenData* screen) { ScreenFar(screen, kAcross); }
void AlignScreenTop(CScreenData* screen) { ScreenNear(screen, kDown); }
void AlignScreenBottom(CScreenData* screen) { ScreenFar(screen, kDown); }

void CenterHorizontally(CScreenData* screen) { Center(screen, kAcross); }
void CenterVertically(CScreenData* screen) { Center(screen, kDown); }

ArrangeResult SpaceEvenlyAcross(CScreenData* screen) { return SpaceEvenly(screen, kAcross); }
ArrangeResult SpaceEvenlyDown(CScreenData* screen) { return SpaceEvenly(screen, kDown); }

void LockSelected(CScreenData* screen) {
  if (!screen || screen->Selection().empty()) return;
  for (CTag* t : screen->Selection()) t->SetLocked(true);
  screen->ClearSelection();
  RepaintCanvas(screen);
}

void UnlockAll(CScreenData* screen) {
  if (!screen) return;
  for (size_t i = 0; i < screen->TagCount(); ++i) screen->TagAt(i)->SetLocked(false);
}

void SelectAll(CScreenData* screen) {
  if (!screen) return;
  for (size_t i = 0; i < screen->TagCount(); ++i) {
    CTag* t = screen->TagAt(i);
    if (!t->IsLocked()) screen->AddToSelection(t);
  }
  RepaintCanvas(screen);
  if (screen->Canvas()) screen->Canvas()->FocusCanvas();
}

void DeleteSelected(CScreenData* screen) {
  if (!screen || screen->Selection().empty()) return;
  screen->RemoveSelected();
  RepaintCanvas(screen);
}

}  // namespace orx
