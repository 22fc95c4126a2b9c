#pragma once
// The data-source block of a data-bound tag, a function key or a resource
// address as the editor works with it: the numeric fields of the stored
// 62-byte block plus the three texts the address entry works with (area name,
// address text within the area, and the name the address entry shows).
//
// The 40-byte stored form is produced by the channel's converter only when a
// record is encoded. A block read from a file keeps its stored bytes and
// converter value until its address, channel or value size changes, so an
// address that is not edited is written back exactly as it was read, whatever
// the converter would make of its text.
//
// Value sizes (the data type handed to the converter): 1 for bit addresses
// (lamps, buttons, alarm, trigger and run bits), 2 for message tags, and for
// the other word-valued blocks WordValueSize(data size).
#include <cstdint>
#include <optional>
#include <string>

#include "tags/DriverSlots.h"
#include "tags/TagAddressBlock.h"

namespace orx {

class TagArchive;

class CTagAddress {
 public:
  // A new block: panel memory ("S", station 0), address "0", DEC, unsigned,
  // range 0..65535, of the given data size (1 for lamps and buttons).
  explicit CTagAddress(uint16_t dataSize = kSizeWord);

  // 2 for a word, 4 for any other data size.
  static uint32_t WordValueSize(uint16_t dataSize) { return dataSize == kSizeWord ? 2 : 4; }

  // Numeric fields.
  uint16_t DataSize() const { return m_block.dataSize; }
  void SetDataSize(uint16_t v) { m_block.dataSize = v; }
  uint16_t Format() const { return m_block.format; }
  void SetFormat(uint16_t v) { m_block.format = v; }
  bool IsSigned() const { return m_block.isSigned != 0; }
  void SetSigned(bool v) { m_block.isSigned = v ? 1 : 0; }
  uint16_t Reserved() const { return m_block.reserved; }
  void SetReserved(uint16_t v) { m_block.reserved = v; }
  uint32_t Minimum() const { return m_block.minimum; }
  void SetMinimum(uint32_t v) { m_block.minimum = v; }
  uint32_t Maximum() const { return m_block.maximum; }
  void SetMaximum(uint32_t v) { m_block.maximum = v; }
  uint16_t Channel() const { return m_block.channel; }
  // Changes the channel only; the caller keeps the address consistent (the
  // channel buttons go through SelectChannel instead).
  void SetChannel(uint16_t v) { m_block.channel = v; }
  uint16_t Station() const { return m_block.station; }
  void SetStation(uint16_t v) { m_block.station = v; }
  // The converter value of the last stored form (the bit number for panel
  // memory bits).
  uint16_t DriverValue() const { return m_block.driverValue; }
  void SetDriverValue(uint16_t v) { m_block.driverValue = v; }
  // Minimum and maximum to the full range of data size, signed and format.
  void ResetRange() { ResetToFullRange(m_block); }

  // The limits as a page shows and takes them. Shown with "%d" for a signed
  // DEC minimum and unsigned otherwise; always typed in decimal.
  std::string LimitText(bool maximum) const;
  // A typed limit is taken when it is a number of the full range (see
  // ParseLimit) and not past the other limit; otherwise false, nothing
  // changed.
  bool SetLimitText(bool maximum, const std::string& text);
  // Decimal digits, with one leading "-" only for signed DEC (not "-"
  // alone), within the full range of the combination; nothing otherwise.
  static std::optional<int64_t> ParseLimit(const std::string& text, uint16_t dataSize, bool isSigned,
                                           uint16_t format);
  // A stored limit as a number of the full range (two's complement undone
  // for signed DEC).
  int64_t LimitValue(uint32_t stored) const;

  // The block as last decoded (its address bytes are the stored form read).
  const TagAddressBlock& Block() const { return m_block; }

  // Texts.
  const std::string& AreaName() const { return m_area; }
  const std::string& AddressText() const { return m_address; }
  // What the address entry shows for the address: a special buffer's name,
  // the area and address joined, or the address text.
  const std::string& DisplayName() const { return m_displayName; }
  // Takes a new address (the address entry's result).
  void SetAddress(const std::string& area, const std::string& address,
                  const std::string& displayName);
  // A calculation operand holding a constant: channel 3, the text as typed.
  void SetConstant(const std::string& text);
  bool IsConstant() const { return m_block.channel == 3; }

  // The channel buttons: "S" (0) sets station 0 and address "0"; "Ch1"/"Ch2"
  // take the given station (the one set for that channel) and the channel's
  // default address. Returns false, changing nothing, for another channel.
  bool SelectChannel(uint16_t channel, uint16_t station, const DriverSlots& drivers,
                     uint32_t valueSize);
  // Address back to "0", or to the driver's default address when the
  // channel's slot has a driver (after a PLC type change).
  void ResetAddress(const DriverSlots& drivers, uint32_t valueSize);

  // The 62-byte block for a record: the address text run through the
  // channel's BuildDownAddr (channels 0..2) into the stored form and the
  // converter value. A constant (channel 3) or an unknown channel keeps its
  // text as the stored form. `encoded` is false when the converter refused
  // the text (the panel memory rules' error, or an empty stored form from a
  // library); the text is then kept as the stored form so nothing is lost.
  TagAddressBlock EncodeBlock(const DriverSlots& drivers, uint32_t valueSize,
                              bool* encoded = nullptr) const;
  // Takes a block read from a record. With a driver (mode 3) its BuildUpAddr
  // gives area and address; otherwise the panel memory rules rebuild the text
  // from the word number and the bit number (so "12F" reads back as "12F",
  // not as word 12). A stored form those rules cannot explain is shown as is.
  void DecodeBlock(const TagAddressBlock& block, const DriverSlots& drivers, uint32_t valueSize);

  // The address in lists: "%d-%d-%s%s" (channel, station, area, address) when
  // the channel's slot has a driver, else "%d-%d-%s" (channel, station,
  // address).
  std::string DisplayText(const DriverSlots& drivers) const;

  // The clipboard archive: driver value, data size, display format, signed
  // and reserved (16-bit each), minimum and maximum (32-bit), channel and
  // station (16-bit), then the area name, the address text and the display
  // name as strings. A loaded block keeps no stored form: it is encoded from
  // its texts when the record is next written.
  void Serialize(TagArchive& ar);

  bool operator==(const CTagAddress&) const = default;

 private:
  TagAddressBlock m_block;
  std::string m_area;
  std::string m_address = "0";
  std::string m_displayName = "0";
  // Set by DecodeBlock: m_block's stored form and converter value still
  // belong to the texts, for this channel and value size.
  bool m_storedValid = false;
  uint16_t m_storedChannel = 0;
  uint32_t m_storedValueSize = 0;
};

}  // namespace orx
