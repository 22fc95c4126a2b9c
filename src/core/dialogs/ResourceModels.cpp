/*
 * Provides the property and list dialogs for the four resource kinds: alarms, calculations, block
 * communications and reservations. Each property model decodes the record's address blocks into
 * CTagAddress members and edits them through AddressBlockPart members bound to them. Its other
 * settings are plain ints, so Apply changes only these copies. Ok validates, then encodes
 * everything into a fresh record stored in m_result, which the list reads back. Each list model
 * turns records into row texts and opens its property model on a copy of a row or on a default
 * record. MakeResourceList picks a list by name.
 */
#include "dialogs/ResourceModels.h"

#include <charconv>

#include "base/Bcd.h"
#include "base/CodePage.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "plc/AddressEntry.h"

namespace orx {

namespace {

// The index into kConditionTexts is the stored triggerCondition (0 to 5); the index into
// kOperators is the stored op code.
const std::vector<std::string> kConditionTexts = {"Always", "On", "Off", "Toggle", "during On", "during Off"};
const std::vector<std::string> kOperators = {"+", "-", "x", "/", "%", "&", "|", "^", "<<", ">>", "<", ">", "=="};
// Weekday d corresponds to bit d of a weekly reservation's day mask, with Sunday as bit 0.
const char* const kWeekdayKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
const char* const kWeekdayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Panel text is converted only when a code page is known; otherwise it is passed through
// unchanged.
std::string Utf8(const PaneContext& ctx, const std::string& panel) {
  return ctx.codePage ? ctx.codePage->ToUtf8(panel) : panel;
}

// The address starts with the block's own data size; valueSize tells DecodeBlock whether to read
// it as a bit, word or long address.
CTagAddress Decoded(const TagAddressBlock& block, const PaneContext& ctx, uint32_t valueSize) {
  CTagAddress a(block.dataSize);
  a.DecodeBlock(block, ctx.drivers, valueSize);
  return a;
}

// A record's block as the dialogs store it: every field zero but the ones
// given, the address in the channel's stored form.
TagAddressBlock StoredBlock(const CTagAddress& address, const PaneContext& ctx, uint32_t valueSize,
                            uint16_t dataSize) {
  // Only the address and driverValue are taken from the driver's encoding.
  const TagAddressBlock encoded = address.EncodeBlock(ctx.drivers, valueSize);
  TagAddressBlock b;
  b.address = encoded.address;
  b.driverValue = encoded.driverValue;
  b.dataSize = dataSize;
  b.format = kFormatDec;
  b.isSigned = 0;
  b.reserved = 0;
  b.minimum = 0;
  b.maximum = 0;
  // Channel and station come from the edited address, not from the encoded block.
  b.channel = address.Channel();
  b.station = address.Station();
  return b;
}

TagAddressBlock StoredBit(const CTagAddress& address, const PaneContext& ctx) {
  return StoredBlock(address, ctx, kPlcBit, kSizeBit);
}

// The default is a read-only, enabled, bit-only address block.
AddressBlockOptions BitBlock(bool writable = false, bool enabled = true) {
  AddressBlockOptions o;
  o.sizes = AddressBlockOptions::kBitOnly;
  o.writable = writable;
  o.enabled = enabled;
  return o;
}

// A whole number typed into a field, within [low, high].
std::optional<int> TypedIn(const std::string& text, long long low, long long high) {
  // Text that is not a whole number, or that falls outside [low, high], gives nothing, and callers
  // then keep their previous value.
  const std::optional<long long> n = ParseTypedInteger(text);
  if (!n || *n < low || *n > high) return std::nullopt;
  return static_cast<int>(*n);
}

// Uses the Gregorian leap rule, so February has 29 days in 2000 and 28 in 1900. A month outside 1
// to 12 is given 31 days.
int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return month >= 1 && month <= 12 ? kDays[month - 1] : 31;
}

int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

}  // namespace

// Decodes the block and formats it as the list shows it, converted for display.
std::string ResourceAddressText(const TagAddressBlock& block, const PaneContext& ctx, uint32_t valueSize) {
  const CTagAddress a = Decoded(block, ctx, valueSize);
  return Utf8(ctx, AddressEntry::ListText(a, ctx.drivers, valueSize));
}

// Empty text is refused. The sign takes part in the range only in DEC, since HEX and BCD values
// are read unsigned.
bool IsValidConstant(const std::string& text, uint16_t dataSize, bool isSigned, uint16_t format) {
  if (text.empty()) return false;
  const ValueRange range = ValueRangeFor(dataSize, isSigned && format == kFormatDec, format);
  long long value = 0;
  if (format == kFormatHex || format == kFormatBcd) {
    for (char c : text) {
      const bool digit = c >= '0' && c <= '9';
      const bool hex = (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
      if (!digit && !(format == kFormatHex && hex)) return false;
    }
    // Read as a 32-bit hexadecimal number, so a BCD constant keeps its digits
    // as nibbles; the whole unsigned range of a long is accepted.
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = v;
  } else {
    // A leading '-' is accepted only for a signed value and only when digits follow, so "-" alone
    // and "-5" for an unsigned value are refused.
    const bool negative = text[0] == '-';
    if (negative && (!isSigned || text.size() == 1)) return false;
    for (size_t i = negative ? 1 : 0; i < text.size(); ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    // Signed text is read as int32 and unsigned text as uint32. Text too long for either is
    // refused before the range check; text that fits still has to pass the range check below.
    if (isSigned) {
      int32_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size()) return false;
      value = v;
    } else {
      uint32_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size()) return false;
      value = v;
    }
  }
  // The parsed value must also lie within the range for the record's data size and format.
  return value >= range.minimum && value <= range.maximum;
}

// ============================================================== Alarm

AlarmPropertyModel::AlarmPropertyModel(const AlarmRecord& record, const PaneContext& ctx, Prompt& prompt)
    : RecordPropertyModel(prompt),
      m_ctx(ctx),
      m_source(record),
      m_triggerPart("trigger", "Address", m_trigger, m_ctx, [] { return BitBlock(); }) {
  // The trigger is read as a bit address.
  m_trigger = Decoded(record.trigger, m_ctx, kPlcBit);
  // Mode packs two settings: the low byte is the trigger state, and any nonzero value there means
  // On.
  m_state = (record.mode & 0xFF) != 0 ? 1 : 0;
  // The high byte of mode is the buzzer action; a value above 2 is shown as None.
  m_action = record.mode >> 8;
  if (m_action > 2) m_action = 0;
  m_seconds = record.buzzerSeconds;
  m_message = record.message;
}

std::vector<FormField> AlarmPropertyModel::Fields() const {
  std::vector<FormField> out;
  m_triggerPart.AddFields(out);
  FormField state = ChoiceField("trigger_state", "Alarm Trigger", IndexChoices({"Off", "On"}), std::to_string(m_state));
  state.group = "Alarm Trigger";
  out.push_back(std::move(state));
  FormField action = ChoiceField("buzzer_action", "Buzzer action", IndexChoices({"None", "Buzzer on", "Permanently On"}),
                                 std::to_string(m_action));
  action.group = "Buzzer action";
  out.push_back(std::move(action));
  // The buzzer seconds field allows up to five characters, enough for 65535.
  FormField seconds = TextField("buzzer_seconds", "sec", std::to_string(m_seconds), 5);
  seconds.group = "Buzzer action";
  // The seconds field is shown only for the timed "Buzzer on" action.
  seconds.visible = m_action == 1;
  out.push_back(std::move(seconds));
  // The length limit is kMaxMessageBytes, measured in panel bytes.
  out.push_back(TextField("message", "Alarm message:", Utf8(m_ctx, m_message), static_cast<int>(kMaxMessageBytes)));
  return out;
}

EditAnswer AlarmPropertyModel::Apply(const FormField& field, const std::string& value) {
  if (m_triggerPart.Owns(field.key)) return m_triggerPart.Apply(field, value);
  if (field.key == "trigger_state") {
    // Choice fields deliver the index of the chosen entry as decimal text.
    m_state = std::stoi(value);
  } else if (field.key == "buzzer_action") {
    m_action = std::stoi(value);
    // "Buzzer on" starts at one second; "None" stores no seconds.
    if (m_action == 1) m_seconds = 1;
    if (m_action == 0) m_seconds = 0;
  } else if (field.key == "buzzer_seconds") {
    // The buzzer seconds must lie between 1 and 65535 to fit the 16-bit field.
    const std::optional<int> s = TypedIn(value, 1, 65535);
    if (!s) return {EditStatus::kRefused, {}};  // the previous value stays
    if (*s == m_seconds) return EditAnswer::Same();
    m_seconds = static_cast<uint16_t>(*s);
  } else if (field.key == "message") {
    bool ok = true;
    // The text is converted to the panel's code page; ok turns false when a character has no
    // equivalent there.
    const std::string panel = m_ctx.codePage ? m_ctx.codePage->FromUtf8(value, &ok) : value;
    if (!ok) return Refuse(text::kTextNotInCodePage);
    // The limit applies after conversion, so it counts panel bytes rather than UTF-8 characters.
    if (panel.size() > kMaxMessageBytes) return Refuse(text::kAlarmMessageTooLong);
    if (panel == m_message) return EditAnswer::Same();
    m_message = panel;
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  return EditAnswer::Done();
}

std::vector<AddressBlockPart*> AlarmPropertyModel::AddressBlocks() const {
  // The view edits the blocks through the parts this dialog owns.
  auto* self = const_cast<AlarmPropertyModel*>(this);
  return {&self->m_triggerPart};
}

EditAnswer AlarmPropertyModel::Ok() {
  // A record without a message cannot be stored.
  if (m_message.empty()) return Refuse(text::kAlarmMessageNotInput);
  AlarmRecord r;
  r.trigger = StoredBit(m_trigger, m_ctx);
  // Repacks the action into the high byte and the state into the low byte: "Buzzer on" with state
  // On gives 0x0101.
  r.mode = static_cast<uint16_t>((m_action << 8) | m_state);
  // Buzzer seconds are stored only when there is a buzzer action.
  r.buzzerSeconds = m_action == 0 ? 0 : m_seconds;
  r.message = m_message;
  // Bytes after the terminator of an unchanged message go back as read.
  r.messageField = m_source.messageField;
  m_result = r;
  return EditAnswer::Done();
}

AlarmListModel::AlarmListModel(std::vector<AlarmRecord>& target, const PaneContext& ctx, Prompt& prompt)
    : RecordListModel(target, prompt), m_ctx(ctx) {}

std::vector<ListColumn> AlarmListModel::Columns() const {
  return {{"Address", 100}, {"Activating condition", 70}, {"Buzzer", 120}, {"Alarm Message", 220}};
}

std::vector<std::string> AlarmListModel::RowTexts(const AlarmRecord& r) const {
  // The row decodes mode the same way the dialog does.
  const int action = r.mode >> 8;
  std::string buzzer = "none";
  if (action == 1) buzzer = std::to_string(r.buzzerSeconds) + "sec buzzer on";
  if (action == 2) buzzer = "permanently buzzer on";
  return {ResourceAddressText(r.trigger, m_ctx, kPlcBit), (r.mode & 0xFF) == 0 ? "Off" : "On", buzzer,
          Utf8(m_ctx, r.message)};
}

std::unique_ptr<FormModel> AlarmListModel::MakeProperty(const AlarmRecord* existing) {
  // A new row starts from the default alarm record.
  return std::make_unique<AlarmPropertyModel>(existing ? *existing : AlarmRecord::MakeDefault(), m_ctx, GetPrompt());
}

// ============================================================== Calculation

CalcPropertyModel::CalcPropertyModel(const CalcRecord& record, const PaneContext& ctx, Prompt& prompt)
    : RecordPropertyModel(prompt),
      m_ctx(ctx),
      m_triggerPart("trigger", "Trigger Addr.", m_trigger, m_ctx,
                    [this] { return BitBlock(false, m_condition != 0); }),
      m_operand1Part("operand1", "Operand1 addr", m_operand1, m_ctx,
                     [] {
                       AddressBlockOptions o;
                       o.formats = true;
                       o.sign = true;
                       return o;
                     },
                     AddressBlockHooks{{},
                                       [this](uint16_t size) { SetDataSize(size); },
                                       [this](uint16_t format) { SetFormat(format); },
                                       [this](bool on) { SetSigned(on); },
                                       {}}),
      m_operand2Part("operand2", "Operand2 addr", m_operand2, m_ctx,
                     [] {
                       AddressBlockOptions o;
                       o.sizeField = false;
                       return o;
                     }),
      m_resultPart("result", "Result addr", m_resultAddress, m_ctx, [] {
        AddressBlockOptions o;
        o.sizeField = false;
        o.writable = true;
        return o;
      }) {
  m_trigger = Decoded(record.trigger, m_ctx, kPlcBit);
  // Operand 1's data size decides the size of the whole record; anything that is not Long is
  // treated as Word.
  const uint16_t size = record.operand1.dataSize == kSizeLong ? kSizeLong : kSizeWord;
  const uint32_t valueSize = CTagAddress::WordValueSize(size);
  // Channel 3 marks a constant operand. Its address text is the constant, and the address itself
  // is replaced by an empty address of the record's size.
  auto operand = [&](const TagAddressBlock& block, CTagAddress& address, Operand& c) {
    if (block.channel == 3) {
      c.constant = true;
      c.text = block.AddressText();
      address = CTagAddress(size);
    } else {
      address = Decoded(block, m_ctx, valueSize);
    }
  };
  operand(record.operand1, m_operand1, m_const1);
  operand(record.operand2, m_operand2, m_const2);
  m_resultAddress = Decoded(record.result, m_ctx, valueSize);
  m_operand1.SetDataSize(size);
  const uint16_t format = record.operand1.format;
  // Only HEX and BCD are kept as formats; any other stored code becomes DEC.
  m_operand1.SetFormat(format == kFormatHex || format == kFormatBcd ? format : uint16_t{kFormatDec});
  // The sign is kept only in DEC.
  m_operand1.SetSigned(m_operand1.Format() == kFormatDec && record.operand1.isSigned != 0);
  // Operand 1's size, format and sign are then copied onto the other two addresses.
  ShareFormat();
  // A condition above 5 is clamped to 5, while an operator outside the table falls back to "+".
  m_condition = record.triggerCondition > 5 ? 5 : record.triggerCondition;
  m_operator = record.op < kOperators.size() ? record.op : 0;
}

void CalcPropertyModel::ShareFormat() {
  for (CTagAddress* a : {&m_operand1, &m_operand2, &m_resultAddress}) {
    // Each of the three addresses receives the record's shared size, format and sign, and its
    // range is reset to match.
    a->SetDataSize(DataSize());
    a->SetFormat(FormatCode());
    a->SetSigned(IsSigned());
    a->ResetRange();
  }
}

void CalcPropertyModel::SetDataSize(uint16_t size) {
  // This is called through operand 1's size hook when the user picks Word or Long.
  m_operand1.SetDataSize(size);
  ShareFormat();
  // Word and Long addresses differ: every address goes back to its
  // channel's default for the new size.
  if (!m_const1.constant) m_operand1.ResetAddress(m_ctx.drivers, ValueSize());
  if (!m_const2.constant) m_operand2.ResetAddress(m_ctx.drivers, ValueSize());
  m_resultAddress.ResetAddress(m_ctx.drivers, ValueSize());
}

void CalcPropertyModel::SetFormat(uint16_t format) {
  // This is called through operand 1's format hook.
  m_operand1.SetFormat(format);
  // Sign belongs to DEC: HEX and BCD clear it.
  if (format != kFormatDec) m_operand1.SetSigned(false);
  ShareFormat();
}

void CalcPropertyModel::SetSigned(bool on) {
  // The sign hook stores the sign only while the format is DEC.
  m_operand1.SetSigned(on && FormatCode() == kFormatDec);
  ShareFormat();
}

// An unknown prefix gives null.
AddressBlockPart* CalcPropertyModel::Part(std::string_view prefix) {
  if (prefix == "trigger") return &m_triggerPart;
  if (prefix == "operand1") return &m_operand1Part;
  if (prefix == "operand2") return &m_operand2Part;
  if (prefix == "result") return &m_resultPart;
  return nullptr;
}

std::vector<FormField> CalcPropertyModel::Fields() const {
  std::vector<FormField> out;
  out.push_back(ChoiceField("trigger_condition", "Trigger Condition:", IndexChoices(kConditionTexts),
                            std::to_string(m_condition)));
  m_triggerPart.AddFields(out);
  // Each operand gets a Const check box in its own group, placed before the operand's address
  // fields.
  auto operand = [&](const AddressBlockPart& part, const Operand& c, const char* prefix) {
    const std::string p = prefix;
    FormField check = CheckField(p + ".constant", "Const", c.constant);
    check.group = part.Prefix() == "operand1" ? "Operand1 addr" : "Operand2 addr";
    out.push_back(std::move(check));
    const size_t first = out.size();
    part.AddFields(out);
    // A non-constant operand keeps the address block as AddressBlockPart produced it.
    if (!c.constant) return;
    // A constant operand shows its value field in place of the address;
    // operand 1's data format group stays, being the whole record's.
    for (size_t i = first; i < out.size(); ++i) {
      FormField& f = out[i];
      if (f.key == p + ".channel" || f.key == p + ".station") f.visible = false;
      // The address text field becomes the constant's field. Its limit of 11 characters is the
      // length of "-2147483648", and it is edited in place instead of through the address dialog.
      if (f.key == p + ".text") {
        f.value = Utf8(m_ctx, c.text);
        f.caption = "Const";
        f.maxLength = 11;
        f.viaAddressDialog = false;
      }
    }
  };
  operand(m_operand1Part, m_const1, "operand1");
  operand(m_operand2Part, m_const2, "operand2");
  m_resultPart.AddFields(out);
  // The operator choice comes after the result block.
  out.push_back(ChoiceField("operator", "Operator:", IndexChoices(kOperators), std::to_string(m_operator)));
  // The data format belongs to the whole record: its own group.
  for (FormField& f : out)
    if (f.key == "operand1.size" || f.key == "operand1.format" || f.key == "operand1.signed")
      f.group = "Data && Display format";
  return out;
}

EditAnswer CalcPropertyModel::Apply(const FormField& field, const std::string& value) {
  const std::string& key = field.key;
  if (key == "trigger_condition") {
    m_condition = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "operator") {
    m_operator = std::stoi(value);
    return EditAnswer::Done();
  }
  // Constant handling comes before the parts, so a constant operand's text key is checked here and
  // never reaches the part's address handling.
  for (int n : {1, 2}) {
    Operand& c = n == 1 ? m_const1 : m_const2;
    CTagAddress& address = n == 1 ? m_operand1 : m_operand2;
    const std::string prefix = n == 1 ? "operand1" : "operand2";
    // Switching Const on or off resets the constant to "0" and the address to channel 0, station
    // 0, address "0".
    if (key == prefix + ".constant") {
      c.constant = IsTrue(value);
      c.text = "0";
      // Either way the operand starts again from channel S, station 0, "0".
      address.SetChannel(0);
      address.SetStation(0);
      address.SetAddress(std::string(), "0", "0");
      return EditAnswer::Done();
    }
    // Text for a non-constant operand falls through to the operand's part below.
    if (key == prefix + ".text" && c.constant) {
      const std::string typed = Trimmed(value);
      // The text is checked against the current shared size, sign and format.
      if (!IsValidConstant(typed, DataSize(), IsSigned(), FormatCode())) return Refuse(text::kInvalidValue);
      if (typed == c.text) return EditAnswer::Same();
      c.text = typed;
      return EditAnswer::Done();
    }
  }
  // Any remaining key goes to the address block that owns it.
  for (AddressBlockPart* part : {&m_triggerPart, &m_operand1Part, &m_operand2Part, &m_resultPart})
    if (part->Owns(key)) return part->Apply(field, value);
  return {EditStatus::kUnknownField, {}};
}

// A constant is stored as a block on channel 3 whose address text is the constant; any other
// operand is encoded from its address.
TagAddressBlock CalcPropertyModel::StoreValue(const CTagAddress& address, const Operand* operand) const {
  TagAddressBlock b;
  if (operand != nullptr && operand->constant) {
    b = TagAddressBlock{};
    b.SetAddressText(operand->text);
    b.driverValue = 0;
    b.reserved = 0;
    b.channel = 3;
    b.station = 0;
  } else {
    b = StoredBlock(address, m_ctx, ValueSize(), DataSize());
  }
  // Every block then takes the record's shared size, sign and format, and ResetToFullRange is
  // applied. Any size that is not Long is stored as Word.
  b.dataSize = DataSize() == kSizeLong ? kSizeLong : kSizeWord;
  b.isSigned = IsSigned() ? 1 : 0;
  b.format = FormatCode();
  ResetToFullRange(b);
  return b;
}

std::vector<AddressBlockPart*> CalcPropertyModel::AddressBlocks() const {
  // The view edits the blocks through the parts this dialog owns.
  auto* self = const_cast<CalcPropertyModel*>(this);
  return {&self->m_triggerPart, &self->m_operand1Part, &self->m_operand2Part, &self->m_resultPart};
}

EditAnswer CalcPropertyModel::Ok() {
  // The constants are checked again because the format or sign may have changed after they were
  // typed; for example, "-5" accepted under signed DEC fails once the format is switched to HEX.
  for (const Operand* c : {&m_const1, &m_const2})
    if (c->constant && !IsValidConstant(c->text, DataSize(), IsSigned(), FormatCode()))
      return Refuse(text::kInvalidValue);
  CalcRecord r;
  r.op = static_cast<uint16_t>(m_operator);
  r.triggerCondition = static_cast<uint16_t>(m_condition);
  // The trigger is stored as a plain bit block, while the result and operands use the shared word
  // or long layout.
  r.trigger = StoredBit(m_trigger, m_ctx);
  r.result = StoreValue(m_resultAddress, nullptr);
  r.operand1 = StoreValue(m_operand1, &m_const1);
  r.operand2 = StoreValue(m_operand2, &m_const2);
  m_result = r;
  return EditAnswer::Done();
}

CalcListModel::CalcListModel(std::vector<CalcRecord>& target, const PaneContext& ctx, Prompt& prompt)
    : RecordListModel(target, prompt), m_ctx(ctx) {}

std::vector<ListColumn> CalcListModel::Columns() const {
  return {{"Activating Address", 67}, {"Activating Condition", 60}, {"Operator", 48}, {"OPN1", 90},
          {"OPN2", 90},               {"RESULT", 67},               {"Data & Display format", 132}};
}

std::vector<std::string> CalcListModel::RowTexts(const CalcRecord& r) const {
  // Every address in the row is decoded with operand 1's size.
  const uint32_t valueSize = CTagAddress::WordValueSize(r.operand1.dataSize);
  auto operand = [&](const TagAddressBlock& b) {
    // A channel-3 operand shows its constant text marked "Const"; any other operand shows its
    // address marked "Addr".
    if (b.channel == 3) return Utf8(m_ctx, b.AddressText()) + ", Const";
    return ResourceAddressText(b, m_ctx, valueSize) + ", Addr";
  };
  // Format codes other than HEX and BCD show as DEC.
  const char* format = r.operand1.format == kFormatHex ? "HEX" : r.operand1.format == kFormatBcd ? "BCD" : "DEC";
  // A condition or operator index outside its table shows as an empty cell.
  return {ResourceAddressText(r.trigger, m_ctx, kPlcBit),
          r.triggerCondition < kConditionTexts.size() ? kConditionTexts[r.triggerCondition] : "",
          r.op < kOperators.size() ? kOperators[r.op] : "",
          operand(r.operand1),
          operand(r.operand2),
          operand(r.result),
          std::string(r.operand1.dataSize == kSizeLong ? "Long" : "Word") + ", " + format + ", " +
              (r.operand1.isSigned ? "Signed" : "Unsigned")};
}

std::unique_ptr<FormModel> CalcListModel::MakeProperty(const CalcRecord* existing) {
  // A new row starts from the default calculation record.
  return std::make_unique<CalcPropertyModel>(existing ? *existing : CalcRecord::MakeDefault(), m_ctx, GetPrompt());
}

// ============================================================== Block communication

BlockCommPropertyModel::BlockCommPropertyModel(const BlockCommRecord& record, const PaneContext& ctx,
                                               Prompt& prompt)
    : RecordPropertyModel(prompt),
      m_ctx(ctx),
      m_triggerPart("trigger", "Trigger addr", m_trigger, m_ctx,
                    [this] { return BitBlock(false, m_condition != 0); }),
      m_plcPart("plc_address", "PLC addr", m_plc, m_ctx,
                [this] {
                  AddressBlockOptions o;
                  o.sizes = AddressBlockOptions::kWordOnly;
                  o.panelChannel = false;
                  o.writable = m_direction == 1;  // the panel writes the PLC's words
                  return o;
                }),
      m_panelPart("panel_address", "HMI addr", m_panel, m_ctx, [this] {
        AddressBlockOptions o;
        o.sizes = AddressBlockOptions::kWordOnly;
        o.channelFields = false;
        o.writable = m_direction == 0;  // the panel's own words take the PLC's
        return o;
      }) {
  // The trigger is decoded as a bit, and the PLC and panel addresses as words.
  m_trigger = Decoded(record.trigger, m_ctx, kPlcBit);
  m_plc = Decoded(record.plc, m_ctx, kPlcWord);
  m_panel = Decoded(record.panel, m_ctx, kPlcWord);
  // The panel address is always the panel's own memory.
  m_panel.SetChannel(0);
  m_panel.SetStation(0);
  // The panel address keeps its address text but takes its display name from the panel's own
  // address naming.
  m_panel.SetAddress(std::string(), m_panel.AddressText(),
                     AddressEntry::PanelAddressName(kPlcWord, m_panel.AddressText()));
  // Only Ch1 and Ch2 carry a PLC; a channel without a driver gives way to
  // the other.
  if (m_plc.Channel() != 1 && m_plc.Channel() != 2) m_plc.SetChannel(1);
  // The other PLC channel is 2 when the current one is 1, and 1 otherwise.
  const int other = m_plc.Channel() == 1 ? 2 : 1;
  // The PLC channel is switched only when the current channel has no driver and the other one has,
  // so with both missing it stays where it is.
  if (!m_ctx.drivers.HasDriver(m_plc.Channel()) && m_ctx.drivers.HasDriver(other))
    m_plc.SelectChannel(static_cast<uint16_t>(other), m_ctx.StationOf(other), m_ctx.drivers, kPlcWord);
  // A condition above 5 is clamped to 5, any nonzero direction becomes 1, and the block size is
  // taken as stored.
  m_condition = record.triggerCondition > 5 ? 5 : record.triggerCondition;
  m_direction = record.direction != 0 ? 1 : 0;
  m_blockSize = record.blockSize;
}

// An unknown prefix gives null.
AddressBlockPart* BlockCommPropertyModel::Part(std::string_view prefix) {
  if (prefix == "trigger") return &m_triggerPart;
  if (prefix == "plc_address") return &m_plcPart;
  if (prefix == "panel_address") return &m_panelPart;
  return nullptr;
}

std::vector<FormField> BlockCommPropertyModel::Fields() const {
  std::vector<FormField> out;
  FormField condition = ChoiceField("trigger_condition", "Trigger Condition",
                                    IndexChoices({"Always", "On", "Off", "Toggle", "During On", "During Off"}),
                                    std::to_string(m_condition));
  condition.group = "Trigger Condition";
  out.push_back(std::move(condition));
  m_triggerPart.AddFields(out);
  FormField direction =
      ChoiceField("direction", "Direction", IndexChoices({"HMI <- PLC", "HMI -> PLC"}), std::to_string(m_direction));
  direction.group = "Direction";
  out.push_back(std::move(direction));
  // The block size field allows up to five characters.
  out.push_back(TextField("block_size", "Block size:", std::to_string(m_blockSize), 5));
  m_plcPart.AddFields(out);
  m_panelPart.AddFields(out);
  return out;
}

// Sizes of zero or less become 1, and a driver that reports a nonzero transfer size caps the block
// at it.
long long BlockCommPropertyModel::CheckedBlockSize(long long size) const {
  if (size <= 0) size = 1;
  const CPlcDriver* driver = m_ctx.drivers.Find(m_plc.Channel());
  const uint32_t most = driver ? driver->GetTransSize() : 0;
  if (most > 0 && size > static_cast<long long>(most)) size = most;
  // The first panel word is read from the panel address text; text that is not a number counts as
  // word 0.
  const std::optional<long long> word = ParseTypedInteger(m_panel.AddressText());
  const long long first = word ? *word : 0;
  // The block must end inside the panel's words: the free ones (0..899) for
  // words the panel takes in, all of them (0..999) for words it sends.
  if (first + size >= (m_direction == 0 ? 901 : 1001)) size = 1;
  return size;
}

EditAnswer BlockCommPropertyModel::Apply(const FormField& field, const std::string& value) {
  const std::string& key = field.key;
  if (key == "trigger_condition") {
    m_condition = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "direction") {
    m_direction = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "block_size") {
    // Read as an unsigned number; anything else keeps the previous size.
    const std::string t = Trimmed(value);
    // Digits only, at most nine of them, which keeps stoll well within range. Signs, spaces inside
    // the text and empty text are refused.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 9)
      return {EditStatus::kRefused, {}};
    // The typed size is corrected by CheckedBlockSize before it is compared and stored.
    const long long size = CheckedBlockSize(std::stoll(t));
    if (size == m_blockSize) return EditAnswer::Same();
    m_blockSize = size;
    return EditAnswer::Done();
  }
  // A PLC channel pick is handled here, before the parts, so the address moves to that channel
  // with the channel's station.
  if (key == "plc_address.channel") {
    const auto channel = static_cast<uint16_t>(std::stoi(value));
    m_plc.SelectChannel(channel, m_ctx.StationOf(channel), m_ctx.drivers, kPlcWord);
    return EditAnswer::Done();
  }
  for (AddressBlockPart* part : {&m_triggerPart, &m_plcPart, &m_panelPart})
    if (part->Owns(key)) return part->Apply(field, value);
  return {EditStatus::kUnknownField, {}};
}

std::vector<AddressBlockPart*> BlockCommPropertyModel::AddressBlocks() const {
  // The view edits the blocks through the parts this dialog owns.
  auto* self = const_cast<BlockCommPropertyModel*>(this);
  return {&self->m_triggerPart, &self->m_plcPart, &self->m_panelPart};
}

EditAnswer BlockCommPropertyModel::Ok() {
  // The field's own range, checked when the dialog closes.
  if (m_blockSize < 1 || m_blockSize > kMaxBlockSize) return Refuse(Format(text::kIntegerRange, 1, kMaxBlockSize));
  BlockCommRecord r;
  r.direction = static_cast<uint16_t>(m_direction);
  r.blockSize = static_cast<uint16_t>(m_blockSize);
  r.triggerCondition = static_cast<uint16_t>(m_condition);
  r.trigger = StoredBit(m_trigger, m_ctx);
  r.plc = StoredBlock(m_plc, m_ctx, kPlcWord, kSizeWord);
  // The PLC block stores 0xFFFF as its maximum, the full range of a word.
  r.plc.maximum = 0xFFFF;
  // The panel block is built directly, not encoded through a driver: its address text sits on
  // channel 0, station 0, as a DEC word with range 0 to 0xFFFF.
  r.panel = TagAddressBlock{};
  r.panel.SetAddressText(m_panel.AddressText());
  r.panel.driverValue = 0;
  r.panel.dataSize = kSizeWord;
  r.panel.format = kFormatDec;
  r.panel.minimum = 0;
  r.panel.maximum = 0xFFFF;
  r.panel.channel = 0;
  r.panel.station = 0;
  m_result = r;
  return EditAnswer::Done();
}

BlockCommListModel::BlockCommListModel(std::vector<BlockCommRecord>& target, const PaneContext& ctx, Prompt& prompt)
    : RecordListModel(target, prompt), m_ctx(ctx) {}

BlockCommRecord BlockCommListModel::NewRecord(const PaneContext& ctx) {
  BlockCommRecord r = BlockCommRecord::MakeDefault();
  // The PLC address goes to Ch1 when it has a driver, otherwise to Ch2. It gets that channel's
  // station and its default word address.
  const uint16_t channel = ctx.drivers.HasDriver(1) ? 1 : 2;
  CTagAddress plc;
  plc.SetChannel(channel);
  plc.SetStation(ctx.StationOf(channel));
  plc.ResetAddress(ctx.drivers, kPlcWord);
  r.plc = StoredBlock(plc, ctx, kPlcWord, kSizeWord);
  r.plc.maximum = 0xFFFF;
  r.panel.maximum = 0xFFFF;
  return r;
}

std::vector<ListColumn> BlockCommListModel::Columns() const {
  return {{"Activating Address", 90}, {"Condition", 60}, {"Direction", 80},
          {"PLC Addr", 90},           {"HMI Addr", 90},  {"Size", 60}};
}

std::vector<std::string> BlockCommListModel::RowTexts(const BlockCommRecord& r) const {
  // The HMI column shows the panel address text as stored, without decoding.
  return {ResourceAddressText(r.trigger, m_ctx, kPlcBit),
          r.triggerCondition < kConditionTexts.size() ? kConditionTexts[r.triggerCondition] : "",
          r.direction == 0 ? "HMI<-PLC" : "HMI->PLC",
          ResourceAddressText(r.plc, m_ctx, kPlcWord),
          Utf8(m_ctx, r.panel.AddressText()),
          std::to_string(r.blockSize)};
}

std::unique_ptr<FormModel> BlockCommListModel::MakeProperty(const BlockCommRecord* existing) {
  // A new row starts from NewRecord, so its PLC address already points at a channel.
  return std::make_unique<BlockCommPropertyModel>(existing ? *existing : NewRecord(m_ctx), m_ctx, GetPrompt());
}

// ============================================================== Reservation

ReservationPropertyModel::ReservationPropertyModel(const ReservationRecord& record, const PaneContext& ctx,
                                                   Prompt& prompt)
    : RecordPropertyModel(prompt),
      m_ctx(ctx),
      m_triggerPart("trigger", "Trigger addr", m_trigger, m_ctx,
                    [this] { return BitBlock(false, m_condition != 0); }),
      m_runPart("run_address", "Run address", m_run, m_ctx, [] { return BitBlock(true); }) {
  // Both addresses are bits: the run address is the one the reservation writes, as its writable
  // block shows.
  m_trigger = Decoded(record.trigger, m_ctx, kPlcBit);
  m_run = Decoded(record.run, m_ctx, kPlcBit);
  // A condition above 2 is clamped to 2.
  m_condition = record.triggerCondition > 2 ? 2 : record.triggerCondition;
  // An unknown repeat kind becomes Once (0) rather than being clamped.
  m_repeat = record.repeatKind > 3 ? 0 : record.repeatKind;
  // Any nonzero run value becomes On.
  m_runValue = record.runValue != 0 ? 1 : 0;
  // The pickers hold real dates and times: what a damaged record holds is
  // brought into their ranges.
  m_hour = Clamp(static_cast<int>(FromBcd(record.hour)), 0, 23);
  m_minute = Clamp(static_cast<int>(FromBcd(record.minute)), 0, 59);
  m_second = Clamp(static_cast<int>(FromBcd(record.second)), 0, 59);
  if (m_repeat == 0) {
    m_year = Clamp(static_cast<int>(FromBcd(record.year)), kFirstYear, kLastYear);
    m_month = Clamp(static_cast<int>(FromBcd(record.month)), 1, 12);
    // The day is clamped to the decoded month, so day 31 in February 2023 becomes 28.
    m_day = Clamp(static_cast<int>(FromBcd(record.day)), 1, DaysInMonth(m_year, m_month));
  } else {
    // The date picker of a repeating reservation shows today's date, as a
    // fresh picker does; its fields in the record are zero.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This date comes from local time.
    localtime_r(&now, &local);
    m_year = Clamp(local.tm_year + 1900, kFirstYear, kLastYear);
    m_month = local.tm_mon + 1;
    m_day = local.tm_mday;
  }
  // A weekly record's day field holds the weekday mask, with only its low seven bits used.
  if (m_repeat == 2) m_weekdays = record.day & 0x7F;
  // A monthly record's day field holds a BCD day of the month.
  if (m_repeat == 3) m_monthDay = Clamp(static_cast<int>(FromBcd(record.day)), 1, 31);
}

AddressBlockPart* ReservationPropertyModel::Part(std::string_view prefix) {
  if (prefix == "trigger") return &m_triggerPart;
  if (prefix == "run_address") return &m_runPart;
  return nullptr;
}

std::vector<FormField> ReservationPropertyModel::Fields() const {
  std::vector<FormField> out;
  FormField condition =
      ChoiceField("trigger_condition", "Trigger condition", IndexChoices({"Always", "On", "Off"}), std::to_string(m_condition));
  condition.group = "Trigger condition";
  out.push_back(std::move(condition));
  m_triggerPart.AddFields(out);
  m_runPart.AddFields(out);
  FormField repeat =
      ChoiceField("repeat_kind", "Repeat Period",
                  IndexChoices({"Once(&S)", "Every day(&D)", "Every week(&W)", "Every month(&M)"}), std::to_string(m_repeat));
  repeat.group = "Repeat Period";
  out.push_back(std::move(repeat));
  // Date fields are shown only for Once, except Day, which monthly repeats also use.
  const bool once = m_repeat == 0;
  const bool monthly = m_repeat == 3;
  auto number = [&](const char* key, const char* caption, int value, bool visible, const char* group) {
    FormField f = TextField(key, caption, std::to_string(value), 4);
    f.visible = visible;
    f.group = group;
    out.push_back(std::move(f));
  };
  number("year", "Year", m_year, once, "Date");
  number("month", "Month", m_month, once, "Date");
  // The Day field shows m_monthDay for monthly repeats and m_day otherwise.
  number("day", "Day", monthly ? m_monthDay : m_day, once || monthly, "Date");
  for (int d = 0; d < 7; ++d) {
    // Each box shows bit d of the mask and is visible only for weekly repeats.
    FormField box = CheckField(std::string("weekday.") + kWeekdayKeys[d], kWeekdayNames[d], (m_weekdays >> d) & 1);
    box.visible = m_repeat == 2;
    box.group = "repeat every below weekday";
    out.push_back(std::move(box));
  }
  number("hour", "Hour", m_hour, true, "Run time");
  number("minute", "Minute", m_minute, true, "Run time");
  number("second", "Second", m_second, true, "Run time");
  FormField action = ChoiceField("run_value", "Action", IndexChoices({"Off", "On"}), std::to_string(m_runValue));
  action.group = "Action";
  out.push_back(std::move(action));
  return out;
}

EditAnswer ReservationPropertyModel::Apply(const FormField& field, const std::string& value) {
  const std::string& key = field.key;
  // Out-of-range or non-numeric input is refused and keeps the old value; an unchanged number
  // reports Same.
  auto number = [&](int& target, int low, int high) -> EditAnswer {
    const std::optional<int> n = TypedIn(value, low, high);
    if (!n) return {EditStatus::kRefused, {}};  // the previous value stays
    if (*n == target) return EditAnswer::Same();
    target = *n;
    return EditAnswer::Done();
  };
  if (key == "trigger_condition") {
    m_condition = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "repeat_kind") {
    m_repeat = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "run_value") {
    m_runValue = std::stoi(value);
    return EditAnswer::Done();
  }
  if (key == "year" || key == "month") {
    // After an accepted year or month, the day is cut to fit: March 31 moved to February in a
    // common year becomes February 28.
    EditAnswer a = key == "year" ? number(m_year, kFirstYear, kLastYear) : number(m_month, 1, 12);
    // A date picker keeps a real date: the day follows a shorter month.
    if (a.Applied()) m_day = std::min(m_day, DaysInMonth(m_year, m_month));
    return a;
  }
  // For monthly repeats the day may be 1 to 31; otherwise it must fit the chosen month.
  if (key == "day") return m_repeat == 3 ? number(m_monthDay, 1, 31) : number(m_day, 1, DaysInMonth(m_year, m_month));
  if (key == "hour") return number(m_hour, 0, 23);
  if (key == "minute") return number(m_minute, 0, 59);
  if (key == "second") return number(m_second, 0, 59);
  for (int d = 0; d < 7; ++d) {
    if (key != std::string("weekday.") + kWeekdayKeys[d]) continue;
    // A weekday box sets or clears bit d, so ticking Monday and Friday gives the mask 0x22.
    if (IsTrue(value))
      m_weekdays |= 1u << d;
    else
      m_weekdays &= ~(1u << d);
    return EditAnswer::Done();
  }
  for (AddressBlockPart* part : {&m_triggerPart, &m_runPart})
    if (part->Owns(key)) return part->Apply(field, value);
  return {EditStatus::kUnknownField, {}};
}

std::vector<AddressBlockPart*> ReservationPropertyModel::AddressBlocks() const {
  // The view edits the blocks through the parts this dialog owns.
  auto* self = const_cast<ReservationPropertyModel*>(this);
  return {&self->m_triggerPart, &self->m_runPart};
}

EditAnswer ReservationPropertyModel::Ok() {
  // A weekly reservation needs at least one weekday.
  if (m_repeat == 2 && m_weekdays == 0) return Refuse(text::kNoWeekday);
  ReservationRecord r;
  // Times are stored in BCD: hour 23 becomes 0x23.
  r.hour = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_hour)));
  r.minute = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_minute)));
  r.second = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_second)));
  r.triggerCondition = static_cast<uint16_t>(m_condition);
  r.repeatKind = static_cast<uint16_t>(m_repeat);
  r.runValue = static_cast<uint16_t>(m_runValue);
  // The date fields start at zero and are filled only for the repeat kinds that use them.
  r.year = r.month = r.day = 0;
  if (m_repeat == 0) {
    r.year = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_year)));
    r.month = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_month)));
    r.day = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_day)));
  } else if (m_repeat == 2) {
    // The weekly mask is stored as is, not converted to BCD.
    r.day = static_cast<uint16_t>(m_weekdays);
  } else if (m_repeat == 3) {
    r.day = static_cast<uint16_t>(ToBcd(static_cast<uint32_t>(m_monthDay)));
  }
  // Both addresses are encoded as bit blocks.
  r.trigger = StoredBit(m_trigger, m_ctx);
  r.run = StoredBit(m_run, m_ctx);
  m_result = r;
  return EditAnswer::Done();
}

ReservationListModel::ReservationListModel(std::vector<ReservationRecord>& target, const PaneContext& ctx,
                                           Prompt& prompt, std::function<std::tm()> now)
    : RecordListModel(target, prompt), m_ctx(ctx), m_now(std::move(now)) {
  // Without a supplied clock, new reservations take the local time.
  if (!m_now) {
    m_now = [] {
      const std::time_t t = std::time(nullptr);
      std::tm local{};
      localtime_r(&t, &local);
      return local;
    };
  }
}

std::vector<ListColumn> ReservationListModel::Columns() const {
  return {{"Act cond", 70}, {"Act addr", 90}, {"Repeat", 150}, {"Time", 60}, {"Run addr", 90}, {"Run val", 70}};
}

// The stored fields are BCD, so printing them with %X shows their decimal digits: hour 0x09 prints
// "09" and a monthly day 0x15 prints "15".
std::vector<std::string> ReservationListModel::RowTexts(const ReservationRecord& r) const {
  static const char* const kConditions[] = {"Always", "On", "Off"};
  std::string repeat;
  switch (r.repeatKind) {
    case 0: repeat = Format("%s %s", "Once", Format("%04X-%02X-%02X", r.year, r.month, r.day).c_str()); break;
    case 1: repeat = Format("%s %s", "Every day", ""); break;
    case 2: {
      std::string days;
      // A weekly row lists the ticked days in mask order: 0x22 gives "Every Mon,Fri".
      for (int d = 0; d < 7; ++d) {
        if (!((r.day >> d) & 1)) continue;
        if (!days.empty()) days += ",";
        days += kWeekdayNames[d];
      }
      repeat = Format("%s %s", "Every", days.c_str());
      break;
    }
    case 3: repeat = Format("%s %s", "Every month", Format("%X", r.day).c_str()); break;
    // An unknown repeat kind leaves the Repeat cell empty.
    default: break;
  }
  // A condition above 2 leaves the condition cell empty.
  return {r.triggerCondition < 3 ? kConditions[r.triggerCondition] : "",
          ResourceAddressText(r.trigger, m_ctx, kPlcBit),
          repeat,
          Format("%02X:%02X:%02X", r.hour, r.minute, r.second),
          ResourceAddressText(r.run, m_ctx, kPlcBit),
          r.runValue == 0 ? "Off" : "On"};
}

std::unique_ptr<FormModel> ReservationListModel::MakeProperty(const ReservationRecord* existing) {
  if (existing) return std::make_unique<ReservationPropertyModel>(*existing, m_ctx, GetPrompt());
  // A new reservation starts at the current time from m_now, with tm fields converted to a
  // calendar year and a 1-based month.
  const std::tm t = m_now();
  return std::make_unique<ReservationPropertyModel>(
      ReservationRecord::MakeDefault(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec), m_ctx,
      GetPrompt());
}

// Each list edits its own vector inside `lists`; an unknown name gives null.
std::unique_ptr<ResourceListModel> MakeResourceList(const std::string& name, ResourceLists& lists,
                                                    const PaneContext& ctx, Prompt& prompt) {
  if (name == "alarms") return std::make_unique<AlarmListModel>(lists.alarms, ctx, prompt);
  if (name == "calculations") return std::make_unique<CalcListModel>(lists.calculations, ctx, prompt);
  if (name == "block-communications") return std::make_unique<BlockCommListModel>(lists.blockComms, ctx, prompt);
  if (name == "reservations") return std::make_unique<ReservationListModel>(lists.reservations, ctx, prompt);
  return nullptr;
}

}  // namespace orx
