#include "RequestAssembler.h"

#include <algorithm>
#include <cstdint>

#include "comm/PanelFrames.h"

namespace orx {

namespace {

constexpr size_t kImpossible = SIZE_MAX;

}  // namespace

size_t RequestAssembler::RequestLength(std::span<const uint8_t> head) {
  if (head.size() < 3) return 0;
  const char main = static_cast<char>(head[1]);
  const char sub = static_cast<char>(head[2]);
  switch (main) {
    case frame::kControl:
      return sub == frame::kPassword ? frame::kOverhead + frame::kPasswordLength
                                     : frame::kOverhead;
    case frame::kRead:
      return sub == frame::kClock ? frame::kOverhead : frame::kOverhead + frame::kAreaHeader;
    case frame::kWrite: {
      if (sub == frame::kClock) return frame::kOverhead + frame::kClockRecordLength;
      if (head.size() < 8) return 0;
      const size_t count = (static_cast<size_t>(head[6]) << 8) | head[7];
      // No request carries more than one chunk, so a larger count is a
      // damaged frame, not a reason to wait for 64 KB that never come.
      if (count > frame::kChunk) return kImpossible;
      return frame::kOverhead + frame::kAreaHeader + count;
    }
    default:
      return 0;
  }
}

bool RequestAssembler::LooksSound(std::span<const uint8_t> f) {
  if (f.size() < frame::kOverhead || f[0] != frame::kStx || f.back() != frame::kEtx) return false;
  const size_t n = f.size();
  const uint16_t sent = static_cast<uint16_t>((f[n - 3] << 8) | f[n - 2]);
  return BlockCheck(f.subspan(1, n - 4)) == sent;
}

void RequestAssembler::Feed(std::span<const uint8_t> bytes) {
  m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

void RequestAssembler::SkipToStx(size_t from) {
  from = std::min(from, m_buffer.size());
  auto it = std::find(m_buffer.begin() + static_cast<std::ptrdiff_t>(from), m_buffer.end(),
                      frame::kStx);
  m_skipped += static_cast<size_t>(it - m_buffer.begin());
  m_buffer.erase(m_buffer.begin(), it);
  if (m_buffer.empty()) m_resync = false;
}

std::optional<RequestAssembler::Frame> RequestAssembler::Next() {
  for (;;) {
    SkipToStx(0);
    if (m_buffer.size() < 3) return std::nullopt;

    const bool knownMain = m_buffer[1] == frame::kControl || m_buffer[1] == frame::kRead ||
                           m_buffer[1] == frame::kWrite;
    size_t length = RequestLength(m_buffer);
    if (!knownMain) {
      // Only an ETX can end a frame of a command the panel does not know.
      // The first ETX that closes a sound frame is taken, so an ETX value
      // in the payload does not cut the frame short; with none sound, the
      // first ETX ends it and the frame draws its error reply.
      if (m_buffer.size() < frame::kOverhead) return std::nullopt;
      const size_t limit = std::min(m_buffer.size(), frame::kMaxRequest);
      size_t firstEtx = 0;
      for (size_t end = frame::kOverhead; end <= limit; ++end) {
        if (m_buffer[end - 1] != frame::kEtx) continue;
        if (firstEtx == 0) firstEtx = end;
        if (LooksSound(std::span<const uint8_t>(m_buffer).first(end))) {
          length = end;
          break;
        }
      }
      if (length == 0) length = firstEtx;
      if (length == 0) {
        if (m_buffer.size() < frame::kMaxRequest) return std::nullopt;
        length = kImpossible;
      }
    } else if (length == 0) {
      return std::nullopt;
    }

    Frame out;
    if (length != kImpossible && m_buffer.size() < length) return std::nullopt;
    if (length == kImpossible) {
      out.bytes.assign(m_buffer.begin(), m_buffer.begin() + 3);
      out.broken = true;
    } else {
      out.bytes.assign(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(length));
      out.broken = out.bytes.back() != frame::kEtx;
    }

    if (out.broken || (m_resync && !LooksSound(out.bytes))) {
      const bool answer = !m_resync;
      // The STX was not a frame start after all (or began a damaged frame):
      // look for the next one inside what was taken.
      m_skipped += 1;
      m_buffer.erase(m_buffer.begin());
      m_resync = true;
      SkipToStx(0);
      if (answer) {
        out.broken = true;
        return out;
      }
      continue;
    }
    m_resync = false;
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(out.bytes.size()));
    return out;
  }
}

size_t RequestAssembler::DropPartial() {
  const size_t dropped = m_buffer.size();
  m_skipped += dropped;
  m_buffer.clear();
  m_resync = false;
  return dropped;
}

}  // namespace orx
