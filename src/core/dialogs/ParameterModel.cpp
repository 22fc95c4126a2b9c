/*
 * Edits the project parameters on member copies: the constructor loads them from ProjectSettings,
 * Apply changes the copies, and Ok checks the latch range before writing everything back. Each of
 * the two address items has an AddressBlockPart bound to the item's address. Its options lambda
 * reads the item's enabled flag each time the options are needed, so ticking the item's check
 * enables its block. Check keys are matched before the parts see a key.
 */
#include "dialogs/ParameterModel.h"

#include "app/LanguageList.h"
#include "base/Format.h"
#include "base/Strings.h"

namespace orx {

namespace {

// Latch addresses may lie only in 0..999.
constexpr int kLastLatchWord = 999;

// Word-only addresses with no panel channel; the block is enabled only while the item's check is
// ticked.
AddressBlockOptions ItemOptions(bool enabled) {
  AddressBlockOptions o;
  o.sizes = AddressBlockOptions::kWordOnly;
  o.panelChannel = false;
  o.enabled = enabled;
  return o;
}

}  // namespace

// True when either PLC channel has a driver.
bool HasPlcChannel(const DriverSlots& drivers) { return drivers.HasDriver(1) || drivers.HasDriver(2); }

ParameterModel::ParameterModel(ProjectSettings& settings, const LanguageList& languages, const PaneContext& ctx,
                               Prompt& prompt)
    : FormModel(prompt),
      m_settings(settings),
      m_languages(languages),
      m_ctx(ctx),
      m_onlinePart("online_screen_change", "Online Screen Change(HMI<-PLC)", m_online.address, m_ctx,
                   [this] { return ItemOptions(m_online.enabled); }),
      m_outputPart("current_screen_output", "Send Current Screen No.(HMI->PLC)", m_output.address, m_ctx,
                   [this] { return ItemOptions(m_output.enabled); }) {
  m_initialScreen = settings.initialScreen;
  m_language = settings.language;
  // A stored language the list does not have shows the first one.
  if (languages.Find(m_language) == nullptr && !languages.Entries().empty())
    m_language = languages.Entries().front().index;
  // A wait of 0 means the feature is off, so the check is derived from it.
  m_backlight = settings.backlightWait != 0;
  m_backlightWait = settings.backlightWait;
  m_saver = settings.screenSaverWait != 0;
  m_saverWait = settings.screenSaverWait;
  m_saverScreen = settings.screenSaverScreen;
  m_latch = settings.latchEnabled != 0;
  m_latchStart = settings.latchStart;
  m_latchEnd = settings.latchEnd;
  // items[0] is the online screen change and items[1] the current-screen output, in the same order
  // Ok writes them back.
  LoadItem(settings.items[0], m_online);
  LoadItem(settings.items[1], m_output);
}

void ParameterModel::LoadItem(const AddressItem& stored, Item& item) {
  item.enabled = stored.enabled != 0;
  // Any stored channel other than 2 is read as channel 1.
  uint16_t channel = stored.channel == 2 ? 2 : 1;
  // When only one channel has a PLC, an item on the other moves to it.
  const bool one = m_ctx.drivers.HasDriver(1), two = m_ctx.drivers.HasDriver(2);
  // If only channel 2 has a driver, an item stored on channel 1 moves to 2. When both channels, or
  // neither, have a driver, the stored channel stays.
  if (one != two) channel = one ? 1 : 2;
  TagAddressBlock block;
  block.address = stored.address;
  block.channel = channel;
  block.station = stored.station;
  // The stored address is decoded only for an enabled item that kept its stored channel; a stored
  // channel of 0, for instance, takes the default path.
  if (item.enabled && channel == stored.channel) {
    item.address.DecodeBlock(block, m_ctx.drivers, kPlcWord);
  } else {
    // A disabled item (or one that moved) shows its channel's default.
    item.address.SetChannel(channel);
    item.address.SetStation(stored.station);
    item.address.ResetAddress(m_ctx.drivers, kPlcWord);
  }
}

// Maps a part prefix to its part; any other prefix gives nullptr.
AddressBlockPart* ParameterModel::Part(std::string_view prefix) {
  if (prefix == "online_screen_change") return &m_onlinePart;
  if (prefix == "current_screen_output") return &m_outputPart;
  return nullptr;
}

std::vector<FormField> ParameterModel::Fields() const {
  std::vector<FormField> out;
  // Adds a 5-wide number field with its enabled state and group; the wait and latch fields are
  // disabled while their check is off.
  auto number = [&](const char* key, const char* caption, int value, bool enabled, const char* group) {
    FormField f = TextField(key, caption, std::to_string(value), 5);
    f.enabled = enabled;
    f.group = group;
    out.push_back(std::move(f));
  };
  number("initial_screen", "Initial Screen:", m_initialScreen, true, "");
  std::vector<FieldChoice> languages;
  for (const LanguageEntry& e : m_languages.Entries()) languages.push_back({std::to_string(e.index), e.name});
  out.push_back(ChoiceField("language", "Language:", std::move(languages), std::to_string(m_language)));
  FormField backlight = CheckField("backlight", "Backlight off", m_backlight);
  backlight.group = "Backlight off";
  out.push_back(std::move(backlight));
  number("backlight_wait", "Wait time:", m_backlightWait, m_backlight, "Backlight off");
  FormField saver = CheckField("screen_saver", "Screen saver", m_saver);
  saver.group = "Screen saver";
  out.push_back(std::move(saver));
  number("screen_saver_wait", "Wait time:", m_saverWait, m_saver, "Screen saver");
  number("screen_saver_screen", "Change screen:", m_saverScreen, m_saver, "Screen saver");
  FormField latch = CheckField("latch.enabled", "Latch", m_latch);
  latch.group = "Latch";
  out.push_back(std::move(latch));
  number("latch.start", "Start addr:", m_latchStart, m_latch, "Latch");
  number("latch.end", "End addr:", m_latchEnd, m_latch, "Latch");
  auto item = [&](const AddressBlockPart& part, const Item& it, const char* caption) {
    // The check's key is the part's prefix plus ".enabled", which Apply catches before handing
    // keys to the parts.
    FormField check = CheckField(part.Prefix() + ".enabled", caption, it.enabled);
    check.group = caption;
    out.push_back(std::move(check));
    part.AddFields(out);
  };
  item(m_onlinePart, m_online, "Online Screen Change(HMI<-PLC)");
  item(m_outputPart, m_output, "Send Current Screen No.(HMI->PLC)");
  return out;
}

EditAnswer ParameterModel::Apply(const FormField& field, const std::string& value) {
  const std::string& key = field.key;
  auto number = [&](int& target) -> EditAnswer {
    const std::optional<long long> n = ParseTypedInteger(value);
    // Only 0..65535 is accepted.
    if (!n || *n < 0 || *n > 65535) return {EditStatus::kRefused, {}};  // the previous value stays
    if (*n == target) return EditAnswer::Same();
    target = static_cast<int>(*n);
    return EditAnswer::Done();
  };
  if (key == "initial_screen") return number(m_initialScreen);
  if (key == "backlight_wait") return number(m_backlightWait);
  if (key == "screen_saver_wait") return number(m_saverWait);
  if (key == "screen_saver_screen") return number(m_saverScreen);
  if (key == "latch.start") return number(m_latchStart);
  if (key == "latch.end") return number(m_latchEnd);
  if (key == "language") {
    m_language = std::stoi(value);
    return EditAnswer::Done();
  }
  // These keys are tested before the parts, so the items' ".enabled" keys never reach
  // AddressBlockPart::Owns.
  bool* check = key == "backlight"                      ? &m_backlight
                : key == "screen_saver"                 ? &m_saver
                : key == "latch.enabled"                ? &m_latch
                : key == "online_screen_change.enabled" ? &m_online.enabled
                : key == "current_screen_output.enabled" ? &m_output.enabled
                                                         : nullptr;
  if (check != nullptr) {
    *check = IsTrue(value);
    return EditAnswer::Done();
  }
  // The remaining keys go to the part whose Owns accepts them.
  for (AddressBlockPart* part : {&m_onlinePart, &m_outputPart})
    if (part->Owns(key)) return part->Apply(field, value);
  return {EditStatus::kUnknownField, {}};
}

std::vector<AddressBlockPart*> ParameterModel::AddressBlocks() const {
  // The const_cast lets a const method return mutable pointers to the parts.
  auto* self = const_cast<ParameterModel*>(this);
  return {&self->m_onlinePart, &self->m_outputPart};
}

EditAnswer ParameterModel::Ok() {
  // Both bounds must lie in 0..999; a start of 1000 is refused with the range message.
  if (m_latchStart >= kLastLatchWord + 1 || m_latchEnd > kLastLatchWord)
    return Refuse(Format(text::kAddressRange, 0, kLastLatchWord));
  // A start of 10 with an end of 5 is refused; equal bounds are allowed.
  if (m_latchEnd < m_latchStart) return Refuse(text::kBeginBiggerThanEnd);
  ProjectSettings& s = m_settings;
  s.initialScreen = static_cast<uint16_t>(m_initialScreen);
  s.language = static_cast<uint16_t>(m_language);
  // An unticked check stores a wait of 0, which the constructor reads back as off.
  s.backlightWait = static_cast<uint16_t>(m_backlight ? m_backlightWait : 0);
  s.screenSaverWait = static_cast<uint16_t>(m_saver ? m_saverWait : 0);
  s.screenSaverScreen = static_cast<uint16_t>(m_saverScreen);
  s.latchEnabled = m_latch ? 1 : 0;
  s.latchStart = static_cast<uint16_t>(m_latchStart);
  s.latchEnd = static_cast<uint16_t>(m_latchEnd);
  auto store = [&](const Item& item, AddressItem& stored) {
    stored.enabled = item.enabled ? 1 : 0;
    stored.channel = item.address.Channel();
    stored.station = item.address.Station();
    // A disabled item keeps its stored address, while its channel and station are still written.
    if (item.enabled) stored.address = item.address.EncodeBlock(m_ctx.drivers, kPlcWord).address;
  };
  store(m_online, s.items[0]);
  store(m_output, s.items[1]);
  return EditAnswer::Done();
}

}  // namespace orx
