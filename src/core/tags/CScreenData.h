#pragma once
// One panel screen: its header fields, eight function-key records and its
// tags. The tag list is the z-order: the first tag is drawn first (at the
// back). The selection lists the tags selected on the canvas, in the order
// they were selected.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tags/CTag.h"
#include "tags/TagAddressBlock.h"

namespace orx {

class ByteReader;
class ByteWriter;
class ScreenUsage;
class TagCanvas;
struct DriverSlots;
struct TagEnvironment;

inline constexpr int kTagKindCount = 15;
inline constexpr uint16_t kMaxScreenNumber = 999;
inline constexpr uint32_t kScreenHeaderSize = 696;
inline constexpr uint32_t kScreenCost = 704;  // header + screen-table entry

// Record size of a tag kind (0 for an unknown code).
uint32_t TagRecordSize(int kind);
// Tag kinds in the order of the sections of a screen record.
const std::array<int, kTagKindCount>& SectionOrder();
// Most tags of a kind on one screen, and the kinds bound to data (limited to
// 50 together).
uint32_t TagKindLimit(int kind);
bool IsDataBoundKind(int kind);
inline constexpr uint32_t kMaxDataBoundTags = 50;
inline constexpr uint32_t kMaxTagsPerScreen = 65535;

struct FunctionKeyRecord {
  static constexpr size_t kSize = 70;
  TagAddressBlock address;   // the key's device
  uint16_t word62 = 0;
  uint16_t word64 = 0;
  uint32_t dword66 = 0;

  void Encode(ByteWriter& out, size_t offset) const;
  static FunctionKeyRecord Decode(const ByteReader& in, size_t offset);
  bool operator==(const FunctionKeyRecord&) const = default;
};

class CScreenData {
 public:
  enum AddResult { kAdded = 0, kMemoryFull = 1, kLimit = 3 };

  // A new screen with the given name, no background image and default
  // function keys. `usage` is the document's counter (may be null in tests).
  CScreenData(uint16_t number, uint16_t previous, uint16_t next, std::string name, ScreenUsage* usage = nullptr,
              const TagEnvironment* env = nullptr);
  ~CScreenData();
  CScreenData(const CScreenData&) = delete;
  CScreenData& operator=(const CScreenData&) = delete;

  uint16_t Number() const { return m_number; }
  void SetNumber(uint16_t number) { m_number = number; }
  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  uint16_t Next() const { return m_next; }
  void SetNext(uint16_t next) { m_next = next; }
  uint16_t Previous() const { return m_previous; }
  void SetPrevious(uint16_t previous) { m_previous = previous; }
  int16_t BackgroundImage() const { return m_background; }
  void SetBackgroundImage(int16_t id) { m_background = id; }
  bool UseBackground() const { return m_useBackground != 0; }
  uint16_t UseBackgroundWord() const { return m_useBackground; }
  void SetUseBackground(uint16_t flag) { m_useBackground = flag; }

  std::array<FunctionKeyRecord, 8>& FunctionKeys() { return m_keys; }
  const std::array<FunctionKeyRecord, 8>& FunctionKeys() const { return m_keys; }

  // The canvas that shows the screen; handed to every tag.
  void SetCanvas(TagCanvas* canvas);
  TagCanvas* Canvas() const { return m_canvas; }
  const TagEnvironment* Env() const { return m_env; }

  // ---- Tags ----
  // Creates a tag of `kind` with its defaults, at the head of the list when
  // `bottom` is set and at the tail otherwise.
  int AddTag(int kind, bool bottom, CTag** tag = nullptr);
  void RemoveTag(CTag* tag);
  void RemoveSelected();
  void RemoveAll();
  // Puts the tags (decoded kind by kind) back into a stacking order of
  // different kinds, with their lock flags and the selection (indexes into
  // that order). False, nothing changed, when the kinds do not match the
  // tags the screen holds.
  bool RestoreStacking(const std::vector<uint8_t>& kinds, const std::vector<uint8_t>& locks,
                       const std::vector<uint32_t>& selected);
  void SendToBack();
  void BringToFront();

  size_t TagCount() const { return m_tags.size(); }
  CTag* TagAt(size_t index) const { return m_tags[index].get(); }
  std::vector<CTag*> Tags() const;
  size_t IndexOf(const CTag* tag) const;  // TagCount() when absent
  uint32_t TagBytes() const;
  uint32_t RecordSize() const { return kScreenHeaderSize + TagBytes(); }
  // Tags of one kind, and of the data-bound kinds together.
  uint32_t CountOfKind(int kind) const;
  uint32_t CountDataBound() const;

  // ---- Selection ----
  std::vector<CTag*>& Selection() { return m_selection; }
  const std::vector<CTag*>& Selection() const { return m_selection; }
  bool IsSelected(const CTag* tag) const;

  // ---- The stored record ----
  // Per-kind counts (in kind order) from the tag list.
  std::array<uint16_t, kTagKindCount> CountKinds() const;
  // Offsets of the fifteen sections (in section order) for a record at
  // `offset`.
  std::array<uint32_t, kTagKindCount> LayoutSections(uint32_t offset) const;
  // Numbers the write-enabled digits and the buttons by y, then x.
  void NumberInputOrder();
  // Writes the screen record at `offset` of the screen area.
  void EncodeRecord(ByteWriter& out, uint32_t offset, const DriverSlots& drivers);

 private:
  uint16_t m_number;
  uint16_t m_previous;
  uint16_t m_next;
  std::string m_name;
  int16_t m_background = -1;
  uint16_t m_useBackground = 0;
  std::array<FunctionKeyRecord, 8> m_keys{};
  std::vector<std::unique_ptr<CTag>> m_tags;
  std::vector<CTag*> m_selection;
  TagCanvas* m_canvas = nullptr;
  ScreenUsage* m_usage;
  const TagEnvironment* m_env;
};

}  // namespace orx
