#pragma once
// One panel screen: its header fields, eight function-key records and the tag
// records placed on it. The tag records are kept as the panel stores them,
// one block of records per tag kind, so a screen survives open and save byte
// for byte.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tags/TagAddressBlock.h"

namespace orx {

class ByteReader;
class ByteWriter;

inline constexpr int kTagKindCount = 15;
inline constexpr uint16_t kMaxScreenNumber = 999;
inline constexpr uint32_t kScreenHeaderSize = 696;
inline constexpr uint32_t kScreenCost = 704;  // header + screen-table entry

// Record size of a tag kind (0 for an unknown code).
uint32_t TagRecordSize(int kind);
// Tag kinds in the order of the sections of a screen record.
const std::array<int, kTagKindCount>& SectionOrder();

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
  // A new screen: the given name, no background image, default function keys.
  CScreenData(uint16_t number, uint16_t previous, uint16_t next, std::string name);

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

  // Stored tag records of one kind (count records back to back).
  struct KindRecords {
    uint16_t count = 0;
    std::vector<uint8_t> bytes;
  };
  const KindRecords& Records(int kind) const { return m_records[kind]; }
  // Replaces the records of a kind; bytes must hold count * TagRecordSize.
  void SetRecords(int kind, uint16_t count, std::vector<uint8_t> bytes);
  uint32_t TagCount() const;
  // Bytes of all tag records (what the screen adds to the area beyond 704).
  uint32_t TagBytes() const;
  uint32_t RecordSize() const { return kScreenHeaderSize + TagBytes(); }

  // Writes the screen record at `offset` of the screen area.
  void EncodeRecord(ByteWriter& out, uint32_t offset) const;

 private:
  uint16_t m_number;
  uint16_t m_previous;
  uint16_t m_next;
  std::string m_name;
  int16_t m_background = -1;
  uint16_t m_useBackground = 0;
  std::array<FunctionKeyRecord, 8> m_keys{};
  std::array<KindRecords, kTagKindCount> m_records{};
};

}  // namespace orx
