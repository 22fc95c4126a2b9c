// The import half of the project text: the JSON is checked member by member
// and laid out into the four areas exactly as the encoders lay them out; the
// document then opens those areas as it opens a file, so an imported project
// goes through the same decoders (and the same refusals) as any other.
#include <algorithm>
#include <memory>
#include <set>

#include "app/AppContext.h"
#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "base/CodePage.h"
#include "project/CImageCatalogue.h"
#include "project/COrbisDoc.h"
#include "project/GlobalArea.h"
#include "project/ImageArea.h"
#include "project/EditHistory.h"
#include "project/StringArea.h"
#include "project/ProjectText.h"
#include "project/ProjectTextFields.h"
#include "project/ProjectTextImages.h"
#include "resources/CMessageTable.h"
#include "tags/ScreenArea.h"

namespace orx {

namespace {

constexpr size_t kSettingsOffset = 6;
// The directory holds four U16 counts (328 to 335) and then four U32 addresses (336 to 351), so
// the tables begin right after it at 352.
constexpr size_t kDirectoryOffset = 328;
constexpr size_t kTablesOffset = 352;
// The longest message text the string decoder keeps whole.
constexpr size_t kMaxMessageBytes = 99;

// The only top-level members ParseText's CheckObject accepts; any other member is reported as an
// error.
const std::vector<std::string> kTopKeys = {"format",   "format_version",       "code_page",    "settings",
                                           "alarms",   "calculations",         "block_communications",
                                           "reservations", "messages",         "reserved_images", "images",
                                           "screens"};

// Builds the error path of a list element, for example Index("messages", 3) gives "messages[3]".
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Reports a top-level list that is missing or not an array under its own key and returns null, so
// the caller skips that area while the error still fails Build.
const TextJson* ArrayMember(const TextJson& j, const char* key, TextErrors& errors) {
  const auto it = j.find(key);
  if (it == j.end()) {
    errors.Add(key, "missing");
    return nullptr;
  }
  if (!it->is_array()) {
    errors.Add(key, "expects an array");
    return nullptr;
  }
  return &*it;
}

// Lays the text out into the AreaBuffers one area at a time, adding every problem to the shared
// errors. It also records, for each listed screen, the kinds of its tags in the order the text
// gives them.
class AreaBuilder {
 public:
  AreaBuilder(const TextJson& j, COrbisDoc& doc, TextErrors& errors)
      : m_j(j), m_doc(doc), m_app(doc.App()), m_errors(errors), m_buffers(std::make_unique<AreaBuffers>()) {}

  void BuildSettings(bool loadDrivers);
  void BuildGlobal();
  void BuildStrings();
  void BuildImages();
  void BuildScreens();
  AreaBuffers& Buffers() { return *m_buffers; }
  // The stacking order of each screen's tags, by kind, as the text lists them.
  const std::vector<std::vector<uint8_t>>& Stacking() const { return m_stacking; }
  size_t ScreenCount() const { return m_stacking.size(); }

 private:
  // Built anew on each call, so it picks up the drivers that the first settings pass loads from
  // the text's own channel blocks.
  TextContext Ctx() const { return TextContext{m_app.Panel(), DriverSlots(m_app.Drivers())}; }

  const TextJson& m_j;
  COrbisDoc& m_doc;
  AppContext& m_app;
  TextErrors& m_errors;
  std::unique_ptr<AreaBuffers> m_buffers;
  std::vector<std::vector<uint8_t>> m_stacking;
};

// Called twice by Build. The first pass (loadDrivers true) decodes the settings into the document
// and loads their channel drivers, discarding its errors. The second pass writes the record again
// and keeps its errors, so a missing "settings" member is reported only once.
void AreaBuilder::BuildSettings(bool loadDrivers) {
  const auto it = m_j.find("settings");
  auto record = m_buffers->Span(kAreaGlobal).subspan(kSettingsOffset, SettingsLayout().size);
  std::fill(record.begin(), record.end(), uint8_t{0});
  if (it == m_j.end()) {
    if (!loadDrivers) m_errors.Add("settings", "missing");
    return;
  }
  if (loadDrivers) {
    // The addresses of the settings, resources and tags are read through the
    // drivers the text's own channel blocks name; their errors are found
    // again on the real pass.
    TextErrors scratch;
    RecordFromJson(SettingsLayout(), *it, "settings", record, Ctx(), scratch);
    // Decoded from the whole global area at kSettingsOffset, so the driver load sees the settings
    // exactly as an opened file would give them.
    m_doc.Settings() = ProjectSettings::Decode(ByteReader(m_buffers->Span(kAreaGlobal)), kSettingsOffset);
    m_doc.LoadChannelDrivers();
    // Cleared again because RecordFromJson expects a zero record, and the second pass writes into
    // the same bytes.
    std::fill(record.begin(), record.end(), uint8_t{0});
    return;
  }
  RecordFromJson(SettingsLayout(), *it, "settings", record, Ctx(), m_errors);
}

// Packs the four tables one after another from kTablesOffset and sets each table's count and
// address in the directory. For example, 3 alarms of size S put 3 at 328 and kGlobalAreaBase+352
// at 336, and the calculations then start at 352+3S. A missing or empty table leaves its directory
// entry untouched.
void AreaBuilder::BuildGlobal() {
  auto area = m_buffers->Span(kAreaGlobal);
  ByteWriter out(area);
  size_t pos = kTablesOffset;
  const struct {
    const char* key;
    const RecordLayout& layout;
  } tables[4] = {{"alarms", AlarmLayout()},
                 {"calculations", CalculationLayout()},
                 {"block_communications", BlockCommLayout()},
                 {"reservations", ReservationLayout()}};
  for (int t = 0; t < 4; ++t) {
    const TextJson* list = ArrayMember(m_j, tables[t].key, m_errors);
    if (!list || list->empty()) continue;
    const size_t size = tables[t].layout.size;
    // Checked for the whole table before any of its records is written; on overflow the later
    // tables are not built, and the error fails Build.
    if (pos + size * list->size() > kGlobalAreaCapacity) {
      m_errors.Add(tables[t].key, "the global area would pass its " + std::to_string(kGlobalAreaCapacity) + " bytes");
      return;
    }
    out.U16(kDirectoryOffset + 2 * t, static_cast<uint16_t>(list->size()));
    out.U32(kDirectoryOffset + 8 + 4 * t, static_cast<uint32_t>(kGlobalAreaBase + pos));
    for (size_t i = 0; i < list->size(); ++i) {
      RecordFromJson(tables[t].layout, (*list)[i], Index(tables[t].key, i), area.subspan(pos, size), Ctx(), m_errors);
      pos += size;
    }
  }
  // The used size and the area prefix both mark the end of the last table written.
  m_buffers->used[kAreaGlobal] = static_cast<uint32_t>(pos);
  StoreAreaPrefix(area, static_cast<uint32_t>(pos));
}

// The area is laid out as a header with a U16 at 6 and the message count at 8, then 6-byte entries
// from 10 (U32 text address, U16 id), then the texts, each with a U16 length before it. With 2
// messages the texts start at 22, so a 5-byte first text fills 22 to 28 and the next begins at 29.
void AreaBuilder::BuildStrings() {
  const TextJson* list = ArrayMember(m_j, "messages", m_errors);
  if (!list) return;
  auto area = m_buffers->Span(kAreaString);
  ByteWriter out(area);
  const size_t n = list->size();
  // The message table's own count: 10, plus the text and 8 bytes a message.
  uint64_t tableBytes = kEmptyTableBytes;
  size_t pos = 10 + 6 * n;
  std::set<int64_t> ids;
  for (size_t i = 0; i < n; ++i) {
    const std::string path = Index("messages", i);
    const TextJson& m = (*list)[i];
    // A false CheckObject only skips the element when it is not an object; unknown members are
    // reported and the known ones are still read, so one run lists every problem.
    if (!CheckObject(m, path, {"id", "text", "text_hex"}, m_errors) && !m.is_object()) continue;
    int64_t id = 0;
    std::string bytes;
    const bool idOk = ReadNumber(m, "id", path, 0, 0xFFFF, &id, m_errors);
    // A duplicate id is reported but the message is still laid out, so its text is checked too.
    if (idOk && !ids.insert(id).second) m_errors.Add(path + ".id", "message " + std::to_string(id) + " is listed twice");
    // A message whose text fails leaves its entry slot unwritten; the added error keeps Build from
    // using the area.
    if (!ReadMessageText(m, path, kMaxMessageBytes, Ctx(), &bytes, m_errors)) continue;
    tableBytes += bytes.size() + kMessageEntryOverhead;
    if (tableBytes > kStringAreaCapacity || pos + 2 + bytes.size() > kStringAreaCapacity) {
      m_errors.Add(path, "the message table would pass its " + std::to_string(kStringAreaCapacity) + " bytes");
      return;
    }
    out.U32(10 + 6 * i, static_cast<uint32_t>(kStringAreaBase + pos));
    out.U16(14 + 6 * i, static_cast<uint16_t>(id));
    out.U16(pos, static_cast<uint16_t>(bytes.size()));
    out.Bytes(pos + 2, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    pos += 2 + bytes.size();
  }
  // Written after the loop, so the header and count describe all n entries even though pos grew
  // message by message.
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(n));
  m_buffers->used[kAreaString] = static_cast<uint32_t>(pos);
  StoreAreaPrefix(area, static_cast<uint32_t>(pos));
}

// "reserved_images" is only checked for its shape (an array of integers); its IDs are not used to
// build anything.
void AreaBuilder::BuildImages() {
  if (const auto it = m_j.find("reserved_images"); it == m_j.end()) {
    m_errors.Add("reserved_images", "missing");
  } else if (!it->is_array() ||
             !std::all_of(it->begin(), it->end(), [](const TextJson& e) { return e.is_number_integer(); })) {
    // Only a list of IDs: the pictures are this installation's own files.
    m_errors.Add("reserved_images", "expects an array of image IDs");
  }
  const TextJson* list = ArrayMember(m_j, "images", m_errors);
  if (!list) return;
  // What the reserved pictures take of the image memory count.
  uint64_t memory = m_app.Images().MemoryCount();
  for (const CatalogueImage* image : m_app.Images().Images(kCategoryUser)) memory -= image->DataSize() + kCatalogueImageOverhead;
  auto area = m_buffers->Span(kAreaImage);
  ByteWriter out(area);
  const size_t n = list->size();
  size_t pos = 10 + 6 * n;
  std::set<int64_t> ids;
  for (size_t i = 0; i < n; ++i) {
    const std::string path = Index("images", i);
    const TextJson& image = (*list)[i];
    if (!CheckObject(image, path, {"id", "width", "height", "rows"}, m_errors) && !image.is_object()) continue;
    int64_t id = 0, width = 0, height = 0;
    // Each ReadNumber runs before "&& ok", so all three members are checked and reported even
    // after one fails.
    bool ok = ReadNumber(image, "id", path, 0, 999, &id, m_errors);
    ok = ReadNumber(image, "width", path, 1, 192, &width, m_errors) && ok;
    ok = ReadNumber(image, "height", path, 1, 64, &height, m_errors) && ok;
    if (ok && !ids.insert(id).second) m_errors.Add(path + ".id", "image " + std::to_string(id) + " is listed twice");
    const auto rowsIt = image.find("rows");
    if (rowsIt == image.end()) {
      m_errors.Add(path + ".rows", "missing");
      continue;
    }
    if (!rowsIt->is_array() ||
        !std::all_of(rowsIt->begin(), rowsIt->end(), [](const TextJson& e) { return e.is_string(); })) {
      m_errors.Add(path + ".rows", "expects an array of strings");
      continue;
    }
    // The shape of rows is checked even when a number failed, but the height and width checks
    // below need all three numbers.
    if (!ok) continue;
    // The row count must equal the height, because PictureDataFromRows derives the band count from
    // the rows alone.
    if (rowsIt->size() != static_cast<size_t>(height)) {
      m_errors.Add(path + ".rows", "has " + std::to_string(rowsIt->size()) + " rows, the height is " +
                                       std::to_string(height));
      continue;
    }
    std::vector<std::string> rows = rowsIt->get<std::vector<std::string>>();
    std::vector<uint8_t> data;
    std::string why;
    size_t bad = 0;
    if (!PictureDataFromRows(rows, static_cast<int>(width), &data, &why, &bad)) {
      // The path names the failing row, for example "images[2].rows[5]".
      m_errors.Add(Index(path + ".rows", bad), why);
      continue;
    }
    memory += data.size() + kCatalogueImageOverhead;
    if (memory > kImageAreaCapacity || pos + 6 + data.size() > kImageAreaCapacity) {
      m_errors.Add(path, "the image memory would pass its " + std::to_string(kImageAreaCapacity) + " bytes");
      return;
    }
    // Each record holds U16 width, height and data size, then the band data. A 100x20 picture
    // gives a data size of 300 and takes 306 bytes.
    out.U32(10 + 6 * i, static_cast<uint32_t>(kImageAreaBase + pos));
    out.U16(14 + 6 * i, static_cast<uint16_t>(id));
    out.U16(pos, static_cast<uint16_t>(width));
    out.U16(pos + 2, static_cast<uint16_t>(height));
    out.U16(pos + 4, static_cast<uint16_t>(data.size()));
    out.Bytes(pos + 6, data);
    pos += 6 + data.size();
  }
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(n));
  m_buffers->used[kAreaImage] = static_cast<uint32_t>(pos);
  StoreAreaPrefix(area, static_cast<uint32_t>(pos));
}

// Directory entries here are 8 bytes (U32 record address, U16 number, U16 record length) from
// offset 10. Each screen record is its header followed by its tag records grouped into sections.
void AreaBuilder::BuildScreens() {
  const TextJson* list = ArrayMember(m_j, "screens", m_errors);
  if (!list) return;
  auto area = m_buffers->Span(kAreaScreen);
  ByteWriter out(area);
  const size_t n = list->size();
  // The document's own count of the screen area: 10, 704 a screen and the
  // tag records. A screen or tag past it would be refused when opened.
  uint64_t usage = 10 + uint64_t{kScreenCost} * n;
  if (usage > kScreenAreaCapacity) {
    m_errors.Add("screens", "the screen area would pass its " + std::to_string(kScreenAreaCapacity) + " bytes");
    return;
  }
  size_t pos = 10 + 8 * n;
  // A screen object may hold the header layout's members plus "number" and "tags", which are not
  // header fields.
  std::vector<std::string> headerKeys = LayoutKeys(ScreenHeaderLayout());
  headerKeys.insert(headerKeys.begin(), "number");
  headerKeys.push_back("tags");
  std::set<int64_t> numbers;
  for (size_t i = 0; i < n; ++i) {
    const std::string path = Index("screens", i);
    const TextJson& s = (*list)[i];
    m_stacking.emplace_back();
    if (!CheckObject(s, path, headerKeys, m_errors) && !s.is_object()) continue;
    int64_t number = 0;
    if (ReadNumber(s, "number", path, 0, 0xFFFF, &number, m_errors) && !numbers.insert(number).second)
      m_errors.Add(path + ".number", "screen " + std::to_string(number) + " is listed twice");
    // The header's own fields: a scratch copy without the derived members.
    TextJson header = TextJson::object();
    for (auto it = s.begin(); it != s.end(); ++it)
      if (it.key() != "number" && it.key() != "tags") header[it.key()] = it.value();
    // Zero-initialised because RecordFromJson expects a zero record on entry.
    std::array<uint8_t, kScreenHeaderSize> head{};
    RecordFromJson(ScreenHeaderLayout(), header, path, head, Ctx(), m_errors);

    const auto tagsIt = s.find("tags");
    if (tagsIt == s.end() || !tagsIt->is_array()) {
      m_errors.Add(path + ".tags", tagsIt == s.end() ? "missing" : "expects an array");
      continue;
    }
    // Records grouped by kind, each kind in the order the text lists it.
    std::array<std::vector<std::vector<uint8_t>>, kTagKindCount> records;
    uint32_t dataBound = 0;
    for (size_t t = 0; t < tagsIt->size(); ++t) {
      const std::string tp = Index(path + ".tags", t);
      const TextJson& tag = (*tagsIt)[t];
      if (!tag.is_object()) {
        m_errors.Add(tp, "expects an object");
        continue;
      }
      std::string kindName;
      if (!ReadString(tag, "kind", tp, &kindName, m_errors)) continue;
      const int kind = TagKindFromName(kindName.c_str());
      if (kind < 0) {
        m_errors.Add(tp + ".kind", "unknown tag kind \"" + kindName + "\"");
        continue;
      }
      const RecordLayout& layout = TagLayout(kind);
      // The per-kind limit is checked before the record is read, so an extra tag is reported once
      // and takes no space.
      if (records[kind].size() + 1 > TagKindLimit(kind)) {
        m_errors.Add(tp, std::string("a screen holds at most ") + std::to_string(TagKindLimit(kind)) + " " +
                             layout.name + " tags");
        continue;
      }
      // Counted across all data-bound kinds; dataBound keeps rising, so every tag past the limit
      // gets its own error.
      if (IsDataBoundKind(kind) && ++dataBound > kMaxDataBoundTags) {
        m_errors.Add(tp, "a screen holds at most " + std::to_string(kMaxDataBoundTags) + " tags bound to data");
        continue;
      }
      usage += layout.size;
      // The copy leaves out "kind", which selects the layout and is not one of its fields.
      TextJson fields = tag;
      fields.erase("kind");
      std::vector<uint8_t> record(layout.size, 0);
      RecordFromJson(layout, fields, tp, record, Ctx(), m_errors);
      records[kind].push_back(std::move(record));
      m_stacking.back().push_back(static_cast<uint8_t>(kind));
    }
    // Usage runs across all screens, so this is checked once per screen after its tags have been
    // added.
    if (usage > kScreenAreaCapacity) {
      m_errors.Add(path, "the screen area would pass its " + std::to_string(kScreenAreaCapacity) + " bytes");
      return;
    }
    // The screen record: header, then the sections in their fixed order.
    const size_t record = pos;
    out.Bytes(record, head);
    pos += kScreenHeaderSize;
    // Sections follow SectionOrder, not the order of the listed tags. An empty section gets
    // address 0, and its count goes to +106+2*sec and its address to +46+4*sec over the copied
    // header.
    const auto& order = SectionOrder();
    uint32_t total = 0;
    for (int sec = 0; sec < kTagKindCount; ++sec) {
      const auto& kindRecords = records[order[sec]];
      out.U16(record + 106 + 2 * sec, static_cast<uint16_t>(kindRecords.size()));
      out.U32(record + 46 + 4 * sec, kindRecords.empty() ? 0 : static_cast<uint32_t>(kScreenAreaBase + pos));
      for (const auto& r : kindRecords) {
        out.Bytes(pos, r);
        pos += r.size();
      }
      total += static_cast<uint32_t>(kindRecords.size());
    }
    out.U16(record + 44, static_cast<uint16_t>(total));
    // The record length covers the header and all of the screen's tag records, since pos has moved
    // past them.
    out.U32(10 + 8 * i, static_cast<uint32_t>(kScreenAreaBase + record));
    out.U16(14 + 8 * i, static_cast<uint16_t>(number));
    out.U16(16 + 8 * i, static_cast<uint16_t>(pos - record));
  }
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(n));
  m_buffers->used[kAreaScreen] = static_cast<uint32_t>(pos);
  StoreAreaPrefix(area, static_cast<uint32_t>(pos));
}

// Returns false only when the text is not JSON or not an object. A wrong format or version is
// added as an error but still returns true, so Build can go on and report the areas' problems.
bool ParseText(std::string_view text, TextJson* j, TextErrors& errors) {
  try {
    *j = TextJson::parse(text.begin(), text.end());
  } catch (const TextJson::parse_error& e) {
    errors.Add("", std::string("not valid JSON: ") + e.what());
    return false;
  }
  // Unknown members are errors, but the rest is still checked so that one
  // run lists every problem.
  if (!CheckObject(*j, "", kTopKeys, errors) && !j->is_object()) return false;
  std::string format;
  int64_t version = 0;
  if (ReadString(*j, "format", "", &format, errors) && format != kProjectTextFormat)
    errors.Add("format", "expects \"" + std::string(kProjectTextFormat) + "\"");
  ReadNumber(*j, "format_version", "", 1, kProjectTextVersion, &version, errors);
  return true;
}

// The order matters: the first settings pass must load the text's channel drivers before any
// record with addresses is read through Ctx(). Any error from any area leaves fileBytes untouched.
bool Build(const TextJson& j, COrbisDoc& doc, TextErrors& errors, std::vector<uint8_t>* fileBytes,
           std::vector<std::vector<uint8_t>>* stacking) {
  AreaBuilder builder(j, doc, errors);
  builder.BuildSettings(true);
  builder.BuildSettings(false);
  builder.BuildGlobal();
  builder.BuildStrings();
  builder.BuildImages();
  builder.BuildScreens();
  if (!errors.Empty()) return false;
  *fileBytes = BuildProjectBytes(builder.Buffers());
  if (stacking) *stacking = builder.Stacking();
  return true;
}

// Hands the collected list to the caller when one was given.
void Finish(std::vector<TextError>* out, TextErrors& errors) {
  if (out) *out = std::move(errors.List());
}

}  // namespace

// Builds the project bytes without opening them; if the text fails to parse, Build is never run.
bool BuildProjectFromText(std::string_view text, COrbisDoc& doc, std::vector<uint8_t>* fileBytes,
                          std::vector<TextError>* errors) {
  TextErrors found;
  TextJson j;
  const bool ok = ParseText(text, &j, found) && Build(j, doc, found, fileBytes, nullptr);
  Finish(errors, found);
  return ok;
}

bool ImportProjectText(std::string_view text, COrbisDoc& doc, std::vector<TextError>* errors) {
  TextErrors found;
  TextJson j;
  // Kept so that a failed import can put back the open project's settings and drivers, which the
  // first settings pass replaced.
  const ProjectSettings before = doc.Settings();
  std::vector<uint8_t> bytes;
  std::vector<std::vector<uint8_t>> stacking;
  if (!ParseText(text, &j, found) || !Build(j, doc, found, &bytes, &stacking)) {
    // Back to the drivers of the project that stays open.
    doc.Settings() = before;
    doc.LoadChannelDrivers();
    Finish(errors, found);
    return false;
  }
  Prompt* prompt = doc.GetPrompt();
  // The document's prompt is detached while the bytes are opened and then restored.
  doc.SetPrompt(nullptr);
  const FileCheck check = doc.OpenBytes(bytes, std::string());
  doc.SetPrompt(prompt);
  if (!check.ok()) {
    doc.Settings() = before;
    doc.LoadChannelDrivers();
    found.Add("", "the project cannot be opened: " + check.reason);
    Finish(errors, found);
    return false;
  }
  // The tags take the text's stacking order (the file groups them by kind).
  std::vector<uint16_t> numbers;
  // Safe to read here because Build succeeded, which means every screen had a valid number.
  // numbers[i] lines up with stacking[i] because m_stacking gets one entry for each listed screen.
  for (const auto& s : j.at("screens")) numbers.push_back(s.at("number").get<uint16_t>());
  for (size_t i = 0; i < numbers.size(); ++i) {
    CScreenData* screen = doc.FindScreen(numbers[i]);
    // The tag count must match the recorded kinds before they are applied; a screen that fails
    // this is reported and keeps its tags grouped by kind.
    if (!screen || screen->TagCount() != stacking[i].size()) {
      found.Add(Index("screens", i), "the screen did not open whole");
      continue;
    }
    // Applies the kinds in the text's order, with one zero entry per tag in the second list.
    screen->RestoreStacking(stacking[i], std::vector<uint8_t>(stacking[i].size(), 0), {});
  }
  // The restacked project is where its history starts, as an opened one;
  // but no file holds it yet, so it counts as modified.
  doc.History().Reset();
  doc.History().MarkNeverSaved();
  // These checks run after the project is open, so a mismatch returns false while the imported
  // project stays open.
  if (doc.ScreenCount() != numbers.size()) found.Add("screens", "not every screen opened");
  if (doc.App().Messages().Count() != j.at("messages").size()) found.Add("messages", "not every message opened");
  if (doc.App().Images().Images(kCategoryUser).size() != j.at("images").size())
    found.Add("images", "not every image opened");
  Finish(errors, found);
  return found.Empty();
}

}  // namespace orx
