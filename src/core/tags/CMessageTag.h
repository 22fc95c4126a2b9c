#pragma once
// The message tag: shows one of up to 50 messages of the message table,
// chosen by the value of a PLC word. The editor shows the message of the
// lowest value as the sample, so the tag has about the size it will show.
//
// Record (272 bytes, big-endian):
//   0  62 bytes  data-source block (always converted as a word)
//  62  u16       x            64  u16  y
//  66  u16       double size (1 for size 2)
//  68  u8        outline      69  u8   reverse
//  70  u16       number of entries, 0 to 50
//  72  50 x 4    entries by ascending value: u16 value, u16 message ID;
//                zero beyond the count
#include <cstdint>
#include <string>
#include <vector>

#include "tags/CTagAddress.h"
#include "tags/CTextLikeTag.h"

namespace orx {

struct MessageTagEntry {
  uint16_t value = 0;
  uint16_t message = 0;
  bool operator==(const MessageTagEntry&) const = default;
};

class CMessageTag : public CTextLikeTag {
 public:
  static constexpr uint32_t kRecordSize = 272;
  static constexpr size_t kMaxEntries = 50;
  // Messages are at most 24 characters; the sample is cut to as many bytes.
  static constexpr size_t kSampleBytes = 24;
  static constexpr const char* kNoMessageSample = "Message";
  // The address is always a word, and the panel only reads it.
  static constexpr uint32_t kValueSize = 2;

  enum AddResult { kAdded = 0, kDuplicate = 2, kFull = 3 };

  CMessageTag();

  CTagAddress& Address() { return m_address; }
  const CTagAddress& Address() const { return m_address; }

  // By ascending value; values are unique.
  const std::vector<MessageTagEntry>& Entries() const { return m_entries; }
  const MessageTagEntry* FindEntry(uint16_t value) const;
  // kFull when the tag has 50 entries, kDuplicate (with the entry that has
  // the value in *existing) when the value is present, else kAdded with the
  // entry in its place by value. The tag is laid out again whenever its
  // first entry, and so its sample, changes.
  int AddEntry(uint16_t value, uint16_t message, const MessageTagEntry** existing = nullptr);
  // Empties the list (the Message Edit dialog refills it on OK).
  void ClearEntries();

  // The text shown: the first entry's message, cut to 24 bytes, or
  // "Message" when there is no entry or its message does not exist.
  std::string SampleText() const;

  // ---- CTag ----
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void ForEachAddress(const std::function<void(CTagAddress&, uint32_t, bool)>& fn) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  // Inserts by value; false when full or present. No layout.
  bool Insert(MessageTagEntry entry, size_t* index = nullptr);

  CTagAddress m_address{kSizeWord};
  std::vector<MessageTagEntry> m_entries;
};

}  // namespace orx
