#pragma once
// One panel screen: its header fields, eight function-key records and its
// tags. The tag list is the z-order: the first tag is drawn first (at the
// back). The selection lists the tags selected on the canvas, in the order
// they were selected.
//
// A screen may hold thousands of tags, so nothing here searches its lists:
// each tag carries its place in the stacking order and whether it is
// selected, the tags of each kind are counted as they come and go, and the
// operations on the whole selection (delete, front, back) take one pass.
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
class DirtyArea;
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

  // The document's counter of the screen area (null in some tests).
  ScreenUsage* Usage() const { return m_usage; }

  // ---- Tags ----
  // Creates a tag of `kind` with its defaults, at the head of the list when
  // `bottom` is set and at the tail otherwise. Adding at the tail takes the
  // same time however many tags the screen holds.
  int AddTag(int kind, bool bottom, CTag** tag = nullptr);
  // A tag the screen does not hold (or null) is passed over.
  void RemoveTag(CTag* tag);
  // The tags of the list that the screen holds, in one pass; their places
  // are repainted.
  void RemoveTags(const std::vector<CTag*>& tags);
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
  // Whether the tag is one of this screen's; null is not.
  bool Holds(const CTag* tag) const { return tag && tag->m_holder == this; }
  size_t IndexOf(const CTag* tag) const;  // TagCount() when absent
  uint32_t TagBytes() const;
  uint32_t RecordSize() const { return kScreenHeaderSize + TagBytes(); }
  // Tags of one kind, and of the data-bound kinds together.
  uint32_t CountOfKind(int kind) const;
  uint32_t CountDataBound() const;

  // ---- Selection ----
  // In the order the tags were selected; never the same tag twice, only tags
  // of this screen. Whether a tag may be selected at all (a locked one may
  // not) is the caller's rule.
  const std::vector<CTag*>& Selection() const { return m_selection; }
  bool IsSelected(const CTag* tag) const { return Holds(tag) && tag->m_selected; }
  // Appends the tag; false, nothing changed, when it is selected already or
  // not a tag of this screen.
  bool AddToSelection(CTag* tag);
  // False when the tag was not selected.
  bool RemoveFromSelection(CTag* tag);
  void ClearSelection();
  // The selection becomes the tags of the list, in its order; repeats and
  // tags of other screens are left out.
  void SetSelection(const std::vector<CTag*>& tags);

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
  // The stacking places of the tags from `from` on, after the list changed.
  void Renumber(size_t from);
  // Takes the selected tags out of the stacking order and puts them back in
  // at the bottom (in reverse selection order) or at the top (in selection
  // order), each once: Send to Back and Bring to Front.
  void Restack(bool toBack);
  void Counted(int kind, int delta);
  void Repaint(DirtyArea& dirty) const;

  uint16_t m_number;
  uint16_t m_previous;
  uint16_t m_next;
  std::string m_name;
  int16_t m_background = -1;
  uint16_t m_useBackground = 0;
  std::array<FunctionKeyRecord, 8> m_keys{};
  std::vector<std::unique_ptr<CTag>> m_tags;
  std::vector<CTag*> m_selection;
  std::array<uint32_t, kTagKindCount> m_kindCounts{};
  uint32_t m_dataBoundCount = 0;
  TagCanvas* m_canvas = nullptr;
  ScreenUsage* m_usage;
  const TagEnvironment* m_env;
};

}  // namespace orx
