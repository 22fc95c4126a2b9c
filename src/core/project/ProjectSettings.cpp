/*
 * Converts the 322-byte settings record to and from ProjectSettings through a ByteWriter or
 * ByteReader, starting at a caller-given offset. ChannelBlock and AddressItem each encode their
 * own fixed-size part, and ProjectSettings places them at fixed record offsets. Channel 1 is
 * written in a shortened form: only its seven leading words and its slave station. Encode
 * zero-fills the whole record first, so reserved gaps always go out as zero, and Decode returns
 * the unstored channel 1 fields as zero.
 */
#include "project/ProjectSettings.h"

#include "base/ByteReader.h"

namespace orx {

namespace {

// Record offsets of the stored settings (the record starts at area offset 6).
constexpr size_t kItemsOffset = 26;
// Four 46-byte items from offset 26 end at 210; bytes 210..225 stay reserved.
constexpr size_t kItemsEnd = kItemsOffset + 4 * AddressItem::kSize;  // 210
// The seven words fill 226..239, the slave station takes 240..241, and bytes 242..257 stay
// reserved.
constexpr size_t kChannel1Offset = 226;       // words 0..6 only
constexpr size_t kChannel1WordCount = 7;
constexpr size_t kChannel1SlaveOffset = 240;  // word 25 of the block
// The full 52-byte block fills 258..309; bytes 310..321 complete the 322-byte record as reserved
// zeros.
constexpr size_t kChannel2Offset = 258;       // the whole block

}  // namespace

// ---- ChannelBlock -----------------------------------------------------------

void ChannelBlock::Encode(ByteWriter& out, size_t offset) const {
  // Nine words at 0..17, the 32 master bytes at 18..49 and the slave station at 50 fill kSize =
  // 52.
  out.U16(offset + 0, plcType);
  out.U16(offset + 2, hmiStation);
  out.U16(offset + 4, dataBits);
  out.U16(offset + 6, parity);
  out.U16(offset + 8, stopBits);
  out.U16(offset + 10, timeout);
  out.U16(offset + 12, baudRate);
  out.U16(offset + 14, configuration);
  out.U16(offset + 16, masterCount);
  out.Bytes(offset + 18, masters);
  out.U16(offset + 50, slaveStation);
}

ChannelBlock ChannelBlock::Decode(const ByteReader& in, size_t offset) {
  ChannelBlock b;
  b.plcType = in.U16(offset + 0);
  b.hmiStation = in.U16(offset + 2);
  b.dataBits = in.U16(offset + 4);
  b.parity = in.U16(offset + 6);
  b.stopBits = in.U16(offset + 8);
  b.timeout = in.U16(offset + 10);
  b.baudRate = in.U16(offset + 12);
  b.configuration = in.U16(offset + 14);
  b.masterCount = in.U16(offset + 16);
  in.Bytes(offset + 18, b.masters);
  b.slaveStation = in.U16(offset + 50);
  return b;
}

// ---- AddressItem ------------------------------------------------------------

std::string AddressItem::AddressText() const {
  // Stops at the first zero or after all 40 bytes, so a text that fills the field needs no
  // terminator.
  size_t n = 0;
  while (n < address.size() && address[n] != 0) ++n;
  return std::string(address.begin(), address.begin() + n);
}

void AddressItem::SetAddressText(const std::string& text) {
  // Longer texts are cut to 40 bytes; shorter ones are followed by zeros.
  address.fill(0);
  const size_t n = text.size() < address.size() ? text.size() : address.size();
  for (size_t i = 0; i < n; ++i) address[i] = static_cast<uint8_t>(text[i]);
}

void AddressItem::Encode(ByteWriter& out, size_t offset) const {
  // enabled sits at 0, the 40 address bytes at 2..41, channel at 42 and station at 44: 46 bytes,
  // matching AddressItem::kSize.
  out.U16(offset + 0, enabled);
  out.Bytes(offset + 2, address);
  out.U16(offset + 42, channel);
  out.U16(offset + 44, station);
}

AddressItem AddressItem::Decode(const ByteReader& in, size_t offset) {
  AddressItem item;
  item.enabled = in.U16(offset + 0);
  in.Bytes(offset + 2, item.address);
  item.channel = in.U16(offset + 42);
  item.station = in.U16(offset + 44);
  return item;
}

// ---- ProjectSettings --------------------------------------------------------

ProjectSettings ProjectSettings::Defaults(uint16_t languageIndex) {
  ProjectSettings s;
  s.leadingWord = 0xF5FA;
  s.backlightWait = 20;
  s.language = languageIndex;
  // Each channel is reset to ChannelBlock{} so it takes the member defaults, timeout 500 and baud
  // index 5, before only its PLC type is set.
  s.channels[0] = ChannelBlock{};
  s.channels[0].plcType = 1;
  s.channels[1] = ChannelBlock{};
  s.channels[1].plcType = 0;
  return s;
}

void ProjectSettings::Encode(ByteWriter& out, size_t offset) const {
  if (!out.InRange(offset, kStoredSize)) {
    out.Fill(offset, kStoredSize, 0);  // marks the writer failed, writes nothing
    return;
  }
  // The reserved ranges between the parts are part of the panel's layout
  // and always go out as zero.
  out.Fill(offset, kStoredSize, 0);
  out.U16(offset + 0, leadingWord);
  out.U16(offset + 2, word2);
  out.Bytes(offset + 4, bytes4);
  out.U16(offset + 10, initialScreen);
  out.U16(offset + 12, screenSaverWait);
  out.U16(offset + 14, screenSaverScreen);
  out.U16(offset + 16, backlightWait);
  out.U16(offset + 18, language);
  out.U16(offset + 20, latchEnabled);
  out.U16(offset + 22, latchStart);
  out.U16(offset + 24, latchEnd);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].Encode(out, offset + kItemsOffset + i * AddressItem::kSize);
  }
  static_assert(kItemsEnd == 210);

  // Channel 1 is kept short by the panel: PLC type to baud rate, then the
  // slave station on its own. Its configuration and master list are lost.
  const ChannelBlock& ch1 = channels[0];
  const uint16_t ch1Words[kChannel1WordCount] = {ch1.plcType,  ch1.hmiStation, ch1.dataBits,
                                                 ch1.parity,   ch1.stopBits,   ch1.timeout,
                                                 ch1.baudRate};
  for (size_t i = 0; i < kChannel1WordCount; ++i) {
    out.U16(offset + kChannel1Offset + 2 * i, ch1Words[i]);
  }
  out.U16(offset + kChannel1SlaveOffset, ch1.slaveStation);

  // Channel 2 keeps every field, its master list included.
  channels[1].Encode(out, offset + kChannel2Offset);
}

// Uses the same offsets as Encode. A record that is encoded and then decoded therefore comes back
// equal only when channel 1's configuration, master count and masters were all zero.
ProjectSettings ProjectSettings::Decode(const ByteReader& in, size_t offset) {
  ProjectSettings s;
  s.leadingWord = in.U16(offset + 0);
  s.word2 = in.U16(offset + 2);
  in.Bytes(offset + 4, s.bytes4);
  s.initialScreen = in.U16(offset + 10);
  s.screenSaverWait = in.U16(offset + 12);
  s.screenSaverScreen = in.U16(offset + 14);
  s.backlightWait = in.U16(offset + 16);
  s.language = in.U16(offset + 18);
  s.latchEnabled = in.U16(offset + 20);
  s.latchStart = in.U16(offset + 22);
  s.latchEnd = in.U16(offset + 24);
  for (size_t i = 0; i < s.items.size(); ++i) {
    s.items[i] = AddressItem::Decode(in, offset + kItemsOffset + i * AddressItem::kSize);
  }

  // Fields the area does not hold come back as zero, not as defaults.
  ChannelBlock ch1;
  ch1.plcType = in.U16(offset + kChannel1Offset + 0);
  ch1.hmiStation = in.U16(offset + kChannel1Offset + 2);
  ch1.dataBits = in.U16(offset + kChannel1Offset + 4);
  ch1.parity = in.U16(offset + kChannel1Offset + 6);
  ch1.stopBits = in.U16(offset + kChannel1Offset + 8);
  ch1.timeout = in.U16(offset + kChannel1Offset + 10);
  ch1.baudRate = in.U16(offset + kChannel1Offset + 12);
  ch1.configuration = 0;
  ch1.masterCount = 0;
  ch1.masters.fill(0);
  ch1.slaveStation = in.U16(offset + kChannel1SlaveOffset);
  s.channels[0] = ch1;
  s.channels[1] = ChannelBlock::Decode(in, offset + kChannel2Offset);
  return s;
}

}  // namespace orx
