#pragma once
// The project settings record held at the start of the global area: the
// panel's system parameters, the two screen-number exchange addresses and the
// communication blocks of both PLC channels. Held here in host order with both
// channel blocks whole; channel 1 is stored short in the area.
#include <array>
#include <cstdint>
#include <string>

namespace orx {

class ByteReader;
class ByteWriter;

// One channel's communication block (52 bytes in its stored form).
struct ChannelBlock {
  static constexpr size_t kSize = 52;
  uint16_t plcType = 0;        // PLC list code; 0 none; bit 15 = no timeout/station settings
  uint16_t hmiStation = 0;
  uint16_t dataBits = 0;       // 0 = 8, 1 = 7
  uint16_t parity = 0;         // 0 None, 1 Even, 2 Odd
  uint16_t stopBits = 0;       // 0 = 1, 1 = 2
  uint16_t timeout = 500;      // ms
  uint16_t baudRate = 5;       // index 0 = 1200 ... 7 = 115200
  uint16_t configuration = 0;  // 0 "1:1", 1 "1:N", 2 "N:1", 3 "N:M"
  uint16_t masterCount = 0;    // 0..32
  std::array<uint8_t, 32> masters{};
  uint16_t slaveStation = 0;

  void Encode(ByteWriter& out, size_t offset) const;
  static ChannelBlock Decode(const ByteReader& in, size_t offset);
  bool operator==(const ChannelBlock&) const = default;
};

// An address item of the settings (46 bytes stored).
struct AddressItem {
  static constexpr size_t kSize = 46;
  uint16_t enabled = 0;
  std::array<uint8_t, 40> address{};   // stored form, zero-terminated
  uint16_t channel = 0;                // 1 Ch1, 2 Ch2
  uint16_t station = 0;

  std::string AddressText() const;
  void SetAddressText(const std::string& text);
  void Encode(ByteWriter& out, size_t offset) const;
  static AddressItem Decode(const ByteReader& in, size_t offset);
  bool operator==(const AddressItem&) const = default;
};

struct ProjectSettings {
  static constexpr size_t kStoredSize = 322;

  uint16_t leadingWord = 0xF5FA;        // carried through unchanged
  uint16_t word2 = 0;                   // carried through unchanged
  std::array<uint8_t, 6> bytes4{};      // record offsets 4..9, carried through
  uint16_t initialScreen = 0;
  uint16_t screenSaverWait = 0;         // minutes; 0 = off
  uint16_t screenSaverScreen = 0;
  uint16_t backlightWait = 20;          // minutes; 0 = always on
  uint16_t language = 0;                // index into the language list
  uint16_t latchEnabled = 0;
  uint16_t latchStart = 0;
  uint16_t latchEnd = 0;
  // 0 online screen change (HMI<-PLC), 1 current screen number (HMI->PLC),
  // 2 and 3 not edited by the editor but carried through.
  std::array<AddressItem, 4> items{};
  // Channel blocks: [0] channel 1, [1] channel 2.
  std::array<ChannelBlock, 2> channels{};

  // Defaults of a new project: channel 1 PLC type 1, channel 2 none, both
  // timeouts 500 ms and 38400 baud, backlight off after 20 minutes.
  static ProjectSettings Defaults(uint16_t languageIndex);

  ChannelBlock& Channel(int ch) { return channels[ch == 2 ? 1 : 0]; }
  const ChannelBlock& Channel(int ch) const { return channels[ch == 2 ? 1 : 0]; }

  // The 322-byte stored record at `offset` (area offset 6). Channel 1's
  // configuration and master stations are not stored and decode as 0.
  void Encode(ByteWriter& out, size_t offset) const;
  static ProjectSettings Decode(const ByteReader& in, size_t offset);

  bool operator==(const ProjectSettings&) const = default;
};

}  // namespace orx
