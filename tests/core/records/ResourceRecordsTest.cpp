// The four resource records. The global area is the panel's memory image, so
// every byte a record was read with must be written back unchanged; the new
// record defaults follow the resource dialogs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/ByteReader.h"
#include "resources/ResourceRecords.h"

namespace orx {
namespace {

// Fills a buffer with random bytes, decodes a Record at an odd offset, encodes it again into a
// zeroed buffer of the same size, and requires the record's bytes to match, the margins to stay
// zero and a second decode to equal the first. There are kOffset spare bytes on each side, so with
// kOffset 7 the buffer is Record::kSize + 14 bytes long.
template <typename Record>
void ExpectRandomRecordsRoundTrip(uint32_t rngState) {
  std::mt19937 rng(rngState);
  std::uniform_int_distribution<int> byte(0, 255);
  constexpr size_t kOffset = 7;  // records need not start on a boundary in the buffer
  // The seed is fixed, so every run sees the same 300 inputs and a failure repeats at the reported
  // round.
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> in(Record::kSize + 2 * kOffset);
    for (uint8_t& b : in) b = static_cast<uint8_t>(byte(rng));
    // Some rounds with zero runs, so terminators and empty texts turn up.
    if (round % 3 == 0) {
      // A byte is zeroed when a fresh draw is below 128, a chance of 128 in 256. These draws also
      // advance rng, so they change the random bytes of later rounds.
      for (size_t i = 0; i < in.size(); ++i)
        if (byte(rng) < 128) in[i] = 0;
    }
    ByteReader reader(in);
    const Record r = Record::Decode(reader, kOffset);
    // Decode must stay inside the buffer. The failure flag is checked before any bytes are
    // compared.
    ASSERT_FALSE(reader.Failed());

    // The output starts as all zeros, so any byte Encode does not write stays zero. The margin
    // check below relies on this.
    std::vector<uint8_t> out(in.size(), 0);
    ByteWriter writer(out);
    r.Encode(writer, kOffset);
    ASSERT_FALSE(writer.Failed());
    // Only the kSize bytes from kOffset are compared. The random margin bytes of in are not
    // expected in out.
    ASSERT_EQ(std::vector<uint8_t>(out.begin() + kOffset, out.begin() + kOffset + Record::kSize),
              std::vector<uint8_t>(in.begin() + kOffset, in.begin() + kOffset + Record::kSize))
        << "round " << round;
    // Nothing around the record is touched.
    for (size_t i = 0; i < kOffset; ++i) {
      // Index i checks the leading margin and size - 1 - i the trailing one, so both are covered
      // in one loop.
      ASSERT_EQ(out[i], 0);
      ASSERT_EQ(out[out.size() - 1 - i], 0);
    }
    // And decoding what was written gives the same record.
    ASSERT_EQ(Record::Decode(ByteReader(out), kOffset), r);
  }
}

// Each record type gets its own seed, so the four runs draw different bytes.
TEST(RecordsResources, RandomRecordsSurviveDecodeAndEncodeByteForByte) {
  ExpectRandomRecordsRoundTrip<AlarmRecord>(1);
  ExpectRandomRecordsRoundTrip<CalcRecord>(2);
  ExpectRandomRecordsRoundTrip<BlockCommRecord>(3);
  ExpectRandomRecordsRoundTrip<ReservationRecord>(4);
}

// The buffer is pre-filled with 0xEE. A byte the record leaves unwritten keeps that value and
// fails the zero checks in the tests below.
template <typename Record>
std::vector<uint8_t> EncodeOne(const Record& r) {
  std::vector<uint8_t> out(Record::kSize, 0xEE);
  ByteWriter w(out);
  r.Encode(w, 0);
  EXPECT_FALSE(w.Failed());
  return out;
}

// Each helper builds a fresh ByteReader over b and reads at an absolute offset.
uint16_t U16At(const std::vector<uint8_t>& b, size_t off) { return ByteReader(b).U16(off); }
uint32_t U32At(const std::vector<uint8_t>& b, size_t off) { return ByteReader(b).U32(off); }
std::string TextAt(const std::vector<uint8_t>& b, size_t off, size_t width) {
  return ByteReader(b).FixedText(off, width);
}

// A bit address block of a new record: "00", size code 1, DEC, and every
// other byte zero (so its maximum is 0).
void ExpectNewBitBlock(const std::vector<uint8_t>& b, size_t off) {
  // A block is a 40-byte address text followed by the size at 40, driver value at 42, format at
  // 44, signed at 46, reserved at 48, minimum at 50, maximum at 54, channel at 58 and station at
  // 60.
  EXPECT_EQ(TextAt(b, off, 40), "00");
  // The text "00" fills bytes 0 and 1, so this loop starts at off + 2 and covers the terminator
  // and all the padding.
  for (size_t i = off + 2; i < off + 40; ++i) ASSERT_EQ(b[i], 0);
  EXPECT_EQ(U16At(b, off + 40), 1);
  EXPECT_EQ(U16At(b, off + 42), 0);
  EXPECT_EQ(U16At(b, off + 44), 1);
  EXPECT_EQ(U16At(b, off + 46), 0);
  EXPECT_EQ(U16At(b, off + 48), 0);
  EXPECT_EQ(U32At(b, off + 50), 0u);
  EXPECT_EQ(U32At(b, off + 54), 0u);
  EXPECT_EQ(U16At(b, off + 58), 0);
  EXPECT_EQ(U16At(b, off + 60), 0);
}

void ExpectNewWordBlock(const std::vector<uint8_t>& b, size_t off, uint16_t channel) {
  // Unlike the bit block, this check skips the driver value at 42 and the reserved word at 48. It
  // compares the address only up to its terminator, not the padding.
  EXPECT_EQ(TextAt(b, off, 40), "0");
  EXPECT_EQ(U16At(b, off + 40), 2);
  EXPECT_EQ(U16At(b, off + 44), 1);
  EXPECT_EQ(U16At(b, off + 46), 0);
  EXPECT_EQ(U32At(b, off + 50), 0u);
  // A new word block has the range 0 to 0xFFFF.
  EXPECT_EQ(U32At(b, off + 54), 0xFFFFu);
  EXPECT_EQ(U16At(b, off + 58), channel);
  EXPECT_EQ(U16At(b, off + 60), 0);
}

TEST(RecordsResources, NewAlarm) {
  const std::vector<uint8_t> b = EncodeOne(AlarmRecord::MakeDefault());
  ExpectNewBitBlock(b, 0);
  EXPECT_EQ(U16At(b, 62), 0x0001) << "no buzzer, trigger state On";
  EXPECT_EQ(U16At(b, 64), 0);
  EXPECT_EQ(TextAt(b, 66, 38), "Alarm On");
  // "Alarm On" is 8 characters, so the zero check starts at 74 and runs to the end of the 38-byte
  // field at 104, which includes the terminator.
  for (size_t i = 66 + 8; i < 104; ++i) EXPECT_EQ(b[i], 0);
}

TEST(RecordsResources, NewCalculation) {
  const std::vector<uint8_t> b = EncodeOne(CalcRecord::MakeDefault());
  // There are three 62-byte word blocks at 0, 62 and 124, then the operation at 186, the trigger
  // condition at 188 and a bit trigger block at 190. The record ends at 252.
  ExpectNewWordBlock(b, 0, 0);
  ExpectNewWordBlock(b, 62, 0);
  ExpectNewWordBlock(b, 124, 0);
  EXPECT_EQ(U16At(b, 186), 0);
  EXPECT_EQ(U16At(b, 188), 0);
  ExpectNewBitBlock(b, 190);
}

TEST(RecordsResources, NewBlockCommunication) {
  const std::vector<uint8_t> b = EncodeOne(BlockCommRecord::MakeDefault());
  // The PLC block is at 0 on channel 1 and the panel block is at 62 on channel 0. Then come the
  // direction at 124, the block size at 126 and the trigger condition at 128, with the trigger
  // block starting at 130.
  ExpectNewWordBlock(b, 0, 1);
  ExpectNewWordBlock(b, 62, 0);
  EXPECT_EQ(U16At(b, 124), 0);
  EXPECT_EQ(U16At(b, 126), 2);
  EXPECT_EQ(U16At(b, 128), 0);
  // Only the text of the trigger is given for a new record.
  EXPECT_EQ(TextAt(b, 130, 40), "00");
  // Bytes 170 to 191 are the trigger block's fields after its 40-byte text. Here even the size
  // code and format are zero, unlike a block checked by ExpectNewBitBlock.
  for (size_t i = 170; i < 192; ++i) EXPECT_EQ(b[i], 0) << "trigger byte " << i - 130;
}

TEST(RecordsResources, NewReservationHoldsDateAndTimeInBcd) {
  // Each date and time part takes its own word in BCD, so 2004 is stored as 0x2004 and day 30 as
  // 0x0030. The repeat kind is at 62 and the trigger block at 80.
  const std::vector<uint8_t> b = EncodeOne(ReservationRecord::MakeDefault(2004, 7, 30, 8, 5, 0));
  ExpectNewBitBlock(b, 0);
  EXPECT_EQ(U16At(b, 62), 0) << "Once";
  EXPECT_EQ(U16At(b, 64), 0x2004);
  EXPECT_EQ(U16At(b, 66), 0x0007);
  EXPECT_EQ(U16At(b, 68), 0x0030);
  EXPECT_EQ(U16At(b, 70), 0x0008);
  EXPECT_EQ(U16At(b, 72), 0x0005);
  EXPECT_EQ(U16At(b, 74), 0x0000);
  EXPECT_EQ(U16At(b, 76), 1) << "run value On";
  EXPECT_EQ(U16At(b, 78), 0) << "Always";
  ExpectNewBitBlock(b, 80);
}

TEST(RecordsResources, FieldsLandAtTheirOffsets) {
  // The records are default-constructed rather than made by MakeDefault. Each station lands at its
  // block's start + 60, for example 62 + 60 = 122 for the panel block.
  BlockCommRecord bc;
  bc.plc.station = 0x1111;
  bc.panel.station = 0x2222;
  bc.direction = 1;
  bc.blockSize = 899;
  bc.triggerCondition = 5;
  bc.trigger.station = 0x3333;
  std::vector<uint8_t> b = EncodeOne(bc);
  EXPECT_EQ(U16At(b, 60), 0x1111);
  EXPECT_EQ(U16At(b, 122), 0x2222);
  EXPECT_EQ(U16At(b, 124), 1);
  EXPECT_EQ(U16At(b, 126), 899);
  EXPECT_EQ(U16At(b, 128), 5);
  EXPECT_EQ(U16At(b, 190), 0x3333);

  CalcRecord calc;
  calc.operand2.station = 0x0A0A;
  calc.result.station = 0x0B0B;
  calc.op = 12;
  calc.triggerCondition = 4;
  calc.trigger.station = 0x0C0C;
  b = EncodeOne(calc);
  EXPECT_EQ(U16At(b, 122), 0x0A0A);
  EXPECT_EQ(U16At(b, 184), 0x0B0B);
  EXPECT_EQ(U16At(b, 186), 12);
  EXPECT_EQ(U16At(b, 188), 4);
  EXPECT_EQ(U16At(b, 250), 0x0C0C);

  AlarmRecord alarm;
  // 0x0201 sets both bytes of the mode word. 65535 is the largest value a word holds.
  alarm.mode = 0x0201;
  alarm.buzzerSeconds = 65535;
  b = EncodeOne(alarm);
  EXPECT_EQ(U16At(b, 62), 0x0201);
  EXPECT_EQ(U16At(b, 64), 65535);

  ReservationRecord res;
  res.repeatKind = 2;
  res.day = 0x22;  // Monday and Friday
  res.trigger.station = 0x0D0D;
  b = EncodeOne(res);
  EXPECT_EQ(U16At(b, 62), 2);
  EXPECT_EQ(U16At(b, 68), 0x22);
  EXPECT_EQ(U16At(b, 140), 0x0D0D);
}

TEST(RecordsResources, AlarmMessageKeepsItsTerminator) {
  AlarmRecord alarm = AlarmRecord::MakeDefault();
  // A 38-byte field holds at most 37 characters, with the zero terminator at 66 + 37 = 103.
  alarm.message = std::string(37, 'M');
  std::vector<uint8_t> b = EncodeOne(alarm);
  EXPECT_EQ(TextAt(b, 66, 38), std::string(37, 'M'));
  EXPECT_EQ(b[66 + 37], 0);

  // A longer text set by code is cut so the panel still finds a terminator.
  alarm.message = std::string(50, 'L');
  // The 50 characters are cut to 37, and byte 103 stays zero.
  b = EncodeOne(alarm);
  EXPECT_EQ(TextAt(b, 66, 38), std::string(37, 'L'));
  EXPECT_EQ(b[103], 0);

  // A two-byte character is never split by the cut.
  alarm.message = std::string(36, 'a') + "\xB0\xA1" + "z";
  // 36 'a' plus a two-byte character would need bytes 102 and 103, which leaves no room for the
  // terminator. So the character and the 'z' after it are dropped.
  b = EncodeOne(alarm);
  EXPECT_EQ(TextAt(b, 66, 38), std::string(36, 'a'));
}

TEST(RecordsResources, AlarmMessageFromAFileWithoutTerminatorIsBoundedAndKept) {
  std::vector<uint8_t> raw(AlarmRecord::kSize, 0);
  // All 38 bytes of the field get letters, so the field has no terminator.
  for (size_t i = 66; i < 104; ++i) raw[i] = 'A' + (i % 26);
  const AlarmRecord r = AlarmRecord::Decode(ByteReader(raw), 0);
  // Decode stops at the field's end, which gives 38 characters, one more than an edited message
  // may have. Re-encoding still reproduces raw exactly.
  EXPECT_EQ(r.message.size(), 38u);
  EXPECT_EQ(EncodeOne(r), raw);

  // Once the message is edited, the field is written clean.
  AlarmRecord edited = r;
  edited.message = "Pump";
  const std::vector<uint8_t> b = EncodeOne(edited);
  EXPECT_EQ(TextAt(b, 66, 38), "Pump");
  // "Pump" fills 66 to 69. The old letters in 70 to 103 must now be zero.
  for (size_t i = 70; i < 104; ++i) EXPECT_EQ(b[i], 0);
}

TEST(RecordsResources, RecordThatDoesNotFitIsNotWritten) {
  std::vector<uint8_t> small(CalcRecord::kSize + 10, 0x33);
  ByteWriter w(small);
  // Writing at 11 needs one byte more than the kSize + 10 bytes of the buffer. The writer must
  // fail and leave every byte as 0x33.
  CalcRecord::MakeDefault().Encode(w, 11);
  EXPECT_TRUE(w.Failed());
  EXPECT_EQ(small, std::vector<uint8_t>(CalcRecord::kSize + 10, 0x33));

  ByteReader r(small);
  // Decoding at size - 10 leaves only 10 bytes, so the reader must report failure. The returned
  // record is discarded.
  ReservationRecord::Decode(r, small.size() - 10);
  EXPECT_TRUE(r.Failed());
}

}  // namespace
}  // namespace orx
