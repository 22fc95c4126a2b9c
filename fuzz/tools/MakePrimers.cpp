// Writes the primers of one fuzz target that have to be made rather than
// copied: clipboard streams, upload areas, key records and address blocks
// taken from the project fixtures, pictures in every BMP form the reader
// takes, and request and reply frames with correct block checks. The build
// runs it for each target when it assembles the target's corpus.
//
//   orx_fuzz_primers TARGET OUTDIR [PROJECT...]
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "base/BmpReader.h"
#include "base/ByteReader.h"
#include "comm/PanelFrames.h"
#include "comm/PanelServices.h"
#include "editor/ClipboardStreams.h"
#include "project/COrbisDoc.h"
#include "project/ProjectFile.h"
#include "tags/CScreenData.h"
#include "tags/CTag.h"
#include "tags/CTagAddress.h"

namespace orx::fuzz {
namespace {

using Bytes = std::vector<uint8_t>;

// Each primer becomes its own file in the output directory, truncating any file of that name. The
// count feeds the summary line that main prints.
class PrimerWriter {
 public:
  explicit PrimerWriter(std::string dir) : m_dir(std::move(dir)) {}
  void Write(const std::string& name, const Bytes& bytes) {
    std::ofstream out(m_dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state carries a failed open into the write, so this one test covers both an
    // unopenable path and a short write.
    if (!out) Fail("cannot write a primer", m_dir + "/" + name);
    ++m_count;
  }
  int Count() const { return m_count; }

 private:
  std::string m_dir;
  int m_count = 0;
};

// A path that cannot be read gives an empty vector, not an error. The callers then see the open or
// read refuse it and skip that fixture.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Takes the name after the last slash and drops the last dot onward. For example,
// "fixtures/demo.v2.oep" gives "demo.v2", a name without slash or dot stays whole, and ".oep"
// gives an empty name.
std::string Stem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void Append(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
// Texts end with a zero byte, the form in which the entries read their text fields.
void AppendText(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
// Big-endian: AppendU16(0x1234) pushes 0x12 then 0x34. AppendU32 is two of these, the high half
// first.
void AppendU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
void AppendU32(Bytes& out, uint32_t v) {
  AppendU16(out, static_cast<uint16_t>(v >> 16));
  AppendU16(out, static_cast<uint16_t>(v));
}

// The panel's reply: lead, main, sub, data, block check over main..data, EOT.
Bytes Reply(uint8_t lead, char main, char sub, std::span<const uint8_t> data) {
  // subspan(1) leaves the lead byte out of the block check, so the check covers main, sub and data
  // only. Three data bytes give a 9-byte frame: lead, main, sub, 3 data, 2 check bytes, EOT.
  Bytes r{lead, static_cast<uint8_t>(main), static_cast<uint8_t>(sub)};
  Append(r, data);
  const uint16_t check = BlockCheck(std::span<const uint8_t>(r).subspan(1));
  AppendU16(r, check);
  r.push_back(frame::kEot);
  return r;
}

// The request the editor sends for the item's next chunk.
Bytes Request(const TransferItem& item) {
  // The frame is built into a buffer of the largest request size, and only the layout's length is
  // kept.
  std::array<uint8_t, frame::kMaxRequest> buffer{};
  const FrameLayout layout = BuildFrame(item, buffer);
  return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(layout.length));
}

// ---- From the project fixtures ----

struct OpenProject {
  // The fixture's stem, used as the prefix of every primer name made from it.
  std::string name;
  std::unique_ptr<COrbisDoc> doc;
};

// Fixtures that do not open are dropped without a message. Every document shares the one
// application context.
std::vector<OpenProject> OpenProjects(const std::vector<std::string>& paths) {
  std::vector<OpenProject> projects;
  for (const std::string& path : paths) {
    auto doc = std::make_unique<COrbisDoc>(World().app);
    if (doc->OpenBytes(ReadFile(path), path).ok()) projects.push_back({Stem(path), std::move(doc)});
  }
  return projects;
}

// Builds the upload entry's input. A mask of 0x0F chooses all four areas, and each area gets a
// 3-byte big-endian used length and its used bytes. A used length of 0x012345 becomes 0x01, 0x23,
// 0x45.
void UploadPrimers(PrimerWriter& out, const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    AreaBuffers areas;
    // Only the area buffers are read here, not a whole document, so a fixture whose screens do not
    // decode can still give upload primers.
    if (!ReadProjectBytes(ReadFile(path), areas).ok()) continue;
    Bytes primer{0x0F};
    // This order must match the order in which the entry reads the areas: image, string, global,
    // screen.
    for (int area : {kAreaImage, kAreaString, kAreaGlobal, kAreaScreen}) {
      const uint32_t used = areas.used[area];
      primer.push_back(static_cast<uint8_t>(used >> 16));
      AppendU16(primer, static_cast<uint16_t>(used));
      Append(primer, areas.Used(area));
    }
    out.Write(Stem(path), primer);
    // The screen area alone.
    Bytes screen{0x08};
    const uint32_t used = areas.used[kAreaScreen];
    screen.push_back(static_cast<uint8_t>(used >> 16));
    AppendU16(screen, static_cast<uint16_t>(used));
    Append(screen, areas.Used(kAreaScreen));
    out.Write(Stem(path) + "_screen", screen);
  }
}

void ClipboardTagPrimers(PrimerWriter& out, const std::vector<OpenProject>& projects) {
  for (const OpenProject& p : projects) {
    // Takes at most the first four screens. ScreenAt is 1-based, and the primer's first byte is
    // the 0-based index.
    for (size_t i = 0; i < p.doc->ScreenCount() && i < 4; ++i) {
      CScreenData* screen = p.doc->ScreenAt(i + 1);
      // A screen without tags gives no primer.
      if (screen->TagCount() == 0) continue;
      Bytes primer{static_cast<uint8_t>(i)};
      Append(primer, BuildTagStream(static_cast<int16_t>(screen->Number()), screen->Tags()));
      out.Write(p.name + "_screen" + std::to_string(screen->Number()), primer);
      // One stream per tag kind: each kind's body on its own.
      std::vector<int> seen;
      for (CTag* tag : screen->Tags()) {
        if (std::find(seen.begin(), seen.end(), tag->Kind()) != seen.end()) continue;
        seen.push_back(tag->Kind());
        // A lead byte of 0, then a stream numbered 0 that holds one tag, the first of its kind on
        // this screen.
        Bytes single{0};
        Append(single, BuildTagStream(0, {tag}));
        out.Write(p.name + "_kind" + std::to_string(tag->Kind()), single);
      }
    }
  }
}

void ClipboardScreenPrimers(PrimerWriter& out, const std::vector<OpenProject>& projects) {
  // The function key count from the application's GUI settings goes into each screen stream.
  const int keys = World().app.Gui().functionKeyCount;
  for (const OpenProject& p : projects) {
    const std::vector<CScreenData*> screens = p.doc->Screens();
    if (screens.empty()) continue;
    // Each project gives two streams: all its screens, and the first screen alone. A project
    // without screens gives none.
    out.Write(p.name + "_all", BuildScreenStream(screens, keys));
    out.Write(p.name + "_first", BuildScreenStream({screens.front()}, keys));
  }
}

void FunctionKeyPrimers(PrimerWriter& out, const std::vector<OpenProject>& projects) {
  int n = 0;
  for (const OpenProject& p : projects) {
    for (CScreenData* screen : p.doc->Screens()) {
      for (const FunctionKeyRecord& key : screen->FunctionKeys()) {
        // n is shared across projects, so at most 40 key primers are written in all. Keys whose
        // word64 is zero are skipped.
        if (key.word64 == 0 || n >= 40) continue;
        // The record is encoded at offset 0 into a buffer of exactly its size. The bytes pushed
        // after it form the operation sequence that the entry replays.
        Bytes primer(FunctionKeyRecord::kSize);
        ByteWriter w(primer);
        key.Encode(w, 0);
        primer.push_back(1);  // channel 2 in driver mode
        // Value texts: a number, a negative one, hex digits; then a format
        // change and the value again.
        for (const char* text : {"12", "-5", "FF"}) {
          primer.push_back(9);
          AppendText(primer, text);
        }
        primer.push_back(6);
        primer.push_back(2);
        primer.push_back(9);
        AppendText(primer, "7F");
        out.Write(p.name + "_key" + std::to_string(n++), primer);
      }
    }
  }
}

// The address blocks of the fixtures' tags, as the driver entry takes them.
void PlcDriverPrimers(PrimerWriter& out, const std::vector<OpenProject>& projects) {
  // Collects only the Address properties that the tags describe, copying each address. Every other
  // property kind is ignored.
  struct Sink : TagPropertySink {
    void Int(const char*, int64_t) override {}
    void Bool(const char*, bool) override {}
    void Text(const char*, const std::string&) override {}
    void Address(const char*, const CTagAddress& a) override { blocks.push_back(a); }
    void IntList(const char*, const std::vector<int64_t>&) override {}
    void Pairs(const char*, const char*, const char*, const std::vector<std::pair<int64_t, int64_t>>&) override {}
    std::vector<CTagAddress> blocks;
  } sink;
  for (const OpenProject& p : projects)
    for (CScreenData* screen : p.doc->Screens())
      for (CTag* tag : screen->Tags()) tag->DescribeProperties(sink);
  // At most 40 addresses are used, each written once per driver mode 0, 1 and 2, so this gives up
  // to 120 "block" files.
  int n = 0;
  for (const CTagAddress& a : sink.blocks) {
    if (n >= 40) break;
    const TagAddressBlock& b = a.Block();
    for (uint8_t driver : {0, 1, 2}) {
      // The header is the driver mode, then 0 for a 1-byte data size and 1 otherwise, then the
      // driver value cut to one byte.
      Bytes primer{driver, static_cast<uint8_t>(b.dataSize == 1 ? 0 : 1), static_cast<uint8_t>(b.driverValue)};
      AppendText(primer, a.AreaName());
      AppendText(primer, a.AddressText());
      AppendText(primer, b.AddressText());
      Bytes block(TagAddressBlock::kSize);
      ByteWriter w(block);
      b.Encode(w, 0);
      Append(primer, block);
      out.Write("block" + std::to_string(n++), primer);
    }
  }
  // Texts in every NX area form.
  const char* const texts[][3] = {{"X", "1F", "0100001F"}, {"M", "100", "03000006"}, {"D", "100.F", "10000064"},
                                  {"D", "9999", "1000270F"}, {"W", "1A0", "110001A0"}, {"TN", "511", "120001FF"},
                                  {"SD", "1023", "140003FF"}, {"", "12F", "12"}, {"", "999", "999"}};
  // Nine texts, three driver modes and three data types give 81 primers, each with 15 as its third
  // byte. A name looks like "text_D100.F_12", or "text_12F_01" when the area is empty.
  for (const auto& t : texts) {
    for (uint8_t driver : {0, 1, 2}) {
      for (uint8_t type : {0, 1, 2}) {
        Bytes primer{driver, type, 15};
        AppendText(primer, t[0]);
        AppendText(primer, t[1]);
        AppendText(primer, t[2]);
        out.Write(std::string("text_") + t[0] + t[1] + "_" + std::to_string(driver) + std::to_string(type), primer);
      }
    }
  }
}

// ---- Pictures ----

// A BMP of the given form with a pattern of dots.
Bytes MakeBmp(int width, int height, int bpp, bool topDown, uint32_t compression) {
  // Only formats up to 8 bits per pixel carry a palette: 2 entries at 1 bpp, 16 at 4 bpp and 256
  // at 8 bpp.
  const int colors = bpp <= 8 ? 1 << bpp : 0;
  // Rows are padded to 4 bytes. At width 13 this gives 4 bytes at 1 bpp, 8 at 4 bpp and 40 at 24
  // bpp.
  const size_t stride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  Bytes pixels;
  if (compression == 1 || compression == 2) {
    // RLE: each row a run of 2 then the rest literal-free runs, end of line,
    // end of bitmap.
    for (int y = 0; y < height; ++y) {
      // Each row is one encoded run of width pixels, so the width must fit in a byte. At 4 bpp the
      // value byte holds two pixels. A 0,0 pair ends the line, and after the last row 0,1 ends the
      // bitmap.
      pixels.push_back(static_cast<uint8_t>(width));
      pixels.push_back(static_cast<uint8_t>(y & 1 ? 0x01 : 0x10));
      pixels.push_back(0);
      pixels.push_back(0);
    }
    pixels.push_back(0);
    pixels.push_back(1);
  } else {
    // The dot pattern fills the whole stride, padding bytes included.
    pixels.assign(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
      for (size_t i = 0; i < stride; ++i) pixels[static_cast<size_t>(y) * stride + i] = static_cast<uint8_t>((y * 37 + i * 11) & 0xFF);
  }
  // Compression 3 (bitfields) puts three 4-byte colour masks after the 40-byte info header.
  const uint32_t masks = compression == 3 ? 12 : 0;
  // The pixels start after the 14-byte file header, the info header, any masks and the palette. At
  // 8 bpp that is 14+40+1024 = 1078; with bitfields at 32 bpp it is 66.
  const uint32_t offset = 14 + 40 + masks + static_cast<uint32_t>(colors) * 4;
  Bytes f;
  // BMP fields are little-endian, unlike the big-endian helpers used for the frames.
  auto u16 = [&](uint16_t v) { f.push_back(v & 0xFF); f.push_back(v >> 8); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(static_cast<uint16_t>(v >> 16)); };
  f.push_back('B');
  f.push_back('M');
  u32(offset + static_cast<uint32_t>(pixels.size()));
  u32(0);
  u32(offset);
  u32(40);
  u32(static_cast<uint32_t>(width));
  // A negative height marks rows stored top to bottom.
  u32(static_cast<uint32_t>(topDown ? -height : height));
  u16(1);
  u16(static_cast<uint16_t>(bpp));
  u32(compression);
  u32(static_cast<uint32_t>(pixels.size()));
  // 2835 pixels per metre is about 72 dpi.
  u32(2835);
  u32(2835);
  u32(static_cast<uint32_t>(colors));
  u32(0);
  if (compression == 3) {
    u32(0x00FF0000);
    u32(0x0000FF00);
    u32(0x000000FF);
  }
  for (int c = 0; c < colors; ++c) {
    // Each palette entry is stored as blue, green, red, reserved. Blue and red rise from 0 to 255
    // across the entries while green falls, so at 1 bpp the two entries are (0,255,0) and
    // (255,0,255).
    const uint8_t v = static_cast<uint8_t>(colors > 1 ? c * 255 / (colors - 1) : 0);
    f.push_back(v);
    f.push_back(static_cast<uint8_t>(255 - v));
    f.push_back(v);
    f.push_back(0);
  }
  Append(f, pixels);
  return f;
}

void BmpPrimers(PrimerWriter& out) {
  struct Form {
    const char* name;
    int bpp;
    bool topDown;
    uint32_t compression;
  };
  const Form forms[] = {{"1bit", 1, false, 0}, {"1bit_topdown", 1, true, 0}, {"4bit", 4, false, 0},
                        {"8bit", 8, false, 0}, {"24bit", 24, false, 0},     {"32bit", 32, true, 0},
                        {"rle8", 8, false, 1}, {"rle4", 4, false, 2},        {"bitfields", 32, false, 3}};
  // Every form is 13 by 7 pixels, so rows need padding and the RLE widths fit in a byte.
  for (const Form& f : forms) out.Write(f.name, MakeBmp(13, 7, f.bpp, f.topDown, f.compression));
}

// ---- Frames ----

void PanelFramePrimers(PrimerWriter& out) {
  // Index into the entry's command list: 0 screen read, 4 clock read,
  // 6 screen write, 12 session open, 14 password check.
  Bytes area(frame::kChunk);
  // Bytes 2 and 3 hold 3000 big-endian. The three replies below carry kChunk, kChunk and
  // 3000-2*kChunk bytes, exactly 3000 in all.
  area[2] = 3000 >> 8;
  area[3] = 3000 & 0xFF;
  for (size_t i = 4; i < area.size(); ++i) area[i] = static_cast<uint8_t>(i);
  // A primer is the command index, 0, 1, then a big-endian 32-bit size for commands 6 to 11 only,
  // then each reply preceded by its 2-byte big-endian length.
  auto primer = [&](const std::string& name, uint8_t command, std::vector<Bytes> replies, uint32_t size = 0) {
    Bytes s{command, 0, 1};
    if (command >= 6 && command <= 11) AppendU32(s, size);
    for (const Bytes& r : replies) {
      AppendU16(s, static_cast<uint16_t>(r.size()));
      Append(s, r);
    }
    out.Write(name, s);
  };
  Bytes rest(frame::kChunk, 0x5A);
  Bytes tail(3000 - 2 * frame::kChunk, 0xA5);
  primer("screen_read", 0,
       {Reply(frame::kAck, 'r', 'C', area), Reply(frame::kAck, 'r', 'C', rest), Reply(frame::kAck, 'r', 'C', tail)});
  const uint8_t nak[] = {3};
  primer("screen_read_nak", 0, {Reply(frame::kNak, 'r', 'C', nak)});
  const ClockRecord clock = EncodeClockRecord(PanelDateTime{2024, 2, 29, 23, 59, 59, 4}).value();
  primer("clock_read", 4, {Reply(frame::kAck, 'r', 'T', clock)});
  // The size 1500 is written after the header because 6 is in the write range. Two ACK replies
  // follow.
  primer("screen_write", 6, {Reply(frame::kAck, 'w', 'C', {}), Reply(frame::kAck, 'w', 'C', {})}, 1500);
  const uint8_t one[] = {1};
  primer("session_open", 12, {Reply(frame::kAck, 'y', 'C', one)});
  primer("password_check", 14, {Reply(frame::kAck, 'y', 'A', one)});
}

// The services entry takes the date-time text and the password text, each ended by a zero byte,
// then replies whose length fits in one byte, unlike the 2-byte lengths of the frame primers.
void PanelServicePrimers(PrimerWriter& out) {
  const ClockRecord clock = EncodeClockRecord(PanelDateTime{2031, 12, 31, 8, 30, 0, 0}).value();
  const uint8_t one[] = {1}, zero[] = {0};
  auto primer = [&](const std::string& name, const std::string& when, const std::string& password,
                  std::vector<Bytes> replies) {
    Bytes s;
    AppendText(s, when);
    AppendText(s, password);
    for (const Bytes& r : replies) {
      s.push_back(static_cast<uint8_t>(r.size()));
      Append(s, r);
    }
    out.Write(name, s);
  };
  // The replies come in the order the service asks for them: clock read, password check, then the
  // two writes.
  primer("all_answered", "2024-02-29 23:59:59", "abc123",
       {Reply(frame::kAck, 'r', 'T', clock), Reply(frame::kAck, 'y', 'A', one), Reply(frame::kAck, 'w', 'A', {}),
        Reply(frame::kAck, 'w', 'T', {})});
  // A zero in the password reply refuses the password, so only two replies are given.
  primer("wrong_password", "1999-12-31 00:00:00", "Z9",
       {Reply(frame::kAck, 'r', 'T', clock), Reply(frame::kAck, 'y', 'A', zero)});
  const uint8_t noClock[] = {6};
  primer("no_clock", "2100-02-28 12:00:00", "", {Reply(frame::kNak, 'r', 'T', noClock)});
}

void SimRequestPrimers(PrimerWriter& out) {
  Bytes area(0x4000, 0);
  area[2] = 0x01;
  std::array<uint8_t, 1> answer{};
  const PasswordRecord password = BuildPasswordRecord("abc123").value();
  const ClockRecord clock = EncodeClockRecord(PanelDateTime{2024, 2, 29, 23, 59, 59, 4}).value();
  // The 12-byte check field holds "abc123" padded with zeros, the password the simulator has when
  // bit 0 of the options byte is set.
  std::array<uint8_t, 12> check{'a', 'b', 'c', '1', '2', '3'};
  Bytes passwordCopy(password.begin(), password.end()), clockCopy(clock.begin(), clock.end());
  const std::vector<TransferItem> items = {
      MakeTransferItem(frame::kControl, frame::kSessionOpen, answer, 1),
      MakeTransferItem(frame::kControl, frame::kPassword, check, frame::kPasswordLength),
      MakeTransferItem(frame::kWrite, frame::kGlobal, area, 300),
      MakeTransferItem(frame::kRead, frame::kGlobal, area, 0),
      MakeTransferItem(frame::kWrite, frame::kPassword, passwordCopy, kPasswordRecordLength),
      MakeTransferItem(frame::kWrite, frame::kClock, clockCopy, kClockRecordLength),
      MakeTransferItem(frame::kRead, frame::kClock, clockCopy, kClockRecordLength),
      MakeTransferItem(frame::kControl, frame::kSessionClose, answer, 0),
  };
  // The options byte 1 sets bit 0, so the panel has the password that the check item sends.
  Bytes session{1};
  for (const TransferItem& item : items) {
    const Bytes request = Request(item);
    // In pieces of at most 200 bytes, as reads get them.
    for (size_t at = 0; at < request.size(); at += 200) {
      const size_t n = std::min<size_t>(200, request.size() - at);
      session.push_back(static_cast<uint8_t>(n));
      session.insert(session.end(), request.begin() + static_cast<std::ptrdiff_t>(at),
                     request.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
  }
  out.Write("session", session);
  // A damaged frame, the line going quiet, then a sound one.
  Bytes damaged{0};
  const Bytes open = Request(items[0]);
  damaged.push_back(4);
  damaged.insert(damaged.end(), open.begin(), open.begin() + 4);
  damaged.push_back(0);
  damaged.push_back(static_cast<uint8_t>(open.size()));
  Append(damaged, open);
  out.Write("partial_then_sound", damaged);
}

void TypedAddressPrimers(PrimerWriter& out) {
  struct Typed {
    uint8_t slot, type, writable, mode;
    int8_t area, special;
    const char *address, *areaName, *typed;
  };
  // -1 for the area or special buffer is stored as 0xFF, which the entry reads back as a signed
  // byte, -1.
  const Typed cases[] = {{0, 1, 1, 0, -1, -1, "0", "", "123"},     {0, 0, 0, 0, -1, 5, "12F", "", ""},
                         {0, 2, 0, 0, -1, -1, "898", "", "RTC_SEC"}, {1, 1, 1, 1, 0, -1, "100", "D", "0100"},
                         {1, 0, 0, 1, 6, -1, "100.F", "D", "100.f"}, {2, 2, 1, 1, 1, -1, "1A0", "W", "1a0"},
                         {2, 1, 0, 2, -1, 3, "7", "", ""}};
  int n = 0;
  for (const Typed& t : cases) {
    Bytes s{t.slot, t.type, t.writable, t.mode, static_cast<uint8_t>(t.area), static_cast<uint8_t>(t.special)};
    AppendText(s, t.address);
    AppendText(s, t.areaName);
    // The caller's address text is given again as its display text.
    AppendText(s, t.address);
    AppendText(s, t.typed);
    out.Write("case" + std::to_string(n++), s);
  }
}

// Takes the first 64 lines, then reopens the file to find the first line starting with each of two
// code points. When the file cannot be opened, only the small font below is written.
void HexFontPrimers(PrimerWriter& out) {
  // The head of Unifont, when the system has it: both of its glyph widths.
  std::ifstream in(World().app.Settings().unifontPath);
  std::string line, head;
  for (int n = 0; n < 64 && std::getline(in, line); ++n) head += line + "\n";
  if (in.is_open()) {
    for (const std::string code : {"AC00:", "4E00:"}) {
      std::ifstream again(World().app.Settings().unifontPath);
      while (std::getline(again, line))
        if (line.rfind(code, 0) == 0) {
          head += line + "\n";
          break;
        }
    }
    out.Write("unifont_head", Bytes(head.begin(), head.end()));
  }
  // A hand-written font: a comment line, then three glyph lines with widths 5, 3 and 5.
  const std::string small = "# proportional\n0041:5:70888888F8888888\n0020:3:000000\n00E9:5:1020708888F88078\n";
  out.Write("widths", Bytes(small.begin(), small.end()));
}

}  // namespace
}  // namespace orx::fuzz

// Returns 2 on too few arguments. An unknown target writes nothing and still reports 0 primers
// with exit code 0.
int main(int argc, char** argv) {
  using namespace orx::fuzz;
  if (argc < 3) {
    std::fprintf(stderr, "usage: orx_fuzz_primers TARGET OUTDIR [PROJECT...]\n");
    return 2;
  }
  const std::string target = argv[1];
  PrimerWriter out(argv[2]);
  // The remaining arguments are fixture paths, possibly none. Targets that build their primers
  // from scratch ignore them.
  const std::vector<std::string> projects(argv + 3, argv + argc);
  if (target == "upload_takeover") UploadPrimers(out, projects);
  else if (target == "clipboard_tags") ClipboardTagPrimers(out, OpenProjects(projects));
  else if (target == "clipboard_screens") ClipboardScreenPrimers(out, OpenProjects(projects));
  else if (target == "function_key") FunctionKeyPrimers(out, OpenProjects(projects));
  else if (target == "plc_driver") PlcDriverPrimers(out, OpenProjects(projects));
  else if (target == "bmp") BmpPrimers(out);
  else if (target == "panel_frames") PanelFramePrimers(out);
  else if (target == "panel_services") PanelServicePrimers(out);
  else if (target == "sim_requests") SimRequestPrimers(out);
  else if (target == "typed_address") TypedAddressPrimers(out);
  else if (target == "hex_font") HexFontPrimers(out);
  std::printf("%s: %d primers made\n", target.c_str(), out.Count());
  return 0;
}
