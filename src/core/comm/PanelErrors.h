#pragma once
// The serial link's last-error code: the failing step in the high 16 bits
// and a detail in the low 16 bits (the panel's NAK code for a NAK). Every
// dialog that talks to the panel turns this one number into its message, so
// the categories and texts are fixed.
#include <cstdint>
#include <string>

namespace orx {

enum class LinkError : uint16_t {
  None = 0,
  Open = 1,        // the port could not be opened or configured
  Timeout = 2,     // no complete reply before the deadline, or a read failed
  Nak = 3,         // the panel answered NAK; the detail is its NAK code
  Frame = 4,       // malformed reply, or an upload announced too large a size
  BlockCheck = 5,  // the reply's block check did not match its bytes
  Write = 6,       // purging or writing the port failed
};

// NAK codes the panel puts in byte 3 of a NAK reply.
namespace nak {
inline constexpr uint8_t kBlockCheck = 0;
inline constexpr uint8_t kFrame = 1;
inline constexpr uint8_t kCommand = 2;
inline constexpr uint8_t kSubCommand = 3;
inline constexpr uint8_t kAddress = 4;
inline constexpr uint8_t kRtcRead = 5;
inline constexpr uint8_t kRtcWrite = 6;
inline constexpr uint8_t kNoClock = 7;
}  // namespace nak

constexpr uint32_t MakeLinkError(LinkError category, uint16_t detail = 0) {
  return (static_cast<uint32_t>(category) << 16) | detail;
}
constexpr uint16_t LinkErrorCategory(uint32_t code) { return static_cast<uint16_t>(code >> 16); }
constexpr uint16_t LinkErrorDetail(uint32_t code) { return static_cast<uint16_t>(code & 0xFFFF); }

// The text of a NAK code; empty for a code the panel does not define.
std::string NakCodeText(uint32_t nakCode);

// The message for a last-error code; empty for 0 and unknown categories.
std::string FormatLastError(uint32_t code);

}  // namespace orx
