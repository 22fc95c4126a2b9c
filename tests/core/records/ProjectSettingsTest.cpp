// The 322-byte settings record: defaults of a new project, field positions,
// the short form of channel 1, and the values the editor carries through.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteReader.h"
#include "project/ProjectSettings.h"

namespace orx {
namespace {

constexpr size_t kAt = 6;  // the record's place in the global area

std::vector<uint8_t> EncodeSettings(const ProjectSettings& s, uint8_t fill = 0xFF) {
  std::vector<uint8_t> out(kAt + ProjectSettings::kStoredSize + 4, fill);
  ByteWriter w(out);
  s.Encode(w, kAt);
  EXPECT_FALSE(w.Failed());
  return out;
}

uint16_t U16At(const std::vector<uint8_t>& b, size_t recordOffset) {
  return ByteReader(b).U16(kAt + recordOffset);
}

// Record ranges the panel reserves; they are always written as zero.
const std::pair<size_t, size_t> kReserved[] = {{210, 226}, {242, 258}, {310, 322}};

TEST(RecordsSettings, NewProjectDefaults) {
  const std::vector<uint8_t> b = EncodeSettings(ProjectSettings::Defaults(3));
  EXPECT_EQ(U16At(b, 0), 0xF5FA);
  EXPECT_EQ(U16At(b, 16), 20) << "backlight off after 20 minutes";
  EXPECT_EQ(U16At(b, 18), 3) << "language index";
  // Channel 1 (short form): PLC type 1, timeout 500, 38400 baud.
  EXPECT_EQ(U16At(b, 226), 1);
  EXPECT_EQ(U16At(b, 236), 500);
  EXPECT_EQ(U16At(b, 238), 5);
  // Channel 2: no PLC, timeout 500, 38400 baud.
  EXPECT_EQ(U16At(b, 258), 0);
  EXPECT_EQ(U16At(b, 268), 500);
  EXPECT_EQ(U16At(b, 270), 5);

  const std::set<size_t> nonZero = {0, 1, 17, 19, 226 + 1, 236, 237, 238 + 1, 268, 269, 270 + 1};
  for (size_t i = 0; i < ProjectSettings::kStoredSize; ++i) {
    if (!nonZero.count(i)) {
      EXPECT_EQ(b[kAt + i], 0) << "record byte " << i;
    }
  }
  EXPECT_EQ(b[kAt + ProjectSettings::kStoredSize], 0xFF) << "nothing written past the record";

  EXPECT_EQ(ProjectSettings::Defaults(0).language, 0);
}

ChannelBlock SampleChannel(uint16_t base) {
  ChannelBlock c;
  c.plcType = base + 1;
  c.hmiStation = base + 2;
  c.dataBits = 1;
  c.parity = 2;
  c.stopBits = 1;
  c.timeout = base + 6;
  c.baudRate = 7;
  c.configuration = 3;
  c.masterCount = 3;
  c.masters = {};
  c.masters[0] = 4;
  c.masters[1] = 9;
  c.masters[2] = 31;
  c.slaveStation = 17;
  return c;
}

TEST(RecordsSettings, ChannelOneIsStoredShortChannelTwoWhole) {
  ProjectSettings s = ProjectSettings::Defaults(0);
  s.channels[0] = SampleChannel(100);
  s.channels[1] = SampleChannel(200);
  const std::vector<uint8_t> b = EncodeSettings(s);

  const ProjectSettings back = ProjectSettings::Decode(ByteReader(b), kAt);
  ChannelBlock expected1 = s.channels[0];
  expected1.configuration = 0;
  expected1.masterCount = 0;
  expected1.masters = {};
  EXPECT_EQ(back.channels[0], expected1);
  EXPECT_EQ(back.channels[1], s.channels[1]);

  // Positions: channel 1's slave station on its own at 240, channel 2's
  // configuration, master list and slave station inside its block at 258.
  EXPECT_EQ(U16At(b, 240), 17);
  EXPECT_EQ(U16At(b, 258 + 14), 3);
  EXPECT_EQ(U16At(b, 258 + 16), 3);
  EXPECT_EQ(b[kAt + 258 + 18], 4);
  EXPECT_EQ(b[kAt + 258 + 20], 31);
  EXPECT_EQ(U16At(b, 258 + 50), 17);
  for (auto [from, to] : kReserved)
    for (size_t i = from; i < to; ++i) EXPECT_EQ(b[kAt + i], 0) << "reserved byte " << i;
}

TEST(RecordsSettings, ParameterFieldsAndAddressItemsAtTheirOffsets) {
  ProjectSettings s = ProjectSettings::Defaults(0);
  s.initialScreen = 999;
  s.screenSaverWait = 12;
  s.screenSaverScreen = 14;
  s.latchEnabled = 1;
  s.latchStart = 22;
  s.latchEnd = 24;
  for (int i = 0; i < 4; ++i) {
    s.items[i].enabled = 1;
    s.items[i].SetAddressText("D" + std::to_string(i));
    s.items[i].channel = 2;
    s.items[i].station = static_cast<uint16_t>(20 + i);
  }
  const std::vector<uint8_t> b = EncodeSettings(s);
  EXPECT_EQ(U16At(b, 10), 999);
  EXPECT_EQ(U16At(b, 12), 12);
  EXPECT_EQ(U16At(b, 14), 14);
  EXPECT_EQ(U16At(b, 20), 1);
  EXPECT_EQ(U16At(b, 22), 22);
  EXPECT_EQ(U16At(b, 24), 24);
  for (size_t i = 0; i < 4; ++i) {
    const size_t at = 26 + 46 * i;
    EXPECT_EQ(U16At(b, at), 1);
    EXPECT_EQ(ByteReader(b).FixedText(kAt + at + 2, 40), "D" + std::to_string(i));
    EXPECT_EQ(U16At(b, at + 42), 2);
    EXPECT_EQ(U16At(b, at + 44), 20 + i);
  }
  EXPECT_EQ(ProjectSettings::Decode(ByteReader(b), kAt), s);
}

TEST(RecordsSettings, StoredRecordSurvivesDecodeAndEncode) {
  // Any record the panel could hold comes back byte for byte: the leading
  // word and offsets 2..9 the editor never shows, items 3 and 4, bytes after
  // an address text's terminator. Only the reserved ranges are not kept.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 50; ++round) {
    std::vector<uint8_t> in(kAt + ProjectSettings::kStoredSize + 4);
    for (uint8_t& v : in) v = static_cast<uint8_t>(byte(rng));
    for (auto [from, to] : kReserved)
      for (size_t i = from; i < to; ++i) in[kAt + i] = 0;
    const ProjectSettings s = ProjectSettings::Decode(ByteReader(in), kAt);
    const std::vector<uint8_t> out = EncodeSettings(s);
    ASSERT_EQ(std::vector<uint8_t>(out.begin() + kAt, out.begin() + kAt + 322),
              std::vector<uint8_t>(in.begin() + kAt, in.begin() + kAt + 322))
        << "round " << round;
  }
}

TEST(RecordsSettings, CarriedWordsOfARecordFromAFile) {
  std::vector<uint8_t> in = EncodeSettings(ProjectSettings::Defaults(0), 0);
  const uint8_t head[10] = {0x12, 0x34, 0xAB, 0xCD, 1, 2, 3, 4, 5, 6};
  for (size_t i = 0; i < 10; ++i) in[kAt + i] = head[i];
  const ProjectSettings s = ProjectSettings::Decode(ByteReader(in), kAt);
  EXPECT_EQ(s.leadingWord, 0x1234);
  EXPECT_EQ(s.word2, 0xABCD);
  const std::vector<uint8_t> out = EncodeSettings(s);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(out[kAt + i], head[i]) << "record byte " << i;
}

TEST(RecordsSettings, RecordThatDoesNotFitIsNotWritten) {
  std::vector<uint8_t> small(ProjectSettings::kStoredSize + 5, 0x44);
  ByteWriter w(small);
  ProjectSettings::Defaults(0).Encode(w, 6);
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(small, std::vector<uint8_t>(ProjectSettings::kStoredSize + 5, 0x44));
}

}  // namespace
}  // namespace orx
