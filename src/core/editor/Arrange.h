#pragma once
// The arrangement commands of the Edit menu, the main toolbar and the canvas
// context menu: stacking order, alignment to each other and to the edges and
// centre of the display, even spacing, lock and unlock, Select All and Delete.
//
// They act on the selection of the screen the canvas shows; a null screen
// means none is shown, and then every command is disabled and does nothing.
// Tags move only through SetEditorRect, so a tag that cannot take its new
// rectangle stays where it is while the others move: unlike a drag, these
// commands are not all-or-nothing.
//
// Nothing here talks to a window. A tag's own SetEditorRect repaints it and
// updates its open property page; the caller shows the spacing message and,
// when a command reports that the selection changed, the property pane that
// fits the new selection.
#include "tags/CScreenData.h"

namespace orx {

// The command identifiers, shared by the menus, toolbar and accelerators.
enum ArrangeCommand : int {
  kCmdDelete = 32829,
  kCmdSendToBack = 32837,
  kCmdBringToFront = 32838,
  kCmdSelectAll = 32841,
  kCmdAlignLeft = 32842,
  kCmdAlignRight = 32843,
  kCmdAlignTop = 32844,
  kCmdAlignBottom = 32845,
  kCmdLockTag = 32874,
  kCmdUnlockTag = 32875,
  kCmdScreenLeft = 32878,
  kCmdScreenRight = 32879,
  kCmdScreenTop = 32880,
  kCmdScreenBottom = 32881,
  kCmdSpaceEvenlyAcross = 32883,
  kCmdSpaceEvenlyDown = 32884,
  kCmdCenterHorizontally = 32885,
  kCmdCenterVertically = 32886,
};

enum class ArrangeResult {
  kNotArrangement,   // the identifier is none of the commands above
  kDisabled,         // the command's enabling rule says no; nothing was done
  kDone,             // the command ran (tags that refused their rect stayed put)
  kSelectionChanged, // it ran and changed the selection: refresh the property pane
  kNoSpace,          // Space Evenly found the tags wider than their span; nothing moved
                     // (the canvas shows text::kSpaceEvenlyNoRoom)
};


bool IsArrangeCommand(int id);

// The enabling rule evaluated before menus and toolbars are shown. For Delete
// this is the canvas's half of the rule; the view also enables it when the
// screen list has the focus with a screen marked.
bool CommandEnabled(int id, const CScreenData* screen);

// Runs a command if it is enabled.
ArrangeResult RunArrangeCommand(int id, CScreenData* screen);

// ---- The single commands ----
// Each does nothing without a screen or with fewer selected tags than it needs.

// Bring to Front keeps the selection order among the moved tags (the last
// selected ends up highest); Send to Back reverses it (the last selected ends
// up lowest), since each tag in turn goes to the very bottom.
void BringSelectionToFront(CScreenData* screen);
void SendSelectionToBack(CScreenData* screen);

// Align to the extreme edge of the whole selection. A selection whose right
// (bottom) edge already touches the display's right (bottom) edge is left
// alone.
void AlignLeft(CScreenData* screen);
void AlignRight(CScreenData* screen);
void AlignTop(CScreenData* screen);
void AlignBottom(CScreenData* screen);

// Each selected tag on its own against an edge of the display. A tag wider
// (taller) than the display is skipped by Screen Right (Bottom).
void AlignScreenLeft(CScreenData* screen);
void AlignScreenRight(CScreenData* screen);
void AlignScreenTop(CScreenData* screen);
void AlignScreenBottom(CScreenData* screen);

// Moves the selection as a whole so that the middle of its union sits on the
// middle of the display. The offset may be odd: a tag then sits on an odd
// editor unit and its panel position is rounded down.
void CenterHorizontally(CScreenData* screen);
void CenterVertically(CScreenData* screen);

// Equal gaps between three or more tags across (down) their union; the first
// tag stays and the division's remainder is left after the last one. Returns
// kNoSpace, moving nothing, when the tags are wider (taller) together than the
// union; kDone otherwise (also when there are too few tags to space).
ArrangeResult SpaceEvenlyAcross(CScreenData* screen);
ArrangeResult SpaceEvenlyDown(CScreenData* screen);

// Locks every selected tag and empties the selection: a locked tag can never
// be selected, so it cannot stay selected either.
void LockSelected(CScreenData* screen);
// Unlocks every tag of the screen, selected or not; the selection is kept.
void UnlockAll(CScreenData* screen);
// Adds every unlocked tag, first to last, to the selection (tags already
// selected keep their place), then gives the canvas the focus.
void SelectAll(CScreenData* screen);
// Deletes the selected tags and repaints the whole canvas.
void DeleteSelected(CScreenData* screen);

}  // namespace orx
