#include "editor/ClipboardCommands.h"

#include <algorithm>

#include "app/AppContext.h"
#include "base/Observers.h"
#include "base/Strings.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"
#include "tags/ScreenUsage.h"
#include "tags/TagCanvas.h"

namespace orx {

namespace {

// Copies of a tag pasted onto its own screen move 4 dots away from the
// original, back towards the middle near the right and bottom edges.
constexpr int kPasteOffset = 4;
constexpr int kPasteShiftLeftAbove = 186;
constexpr int kPasteShiftUpAbove = 58;

std::string Tell(Prompt* prompt, std::string text) {
  if (prompt && !text.empty()) prompt->ShowMessage(text);
  return text;
}

std::string AddFailureText(int addResult) {
  return addResult == CScreenData::kMemoryFull ? std::string(GetString(msg::kMemoryFull))
                                               : std::string(text::kMaxTagCount);
}

PasteResult AddFailureResult(int addResult) {
  return addResult == CScreenData::kMemoryFull ? PasteResult::kMemoryFull : PasteResult::kTagLimit;
}

void InvalidateCanvas(const CScreenData& screen) {
  if (screen.Canvas()) screen.Canvas()->InvalidateAll();
}

int KeyCountOf(const COrbisDoc& doc) { return doc.App().Gui().functionKeyCount; }

}  // namespace

// ------------------------------------------------------------ enabling

bool CanCopyTags(const CScreenData* screen) { return screen && !screen->Selection().empty(); }

bool CanPasteTags(const CScreenData* screen, const ClipboardHost& host) {
  return screen && host.HasFormat(kTagClipboardFormat);
}

bool CanCopyScreens(const std::vector<uint16_t>& marked) { return !marked.empty(); }

bool CanPasteScreens(const ClipboardHost& host) { return host.HasFormat(kScreenClipboardFormat); }

// ------------------------------------------------------------ tags

bool CopyTags(CScreenData& screen, ClipboardHost& host) {
  if (!CanCopyTags(&screen)) return false;
  host.Write(kTagClipboardFormat, BuildTagStream(static_cast<int16_t>(screen.Number()), screen.Selection()));
  return true;
}

bool CutTags(CScreenData& screen, ClipboardHost& host) {
  if (!CopyTags(screen, host)) return false;
  InvalidateCanvas(screen);
  screen.RemoveSelected();
  InvalidateCanvas(screen);
  return true;
}

TagPasteOutcome PasteTags(CScreenData& screen, const ClipboardHost& host, Prompt* prompt) {
  TagPasteOutcome outcome;
  // Without a tag stream the command is disabled and does nothing.
  if (!host.HasFormat(kTagClipboardFormat)) return outcome;
  // The usage gauge hears of the paste once it is over, not once per tag
  // (nor, when it repaints the window at once, in the middle of it).
  ScreenUsage::Batch usage(screen.Usage());
  InvalidateCanvas(screen);
  screen.ClearSelection();

  // The whole stream is read before the screen is touched: a damaged one
  // pastes nothing at all.
  TagStream stream;
  if (ParseTagStream(host.Read(kTagClipboardFormat), stream) != StreamStatus::kOk) {
    outcome.result = PasteResult::kDamaged;
    outcome.message = Tell(prompt, text::kClipboardDamaged);
    return outcome;
  }
  if (stream.tags.empty()) return outcome;

  const bool sameScreen = stream.sourceScreen == static_cast<int>(screen.Number());
  std::vector<CTag*> added;
  added.reserve(stream.tags.size());
  int failure = CScreenData::kAdded;
  bool damaged = false;
  for (const ParsedTag& entry : stream.tags) {
    CTag* tag = nullptr;
    failure = screen.AddTag(entry.kind, false, &tag);
    if (failure != CScreenData::kAdded) break;
    added.push_back(tag);
    if (!LoadTagBody(stream.bytes, entry, *tag)) {
      damaged = true;
      break;
    }
    tag->Rebuild();
    if (sameScreen) {
      const int dx = tag->X() > kPasteShiftLeftAbove ? -kPasteOffset : kPasteOffset;
      const int dy = tag->Y() > kPasteShiftUpAbove ? -kPasteOffset : kPasteOffset;
      tag->MoveBy(kZoom * dx, kZoom * dy);
    }
  }

  if (failure != CScreenData::kAdded || damaged) {
    // All or nothing: the paste leaves the area as it found it, so the
    // gauge has nothing to hear.
    screen.RemoveTags(added);
    screen.ClearSelection();
    InvalidateCanvas(screen);
    outcome.result = damaged ? PasteResult::kDamaged : AddFailureResult(failure);
    outcome.message = Tell(prompt, damaged ? std::string(text::kClipboardDamaged) : AddFailureText(failure));
    return outcome;
  }

  // A new tag is never locked, so every pasted tag joins the selection.
  screen.SetSelection(added);
  InvalidateCanvas(screen);
  if (screen.Canvas()) screen.Canvas()->FocusCanvas();
  outcome.result = PasteResult::kPasted;
  outcome.pasted = std::move(added);
  return outcome;
}

// ------------------------------------------------------------ screens

bool CopyScreens(const COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host, int keyCount) {
  std::vector<CScreenData*> screens;
  for (uint16_t number : marked)
    if (CScreenData* s = doc.FindScreen(number)) screens.push_back(s);
  if (screens.empty()) return false;
  host.Write(kScreenClipboardFormat, BuildScreenStream(screens, keyCount));
  return true;
}

bool CopyScreens(const COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host) {
  return CopyScreens(doc, marked, host, KeyCountOf(doc));
}

std::vector<uint16_t> CutScreens(COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host,
                                 int keyCount) {
  std::vector<uint16_t> deleted;
  if (!CopyScreens(doc, marked, host, keyCount)) return deleted;
  if (doc.ScreenCount() < 2) return deleted;
  for (uint16_t number : marked) {
    if (doc.ScreenCount() < 2) break;
    if (!doc.ScreenExists(number)) continue;
    doc.DeleteScreen(number);
    deleted.push_back(number);
  }
  if (!deleted.empty()) doc.SetModified(true);
  return deleted;
}

std::vector<uint16_t> CutScreens(COrbisDoc& doc, const std::vector<uint16_t>& marked, ClipboardHost& host) {
  return CutScreens(doc, marked, host, KeyCountOf(doc));
}

ScreenPasteOutcome PasteScreens(COrbisDoc& doc, const ClipboardHost& host, int keyCount, Prompt* prompt) {
  ScreenPasteOutcome outcome;
  if (!host.HasFormat(kScreenClipboardFormat)) return outcome;
  ScreenStream stream;
  if (ParseScreenStream(host.Read(kScreenClipboardFormat), keyCount, stream) != StreamStatus::kOk) {
    outcome.result = PasteResult::kDamaged;
    outcome.message = Tell(prompt, text::kClipboardDamaged);
    return outcome;
  }
  if (stream.screens.empty()) return outcome;

  outcome.result = PasteResult::kPasted;
  for (const ParsedScreen& parsed : stream.screens) {
    uint16_t number = static_cast<uint16_t>(parsed.number);
    if (doc.ScreenExists(number)) number = doc.NextFreeScreenNumber();
    CScreenData* screen = nullptr;
    const int added = doc.AddScreen(number, &screen);
    if (added == COrbisDoc::kScreenAreaFull) {
      outcome.result = PasteResult::kMemoryFull;
      outcome.message = Tell(prompt, GetString(msg::kMemoryFull));
      break;
    }
    if (added != COrbisDoc::kScreenAdded) {
      // The proposal was taken too (the project reaches screen 999).
      outcome.result = PasteResult::kScreenRefused;
      break;
    }
    // Links are pasted as they were, even when the screen was renumbered.
    screen->SetNext(static_cast<uint16_t>(parsed.next));
    screen->SetPrevious(static_cast<uint16_t>(parsed.previous));
    screen->SetName(parsed.name);
    const size_t keys = std::min(parsed.keys.size(), screen->FunctionKeys().size());
    for (size_t k = 0; k < keys; ++k) screen->FunctionKeys()[k] = parsed.keys[k];

    int failure = CScreenData::kAdded;
    bool damaged = false;
    for (const ParsedTag& entry : parsed.tags) {
      CTag* tag = nullptr;
      failure = screen->AddTag(entry.kind, false, &tag);
      if (failure != CScreenData::kAdded) break;
      if (!LoadTagBody(stream.bytes, entry, *tag)) {
        damaged = true;
        break;
      }
    }
    if (failure != CScreenData::kAdded || damaged) {
      // The rest of this screen's entry cannot be skipped, so the stream ends
      // here; a screen with only some of its tags would look complete.
      doc.DeleteScreen(number);
      outcome.result = damaged ? PasteResult::kDamaged : AddFailureResult(failure);
      outcome.message = Tell(prompt, damaged ? std::string(text::kClipboardDamaged) : AddFailureText(failure));
      break;
    }
    for (CTag* tag : screen->Tags()) tag->Rebuild();
    outcome.pasted.push_back(number);
    outcome.lastScreen = number;
  }
  if (!outcome.pasted.empty()) doc.SetModified(true);
  return outcome;
}

ScreenPasteOutcome PasteScreens(COrbisDoc& doc, const ClipboardHost& host, Prompt* prompt) {
  return PasteScreens(doc, host, KeyCountOf(doc), prompt);
}

}  // namespace orx
