#include "ProjectJson.h"

#include <utility>

#include "app/AppContext.h"
#include "base/ByteOrder.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "resources/CMessageTable.h"
#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx::cli {

using Json = nlohmann::ordered_json;

namespace {

const char* const kBaudRates[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const char* const kConfigurations[] = {"1:1", "1:N", "N:1", "N:M"};

Json AddressJson(const TagAddressBlock& block, const AppContext& app, uint32_t valueSize) {
  CTagAddress address(block.dataSize);
  DriverSlots drivers(app.Drivers());
  std::string text;
  if (block.channel == 3) {
    text = block.AddressText();  // a constant operand keeps its text
  } else {
    address.DecodeBlock(block, drivers, valueSize);
    text = address.AreaName() + address.AddressText();
  }
  Json j;
  j["channel"] = block.channel;
  j["station"] = block.station;
  j["text"] = app.Panel().ToUtf8(text);
  j["size"] = block.dataSize;
  j["format"] = block.format;
  j["signed"] = block.isSigned != 0;
  const bool signedDec = block.isSigned && block.format == kFormatDec;
  if (signedDec) {
    j["min"] = static_cast<int32_t>(block.minimum);
    j["max"] = static_cast<int32_t>(block.maximum);
  } else {
    j["min"] = block.minimum;
    j["max"] = block.maximum;
  }
  return j;
}

uint32_t ValueSizeOf(const TagAddressBlock& block) { return CTagAddress::WordValueSize(block.dataSize); }

Json ChannelJson(const ChannelBlock& c, const AppContext& app, int channel) {
  Json j;
  j["plc_type"] = c.plcType;
  const PlcListEntry* entry = app.Plc().FindByCode(channel, c.plcType);
  j["plc_name"] = entry ? entry->name : "";
  j["hmi_station"] = c.hmiStation;
  j["data_bits"] = c.dataBits;
  j["parity"] = c.parity;
  j["stop_bits"] = c.stopBits;
  j["timeout"] = c.timeout;
  j["baud_rate"] = c.baudRate;
  j["baud_rate_bps"] = c.baudRate < 8 ? kBaudRates[c.baudRate] : "";
  j["configuration"] = c.configuration;
  j["configuration_text"] = c.configuration < 4 ? kConfigurations[c.configuration] : "";
  Json masters = Json::array();
  for (uint16_t i = 0; i < c.masterCount && i < c.masters.size(); ++i) masters.push_back(c.masters[i]);
  j["master_stations"] = std::move(masters);
  j["slave_station"] = c.slaveStation;
  return j;
}

Json ItemJson(const AddressItem& item, const AppContext& app) {
  TagAddressBlock block;
  block.address = item.address;
  block.channel = item.channel;
  block.station = item.station;
  Json j;
  j["enabled"] = item.enabled != 0;
  j["channel"] = item.channel;
  j["station"] = item.station;
  CTagAddress address;
  address.DecodeBlock(block, DriverSlots(app.Drivers()), kPlcWord);
  j["text"] = app.Panel().ToUtf8(address.AreaName() + address.AddressText());
  return j;
}

Json SettingsJson(const ProjectSettings& s, const AppContext& app) {
  Json j;
  j["initial_screen"] = s.initialScreen;
  j["language"] = s.language;
  j["language_name"] = app.Languages().NameOf(s.language);
  j["backlight"] = s.backlightWait != 0;  // the Parameter dialog's boxes
  j["backlight_wait"] = s.backlightWait;
  j["screen_saver"] = s.screenSaverWait != 0;
  j["screen_saver_wait"] = s.screenSaverWait;
  j["screen_saver_screen"] = s.screenSaverScreen;
  j["latch"] = {{"enabled", s.latchEnabled != 0}, {"start", s.latchStart}, {"end", s.latchEnd}};
  j["online_screen_change"] = ItemJson(s.items[0], app);
  j["current_screen_output"] = ItemJson(s.items[1], app);
  j["channels"] = Json::array({ChannelJson(s.channels[0], app, 1), ChannelJson(s.channels[1], app, 2)});
  return j;
}

// The weekday boxes of a weekly reservation (all clear for the others).
Json WeekdaysJson(const ReservationRecord& r) {
  static const char* const kKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  Json j = Json::object();
  for (int d = 0; d < 7; ++d) j[kKeys[d]] = r.repeatKind == 2 && ((r.day >> d) & 1) != 0;
  return j;
}

Json ResourcesJson(const ResourceLists& r, const AppContext& app, Json& root) {
  Json alarms = Json::array();
  for (const auto& a : r.alarms) {
    alarms.push_back({{"trigger", AddressJson(a.trigger, app, kPlcBit)},
                      {"buzzer_action", a.mode >> 8},
                      {"trigger_state", a.mode & 0xFF},
                      {"buzzer_seconds", a.buzzerSeconds},
                      {"message", app.Panel().ToUtf8(a.message)}});
  }
  root["alarms"] = std::move(alarms);
  Json calcs = Json::array();
  for (const auto& c : r.calculations) {
    auto operand = [&](const TagAddressBlock& b) {
      Json j = AddressJson(b, app, ValueSizeOf(b));
      j["constant"] = b.channel == 3;  // the dialog's "Const" box
      return j;
    };
    calcs.push_back({{"operand1", operand(c.operand1)},
                     {"operand2", operand(c.operand2)},
                     {"result", AddressJson(c.result, app, ValueSizeOf(c.result))},
                     {"operator", c.op},
                     {"trigger_condition", c.triggerCondition},
                     {"trigger", AddressJson(c.trigger, app, kPlcBit)}});
  }
  root["calculations"] = std::move(calcs);
  Json blocks = Json::array();
  for (const auto& b : r.blockComms) {
    blocks.push_back({{"plc_address", AddressJson(b.plc, app, kPlcWord)},
                      {"panel_address", AddressJson(b.panel, app, kPlcWord)},
                      {"direction", b.direction},
                      {"block_size", b.blockSize},
                      {"trigger_condition", b.triggerCondition},
                      {"trigger", AddressJson(b.trigger, app, kPlcBit)}});
  }
  root["block_communications"] = std::move(blocks);
  Json reservations = Json::array();
  for (const auto& v : r.reservations) {
    reservations.push_back({{"run_address", AddressJson(v.run, app, kPlcBit)},
                            {"repeat_kind", v.repeatKind},
                            {"year", v.year},
                            {"month", v.month},
                            {"day", v.day},
                            {"hour", v.hour},
                            {"minute", v.minute},
                            {"second", v.second},
                            {"weekday", WeekdaysJson(v)},
                            {"run_value", v.runValue},
                            {"trigger_condition", v.triggerCondition},
                            {"trigger", AddressJson(v.trigger, app, kPlcBit)}});
  }
  root["reservations"] = std::move(reservations);
  return root;
}

// A tag's properties as JSON members.
class JsonSink : public TagPropertySink {
 public:
  JsonSink(Json& target, const AppContext& app) : m_json(target), m_app(app) {}
  void Int(const char* name, int64_t value) override { m_json[name] = value; }
  void Bool(const char* name, bool value) override { m_json[name] = value; }
  void Text(const char* name, const std::string& bytes) override { m_json[name] = m_app.Panel().ToUtf8(bytes); }
  void Address(const char* name, const CTagAddress& a) override {
    Json j;
    j["channel"] = a.Channel();
    j["station"] = a.Station();
    j["text"] = m_app.Panel().ToUtf8(a.IsConstant() ? a.AddressText() : a.AreaName() + a.AddressText());
    j["size"] = a.DataSize();
    j["format"] = a.Format();
    j["signed"] = a.IsSigned();
    if (a.IsSigned() && a.Format() == kFormatDec) {
      j["min"] = static_cast<int32_t>(a.Minimum());
      j["max"] = static_cast<int32_t>(a.Maximum());
    } else {
      j["min"] = a.Minimum();
      j["max"] = a.Maximum();
    }
    m_json[name] = std::move(j);
  }
  void IntList(const char* name, const std::vector<int64_t>& values) override { m_json[name] = values; }
  void Pairs(const char* name, const char* first, const char* second,
             const std::vector<std::pair<int64_t, int64_t>>& values) override {
    Json list = Json::array();
    for (const auto& [a, b] : values) list.push_back({{first, a}, {second, b}});
    m_json[name] = std::move(list);
  }

 private:
  Json& m_json;
  const AppContext& m_app;
};

Json TagJson(const CTag& tag, const AppContext& app) {
  Json j;
  j["kind"] = static_cast<int>(tag.Kind());
  j["x"] = tag.X();
  j["y"] = tag.Y();
  const Rect& r = tag.EditorRect();
  j["rect"] = {r.left, r.top, r.right, r.bottom};
  JsonSink sink(j, app);
  tag.DescribeProperties(sink);
  return j;
}

}  // namespace

std::string DumpJson(const Json& j, int indent) {
  // Texts of the project are converted from the panel's code page; texts of
  // the installation (PLC and language names) are taken as UTF-8, and a
  // byte that is not is shown as U+FFFD rather than ending the program.
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json ProjectToJson(const COrbisDoc& doc) {
  const AppContext& app = doc.App();
  Json root;
  root["version"] = doc.FileVersion();
  Json areas;
  const AreaBuffers& b = doc.Buffers();
  for (int i = 0; i < kAreaCount; ++i) {
    areas[AreaName(i)] = {{"used", b.used[i]}, {"checksum", LoadBE16(b.area[i].data() + 4)}};
  }
  root["areas"] = std::move(areas);
  root["settings"] = SettingsJson(doc.Settings(), app);
  ResourcesJson(doc.Resources(), app, root);
  Json messages = Json::array();
  for (const auto& m : app.Messages().Entries())
    messages.push_back({{"id", m.id}, {"text", app.Panel().ToUtf8(m.text)}});
  root["messages"] = std::move(messages);
  Json images = Json::array();
  for (const CatalogueImage* image : app.Images().Images(kCategoryUser))
    images.push_back({{"id", image->id}, {"width", image->picture.Width()}, {"height", image->picture.Height()}});
  root["images"] = std::move(images);
  Json screens = Json::array();
  for (const CScreenData* s : doc.Screens()) screens.push_back(ScreenToJson(*s, doc));
  root["screens"] = std::move(screens);
  return root;
}

Json TagToJson(const CTag& tag, const COrbisDoc& doc) { return TagJson(tag, doc.App()); }

Json ScreenToJson(const CScreenData& s, const COrbisDoc& doc) {
  const AppContext& app = doc.App();
  Json j = {{"number", s.Number()},
            {"name", app.Panel().ToUtf8(s.Name())},
            {"next", s.Next()},
            {"previous", s.Previous()},
            {"background", s.BackgroundImage()},
            {"use_background", s.UseBackgroundWord()},
            {"tag_count", s.TagCount()}};
  Json tags = Json::array();
  for (const CTag* tag : s.Tags()) tags.push_back(TagJson(*tag, app));
  j["tags"] = std::move(tags);
  return j;
}

}  // namespace orx::cli
