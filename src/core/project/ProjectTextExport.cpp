// The export half of the project text: the areas the document would save,
// read back record by record through the layout tables. Reading the encoded
// areas rather than the objects means the text holds exactly the bytes a save
// writes, carried fields included, with no second description of a record.
#include <memory>

#include "app/AppContext.h"
#include "base/ByteReader.h"
#include "base/CodePage.h"
#include "project/COrbisDoc.h"
#include "project/GlobalArea.h"
#include "project/ImageArea.h"
#include "project/StringArea.h"
#include "project/ProjectText.h"
#include "project/ProjectTextFields.h"
#include "project/ProjectTextImages.h"
#include "resources/CMessageTable.h"
#include "tags/ScreenArea.h"

namespace orx {

namespace {

// The settings record starts at offset 6 of the global area and is 322 bytes long, so the table
// directory follows at 6 + 322 = 328.
constexpr size_t kSettingsOffset = 6;
constexpr size_t kDirectoryOffset = 328;

// The record count comes from the four 16-bit counts at 328..335, and the table's start from the
// four 32-bit addresses at 336..351. These are panel addresses, so kGlobalAreaBase is subtracted
// to get an area offset. A zero count or an address below the base gives an empty list, and the
// list ends at the first record not wholly inside the area.
TextJson TableToJson(std::span<const uint8_t> area, int table, const RecordLayout& layout, const TextContext& ctx) {
  const ByteReader in(area);
  const uint16_t count = in.U16(kDirectoryOffset + 2 * table);
  const uint32_t address = in.U32(kDirectoryOffset + 8 + 4 * table);
  TextJson list = TextJson::array();
  if (count == 0 || address < kGlobalAreaBase) return list;
  const size_t start = address - kGlobalAreaBase;
  for (size_t i = 0; i < count; ++i) {
    const size_t at = start + i * layout.size;
    if (!in.InRange(at, layout.size)) break;
    list.push_back(RecordToJson(layout, area.subspan(at, layout.size), ctx));
  }
  return list;
}

// The directory holds a count at offset 8, then 6-byte entries from offset 10, each a 32-bit
// address and a 16-bit id; entry 2 has its address at 22 and its id at 26. Each message is a
// 16-bit byte length followed by its bytes. The first entry that points below the base or past the
// area ends the list.
TextJson MessagesToJson(std::span<const uint8_t> area, const TextContext& ctx) {
  const ByteReader in(area);
  const uint16_t n = in.U16(8);
  TextJson list = TextJson::array();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t address = in.U32(10 + 6 * i);
    const uint16_t id = in.U16(14 + 6 * i);
    if (address < kStringAreaBase) break;
    const size_t at = address - kStringAreaBase;
    const uint16_t length = in.U16(at);
    if (!in.InRange(at + 2, length)) break;
    TextJson m = TextJson::object();
    m["id"] = id;
    MessageTextToJson(m, area.subspan(at + 2, length), ctx);
    list.push_back(std::move(m));
  }
  return list;
}

// Uses the same directory shape as the messages. A picture is three 16-bit words (width, height,
// byte size) followed by its data. Unlike messages, a bad entry is skipped rather than ending the
// list.
void ImagesToJson(std::span<const uint8_t> area, TextJson& user, TextJson& reserved) {
  const ByteReader in(area);
  const uint16_t n = in.U16(8);
  user = TextJson::array();
  reserved = TextJson::array();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t address = in.U32(10 + 6 * i);
    const uint16_t id = in.U16(14 + 6 * i);
    // The reserved pictures are this installation's files: named only.
    if (id >= 1000) {
      reserved.push_back(id);
      continue;
    }
    if (address < kImageAreaBase) continue;
    const size_t at = address - kImageAreaBase;
    const int width = in.U16(at), height = in.U16(at + 2);
    const uint16_t size = in.U16(at + 4);
    if (!in.InRange(at + 6, size)) continue;
    TextJson image = TextJson::object();
    image["id"] = id;
    image["width"] = width;
    image["height"] = height;
    image["rows"] = PictureRows(width, height, area.subspan(at + 6, size));
    user.push_back(std::move(image));
  }
}

// One screen: its header, then its tags in the screen's stacking order (the
// k-th tag of a kind is the k-th record of the kind's section).
TextJson ScreenToJson(std::span<const uint8_t> area, size_t header, const CScreenData* screen, const TextContext& ctx) {
  const ByteReader in(area);
  TextJson s = TextJson::object();
  s["number"] = 0;  // filled by the caller
  TextJson h = RecordToJson(ScreenHeaderLayout(), area.subspan(header, kScreenHeaderSize), ctx);
  for (auto it = h.begin(); it != h.end(); ++it) s[it.key()] = it.value();
  // For section slot sec, the record count lies at header + 106 + 2*sec and the section address at
  // header + 46 + 4*sec. SectionOrder maps each slot to a tag kind, so both arrays end up indexed
  // by kind.
  std::array<size_t, kTagKindCount> section{}, count{}, next{};
  const auto& order = SectionOrder();
  for (int sec = 0; sec < kTagKindCount; ++sec) {
    const int kind = order[sec];
    count[kind] = in.U16(header + 106 + 2 * sec);
    const uint32_t address = in.U32(header + 46 + 4 * sec);
    section[kind] = address >= kScreenAreaBase ? address - kScreenAreaBase : 0;
  }
  std::vector<int> kinds;
  // With the document's screen, tags follow its own list. Without it, each kind's records are
  // taken as a whole in DecodeOrder.
  if (screen) {
    for (const CTag* tag : screen->Tags()) kinds.push_back(tag->Kind());
  } else {
    for (int kind : DecodeOrder())
      for (size_t i = 0; i < count[kind]; ++i) kinds.push_back(kind);
  }
  TextJson tags = TextJson::array();
  for (int kind : kinds) {
    // next[kind] counts the records of that kind already used, so a tag beyond the stored count,
    // or of an unknown kind, is left out.
    if (kind < 0 || kind >= kTagKindCount || next[kind] >= count[kind]) continue;
    const RecordLayout& layout = TagLayout(kind);
    const size_t at = section[kind] + next[kind]++ * layout.size;
    if (!in.InRange(at, layout.size)) continue;
    TextJson tag = TextJson::object();
    tag["kind"] = layout.name;
    TextJson fields = RecordToJson(layout, area.subspan(at, layout.size), ctx);
    for (auto it = fields.begin(); it != fields.end(); ++it) tag[it.key()] = it.value();
    tags.push_back(std::move(tag));
  }
  s["tags"] = std::move(tags);
  return s;
}

}  // namespace

std::string ExportProjectText(COrbisDoc& doc, int indent) {
  // The document's encoders fill these private buffers, so the export reads exactly the areas a
  // save would write.
  auto buffers = std::make_unique<AreaBuffers>();
  doc.EncodeAreasInto(*buffers);
  const AppContext& app = doc.App();
  const TextContext ctx{app.Panel(), DriverSlots(app.Drivers())};

  TextJson j = TextJson::object();
  j["format"] = kProjectTextFormat;
  j["format_version"] = kProjectTextVersion;
  j["code_page"] = app.Panel().Name();
  const auto global = buffers->Used(kAreaGlobal);
  j["settings"] = RecordToJson(SettingsLayout(), global.subspan(kSettingsOffset, SettingsLayout().size), ctx);
  j["alarms"] = TableToJson(global, 0, AlarmLayout(), ctx);
  j["calculations"] = TableToJson(global, 1, CalculationLayout(), ctx);
  j["block_communications"] = TableToJson(global, 2, BlockCommLayout(), ctx);
  j["reservations"] = TableToJson(global, 3, ReservationLayout(), ctx);
  j["messages"] = MessagesToJson(buffers->Used(kAreaString), ctx);
  TextJson user, reserved;
  ImagesToJson(buffers->Used(kAreaImage), user, reserved);
  j["reserved_images"] = std::move(reserved);
  j["images"] = std::move(user);

  const auto area = buffers->Used(kAreaScreen);
  const ByteReader in(area);
  const std::vector<CScreenData*> screens = doc.Screens();
  // Screen directory entries are 8 bytes from offset 10: a 32-bit header address at 10 + 8*i and
  // the screen number at 14 + 8*i.
  const uint16_t n = in.U16(8);
  TextJson list = TextJson::array();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t address = in.U32(10 + 8 * i);
    if (address < kScreenAreaBase || !in.InRange(address - kScreenAreaBase, kScreenHeaderSize)) break;
    const uint16_t number = in.U16(14 + 8 * i);
    // A document screen sets the tag order only when it sits at the same index and has the same
    // number; otherwise the decode order applies.
    const CScreenData* screen = i < screens.size() && screens[i]->Number() == number ? screens[i] : nullptr;
    TextJson s = ScreenToJson(area, address - kScreenAreaBase, screen, ctx);
    s["number"] = number;
    list.push_back(std::move(s));
  }
  j["screens"] = std::move(list);
  // Texts are UTF-8 by construction; installation texts that are not would
  // be replaced rather than end the export.
  return j.dump(indent, ' ', false, TextJson::error_handler_t::replace);
}

}  // namespace orx
