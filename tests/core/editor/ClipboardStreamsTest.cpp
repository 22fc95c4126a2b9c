/*
 * Pins down the byte layout of the tag and screen clipboard streams and how their parsers reject
 * bad input. Both use little-endian fields, which the LE and PutLE helpers read and write. A tag
 * stream is a source screen number, a tag count, one kind-and-body entry per tag, and a closing
 * -1. A screen stream is a screen count and, per screen, its number, links, length-prefixed name,
 * one fixed-size record per panel key and its tags. Parse tests cover every truncation, malformed
 * header values, key-count mismatches and random byte damage. They require that a refused stream
 * leaves the parsed output empty and that an accepted one loads back into real tags.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ClipboardTestSupport.h"
#include "editor/ClipboardStreams.h"
#include "tags/CLineTag.h"
#include "tags/CRectTag.h"
#include "tags/TagArchive.h"
#include "tags/TagFactory.h"

namespace orx {
namespace {

using test::TagWorld;

int32_t LE32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or above does
  // not shift into an int's sign bit; the result is then reinterpreted as signed, giving -1 for FF
  // FF FF FF.
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}
// Values of 0x8000 and above come back negative, so a written -1 reads as -1.
int16_t LE16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }

void PutLE32(std::vector<uint8_t>& b, int32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
void PutLE16(std::vector<uint8_t>& b, int16_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
}

// A screen with one tag of every kind, each moved off its default place.
void FillAllKinds(TagWorld& w) {
  // Every kind gets a distinct place, 3+5k by 2+2k, so a mix-up between tags shows in their
  // descriptions.
  for (int kind = 0; kind < kTagKindCount; ++kind) {
    CTag* tag = nullptr;
    ASSERT_EQ(w.screen->AddTag(kind, false, &tag), CScreenData::kAdded) << kind;
    tag->SetPanelPos(3 + kind * 5, 2 + kind * 2);
  }
}

TEST(EditorClipboardStream, TagStreamLayoutOfOneRectangle) {
  TagWorld w;
  auto* rect = w.Add<CRectTag>(kTagRect);
  ASSERT_NE(rect, nullptr);
  rect->SetPanelPos(17, 9);
  std::vector<uint8_t> body;
  {
    TagArchive ar;
    rect->Serialize(ar);
    body = ar.Bytes();
  }
  const std::vector<uint8_t> s = BuildTagStream(7, {rect});
  // Two bytes of source screen, four of count, two of kind, the rectangle's own body, and a
  // four-byte end mark.
  ASSERT_EQ(s.size(), 2u + 4u + 2u + body.size() + 4u);
  EXPECT_EQ(LE16(s, 0), 7);
  EXPECT_EQ(LE32(s, 2), 1);
  EXPECT_EQ(LE16(s, 6), kTagRect);
  // The body opens with the base fields: reserved, panel x, panel y.
  EXPECT_EQ(LE32(s, 8), 0);
  EXPECT_EQ(LE32(s, 12), 17);
  EXPECT_EQ(LE32(s, 16), 9);
  // The stream carries the Serialize output byte for byte, starting at offset 8.
  EXPECT_TRUE(std::equal(body.begin(), body.end(), s.begin() + 8));
  EXPECT_EQ(LE32(s, s.size() - 4), -1);
}

TEST(EditorClipboardStream, ScreenStreamLayoutWithTwoKeys) {
  TagWorld w;
  // The next and previous links appear in the stream at offsets 6 and 8 below, with next 6 and
  // previous 4.
  CScreenData screen(5, 4, 6, "Main");
  FunctionKeyRecord& key = screen.FunctionKeys()[1];
  key.address.SetAddressText("D100");
  key.address.dataSize = kSizeLong;
  key.address.minimum = 0x11223344;
  key.address.channel = 1;
  key.address.station = 3;
  key.word62 = 0xA1B2;
  key.dword66 = 0x01020304;
  CTag* circle = nullptr;
  ASSERT_EQ(screen.AddTag(kTagCircle, false, &circle), CScreenData::kAdded);

  const std::vector<uint8_t> s = BuildScreenStream({&screen}, 2);
  EXPECT_EQ(LE32(s, 0), 1);
  EXPECT_EQ(LE16(s, 4), 5);  // number
  EXPECT_EQ(LE16(s, 6), 6);  // next
  EXPECT_EQ(LE16(s, 8), 4);  // previous
  // The name is one length byte followed by its characters, with no terminator.
  EXPECT_EQ(s[10], 4);
  EXPECT_EQ(std::memcmp(s.data() + 11, "Main", 4), 0);
  // 15 is 4 (count) + 6 (number, next, previous) + 1 (length) + 4 ("Main"), and each key record
  // takes 70 bytes.
  const size_t k1 = 15 + 70;  // the second key record
  // Five bytes are compared, so the address text is stored with its terminating zero.
  EXPECT_EQ(std::memcmp(s.data() + k1, "D100", 5), 0);
  EXPECT_EQ(LE16(s, k1 + 40), kSizeLong);
  EXPECT_EQ(LE32(s, k1 + 50), 0x11223344);
  EXPECT_EQ(LE16(s, k1 + 58), 1);
  EXPECT_EQ(LE16(s, k1 + 60), 3);
  EXPECT_EQ(static_cast<uint16_t>(LE16(s, k1 + 62)), 0xA1B2);
  EXPECT_EQ(LE32(s, k1 + 66), 0x01020304);
  // Two key records of 70 bytes follow the 15-byte head, so the tag count starts at 155.
  const size_t tags = 15 + 140;
  EXPECT_EQ(LE32(s, tags), 1);
  EXPECT_EQ(LE16(s, tags + 4), kTagCircle);
  // No end mark after a screen: the stream ends with the last tag body.
  TagArchive ar;
  circle->Serialize(ar);
  EXPECT_EQ(s.size(), tags + 4 + 2 + ar.Bytes().size());

  ScreenStream parsed;
  ASSERT_EQ(ParseScreenStream(s, 2, parsed), StreamStatus::kOk);
  ASSERT_EQ(parsed.screens.size(), 1u);
  EXPECT_EQ(parsed.screens[0].name, "Main");
  ASSERT_EQ(parsed.screens[0].keys.size(), 2u);
  // Only as many records as the reader's key count are parsed: here 2. Record 0 keeps the screen's
  // default.
  EXPECT_EQ(parsed.screens[0].keys[1], key);
  EXPECT_EQ(parsed.screens[0].keys[0], screen.FunctionKeys()[0]);
}

TEST(EditorClipboardStream, EveryKindParsesBackToTheSameTag) {
  TagWorld w;
  FillAllKinds(w);
  // FillAllKinds adds kinds in order, so the tag at index kTagLine is the line.
  auto* line = dynamic_cast<CLineTag*>(w.screen->TagAt(kTagLine));
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(line->SetPoints(120, 50, 20, 10));
  // Source screen 0 is written into the header; the parse below does not depend on it.
  const std::vector<uint8_t> bytes = BuildTagStream(0, w.screen->Tags());

  TagStream parsed;
  ASSERT_EQ(ParseTagStream(bytes, parsed), StreamStatus::kOk);
  ASSERT_EQ(parsed.tags.size(), static_cast<size_t>(kTagKindCount));
  for (int kind = 0; kind < kTagKindCount; ++kind) {
    const ParsedTag& entry = parsed.tags[static_cast<size_t>(kind)];
    EXPECT_EQ(entry.kind, kind);
    // A tag on the screen loads the same body the detached one read.
    CTag* copy = nullptr;
    // Copies are added after the originals, so TagAt(kind) still names the original.
    ASSERT_EQ(w.screen->AddTag(kind, false, &copy), CScreenData::kAdded);
    // The body is read from the parsed stream's bytes at the place the entry records, and Rebuild
    // then derives the rest of the copy's state before the two descriptions are compared.
    ASSERT_TRUE(LoadTagBody(parsed.bytes, entry, *copy)) << kind;
    copy->Rebuild();
    EXPECT_EQ(test::Describe(*copy, w.Drivers()), test::Describe(*w.screen->TagAt(static_cast<size_t>(kind)),
                                                                  w.Drivers()))
        << "kind " << kind;
  }
}

TEST(EditorClipboardStream, EveryShortenedTagStreamIsRefused) {
  TagWorld w;
  FillAllKinds(w);
  const std::vector<uint8_t> bytes = BuildTagStream(0, w.screen->Tags());
  // The end mark is not read, so only cuts before it must fail.
  for (size_t n = 0; n + 4 < bytes.size(); ++n) {
    TagStream parsed;
    const StreamStatus status = ParseTagStream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), parsed);
    ASSERT_NE(status, StreamStatus::kOk) << "cut at " << n;
    // A refused stream must leave no partly parsed tags behind.
    EXPECT_TRUE(parsed.tags.empty());
  }
}

TEST(EditorClipboardStream, EveryShortenedScreenStreamIsRefused) {
  TagWorld w;
  FillAllKinds(w);
  const std::vector<uint8_t> bytes = BuildScreenStream({w.screen.get()}, 8);
  // With no end mark, the last tag body closes the stream, so every shorter prefix, down to length
  // 0, must be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    ScreenStream parsed;
    ASSERT_NE(ParseScreenStream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), 8, parsed),
              StreamStatus::kOk)
        << "cut at " << n;
    EXPECT_TRUE(parsed.screens.empty());
  }
}

TEST(EditorClipboardStream, MalformedTagStreams) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamStatus expected;
  };
  auto header = [](int16_t source, int32_t count) {
    std::vector<uint8_t> b;
    PutLE16(b, source);
    PutLE32(b, count);
    return b;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, StreamStatus::kTruncated});
  cases.push_back({"count cut short", {1, 0, 1, 0}, StreamStatus::kTruncated});
  // A count too large to be real is rejected as a bad count before any entry is read, while a
  // plausible count of 3 with nothing behind it reports truncation.
  cases.push_back({"huge count, no entries", header(0, 0x7FFFFFFF), StreamStatus::kBadCount});
  cases.push_back({"more than a screen holds", header(0, 65536), StreamStatus::kBadCount});
  cases.push_back({"count larger than the entries", header(0, 3), StreamStatus::kTruncated});
  {
    auto b = header(0, 1);
    // Kind 15 is given 40 body bytes, so the refusal comes from the kind itself, not from running
    // out of bytes.
    PutLE16(b, 15);
    for (int i = 0; i < 40; ++i) b.push_back(0);
    cases.push_back({"kind 15", b, StreamStatus::kUnknownKind});
  }
  {
    auto b = header(0, 1);
    PutLE16(b, -1);
    cases.push_back({"kind -1", b, StreamStatus::kUnknownKind});
  }
  for (const Case& c : cases) {
    TagStream parsed;
    EXPECT_EQ(ParseTagStream(c.bytes, parsed), c.expected) << c.what;
    EXPECT_TRUE(parsed.tags.empty()) << c.what;
  }
  // A count of zero or less is a valid stream with nothing in it.
  for (int32_t count : {0, -5}) {
    TagStream parsed;
    EXPECT_EQ(ParseTagStream(header(3, count), parsed), StreamStatus::kOk);
    EXPECT_TRUE(parsed.tags.empty());
    EXPECT_EQ(parsed.sourceScreen, 3);
  }
}

// A one-screen stream with no keys and no tags, with its fields as given.
std::vector<uint8_t> ScreenEntry(int16_t number, int16_t next, int16_t previous, std::vector<uint8_t> name,
                                 int32_t tagCount) {
  std::vector<uint8_t> b;
  PutLE32(b, 1);
  PutLE16(b, number);
  PutLE16(b, next);
  PutLE16(b, previous);
  b.insert(b.end(), name.begin(), name.end());
  PutLE32(b, tagCount);
  return b;
}

TEST(EditorClipboardStream, MalformedScreenStreams) {
  // A valid name: length 2 followed by "S1".
  const std::vector<uint8_t> ok = {2, 'S', '1'};
  std::vector<uint8_t> longName = {24};
  // A length byte of 24 followed by 24 characters, which the parser refuses as a bad value.
  longName.resize(25, 'x');
  // Claims 255 name bytes but only six follow, so the parse runs out of stream.
  std::vector<uint8_t> hugeName = {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    StreamStatus expected;
  };
  std::vector<Case> cases = {
      {"valid", ScreenEntry(3, 4, 2, ok, 0), StreamStatus::kOk},
      {"number 1000", ScreenEntry(1000, 4, 2, ok, 0), StreamStatus::kBadValue},
      {"negative number", ScreenEntry(-1, 4, 2, ok, 0), StreamStatus::kBadValue},
      {"next 4000", ScreenEntry(3, 4000, 2, ok, 0), StreamStatus::kBadValue},
      {"previous -2", ScreenEntry(3, 4, -2, ok, 0), StreamStatus::kBadValue},
      {"24-character name", ScreenEntry(3, 4, 2, longName, 0), StreamStatus::kBadValue},
      {"name longer than the stream", ScreenEntry(3, 4, 2, hugeName, 0), StreamStatus::kTruncated},
      {"negative tag count", ScreenEntry(3, 4, 2, ok, -1), StreamStatus::kBadCount},
      {"tag count beyond the entries", ScreenEntry(3, 4, 2, ok, 1000000), StreamStatus::kBadCount},
      {"tag count with no entries", ScreenEntry(3, 4, 2, ok, 2), StreamStatus::kTruncated},
  };
  {
    std::vector<uint8_t> b;
    PutLE32(b, -1);
    cases.push_back({"negative screen count", b, StreamStatus::kBadCount});
  }
  {
    std::vector<uint8_t> b;
    PutLE32(b, 0x7FFFFFFF);
    cases.push_back({"huge screen count", b, StreamStatus::kBadCount});
  }
  {
    auto b = ScreenEntry(3, 4, 2, ok, 0);
    b.push_back(1);
    cases.push_back({"stray byte after the last screen", b, StreamStatus::kTrailing});
  }
  for (const Case& c : cases) {
    ScreenStream parsed;
    EXPECT_EQ(ParseScreenStream(c.bytes, 0, parsed), c.expected) << c.what;
    // Only the valid case yields a screen; every refusal leaves the output empty.
    EXPECT_EQ(parsed.screens.size(), c.expected == StreamStatus::kOk ? 1u : 0u) << c.what;
  }
  // A clipboard block may be rounded up with zeros.
  auto padded = ScreenEntry(3, 4, 2, ok, 0);
  // Zero bytes after the last screen are accepted, while the single byte 1 above is refused as
  // trailing data.
  padded.resize(padded.size() + 100, 0);
  ScreenStream parsed;
  EXPECT_EQ(ParseScreenStream(padded, 0, parsed), StreamStatus::kOk);
}

TEST(EditorClipboardStream, AStreamWrittenForAnotherKeyCountIsNotMisread) {
  TagWorld w;
  FillAllKinds(w);
  const std::vector<uint8_t> bytes = BuildScreenStream({w.screen.get()}, 8);
  // Each key adds a fixed 70-byte record, so a reader expecting a different count looks for the
  // tags at the wrong offset; every count other than 8 must be refused.
  for (int readerKeys : {0, 4, 7, 9, 12}) {
    ScreenStream parsed;
    EXPECT_NE(ParseScreenStream(bytes, readerKeys, parsed), StreamStatus::kOk) << readerKeys;
    EXPECT_TRUE(parsed.screens.empty());
  }
}

TEST(EditorClipboardStream, KeysBeyondTheScreensEightAreWrittenAsZeros) {
  CScreenData screen(1, 0, 2, "K");
  screen.FunctionKeys()[7].word64 = 0x55;
  // The screen holds eight key records, and a count of 10 asks for two more.
  const std::vector<uint8_t> bytes = BuildScreenStream({&screen}, 10);
  ScreenStream parsed;
  ASSERT_EQ(ParseScreenStream(bytes, 10, parsed), StreamStatus::kOk);
  ASSERT_EQ(parsed.screens[0].keys.size(), 10u);
  EXPECT_EQ(parsed.screens[0].keys[7].word64, 0x55);
  // 4 (count) + 6 (number, links) + 2 (length and "K") + 8 × 70 records = 572, so bytes 572 to 711
  // are the two extra records and must all be zero.
  const size_t extra = 4 + 6 + 2 + 8 * 70;
  for (size_t i = extra; i < extra + 140; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(EditorClipboardStream, DamagedBytesNeverReadOutsideTheStream) {
  TagWorld w;
  FillAllKinds(w);
  const std::vector<uint8_t> good = BuildScreenStream({w.screen.get()}, 8);
  // The fixed seed makes each of the 2000 rounds repeat the same damage.
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes = good;
    // One to four bytes are overwritten, possibly the same byte twice, so some rounds leave the
    // stream unchanged.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int f = 0; f < flips; ++f) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    ScreenStream parsed;
    if (ParseScreenStream(bytes, 8, parsed) != StreamStatus::kOk) {
      ASSERT_TRUE(parsed.screens.empty());
      continue;
    }
    // Whatever was accepted loads again exactly into tags of its kinds.
    for (const ParsedScreen& s : parsed.screens)
      for (const ParsedTag& t : s.tags) {
        // An accepted stream must name only kinds CreateTag can build, and each body must load
        // fully into a tag of its kind.
        std::unique_ptr<CTag> tag = CreateTag(t.kind);
        ASSERT_TRUE(LoadTagBody(parsed.bytes, t, *tag));
        tag->Rebuild();
      }
  }
}

}  // namespace
}  // namespace orx
