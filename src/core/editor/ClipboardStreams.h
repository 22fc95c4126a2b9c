#pragma once
// The private byte streams of the two clipboard formats. Both are
// little-endian and carry no record lengths: a tag entry is its kind (16-bit)
// followed by whatever the tag's Serialize writes, so a reader has to parse
// every tag body to find the next item.
//
//   tag stream:    source screen (16), count (32), count x tag entry, -1 (32)
//   screen stream: count (32), count x { number (16), next (16),
//                  previous (16), name (length-prefixed), N x 70-byte
//                  function-key record, tag count (32), tag entries }
//
// Parsing never touches a project: it builds detached tags from a copy of the
// bytes, so a damaged stream is refused as a whole before anything is pasted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tags/CScreenData.h"
#include "tags/CTag.h"

namespace orx {

class TagArchive;

enum class StreamStatus {
  kOk = 0,
  kTruncated,    // the stream ends inside an item
  kBadCount,     // a negative or impossible count
  kUnknownKind,  // a tag kind this editor does not have
  kBadValue,     // a screen number, link or name no screen can have
  kTrailing,     // bytes after the last screen (a different key count)
};

// One tag entry as read: the kind, a detached tag that loaded the body, and
// where the body lies in the stream so a tag on a screen can load it again.
struct ParsedTag {
  int kind = 0;
  size_t bodyOffset = 0;
  size_t bodyLength = 0;
  std::unique_ptr<CTag> tag;
};

struct TagStream {
  std::vector<uint8_t> bytes;
  int16_t sourceScreen = 0;
  // A count of 0 or less reads as no entries.
  std::vector<ParsedTag> tags;
};

struct ParsedScreen {
  int16_t number = 0;
  int16_t next = 0;
  int16_t previous = 0;
  std::string name;
  // As many records as the reader's key count.
  std::vector<FunctionKeyRecord> keys;
  std::vector<ParsedTag> tags;
};

struct ScreenStream {
  std::vector<uint8_t> bytes;
  std::vector<ParsedScreen> screens;
};

// Longest screen name the screen record holds.
inline constexpr size_t kMaxScreenNameLength = 23;
// The screen keeps this many key records; a panel description with more
// keys gets zero records in the stream for the ones it has no room for.
inline constexpr int kScreenKeyRecords = 8;

// ---- Writing ----
// One tag entry: kind, then the body. Serialize is the same code for both
// directions, hence the non-const tag.
void WriteTagEntry(TagArchive& ar, CTag& tag);
std::vector<uint8_t> BuildTagStream(int16_t sourceScreen, const std::vector<CTag*>& tags);
// `keyCount` is the panel's function-key count; negative counts as 0.
std::vector<uint8_t> BuildScreenStream(const std::vector<CScreenData*>& screens, int keyCount);

// A function-key record in the stream's little-endian 70-byte form.
void WriteKeyRecord(TagArchive& ar, const FunctionKeyRecord& key);
FunctionKeyRecord ReadKeyRecord(TagArchive& ar);

// ---- Reading ----
// On any status but kOk `out` holds nothing usable.
StreamStatus ParseTagStream(std::vector<uint8_t> bytes, TagStream& out);
StreamStatus ParseScreenStream(std::vector<uint8_t> bytes, int keyCount, ScreenStream& out);

// Lets `tag` (of the entry's kind) load the entry's body again from the
// stream's bytes. False when it does not read exactly that body.
bool LoadTagBody(std::span<const uint8_t> bytes, const ParsedTag& entry, CTag& tag);

}  // namespace orx
