#pragma once
// Frame helpers shared by the simulator tests: requests are laid out by hand
// here (not by the editor's BuildFrame) wherever a test needs a frame the
// editor would never send.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "comm/PanelFrames.h"

namespace orx::simtest {

using Bytes = std::vector<uint8_t>;

inline Bytes Request(char main, char sub, std::span<const uint8_t> payload = {}) {
  Bytes f{frame::kStx, static_cast<uint8_t>(main), static_cast<uint8_t>(sub)};
  f.insert(f.end(), payload.begin(), payload.end());
  const uint16_t check = BlockCheck(std::span<const uint8_t>(f).subspan(1));
  f.push_back(static_cast<uint8_t>(check >> 8));
  f.push_back(static_cast<uint8_t>(check));
  f.push_back(frame::kEtx);
  return f;
}

inline Bytes Request(char main, char sub, std::initializer_list<uint8_t> payload) {
  const Bytes p(payload);
  return Request(main, sub, std::span<const uint8_t>(p));
}

// Address (3 bytes) and count (2 bytes), then the data of a write.
inline Bytes AreaPayload(uint32_t address, uint32_t count, std::span<const uint8_t> data = {}) {
  Bytes p{static_cast<uint8_t>(address >> 16), static_cast<uint8_t>(address >> 8),
          static_cast<uint8_t>(address), static_cast<uint8_t>(count >> 8),
          static_cast<uint8_t>(count)};
  p.insert(p.end(), data.begin(), data.end());
  return p;
}

inline Bytes PasswordRecord(std::span<const uint8_t> marker, std::span<const uint8_t> field) {
  Bytes r(18, 0);
  r[3] = 18;
  if (marker.size() == 2) {
    r[6] = marker[0];
    r[7] = marker[1];
  }
  for (size_t i = 0; i < field.size() && i < 10; ++i) r[8 + i] = field[i];
  const uint16_t sum = BlockCheck(std::span<const uint8_t>(r).subspan(6));
  r[4] = static_cast<uint8_t>(sum >> 8);
  r[5] = static_cast<uint8_t>(sum);
  return r;
}

inline Bytes Text(const char* s) {
  Bytes b;
  for (; *s; ++s) b.push_back(static_cast<uint8_t>(*s));
  return b;
}

}  // namespace orx::simtest
