#pragma once
// The plain records of the four common resource tables, kept in host order by
// the document and stored big-endian in the global area. Their address blocks
// already hold the stored form (the dialogs encode through the drivers on OK),
// so storing and reading a record is a pure byte-order conversion.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tags/TagAddressBlock.h"

namespace orx {

class ByteReader;
class ByteWriter;

inline constexpr size_t kMaxResourceRecords = 20;

struct AlarmRecord {
  static constexpr size_t kSize = 104;
  TagAddressBlock trigger;      // bit
  uint16_t mode = 0;            // high byte buzzer action, low byte trigger state
  uint16_t buzzerSeconds = 0;
  std::string message;          // at most 37 characters (38-byte field)
  // The message field as read. A file may hold bytes after the terminator
  // (or no terminator at all); they are written back as long as `message`
  // still reads the same, because the file is the panel's memory image.
  std::array<uint8_t, 38> messageField{};

  static AlarmRecord MakeDefault();
  // The 38 bytes the message goes out as: the field as read while `message`
  // still matches it, else the message cut to 37 bytes and zero padded.
  std::array<uint8_t, 38> MessageBytes() const;
  void Encode(ByteWriter& out, size_t offset) const;
  static AlarmRecord Decode(const ByteReader& in, size_t offset);
  // Equal when both would be stored as the same bytes.
  bool operator==(const AlarmRecord& other) const;
};

struct CalcRecord {
  static constexpr size_t kSize = 252;
  TagAddressBlock operand1;     // channel 3: a constant held as text
  TagAddressBlock operand2;
  TagAddressBlock result;
  uint16_t op = 0;              // 0..12
  uint16_t triggerCondition = 0;
  TagAddressBlock trigger;      // bit

  static CalcRecord MakeDefault();
  void Encode(ByteWriter& out, size_t offset) const;
  static CalcRecord Decode(const ByteReader& in, size_t offset);
  bool operator==(const CalcRecord&) const = default;
};

struct BlockCommRecord {
  static constexpr size_t kSize = 192;
  TagAddressBlock plc;          // first PLC word, channel 1 or 2
  TagAddressBlock panel;        // first panel word, as decimal text
  uint16_t direction = 0;       // 0 HMI<-PLC, 1 HMI->PLC
  uint16_t blockSize = 2;       // words 1..899
  uint16_t triggerCondition = 0;
  TagAddressBlock trigger;      // bit

  // The PLC address is left at "0" on channel 1; the caller that knows the
  // drivers fills in the channel's default address.
  static BlockCommRecord MakeDefault();
  void Encode(ByteWriter& out, size_t offset) const;
  static BlockCommRecord Decode(const ByteReader& in, size_t offset);
  bool operator==(const BlockCommRecord&) const = default;
};

struct ReservationRecord {
  static constexpr size_t kSize = 142;
  TagAddressBlock run;          // bit to write
  uint16_t repeatKind = 0;      // 0 Once, 1 Every day, 2 Every week, 3 Every month
  uint16_t year = 0;            // BCD
  uint16_t month = 0;           // BCD
  uint16_t day = 0;             // BCD day, or the weekday mask for Every week
  uint16_t hour = 0;            // BCD
  uint16_t minute = 0;          // BCD
  uint16_t second = 0;          // BCD
  uint16_t runValue = 1;
  uint16_t triggerCondition = 0;
  TagAddressBlock trigger;      // bit

  // Once, at the given local date and time (decimal values, stored as BCD).
  static ReservationRecord MakeDefault(int year, int month, int day, int hour, int minute, int second);
  void Encode(ByteWriter& out, size_t offset) const;
  static ReservationRecord Decode(const ByteReader& in, size_t offset);
  bool operator==(const ReservationRecord&) const = default;
};

}  // namespace orx
