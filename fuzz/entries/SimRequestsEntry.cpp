// Bytes arriving on the simulated panel's line, in the pieces a read gets
// them: the request assembler cuts frames out of them (resynchronising after
// damage, dropping a part the sender gave up on when the line goes quiet)
// and the panel answers each frame. Rules: nothing crashes or overruns; each
// byte is taken into one frame or skipped; every frame starts with STX;
// without an injected fault the panel answers every frame, with one ACK
// frame or one NAK frame that the editor's reply check reads as such.
//
// Input: an options byte (bit 0: the panel has a password), then pieces
// with a one-byte length in front; a length of 0 is the line going quiet.
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "PanelSimulator.h"
#include "RequestAssembler.h"
#include "comm/PanelFrames.h"

namespace orx::fuzz {

int SimRequests(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  PanelSimulator::Options options;
  if (in.U8() & 1) options.password = "abc123";
  PanelSimulator panel(options);
  // 2024-02-29 12:00:00, so that answers do not depend on the day of the run.
  panel.SetLocalClock([] { return int64_t{1709208000}; });
  RequestAssembler assembler;

  size_t fed = 0, taken = 0;
  while (!in.Empty()) {
    const uint8_t length = in.U8();
    if (length == 0) {
      (void)assembler.DropPartial();  // counted as skipped
      continue;
    }
    const std::span<const uint8_t> piece = in.Bytes(length);
    fed += piece.size();
    assembler.Feed(piece);
    while (std::optional<RequestAssembler::Frame> frame = assembler.Next()) {
      // A broken frame's bytes stay in the buffer to be searched again, and
      // are counted when they are skipped or taken into a later frame.
      if (!frame->broken) taken += frame->bytes.size();
      Check(!frame->bytes.empty() && frame->bytes[0] == frame::kStx, "a frame starts with STX");
      if (frame->broken) Check(frame->bytes.size() >= 3, "a broken frame holds STX, main and sub");
      bool silent = false;
      const std::vector<uint8_t> reply =
          frame->broken ? panel.AnswerBroken(frame->bytes, &silent) : panel.Answer(frame->bytes, &silent);
      Check(!silent && !reply.empty(), "without a fault the panel answers every frame");
      Check(CheckReply(reply, reply.size()).accepted || NakCode(reply).has_value(),
            "the panel's answer is one ACK or one NAK frame");
    }
  }
  // Every byte is taken into a frame, skipped, or still waiting as a part.
  Check(taken + assembler.SkippedBytes() <= fed, "no byte on the line is taken twice");
  if (!assembler.HasPartial())
    Check(taken + assembler.SkippedBytes() == fed, "every byte on the line is taken or skipped");
  return 0;
}

}  // namespace orx::fuzz
