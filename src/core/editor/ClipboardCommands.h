#pragma once
// Cut, Copy and Paste of tags (the canvas has the focus) and of screens (the
// screen list has the focus), headless. The view decides which pair applies,
// asks the enabling rules before showing menus, and after a paste shows the
// screen property pane and moves the focus as the outcome says.
//
// Messages: when a Prompt is given, the refusal is shown through it; the same
// text is returned in the outcome either way, so a caller without a prompt
// (the CLI) can print it.
#include <cstdint>
#include <string>
#include <vector>

namespace orx {

class ClipboardHost;
class COrbisDoc;
class CScreenData;
class CTag;
class Prompt;

enum class PasteResult {
  kPasted = 0,     // everything in the stream is on the screen / in the project
  kEmpty,          // the stream holds no entries (or no stream at all)
  kDamaged,        // the stream could not be read; nothing was changed
  kMemoryFull,     // the screen area is full
  kTagLimit,       // a tag limit of the screen
  kScreenRefused,  // the document refused a screen for another reason
};

struct TagPasteOutcome {
  PasteResult result = PasteResult::kEmpty;
  std::string message;        // empty when nothing is shown
  std::vector<CTag*> pasted;  // the new selection, in stream order
};

struct ScreenPasteOutcome {
  PasteResult result = PasteResult::kEmpty;
  std::string message;
  std::vector<uint16_t> pasted;  // numbers the pasted screens got, in order
  // The screen the list selects afterwards; -1 when no screen was pasted.
  int lastScreen = -1;
};

// ---- Enabling rules ----
bool CanCopyTags(const CScreenData* screen);
bool CanPasteTags(const CScreenData* screen, const ClipboardHost& host);
bool CanCopyScreens(const std::vector<uint16_t>& marked);
bool CanPasteScreens(const ClipboardHost& host);

// ---- Tags ----
// Places the selection of `screen`, in selection order, on the clipboard.
// False (clipboard untouched) when nothing is selected.
bool CopyTags(CScreenData& screen, ClipboardHost& host);
// Copy, then delete the selection as the Delete command does.
bool CutTags(CScreenData& screen, ClipboardHost& host);
// All or nothing: when the screen cannot take every tag, the tags of this
// paste are removed again and the screen is as it was (with an empty
// selection). A copy pasted onto its own screen is offset by 4 dots so it
// does not hide the original.
TagPasteOutcome PasteTags(CScreenData& screen, const ClipboardHost& host, Prompt* prompt = nullptr);

// ---- Screens ----
// `keyCount` is the panel's function-key count (GuiSettings); the overloads
// without it take it from the document's application.
bool CopyScreens(const COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host, int keyCount);
bool CopyScreens(const COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host);
// Copy, then delete the marked screens as Delete Screen does (the view drops
// a marked screen from the canvas first): nothing is
// deleted while the project has fewer than two screens, and the last
// remaining screen is kept, so a project is never left without one. Returns
// the numbers actually deleted.
std::vector<uint16_t> CutScreens(COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host,
                                 int keyCount);
std::vector<uint16_t> CutScreens(COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host);
// A screen whose number is taken gets the number New Screen would propose.
// Screens pasted before a failure stay; the screen being pasted when its
// tags no longer fit is removed again, since the rest of its stream cannot
// be skipped.
ScreenPasteOutcome PasteScreens(COrbisDoc& doc, const ClipboardHost& host, int keyCount, Prompt* prompt = nullptr);
ScreenPasteOutcome PasteScreens(COrbisDoc& doc, const ClipboardHost& host, Prompt* prompt = nullptr);

}  // namespace orx
