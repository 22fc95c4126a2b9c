#include "editor/ClipboardStreams.h"

#include <algorithm>
#include <array>

#include "tags/TagArchive.h"
#include "tags/TagFactory.h"
#include "tags/TagKind.h"

namespace orx {

namespace {

// No screen can hold more, so a larger count is damage, not a big paste.
constexpr int32_t kMaxScreensInStream = kMaxScreenNumber + 1;

bool IsScreenNumber(int16_t n) { return n >= 0 && n <= static_cast<int16_t>(kMaxScreenNumber); }

// Reads one tag entry into `out`.
StreamStatus ReadTagEntry(TagArchive& ar, ParsedTag& out) {
  const int16_t kind = ar.GetShort();
  if (ar.Failed()) return StreamStatus::kTruncated;
  if (!IsValidTagKind(kind)) return StreamStatus::kUnknownKind;
  out.kind = kind;
  out.tag = CreateTag(kind);
  if (!out.tag) return StreamStatus::kUnknownKind;
  out.bodyOffset = ar.Position();
  out.tag->Serialize(ar);
  if (ar.Failed()) return StreamStatus::kTruncated;
  out.bodyLength = ar.Position() - out.bodyOffset;
  return StreamStatus::kOk;
}

// Reads `count` tag entries (count already checked to be sane).
StreamStatus ReadTagEntries(TagArchive& ar, int32_t count, std::vector<ParsedTag>& out) {
  for (int32_t i = 0; i < count; ++i) {
    ParsedTag entry;
    const StreamStatus status = ReadTagEntry(ar, entry);
    if (status != StreamStatus::kOk) return status;
    out.push_back(std::move(entry));
  }
  return StreamStatus::kOk;
}

}  // namespace

void WriteTagEntry(TagArchive& ar, CTag& tag) {
  ar.PutShort(static_cast<int16_t>(tag.Kind()));
  tag.Serialize(ar);
}

std::vector<uint8_t> BuildTagStream(int16_t sourceScreen, const std::vector<CTag*>& tags) {
  TagArchive ar;
  ar.PutShort(sourceScreen);
  ar.PutInt(static_cast<int32_t>(tags.size()));
  for (CTag* tag : tags) WriteTagEntry(ar, *tag);
  ar.PutInt(-1);
  return ar.Bytes();
}

// The record is placed field by field in the order and at the offsets of the
// in-memory block, little-endian like everything else in the stream; one
// function serves both directions of the archive.
void SerializeKeyRecord(TagArchive& ar, FunctionKeyRecord& k) {
  TagAddressBlock& a = k.address;
  ar.Raw(a.address);
  ar.Word(a.dataSize);
  ar.Word(a.driverValue);
  ar.Word(a.format);
  ar.Word(a.isSigned);
  ar.Word(a.reserved);
  ar.UInt(a.minimum);
  ar.UInt(a.maximum);
  ar.Word(a.channel);
  ar.Word(a.station);
  ar.Word(k.word62);
  ar.Word(k.word64);
  ar.UInt(k.dword66);
}

void WriteKeyRecord(TagArchive& ar, const FunctionKeyRecord& key) {
  FunctionKeyRecord k = key;
  SerializeKeyRecord(ar, k);
}

FunctionKeyRecord ReadKeyRecord(TagArchive& ar) {
  FunctionKeyRecord k;
  SerializeKeyRecord(ar, k);
  return k;
}

std::vector<uint8_t> BuildScreenStream(const std::vector<CScreenData*>& screens, int keyCount) {
  keyCount = std::max(keyCount, 0);
  TagArchive ar;
  ar.PutInt(static_cast<int32_t>(screens.size()));
  for (CScreenData* screen : screens) {
    ar.PutShort(static_cast<int16_t>(screen->Number()));
    ar.PutShort(static_cast<int16_t>(screen->Next()));
    ar.PutShort(static_cast<int16_t>(screen->Previous()));
    std::string name = screen->Name();
    ar.String(name);
    for (int k = 0; k < keyCount; ++k) {
      if (k < kScreenKeyRecords) {
        WriteKeyRecord(ar, screen->FunctionKeys()[static_cast<size_t>(k)]);
      } else {
        std::array<uint8_t, FunctionKeyRecord::kSize> zeros{};
        ar.Raw(zeros);
      }
    }
    const std::vector<CTag*> tags = screen->Tags();
    ar.PutInt(static_cast<int32_t>(tags.size()));
    for (CTag* tag : tags) WriteTagEntry(ar, *tag);
  }
  return ar.Bytes();
}

StreamStatus ParseTagStream(std::vector<uint8_t> bytes, TagStream& out) {
  out = TagStream();
  out.bytes = std::move(bytes);
  TagArchive ar(out.bytes);
  out.sourceScreen = ar.GetShort();
  const int32_t count = ar.GetInt();
  if (ar.Failed()) return StreamStatus::kTruncated;
  if (count <= 0) return StreamStatus::kOk;
  if (static_cast<uint32_t>(count) > kMaxTagsPerScreen) return StreamStatus::kBadCount;
  const StreamStatus status = ReadTagEntries(ar, count, out.tags);
  if (status != StreamStatus::kOk) out.tags.clear();
  // The end mark is written for other readers; nothing depends on it here.
  return status;
}

StreamStatus ParseScreenStream(std::vector<uint8_t> bytes, int keyCount, ScreenStream& out) {
  keyCount = std::max(keyCount, 0);
  out = ScreenStream();
  out.bytes = std::move(bytes);
  StreamStatus status = StreamStatus::kOk;
  TagArchive ar(out.bytes);
  const int32_t count = ar.GetInt();
  if (ar.Failed()) status = StreamStatus::kTruncated;
  else if (count < 0 || count > kMaxScreensInStream) status = StreamStatus::kBadCount;
  for (int32_t i = 0; status == StreamStatus::kOk && i < count; ++i) {
    ParsedScreen s;
    s.number = ar.GetShort();
    s.next = ar.GetShort();
    s.previous = ar.GetShort();
    ar.String(s.name);
    for (int k = 0; k < keyCount; ++k) s.keys.push_back(ReadKeyRecord(ar));
    const int32_t tagCount = ar.GetInt();
    if (ar.Failed()) {
      status = StreamStatus::kTruncated;
    } else if (!IsScreenNumber(s.number) || !IsScreenNumber(s.next) || !IsScreenNumber(s.previous) ||
               s.name.size() > kMaxScreenNameLength) {
      status = StreamStatus::kBadValue;
    } else if (tagCount < 0 || static_cast<uint32_t>(tagCount) > kMaxTagsPerScreen) {
      status = StreamStatus::kBadCount;
    } else {
      status = ReadTagEntries(ar, tagCount, s.tags);
    }
    if (status == StreamStatus::kOk) out.screens.push_back(std::move(s));
  }
  if (status == StreamStatus::kOk) {
    // Nothing follows the last screen. Bytes that do (other than the zero
    // padding a clipboard block may round up with) mean the stream was
    // written for a different number of function keys and was misread.
    const std::span<const uint8_t> rest = std::span<const uint8_t>(out.bytes).subspan(ar.Position());
    if (std::any_of(rest.begin(), rest.end(), [](uint8_t b) { return b != 0; })) status = StreamStatus::kTrailing;
  }
  if (status != StreamStatus::kOk) out.screens.clear();
  return status;
}

bool LoadTagBody(std::span<const uint8_t> bytes, const ParsedTag& entry, CTag& tag) {
  if (entry.bodyOffset > bytes.size() || entry.bodyLength > bytes.size() - entry.bodyOffset) return false;
  if (tag.Kind() != entry.kind) return false;
  TagArchive ar(bytes.subspan(entry.bodyOffset, entry.bodyLength));
  tag.Serialize(ar);
  return !ar.Failed() && ar.AtEnd();
}

}  // namespace orx
