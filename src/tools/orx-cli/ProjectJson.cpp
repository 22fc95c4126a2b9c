/*
 * Turns an opened project into JSON text through a JsonWriter. ProjectJsonText writes, in order,
 * the file version, the used size and checksum of each area, the settings, the four resource
 * lists, the message table, the user images and the screens. Screens hold their tags, and each
 * tag's own properties come from its DescribeProperties calls into a JsonSink. Project texts go
 * through the panel's ToUtf8. Addresses are decoded with the installed drivers into an area name
 * followed by the address text. TagJsonText and ScreenJsonText reuse the same writers for a single
 * tag or screen.
 */
#include "ProjectJson.h"

#include "JsonWriter.h"
#include "app/AppContext.h"
#include "base/ByteOrder.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "resources/CMessageTable.h"
#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx::cli {

namespace {

// The index is the stored baud-rate code; for example, code 3 gives "9600". ChannelJson writes an
// empty text for codes 8 and above.
const char* const kBaudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
// The index is the stored configuration code, 0 to 3; any other code gets an empty text.
const char* const kConfigurations[] = {"1:1", "1:N", "N:1", "N:M"};

// The members every address block shows, after its place and text.
void AddressValues(JsonWriter& w, uint32_t size, uint32_t format, bool isSigned, uint32_t minimum, uint32_t maximum) {
  w.Key("size").Number(size);
  w.Key("format").Number(format);
  w.Member("signed", isSigned);
  // For a signed decimal value, the stored 32-bit limits are read as signed, so 0xFFFFFFFF is
  // written as -1. Every other case writes them unsigned.
  if (isSigned && format == kFormatDec) {
    w.Member("min", int64_t{static_cast<int32_t>(minimum)});
    w.Member("max", int64_t{static_cast<int32_t>(maximum)});
  } else {
    w.Key("min").Number(minimum);
    w.Key("max").Number(maximum);
  }
}

// An address block of a resource record, as an object; `constant` adds the
// Const box of a calculation operand.
void AddressJson(JsonWriter& w, const TagAddressBlock& block, const AppContext& app, uint32_t valueSize,
                 bool withConstant = false) {
  CTagAddress address(block.dataSize);
  DriverSlots drivers(app.Drivers());
  std::string text;
  // Channel 3 marks a constant operand. Its stored text is kept instead of being decoded as a
  // panel or PLC address.
  if (block.channel == 3) {
    text = block.AddressText();  // a constant operand keeps its text
  } else {
    // The decoding uses the installed drivers and the value size the caller passes. Triggers pass
    // a bit size, and calculation operands pass their own word size.
    address.DecodeBlock(block, drivers, valueSize);
    text = address.AreaName() + address.AddressText();
  }
  w.BeginObject();
  w.Key("channel").Number(block.channel);
  w.Key("station").Number(block.station);
  w.Member("text", app.Panel().ToUtf8(text));
  AddressValues(w, block.dataSize, block.format, block.isSigned != 0, block.minimum, block.maximum);
  // Only calculation operands ask for "constant", and it is true exactly when the operand is on
  // channel 3.
  if (withConstant) w.Member("constant", block.channel == 3);  // the dialog's "Const" box
  w.EndObject();
}

uint32_t ValueSizeOf(const TagAddressBlock& block) { return CTagAddress::WordValueSize(block.dataSize); }

void ChannelJson(JsonWriter& w, const ChannelBlock& c, const AppContext& app, int channel) {
  w.BeginObject();
  w.Key("plc_type").Number(c.plcType);
  // The PLC list is searched by channel number and type code. When nothing matches, plc_name is an
  // empty string.
  const PlcListEntry* entry = app.Plc().FindByCode(channel, c.plcType);
  w.Member("plc_name", entry ? std::string_view(entry->name) : std::string_view());
  w.Key("hmi_station").Number(c.hmiStation);
  w.Key("data_bits").Number(c.dataBits);
  w.Key("parity").Number(c.parity);
  w.Key("stop_bits").Number(c.stopBits);
  w.Key("timeout").Number(c.timeout);
  w.Key("baud_rate").Number(c.baudRate);
  w.Member("baud_rate_bps", std::string_view(c.baudRate < 8 ? kBaudRates[c.baudRate] : ""));
  w.Key("configuration").Number(c.configuration);
  w.Member("configuration_text", std::string_view(c.configuration < 4 ? kConfigurations[c.configuration] : ""));
  w.Key("master_stations").BeginArray();
  // The loop stops at the smaller of masterCount and the stored list size, so a count larger than
  // the list cannot read past it.
  for (uint16_t i = 0; i < c.masterCount && i < c.masters.size(); ++i) w.Number(c.masters[i]);
  w.EndArray();
  w.Key("slave_station").Number(c.slaveStation);
  w.EndObject();
}

void ItemJson(JsonWriter& w, const AddressItem& item, const AppContext& app) {
  // Only the address, channel and station are copied into a fresh block. The rest keeps its
  // defaults, and the item is decoded as a word address.
  TagAddressBlock block;
  block.address = item.address;
  block.channel = item.channel;
  block.station = item.station;
  w.BeginObject();
  w.Member("enabled", item.enabled != 0);
  w.Key("channel").Number(item.channel);
  w.Key("station").Number(item.station);
  CTagAddress address;
  address.DecodeBlock(block, DriverSlots(app.Drivers()), kPlcWord);
  w.Member("text", app.Panel().ToUtf8(address.AreaName() + address.AddressText()));
  w.EndObject();
}

void SettingsJson(JsonWriter& w, const ProjectSettings& s, const AppContext& app) {
  w.BeginObject();
  w.Key("initial_screen").Number(s.initialScreen);
  w.Key("language").Number(s.language);
  w.Member("language_name", app.Languages().NameOf(s.language));
  w.Member("backlight", s.backlightWait != 0);  // the Parameter dialog's boxes
  w.Key("backlight_wait").Number(s.backlightWait);
  w.Member("screen_saver", s.screenSaverWait != 0);
  w.Key("screen_saver_wait").Number(s.screenSaverWait);
  w.Key("screen_saver_screen").Number(s.screenSaverScreen);
  w.Key("latch").BeginObject();
  w.Member("enabled", s.latchEnabled != 0);
  w.Key("start").Number(s.latchStart);
  w.Key("end").Number(s.latchEnd);
  w.EndObject();
  w.Key("online_screen_change");
  // items[0] is written as the online screen change address and items[1] as the current screen
  // output address.
  ItemJson(w, s.items[0], app);
  w.Key("current_screen_output");
  ItemJson(w, s.items[1], app);
  w.Key("channels").BeginArray();
  // Stored channels 0 and 1 are looked up in the PLC list as channels 1 and 2.
  ChannelJson(w, s.channels[0], app, 1);
  ChannelJson(w, s.channels[1], app, 2);
  w.EndArray();
  w.EndObject();
}

// The weekday boxes of a weekly reservation (all clear for the others).
void WeekdaysJson(JsonWriter& w, const ReservationRecord& r) {
  static const char* const kKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  w.BeginObject();
  // Bit d of `day` stands for weekday d counted from Sunday, and only when repeatKind is 2. For
  // example, day 0x22 sets bits 1 and 5, which gives "mon" and "fri" true.
  for (int d = 0; d < 7; ++d) w.Member(kKeys[d], r.repeatKind == 2 && ((r.day >> d) & 1) != 0);
  w.EndObject();
}

void ResourcesJson(JsonWriter& w, const ResourceLists& r, const AppContext& app) {
  // No object is opened here, so the four lists become members of the object ProjectJsonText has
  // open.
  w.Key("alarms").BeginArray();
  for (const auto& a : r.alarms) {
    w.BeginObject().Key("trigger");
    AddressJson(w, a.trigger, app, kPlcBit);
    // `mode` holds the buzzer action in its high byte and the trigger state in its low byte; for
    // example, 0x0201 gives action 2 and state 1.
    w.Key("buzzer_action").Number(a.mode >> 8);
    w.Key("trigger_state").Number(a.mode & 0xFF);
    w.Key("buzzer_seconds").Number(a.buzzerSeconds);
    w.Member("message", app.Panel().ToUtf8(a.message));
    w.EndObject();
  }
  w.EndArray();
  w.Key("calculations").BeginArray();
  for (const auto& c : r.calculations) {
    w.BeginObject().Key("operand1");
    // Operands and the result are decoded with their own word sizes; the trigger is always decoded
    // as a bit.
    AddressJson(w, c.operand1, app, ValueSizeOf(c.operand1), true);
    w.Key("operand2");
    AddressJson(w, c.operand2, app, ValueSizeOf(c.operand2), true);
    w.Key("result");
    AddressJson(w, c.result, app, ValueSizeOf(c.result));
    w.Key("operator").Number(c.op);
    w.Key("trigger_condition").Number(c.triggerCondition);
    w.Key("trigger");
    AddressJson(w, c.trigger, app, kPlcBit);
    w.EndObject();
  }
  w.EndArray();
  w.Key("block_communications").BeginArray();
  for (const auto& b : r.blockComms) {
    w.BeginObject().Key("plc_address");
    AddressJson(w, b.plc, app, kPlcWord);
    w.Key("panel_address");
    AddressJson(w, b.panel, app, kPlcWord);
    w.Key("direction").Number(b.direction);
    w.Key("block_size").Number(b.blockSize);
    w.Key("trigger_condition").Number(b.triggerCondition);
    w.Key("trigger");
    AddressJson(w, b.trigger, app, kPlcBit);
    w.EndObject();
  }
  w.EndArray();
  w.Key("reservations").BeginArray();
  for (const auto& v : r.reservations) {
    w.BeginObject().Key("run_address");
    AddressJson(w, v.run, app, kPlcBit);
    w.Key("repeat_kind").Number(v.repeatKind);
    w.Key("year").Number(v.year);
    w.Key("month").Number(v.month);
    w.Key("day").Number(v.day);
    w.Key("hour").Number(v.hour);
    w.Key("minute").Number(v.minute);
    w.Key("second").Number(v.second);
    w.Key("weekday");
    WeekdaysJson(w, v);
    w.Key("run_value").Number(v.runValue);
    w.Key("trigger_condition").Number(v.triggerCondition);
    w.Key("trigger");
    AddressJson(w, v.trigger, app, kPlcBit);
    w.EndObject();
  }
  w.EndArray();
}

// A tag's properties as members of the object being written.
class JsonSink : public TagPropertySink {
 public:
  // Each callback writes one member into the object that TagJson has open, using the property name
  // the tag supplies.
  JsonSink(JsonWriter& w, const AppContext& app) : m_w(w), m_app(app) {}
  void Int(const char* name, int64_t value) override { m_w.Member(name, value); }
  void Bool(const char* name, bool value) override { m_w.Member(name, value); }
  void Text(const char* name, const std::string& bytes) override { m_w.Member(name, m_app.Panel().ToUtf8(bytes)); }
  void Address(const char* name, const CTagAddress& a) override {
    m_w.Key(name).BeginObject();
    m_w.Key("channel").Number(a.Channel());
    m_w.Key("station").Number(a.Station());
    // A constant address shows only its text; any other address gets its area name in front,
    // matching AddressJson.
    m_w.Member("text", m_app.Panel().ToUtf8(a.IsConstant() ? a.AddressText() : a.AreaName() + a.AddressText()));
    AddressValues(m_w, a.DataSize(), a.Format(), a.IsSigned(), a.Minimum(), a.Maximum());
    m_w.EndObject();
  }
  void IntList(const char* name, const std::vector<int64_t>& values) override {
    m_w.Key(name).BeginArray();
    for (int64_t v : values) m_w.Int(v);
    m_w.EndArray();
  }
  void Pairs(const char* name, const char* first, const char* second,
             const std::vector<std::pair<int64_t, int64_t>>& values) override {
    m_w.Key(name).BeginArray();
    // Each pair becomes one object whose two keys are named by the caller, for example {first: a,
    // second: b}.
    for (const auto& [a, b] : values) m_w.BeginObject().Member(first, a).Member(second, b).EndObject();
    m_w.EndArray();
  }

 private:
  JsonWriter& m_w;
  const AppContext& m_app;
};

void TagJson(JsonWriter& w, const CTag& tag, const AppContext& app) {
  w.BeginObject();
  // The tag kind is written as the integer value of its enum.
  w.Member("kind", int64_t{static_cast<int>(tag.Kind())});
  w.Member("x", int64_t{tag.X()});
  w.Member("y", int64_t{tag.Y()});
  const Rect& r = tag.EditorRect();
  // The editor rectangle is written as the array [left, top, right, bottom].
  w.Key("rect").BeginArray().Int(r.left).Int(r.top).Int(r.right).Int(r.bottom).EndArray();
  JsonSink sink(w, app);
  // The tag's properties are appended after "rect" inside this same object, through the sink's
  // callbacks.
  tag.DescribeProperties(sink);
  w.EndObject();
}

void ScreenJson(JsonWriter& w, const CScreenData& s, const COrbisDoc& doc) {
  const AppContext& app = doc.App();
  w.BeginObject();
  w.Key("number").Number(s.Number());
  w.Member("name", app.Panel().ToUtf8(s.Name()));
  w.Key("next").Number(s.Next());
  w.Key("previous").Number(s.Previous());
  w.Key("background").Number(s.BackgroundImage());
  w.Key("use_background").Number(s.UseBackgroundWord());
  // tag_count is the screen's own count and is written separately from the tags array that
  // follows.
  w.Key("tag_count").Number(s.TagCount());
  w.Key("tags").BeginArray();
  for (const CTag* tag : s.Tags()) TagJson(w, *tag, app);
  w.EndArray();
  w.EndObject();
}

}  // namespace

std::string DumpJson(const nlohmann::ordered_json& j, int indent) {
  // Texts of the project are converted from the panel's code page; texts of
  // the installation (PLC and language names) are taken as UTF-8, and a
  // byte that is not is shown as U+FFFD rather than ending the program.
  return j.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ProjectJsonText(const COrbisDoc& doc, int indent) {
  const AppContext& app = doc.App();
  JsonWriter w(indent);
  w.BeginObject();
  w.Key("version").Number(doc.FileVersion());
  w.Key("areas").BeginObject();
  const AreaBuffers& b = doc.Buffers();
  // Each area gets an object under its AreaName(i), in index order.
  for (int i = 0; i < kAreaCount; ++i) {
    w.Key(AreaName(i)).BeginObject();
    w.Key("used").Number(b.used[i]);
    // The checksum is read big-endian from bytes 4 and 5 of the area's buffer, as stored, and is
    // not recomputed.
    w.Key("checksum").Number(LoadBE16(b.area[i].data() + 4));
    w.EndObject();
  }
  w.EndObject();
  w.Key("settings");
  SettingsJson(w, doc.Settings(), app);
  // The resource lists are written straight into the top-level object, between "settings" and
  // "messages".
  ResourcesJson(w, doc.Resources(), app);
  w.Key("messages").BeginArray();
  for (const auto& m : app.Messages().Entries())
    w.BeginObject().Key("id").Number(m.id).Member("text", app.Panel().ToUtf8(m.text)).EndObject();
  w.EndArray();
  w.Key("images").BeginArray();
  // Only images of the user category are listed, each with its id and picture size.
  for (const CatalogueImage* image : app.Images().Images(kCategoryUser)) {
    w.BeginObject().Key("id").Number(image->id);
    w.Member("width", int64_t{image->picture.Width()}).Member("height", int64_t{image->picture.Height()});
    w.EndObject();
  }
  w.EndArray();
  w.Key("screens").BeginArray();
  for (const CScreenData* s : doc.Screens()) ScreenJson(w, *s, doc);
  w.EndArray();
  w.EndObject();
  return w.Take();
}

std::string TagJsonText(const CTag& tag, const COrbisDoc& doc) {
  JsonWriter w;
  TagJson(w, tag, doc.App());
  return w.Take();
}

std::string ScreenJsonText(const CScreenData& screen, const COrbisDoc& doc) {
  JsonWriter w;
  ScreenJson(w, screen, doc);
  return w.Take();
}

}  // namespace orx::cli
