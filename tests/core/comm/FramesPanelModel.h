#pragma once
// A minimal panel for the frame tests: it parses requests on its own (start
// and end bytes, block check, address and count) and answers area reads and
// writes from its own memory, so a transfer can be walked end to end without
// the frame code checking itself.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace orx {

// A reply frame with the block check summed here, byte by byte.
inline std::vector<uint8_t> MakeReply(uint8_t lead, uint8_t main, uint8_t sub,
                                      std::span<const uint8_t> data) {
  std::vector<uint8_t> reply;
  reply.reserve(data.size() + 6);
  reply.push_back(lead);
  reply.push_back(main);
  reply.push_back(sub);
  for (uint8_t b : data) reply.push_back(b);
  unsigned sum = 0;
  for (size_t i = 1; i < reply.size(); ++i) sum += reply[i];
  reply.push_back(static_cast<uint8_t>((sum >> 8) & 0xFF));
  reply.push_back(static_cast<uint8_t>(sum & 0xFF));
  reply.push_back(0x04);
  return reply;
}

class FramesPanelModel {
 public:
  struct Request {
    uint8_t main = 0;
    uint8_t sub = 0;
    uint32_t address = 0;
    uint16_t count = 0;
    std::vector<uint8_t> payload;  // whatever follows the sub command
  };

  std::vector<uint8_t>& Area(uint8_t sub) {
    auto& area = m_areas[sub];
    if (area.empty()) area.assign(0x40000, 0);
    return area;
  }

  std::optional<Request> Parse(std::span<const uint8_t> frame) const {
    if (frame.size() < 6 || frame[0] != 0x02 || frame.back() != 0x03) return std::nullopt;
    unsigned sum = 0;
    for (size_t i = 1; i + 3 < frame.size(); ++i) sum += frame[i];
    const unsigned check = (frame[frame.size() - 3] << 8) | frame[frame.size() - 2];
    if ((sum & 0xFFFF) != check) return std::nullopt;
    Request r;
    r.main = frame[1];
    r.sub = frame[2];
    r.payload.assign(frame.begin() + 3, frame.end() - 3);
    if ((r.main == 'r' || r.main == 'w') && r.sub != 'T') {
      if (r.payload.size() < 5) return std::nullopt;
      r.address = (r.payload[0] << 16) | (r.payload[1] << 8) | r.payload[2];
      r.count = static_cast<uint16_t>((r.payload[3] << 8) | r.payload[4]);
      if (r.main == 'w' && r.payload.size() != 5u + r.count) return std::nullopt;
    }
    return r;
  }

  // The ACK reply the panel gives; an unparsable request gets NAK code 1.
  std::vector<uint8_t> Answer(std::span<const uint8_t> frame) {
    const auto r = Parse(frame);
    if (!r) {
      const uint8_t code[] = {1};
      return MakeReply(0x15, frame.size() > 1 ? frame[1] : 0, frame.size() > 2 ? frame[2] : 0,
                       code);
    }
    std::vector<uint8_t> data;
    if (r->main == 'y' && (r->sub == 'C' || r->sub == 'A')) data.push_back(passwordFlag);
    if (r->main == 'w' && r->sub != 'T') {
      auto& area = Area(r->sub);
      for (size_t i = 0; i < r->count; ++i) area.at(r->address + i) = r->payload[5 + i];
    }
    if (r->main == 'r' && r->sub != 'T') {
      auto& area = Area(r->sub);
      data.assign(area.begin() + r->address, area.begin() + r->address + r->count);
    }
    if (r->main == 'r' && r->sub == 'T') data = clock;
    return MakeReply(0x06, r->main, r->sub, data);
  }

  uint8_t passwordFlag = 0;
  std::vector<uint8_t> clock{0x04, 0x06, 0x01, 0x13, 0x05, 0x09, 0x20, 0x02};

 private:
  std::map<uint8_t, std::vector<uint8_t>> m_areas;
};

}  // namespace orx
