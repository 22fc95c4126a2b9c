/*
 * Builds and edits one address block over a CTagAddress the page owns. AddFields asks the options
 * callback afresh on every call, so a page can change what shows without rebuilding the block.
 * Owns tells the page which keys come here, and Apply dispatches on the name after the prefix,
 * running the page's hook or the block's own rule and then the changed hook. Typed address text
 * goes through the same AddressEntry checks as the Input Address dialog, and TakeEntry stores an
 * accepted result.
 */
#include "dialogs/AddressBlockPart.h"

#include "base/CodePage.h"
#include "base/Strings.h"

namespace orx {

namespace {

constexpr int kStationCount = 32;

std::vector<FieldChoice> StationChoices() {
  std::vector<FieldChoice> out;
  for (int s = 0; s < kStationCount; ++s) out.push_back({std::to_string(s), std::to_string(s)});
  return out;
}

}  // namespace

AddressBlockPart::AddressBlockPart(std::string prefix, std::string group, CTagAddress& address,
                                   const PaneContext& ctx, std::function<AddressBlockOptions()> options,
                                   AddressBlockHooks hooks)
    : m_prefix(std::move(prefix)),
      m_group(std::move(group)),
      m_address(address),
      m_ctx(ctx),
      m_options(std::move(options)),
      m_hooks(std::move(hooks)) {}

// A bit-only or word-only block ignores the stored size; a word-or-long block follows the address,
// so any size other than kSizeWord counts as a double word.
uint32_t AddressBlockPart::DataType() const {
  const AddressBlockOptions o = m_options();
  if (o.sizes == AddressBlockOptions::kBitOnly) return kPlcBit;
  if (o.sizes == AddressBlockOptions::kWordOnly) return kPlcWord;
  return m_address.DataSize() == kSizeWord ? kPlcWord : kPlcDword;
}

void AddressBlockPart::AddFields(std::vector<FormField>& out) const {
  const AddressBlockOptions o = m_options();
  // Marks where this block's fields begin so the loop at the end sets the group and the block-wide
  // disable on them only.
  const size_t first = out.size();

  if (o.channelFields) {
    std::vector<FieldChoice> channels;
    if (o.panelChannel) channels.push_back({"0", "S"});
    // A PLC channel is offered only while a PLC driver is configured for it.
    channels.push_back({"1", "Ch1", m_ctx.drivers.HasDriver(1)});
    channels.push_back({"2", "Ch2", m_ctx.drivers.HasDriver(2)});
    out.push_back(ChoiceField(Key("channel"), "Channel", std::move(channels), std::to_string(m_address.Channel())));

    FormField station =
        ChoiceField(Key("station"), "Station", StationChoices(), std::to_string(m_address.Station()));
    // The station list is greyed on channel 0, the panel channel "S".
    station.enabled = m_address.Channel() != 0;
    out.push_back(std::move(station));
  }

  // Typed through the Input Address dialog; shown as `info` prints it.
  FormField text = TextField(Key("text"), "Address", Utf8(m_address.AreaName() + m_address.AddressText()),
                             static_cast<int>(AddressEntry::kMaxInputLength));
  text.viaAddressDialog = true;
  out.push_back(std::move(text));

  if (o.sizes == AddressBlockOptions::kWordOrLong && o.sizeField)
    out.push_back(ChoiceField(Key("size"), "Data", {{"2", "Word"}, {"3", "Long"}}, std::to_string(m_address.DataSize())));
  if (o.formats) {
    out.push_back(ChoiceField(Key("format"), "Format", {{"1", "DEC"}, {"2", "HEX"}, {"3", "BCD"}},
                              std::to_string(m_address.Format())));
  }
  if (o.sign) {
    FormField sign = CheckField(Key("signed"), "Signed", m_address.IsSigned());
    // Signed is a DEC property; HEX and BCD have no sign.
    sign.enabled = m_address.Format() != kFormatHex && m_address.Format() != kFormatBcd;
    out.push_back(std::move(sign));
  }
  if (o.minimum) {
    FormField f = TextField(Key("min"), "Min:", m_address.LimitText(false), 11);
    f.enabled = o.limitsEnabled;
    out.push_back(std::move(f));
  }
  if (o.maximum) {
    // A renamed maximum (the rotate tag's "max_rpm") has a key outside the prefix, which Owns and
    // Apply match on their own.
    FormField f = TextField(o.maxKey.empty() ? Key("max") : o.maxKey, o.maxCaption, m_address.LimitText(true), 11);
    f.enabled = o.limitsEnabled;
    out.push_back(std::move(f));
  }
  // A block that is off, such as a move axis that is switched off, greys every field it added
  // above at once.
  for (size_t i = first; i < out.size(); ++i) {
    out[i].group = m_group;
    if (!o.enabled) out[i].enabled = false;
  }
}

// A key matches when it is the renamed maximum or is the prefix, a dot and at least one more
// character; "address" alone and "addressX.format" do not.
bool AddressBlockPart::Owns(std::string_view key) const {
  const AddressBlockOptions o = m_options();
  if (!o.maxKey.empty() && key == o.maxKey) return true;
  return key.size() > m_prefix.size() + 1 && key.substr(0, m_prefix.size()) == m_prefix &&
         key[m_prefix.size()] == '.';
}

void AddressBlockPart::Changed() {
  if (m_hooks.changed) m_hooks.changed();
}

EditAnswer AddressBlockPart::Apply(const FormField& field, const std::string& value) {
  const AddressBlockOptions o = m_options();
  const std::string_view key = field.key;
  if (!o.maxKey.empty() && key == o.maxKey) {
    if (!m_address.SetLimitText(true, Trimmed(value))) return {EditStatus::kRefused, {}};
    Changed();
    return EditAnswer::Done();
  }
  // Owns has matched the prefix and dot, so this leaves the bare name: "x_address.min" gives
  // "min".
  const std::string_view name = key.substr(m_prefix.size() + 1);
  if (name == "channel") {
    const auto channel = static_cast<uint16_t>(std::stoi(value));
    // The station for the new channel comes from the context; a page hook, such as the bit image's
    // own channel rule, replaces the plain SelectChannel.
    const uint16_t station = m_ctx.StationOf(channel);
    if (m_hooks.selectChannel)
      m_hooks.selectChannel(channel, station);
    else
      m_address.SelectChannel(channel, station, m_ctx.drivers, DataType());
  } else if (name == "station") {
    m_address.SetStation(static_cast<uint16_t>(std::stoi(value)));
  } else if (name == "text") {
    return EnterAddressText(value);
  } else if (name == "size") {
    const auto size = static_cast<uint16_t>(std::stoi(value));
    if (m_hooks.setDataSize) {
      m_hooks.setDataSize(size);
    } else {
      m_address.SetDataSize(size);
      // Size, format and sign each reset the range to the new data shape under the block's own
      // rule; a hook takes that step over too.
      m_address.ResetRange();
    }
  } else if (name == "format") {
    const auto format = static_cast<uint16_t>(std::stoi(value));
    if (m_hooks.setFormat) {
      m_hooks.setFormat(format);
    } else {
      m_address.SetFormat(format);
      // Only DEC keeps a sign, so HEX or BCD clears it before the range is reset.
      if (format != kFormatDec) m_address.SetSigned(false);
      m_address.ResetRange();
    }
  } else if (name == "signed") {
    const bool on = IsTrue(value);
    if (m_hooks.setSigned) {
      m_hooks.setSigned(on);
    } else {
      m_address.SetSigned(on);
      m_address.ResetRange();
    }
  } else if (name == "min" || name == "max") {
    // The field shows the previous value again: no message.
    if (!m_address.SetLimitText(name == "max", Trimmed(value))) return {EditStatus::kRefused, {}};
  } else {
    return {EditStatus::kUnknownField, {}};
  }
  Changed();
  return EditAnswer::Done();
}

AddressEntryInput AddressBlockPart::EntryInput() const {
  AddressEntryInput in;
  in.displayText = m_address.DisplayName();
  in.slot = m_address.Channel();
  in.dataType = DataType();
  in.addressText = m_address.AddressText();
  in.areaName = m_address.AreaName();
  in.writable = m_options().writable;
  return in;
}

void AddressBlockPart::TakeEntry(const AddressEntryResult& result) {
  if (!result.accepted) return;
  m_address.SetAddress(result.areaName, result.addressText, result.displayText);
  Changed();
}

std::string AddressBlockPart::Utf8(const std::string& panel) const {
  return m_ctx.codePage ? m_ctx.codePage->ToUtf8(panel) : panel;
}

EditAnswer AddressBlockPart::EnterAddressText(const std::string& typed) {
  // Typed in UTF-8; drivers and the panel rules work on code-page bytes.
  const std::string trimmed = Trimmed(typed);
  const std::string text = m_ctx.codePage ? m_ctx.codePage->FromUtf8(trimmed) : trimmed;
  AddressEntry entry(m_ctx.drivers, EntryInput());
  // A driver's address is its area followed by the address within it: the
  // longest area name the text starts with is the area chosen in the list.
  int area = entry.SelectedArea();
  std::string input = text;
  if (entry.UsesDriver()) {
    // With areas "D" and "DM", the text "DM100" picks "DM", the longer name, and passes "100". A
    // text that matches no area keeps the selected area and passes whole, because best stays 0.
    size_t best = 0;
    const std::vector<std::string>& areas = entry.Areas();
    for (size_t i = 0; i < areas.size(); ++i) {
      const std::string& name = areas[i];
      if (!name.empty() && name.size() > best && text.compare(0, name.size(), name) == 0) {
        best = name.size();
        area = static_cast<int>(i);
      }
    }
    input = text.substr(best);
  }
  const AddressEntryResult result = entry.Accept(input, area);
  if (!result.accepted) return {EditStatus::kRefused, result.message};
  // An accepted entry that equals the stored area, address and display name answers unchanged, and
  // the changed hook does not fire.
  if (result.areaName == m_address.AreaName() && result.addressText == m_address.AddressText() &&
      result.displayText == m_address.DisplayName())
    return EditAnswer::Same();
  TakeEntry(result);
  return EditAnswer::Done();
}

}  // namespace orx
