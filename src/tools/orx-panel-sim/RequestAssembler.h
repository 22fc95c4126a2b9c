#pragma once
// Cuts the byte stream the panel receives into request frames. The editor
// sends one request and waits for its reply, so a frame's length follows
// from its main and sub command (and, for an area write, its count); the
// panel never has to guess where a frame ends from an ETX inside the data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orx {

class RequestAssembler {
 public:
  // What one complete frame turned out to be.
  struct Frame {
    std::vector<uint8_t> bytes;
    // True when the frame cannot be one of the panel's requests (its length
    // cannot be worked out, or no ETX where its length says): the panel
    // answers such a frame with a frame error. `bytes` then holds what was
    // taken of it (at least STX, main and sub).
    bool broken = false;
  };

  // Length of the request whose first bytes are `head` (head[0] is STX):
  // 0 while more bytes are needed to tell, SIZE_MAX when the head already
  // shows an impossible frame. An unknown main command has no length of its
  // own; it is taken up to its first ETX, so this returns 0 for it and
  // the assembler searches.
  static size_t RequestLength(std::span<const uint8_t> head);

  // True when `frame` is STX ... ETX with a correct block check. Used while
  // resynchronising, where only a sound frame may end the search.
  static bool LooksSound(std::span<const uint8_t> frame);

  void Feed(std::span<const uint8_t> bytes);

  // The next complete frame, or nothing until more bytes arrive.
  std::optional<Frame> Next();

  // The line went quiet with a part of a frame waiting: the sender gave up
  // on it (its own time-out), so the part is dropped rather than glued to
  // the next request. Returns the number of bytes dropped.
  size_t DropPartial();

  bool HasPartial() const { return !m_buffer.empty(); }
  // Bytes skipped because they were not part of any frame.
  size_t SkippedBytes() const { return m_skipped; }

 private:
  void SkipToStx(size_t from);

  std::vector<uint8_t> m_buffer;
  size_t m_skipped = 0;
  // After a broken frame the rest of it is still in the buffer: candidates
  // found in it are dropped silently until a sound frame appears or the
  // buffer runs dry, so one bad request draws exactly one reply.
  bool m_resync = false;
};

}  // namespace orx
