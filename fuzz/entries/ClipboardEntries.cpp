// The clipboard's two private formats, pasted as the editor pastes them: the
// tag stream onto a screen of the sample project, the screen stream into the
// sample project. Rules: nothing crashes or overruns; a paste is all or
// nothing for tags (the screen keeps exactly its tags when refused) and
// keeps the screens it managed for screens; what was pasted draws, copies to
// a stream that reads back to the same stream, and saves to a project file
// that opens again.
//
// Tag input: one byte picks the screen, the rest is the clipboard payload.
// Screen input: the whole input is the clipboard payload.
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzRender.h"
#include "FuzzSupport.h"
#include "editor/ClipboardCommands.h"
#include "editor/ClipboardHost.h"
#include "editor/ClipboardStreams.h"
#include "project/COrbisDoc.h"
#include "tags/CScreenData.h"

namespace orx::fuzz {

namespace {

std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  char text[96];
  std::snprintf(text, sizeof text, "lengths %zu and %zu, first difference at %zu (%d vs %d)", a.size(), b.size(), at,
                at < a.size() ? a[at] : -1, at < b.size() ? b[at] : -1);
  return text;
}

void CheckSavedProjectOpens(COrbisDoc& doc) {
  doc.EncodeAreas();
  COrbisDoc again(doc.App());
  const FileCheck reopened = again.OpenBytes(BuildProjectBytes(doc.Buffers()), "fuzz-paste.oep");
  Check(reopened.ok(), "a project with pasted content saves to a file that opens", reopened.reason);
}

// Copying the pasted tags gives a stream that reads back into tags which
// copy to the very same stream.
void CheckTagsCopyBack(int16_t source, const std::vector<CTag*>& tags) {
  const std::vector<uint8_t> copied = BuildTagStream(source, tags);
  TagStream parsed;
  Check(ParseTagStream(copied, parsed) == StreamStatus::kOk, "a copy of pasted tags reads back");
  Check(parsed.tags.size() == tags.size(), "a copy of pasted tags keeps every tag");
  std::vector<CTag*> again;
  for (const ParsedTag& entry : parsed.tags) again.push_back(entry.tag.get());
  const std::vector<uint8_t> recopied = BuildTagStream(source, again);
  Check(recopied == copied, "a copy of copied tags is the same stream", FirstDifference(copied, recopied));
}

}  // namespace

int ClipboardTags(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  COrbisDoc doc(World().app);
  Check(doc.OpenBytes(SampleProjectBytes(), "sample.oep").ok(), "the sample project opens");
  if (doc.ScreenCount() == 0) Fail("the sample project has screens");
  CScreenData* screen = doc.ScreenAt(1 + in.Pick(doc.ScreenCount()));
  const std::span<const uint8_t> payload = in.Rest();

  MemoryClipboard clipboard;
  clipboard.Write(kTagClipboardFormat, std::vector<uint8_t>(payload.begin(), payload.end()));
  if (!CanPasteTags(screen, clipboard)) return 0;
  const size_t before = screen->TagCount();
  const TagPasteOutcome outcome = PasteTags(*screen, clipboard);
  if (outcome.result != PasteResult::kPasted) {
    Check(screen->TagCount() == before, "a refused tag paste leaves the screen's tags");
    Check(outcome.pasted.empty(), "a refused tag paste selects nothing");
    return 0;
  }
  Check(screen->TagCount() == before + outcome.pasted.size(), "a tag paste adds every tag of the stream");
  RenderScreen(*screen, doc.App().TagEnv());
  CheckTagsCopyBack(static_cast<int16_t>(screen->Number()), outcome.pasted);
  CheckSavedProjectOpens(doc);
  return 0;
}

int ClipboardScreens(const uint8_t* data, size_t size) {
  COrbisDoc doc(World().app);
  Check(doc.OpenBytes(SampleProjectBytes(), "sample.oep").ok(), "the sample project opens");
  MemoryClipboard clipboard;
  clipboard.Write(kScreenClipboardFormat, std::vector<uint8_t>(data, data + size));
  if (!CanPasteScreens(clipboard)) return 0;
  const size_t before = doc.ScreenCount();
  const ScreenPasteOutcome outcome = PasteScreens(doc, clipboard);
  Check(doc.ScreenCount() == before + outcome.pasted.size(), "the pasted screens are in the project");
  for (uint16_t number : outcome.pasted) {
    const CScreenData* screen = doc.FindScreen(number);
    Check(screen != nullptr, "a pasted screen can be found by its number");
    RenderScreen(*screen, doc.App().TagEnv());
  }
  if (outcome.lastScreen >= 0) Check(doc.FindScreen(static_cast<uint16_t>(outcome.lastScreen)) != nullptr,
                                     "the screen the list selects after a paste exists");
  CheckSavedProjectOpens(doc);
  return 0;
}

}  // namespace orx::fuzz
