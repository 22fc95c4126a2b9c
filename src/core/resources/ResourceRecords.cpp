/*
 * Gives each of the four resource record kinds its starting values, its stored layout and its
 * reading back. MakeDefault builds a new record from the block helpers below, Encode writes each
 * field at a fixed offset from the record start, and Decode reads the same offsets in the same
 * order. Each Encode first checks that the whole record fits in the writer; if it does not, the
 * writer is marked failed and no bytes are written, so no record is ever half stored. Alarm
 * messages pass through a 38-byte field whose bytes, as read, are kept while the text is
 * unchanged.
 */
#include "resources/ResourceRecords.h"

#include "base/Bcd.h"
#include "base/ByteReader.h"

namespace orx {

namespace {

// The message follows the 62-byte trigger block and the mode and buzzer words at 62 and 64, so 66
// + 38 ends exactly at the alarm record size of 104.
constexpr size_t kMessageOffset = 66;
constexpr size_t kMessageField = 38;
// The panel reads the message up to its terminator, so a message the editor
// writes keeps one.
constexpr size_t kMessageMaxChars = kMessageField - 1;

// A block with every byte zero, as a new record's blocks start.
TagAddressBlock ZeroBlock() {
  TagAddressBlock b;
  b.dataSize = 0;
  b.format = 0;
  b.maximum = 0;
  return b;
}

// The bit address a new record starts with: text "00" (bit 0 of word 0),
// size code 1, display format 1, the rest zero.
TagAddressBlock NewBitBlock() {
  TagAddressBlock b = ZeroBlock();
  b.SetAddressText("00");
  b.dataSize = kSizeBit;
  b.format = kFormatDec;
  return b;
}

// A word address starting as "0", word, DEC, unsigned, maximum 0xFFFF.
TagAddressBlock NewWordBlock() {
  TagAddressBlock b = ZeroBlock();
  b.SetAddressText("0");
  b.dataSize = kSizeWord;
  b.format = kFormatDec;
  b.maximum = 0xFFFF;
  return b;
}

// Cuts a message to the characters that fit with a terminator; a two-byte
// character (lead byte 0x80 or above) is never split.
std::string CutMessage(const std::string& text) {
  size_t n = 0;
  while (n < text.size() && text[n] != '\0') {
    // Example with the 37-byte limit: after 36 single-byte characters, a lead byte of 0x82 needs
    // 36 + 2 = 38 bytes and stops the cut at 36. A lead byte in the text's last position also
    // stops it, so no half character is kept.
    const size_t width = static_cast<uint8_t>(text[n]) >= 0x80 ? 2 : 1;
    if (n + width > kMessageMaxChars || n + width > text.size()) break;
    n += width;
  }
  return text.substr(0, n);
}

// Stops at the first zero byte, or takes all 38 bytes when the field holds no terminator.
std::string FieldText(const std::array<uint8_t, kMessageField>& field) {
  size_t n = 0;
  while (n < field.size() && field[n] != 0) ++n;
  return std::string(field.begin(), field.begin() + n);
}

uint16_t Bcd16(int value) {
  // A negative value is stored as 0 rather than being converted.
  return static_cast<uint16_t>(ToBcd(value < 0 ? 0u : static_cast<uint32_t>(value)));
}

}  // namespace

// ---- Alarm ----------------------------------------------------------------

AlarmRecord AlarmRecord::MakeDefault() {
  AlarmRecord r;
  r.trigger = NewBitBlock();
  r.mode = 0x0001;  // buzzer action 0, trigger state On
  r.buzzerSeconds = 0;
  r.message = "Alarm On";
  return r;
}

void AlarmRecord::Encode(ByteWriter& out, size_t offset) const {
  if (!out.InRange(offset, kSize)) {
    out.Fill(offset, kSize, 0);  // marks the writer failed, writes nothing
    return;
  }
  trigger.Encode(out, offset);
  out.U16(offset + 62, mode);
  out.U16(offset + 64, buzzerSeconds);
  out.Bytes(offset + kMessageOffset, MessageBytes());
}

std::array<uint8_t, 38> AlarmRecord::MessageBytes() const {
  // Comparing with the text decoded from the field, not with its raw bytes, lets a decoded record
  // go back out with any bytes past the terminator unchanged. Once `message` is edited, the field
  // is rebuilt from the cut text and zero padding.
  if (message == FieldText(messageField)) return messageField;
  std::array<uint8_t, kMessageField> field{};
  const std::string text = CutMessage(message);
  for (size_t i = 0; i < text.size(); ++i) field[i] = static_cast<uint8_t>(text[i]);
  return field;
}

bool AlarmRecord::operator==(const AlarmRecord& other) const {
  // Because MessageBytes is compared rather than `message`, two records with the same text but
  // different bytes after the terminator are not equal.
  return trigger == other.trigger && mode == other.mode && buzzerSeconds == other.buzzerSeconds &&
         MessageBytes() == other.MessageBytes();
}

AlarmRecord AlarmRecord::Decode(const ByteReader& in, size_t offset) {
  AlarmRecord r;
  r.trigger = TagAddressBlock::Decode(in, offset);
  r.mode = in.U16(offset + 62);
  r.buzzerSeconds = in.U16(offset + 64);
  // The raw field is kept beside the decoded text so that MessageBytes can return it untouched.
  in.Bytes(offset + kMessageOffset, r.messageField);
  r.message = FieldText(r.messageField);
  return r;
}

// ---- Calculation ----------------------------------------------------------

CalcRecord CalcRecord::MakeDefault() {
  CalcRecord r;
  r.operand1 = NewWordBlock();
  r.operand2 = NewWordBlock();
  r.result = NewWordBlock();
  r.op = 0;
  r.triggerCondition = 0;
  r.trigger = NewBitBlock();
  return r;
}

void CalcRecord::Encode(ByteWriter& out, size_t offset) const {
  if (!out.InRange(offset, kSize)) {
    out.Fill(offset, kSize, 0);
    return;
  }
  // Three 62-byte blocks sit at 0, 62 and 124, the operator and condition words at 186 and 188,
  // and the trigger block at 190. The trigger ends at 252, the record size.
  operand1.Encode(out, offset);
  operand2.Encode(out, offset + 62);
  result.Encode(out, offset + 124);
  out.U16(offset + 186, op);
  out.U16(offset + 188, triggerCondition);
  trigger.Encode(out, offset + 190);
}

CalcRecord CalcRecord::Decode(const ByteReader& in, size_t offset) {
  CalcRecord r;
  r.operand1 = TagAddressBlock::Decode(in, offset);
  r.operand2 = TagAddressBlock::Decode(in, offset + 62);
  r.result = TagAddressBlock::Decode(in, offset + 124);
  r.op = in.U16(offset + 186);
  r.triggerCondition = in.U16(offset + 188);
  r.trigger = TagAddressBlock::Decode(in, offset + 190);
  return r;
}

// ---- Block communication --------------------------------------------------

BlockCommRecord BlockCommRecord::MakeDefault() {
  BlockCommRecord r;
  r.plc = NewWordBlock();
  // Only the channel is set here; the address text stays "0" until the caller fills in the
  // channel's own default.
  r.plc.channel = 1;
  r.panel = NewWordBlock();
  r.direction = 0;
  r.blockSize = 2;
  r.triggerCondition = 0;
  // Only the text is given for a new record's trigger; its size code and
  // format are set when the property dialog stores the record.
  r.trigger = ZeroBlock();
  r.trigger.SetAddressText("00");
  return r;
}

void BlockCommRecord::Encode(ByteWriter& out, size_t offset) const {
  if (!out.InRange(offset, kSize)) {
    out.Fill(offset, kSize, 0);
    return;
  }
  // The layout is two blocks, three words from 124 to 128, and then the trigger at 130, which ends
  // at the record size of 192.
  plc.Encode(out, offset);
  panel.Encode(out, offset + 62);
  out.U16(offset + 124, direction);
  out.U16(offset + 126, blockSize);
  out.U16(offset + 128, triggerCondition);
  trigger.Encode(out, offset + 130);
}

BlockCommRecord BlockCommRecord::Decode(const ByteReader& in, size_t offset) {
  BlockCommRecord r;
  r.plc = TagAddressBlock::Decode(in, offset);
  r.panel = TagAddressBlock::Decode(in, offset + 62);
  r.direction = in.U16(offset + 124);
  r.blockSize = in.U16(offset + 126);
  r.triggerCondition = in.U16(offset + 128);
  r.trigger = TagAddressBlock::Decode(in, offset + 130);
  return r;
}

// ---- Reservation ----------------------------------------------------------

ReservationRecord ReservationRecord::MakeDefault(int year, int month, int day, int hour,
                                                 int minute, int second) {
  ReservationRecord r;
  r.run = NewBitBlock();
  r.repeatKind = 0;  // Once
  // Each date and time part is converted from decimal to BCD, so month 12 is stored as 0x0012.
  r.year = Bcd16(year);
  r.month = Bcd16(month);
  r.day = Bcd16(day);
  r.hour = Bcd16(hour);
  r.minute = Bcd16(minute);
  r.second = Bcd16(second);
  r.runValue = 1;
  r.triggerCondition = 0;
  r.trigger = NewBitBlock();
  return r;
}

void ReservationRecord::Encode(ByteWriter& out, size_t offset) const {
  if (!out.InRange(offset, kSize)) {
    out.Fill(offset, kSize, 0);
    return;
  }
  // After the run block come eight words from offset 62 to 76 and the condition word at 78. The
  // trigger block at 80 then ends at the record size of 142.
  run.Encode(out, offset);
  out.U16(offset + 62, repeatKind);
  out.U16(offset + 64, year);
  out.U16(offset + 66, month);
  out.U16(offset + 68, day);
  out.U16(offset + 70, hour);
  out.U16(offset + 72, minute);
  out.U16(offset + 74, second);
  out.U16(offset + 76, runValue);
  out.U16(offset + 78, triggerCondition);
  trigger.Encode(out, offset + 80);
}

ReservationRecord ReservationRecord::Decode(const ByteReader& in, size_t offset) {
  ReservationRecord r;
  r.run = TagAddressBlock::Decode(in, offset);
  r.repeatKind = in.U16(offset + 62);
  // Date and time fields are kept as their stored BCD words, with no conversion back to decimal.
  r.year = in.U16(offset + 64);
  r.month = in.U16(offset + 66);
  r.day = in.U16(offset + 68);
  r.hour = in.U16(offset + 70);
  r.minute = in.U16(offset + 72);
  r.second = in.U16(offset + 74);
  r.runValue = in.U16(offset + 76);
  r.triggerCondition = in.U16(offset + 78);
  r.trigger = TagAddressBlock::Decode(in, offset + 80);
  return r;
}

}  // namespace orx
