// An Upload whose areas come from the input. The simulated panel holds them in
// its memory and answers the link's requests from there, so the bytes reach
// the project exactly as on a real upload: announced sizes, 1024-byte chunks,
// the reply checks, then PanelTransfer::TakeOverUpload into a project that was
// already open (the sample). Rules: nothing crashes or overruns; the memory
// and time of a take-over stay proportional to the area; an area refused by
// the decoder leaves the project's buffer as it was; a taken-over project
// saves to a file that opens again.
//
// Input: a byte whose low four bits choose the areas (image, string, global,
// screen, in the order the upload asks for them), then for each chosen area
// a 3-byte big-endian length and that many bytes of panel memory.
#include <memory>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "PanelSimulator.h"
#include "ScriptedPort.h"
#include "comm/CPanelLink.h"
#include "comm/PanelFrames.h"
#include "comm/PanelTransfer.h"
#include "project/COrbisDoc.h"

namespace orx::fuzz {

namespace {

// Runs the link on its one item until the item completed; false when the
// link failed it (as the worker would end the session).
bool RunItem(CPanelLink& link, const TransferItem& item) {
  if (link.StartSession(&item, 1, true, false) != 1 || link.LastError() != 0) return false;
  // 0x10000 bytes are 64 chunks; the guard only keeps a broken link from
  // looping for ever.
  for (int exchanges = 1; exchanges <= 1000; ++exchanges) {
    const TransferItem& now = link.Item(0);
    if (now.current - now.start >= now.size) return true;
    if (link.Exchange() != 1 || link.LastError() != 0) return false;
  }
  Fail("an upload item never completes");
}

}  // namespace

int UploadTakeOver(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  const uint8_t mask = in.U8();
  TransferChoice choice;
  choice.image = mask & 1;
  choice.string = mask & 2;
  choice.global = mask & 4;
  choice.screen = mask & 8;
  if (!choice.Any()) return 0;

  PanelSimulator panel;
  PanelTransfer transfer;
  const std::vector<TransferItem> items = transfer.BuildUpload(choice);
  for (const TransferItem& item : items) {
    const size_t length = (static_cast<size_t>(in.U8()) << 16) | in.U16();
    if (!panel.LoadArea(item.sub, in.Bytes(length))) return 0;
  }

  AppContext& app = World().app;
  COrbisDoc doc(app);
  Check(doc.OpenBytes(SampleProjectBytes(), "sample.oep").ok(), "the sample project opens");

  CPanelLink link(std::make_unique<ScriptedPort>([&](std::span<const uint8_t> request) {
                    bool silent = false;
                    return panel.Answer(request, &silent);
                  }),
                  nullptr, "");
  link.SetTimeoutMs(1);
  Check(link.Open() == 1, "the scripted port opens");

  // One item at a time: the take-over goes through the link's items in
  // order, so this is the same as one session of all of them.
  for (const TransferItem& item : items) {
    if (!RunItem(link, item)) return 0;
    const int area = item.sub == frame::kScreen   ? kAreaScreen
                     : item.sub == frame::kGlobal ? kAreaGlobal
                     : item.sub == frame::kImage  ? kAreaImage
                                                  : kAreaString;
    const std::vector<uint8_t> before(doc.Buffers().area[area]);
    const uint32_t usedBefore = doc.Buffers().used[area];
    if (!transfer.TakeOverUpload(doc, link)) {
      Check(doc.Buffers().area[area] == before && doc.Buffers().used[area] == usedBefore,
            "a refused area leaves the project's buffer as it was");
    }
  }

  doc.EncodeAreas();
  const std::vector<uint8_t> saved = BuildProjectBytes(doc.Buffers());
  COrbisDoc again(app);
  const FileCheck reopened = again.OpenBytes(saved, "fuzz-upload.oep");
  Check(reopened.ok(), "an uploaded project saves to a file that opens", reopened.reason);
  return 0;
}

}  // namespace orx::fuzz
