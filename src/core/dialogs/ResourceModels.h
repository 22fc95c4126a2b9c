#pragma once
// The common resource dialogs: the four lists ("Alarm", "Calculation",
// "Block Communication", "Reservation") and the property dialog of each
// record. A property dialog works on its own values, read from the record
// (addresses through the channel drivers), and builds a fresh record on OK,
// addresses encoded through the drivers again.
//
// Field keys follow what `orx-cli info` prints for the record: "message",
// "buzzer_action", "buzzer_seconds", "trigger_state", "trigger.channel",
// "trigger.station", "trigger.text", "trigger_condition", "operator",
// "operand1.constant", "operand1.text", "operand1.size", "operand1.format",
// "operand1.signed", "result.text", "direction", "block_size",
// "plc_address.text", "panel_address.text", "repeat_kind", "year", "month",
// "day", "hour", "minute", "second", "weekday.sun" ... "weekday.sat",
// "run_value", "run_address.text". Dates and times are typed in decimal.
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/AddressBlockPart.h"
#include "dialogs/PaneContext.h"
#include "dialogs/ResourceListModel.h"
#include "project/GlobalArea.h"
#include "resources/ResourceRecords.h"
#include "tags/CTagAddress.h"

namespace orx {

// A list dialog's texts for a record's address: "%d-%d-%s" or, on a channel
// whose driver gives areas, "%d-%d-%s%s" (UTF-8).
std::string ResourceAddressText(const TagAddressBlock& block, const PaneContext& ctx, uint32_t valueSize);

// The calculation's constant check: the text as typed, for the common data
// format. Decimal digits (a leading "-" only when signed, not alone) for
// DEC; hexadecimal digits for HEX; decimal digits read as hexadecimal for
// BCD; within the format's full range.
bool IsValidConstant(const std::string& text, uint16_t dataSize, bool isSigned, uint16_t format);

// ---- Alarm ------------------------------------------------------------------

class AlarmPropertyModel : public RecordPropertyModel<AlarmRecord> {
 public:
  // At most 37 bytes of the panel's code page.
  static constexpr size_t kMaxMessageBytes = 37;

  AlarmPropertyModel(const AlarmRecord& record, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Alarm Property"; }
  std::vector<FormField> Fields() const override;
  EditAnswer Ok() override;
  std::vector<AddressBlockPart*> AddressBlocks() const override;

  AddressBlockPart& Trigger() { return m_triggerPart; }

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  PaneContext m_ctx;
  AlarmRecord m_source;
  CTagAddress m_trigger{kSizeBit};
  AddressBlockPart m_triggerPart;
  int m_state = 1;
  int m_action = 0;
  uint16_t m_seconds = 0;
  std::string m_message;  // panel code page
};

class AlarmListModel : public RecordListModel<AlarmRecord> {
 public:
  AlarmListModel(std::vector<AlarmRecord>& target, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Alarm"; }
  std::vector<ListColumn> Columns() const override;

 protected:
  std::vector<std::string> RowTexts(const AlarmRecord& r) const override;
  std::unique_ptr<FormModel> MakeProperty(const AlarmRecord* existing) override;

 private:
  PaneContext m_ctx;
};

// ---- Calculation ------------------------------------------------------------

class CalcPropertyModel : public RecordPropertyModel<CalcRecord> {
 public:
  CalcPropertyModel(const CalcRecord& record, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Calculation Property"; }
  std::vector<FormField> Fields() const override;
  EditAnswer Ok() override;
  std::vector<AddressBlockPart*> AddressBlocks() const override;

  // The address part of "trigger", "operand1", "operand2" or "result".
  AddressBlockPart* Part(std::string_view prefix);

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  struct Operand {
    bool constant = false;
    std::string text = "0";  // the constant as typed (panel code page: digits only)
  };
  uint16_t DataSize() const { return m_operand1.DataSize(); }
  bool IsSigned() const { return m_operand1.IsSigned(); }
  uint16_t FormatCode() const { return m_operand1.Format(); }
  uint32_t ValueSize() const { return CTagAddress::WordValueSize(DataSize()); }
  void SetDataSize(uint16_t size);
  void SetFormat(uint16_t format);
  void SetSigned(bool on);
  // Data size, format and sign from operand 1 into the other two, and the
  // full range into all three.
  void ShareFormat();
  TagAddressBlock StoreValue(const CTagAddress& address, const Operand* operand) const;

  PaneContext m_ctx;
  CTagAddress m_trigger{kSizeBit};
  CTagAddress m_operand1, m_operand2, m_resultAddress;
  Operand m_const1, m_const2;
  int m_condition = 0;
  int m_operator = 0;
  AddressBlockPart m_triggerPart, m_operand1Part, m_operand2Part, m_resultPart;
};

class CalcListModel : public RecordListModel<CalcRecord> {
 public:
  CalcListModel(std::vector<CalcRecord>& target, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Calculation"; }
  std::vector<ListColumn> Columns() const override;

 protected:
  std::vector<std::string> RowTexts(const CalcRecord& r) const override;
  std::unique_ptr<FormModel> MakeProperty(const CalcRecord* existing) override;

 private:
  PaneContext m_ctx;
};

// ---- Block communication ----------------------------------------------------

class BlockCommPropertyModel : public RecordPropertyModel<BlockCommRecord> {
 public:
  static constexpr int kMaxBlockSize = 899;

  BlockCommPropertyModel(const BlockCommRecord& record, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Block Communication Property"; }
  std::vector<FormField> Fields() const override;
  EditAnswer Ok() override;
  std::vector<AddressBlockPart*> AddressBlocks() const override;

  AddressBlockPart* Part(std::string_view prefix);
  // The block size check: what a typed size becomes (0 -> 1, above the
  // driver's transfer size -> that size, past the panel's words -> 1).
  long long CheckedBlockSize(long long typed) const;

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  PaneContext m_ctx;
  CTagAddress m_trigger{kSizeBit};
  CTagAddress m_plc, m_panel;
  int m_condition = 0;
  int m_direction = 0;
  // As the field holds it: a size the field will refuse at OK (900 and
  // more, when the driver allows that much) is kept until then.
  long long m_blockSize = 2;
  AddressBlockPart m_triggerPart, m_plcPart, m_panelPart;
};

class BlockCommListModel : public RecordListModel<BlockCommRecord> {
 public:
  BlockCommListModel(std::vector<BlockCommRecord>& target, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Block Communication"; }
  std::vector<ListColumn> Columns() const override;

  // A new record: the PLC address on channel 1 when it has a PLC driver,
  // else channel 2, at that channel's configured station and its driver's
  // default word address.
  static BlockCommRecord NewRecord(const PaneContext& ctx);

 protected:
  std::vector<std::string> RowTexts(const BlockCommRecord& r) const override;
  std::unique_ptr<FormModel> MakeProperty(const BlockCommRecord* existing) override;

 private:
  PaneContext m_ctx;
};

// ---- Reservation ------------------------------------------------------------

class ReservationPropertyModel : public RecordPropertyModel<ReservationRecord> {
 public:
  static constexpr int kFirstYear = 1900;
  static constexpr int kLastYear = 9999;

  ReservationPropertyModel(const ReservationRecord& record, const PaneContext& ctx, Prompt& prompt);
  std::string Title() const override { return "Reservation Property"; }
  std::vector<FormField> Fields() const override;
  EditAnswer Ok() override;
  std::vector<AddressBlockPart*> AddressBlocks() const override;

  AddressBlockPart* Part(std::string_view prefix);

 protected:
  EditAnswer Apply(const FormField& field, const std::string& value) override;

 private:
  PaneContext m_ctx;
  CTagAddress m_trigger{kSizeBit};
  CTagAddress m_run{kSizeBit};
  int m_condition = 0;
  int m_repeat = 0;
  int m_year = 2000, m_month = 1, m_day = 1;  // the date picker
  int m_monthDay = 1;                         // the day field (Every month)
  int m_hour = 0, m_minute = 0, m_second = 0;
  unsigned m_weekdays = 0;  // bit 0 Sunday .. bit 6 Saturday
  int m_runValue = 1;
  AddressBlockPart m_triggerPart, m_runPart;
};

class ReservationListModel : public RecordListModel<ReservationRecord> {
 public:
  // `now` gives the computer's local date and time for a new reservation.
  ReservationListModel(std::vector<ReservationRecord>& target, const PaneContext& ctx, Prompt& prompt,
                       std::function<std::tm()> now = {});
  std::string Title() const override { return "Reservation"; }
  std::vector<ListColumn> Columns() const override;

 protected:
  std::vector<std::string> RowTexts(const ReservationRecord& r) const override;
  std::unique_ptr<FormModel> MakeProperty(const ReservationRecord* existing) override;
  bool AsksForSelection() const override { return true; }

 private:
  PaneContext m_ctx;
  std::function<std::tm()> m_now;
};

// The four list dialogs on a project's lists, by the name a script opens
// them with ("alarms", "calculations", "block-communications",
// "reservations"); null for another name.
std::unique_ptr<ResourceListModel> MakeResourceList(const std::string& name, ResourceLists& lists,
                                                    const PaneContext& ctx, Prompt& prompt);

}  // namespace orx
