#pragma once
// The address block of a property page: the channel buttons "S", "Ch1",
// "Ch2" (a PLC channel only while a driver is configured for it), the station
// list, the device address typed through the Input Address dialog, and,
// where the kind has them, the data size, the display format, the sign and
// the two limits. Every data-bound kind's page has one (the move tag two),
// so the rules live here once and the pages only say which parts they show.
//
// Field keys are the prefix ("address", "x_address") followed by ".channel",
// ".station", ".text", ".size", ".format", ".signed", ".min" and ".max".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/FormModel.h"
#include "dialogs/PaneContext.h"
#include "plc/AddressEntry.h"
#include "tags/CTagAddress.h"

namespace orx {

struct AddressBlockOptions {
  enum Sizes { kBitOnly, kWordOnly, kWordOrLong };
  Sizes sizes = kWordOrLong;
  bool formats = false;  // "DEC", "HEX", "BCD"
  bool sign = false;     // "Signed" (only with DEC)
  bool minimum = false;  // "Min:"
  bool maximum = false;  // "Max:"
  // Minimum and maximum may be changed (the digit: only with write enable).
  bool limitsEnabled = true;
  // The whole block may be edited (the move tag's axis blocks: only while
  // their axis is on).
  bool enabled = true;
  // The panel writes to the address, so the Input Address dialog refuses
  // special buffers and read-only PLC areas.
  bool writable = false;
  // Key and caption of the maximum when the page names it otherwise (the
  // rotate tag's "Max RPM:").
  std::string maxKey;
  std::string maxCaption = "Max:";
  // kWordOrLong without its own "Data" field: the size is set elsewhere on
  // the page (a calculation's shared data format) and the block follows it.
  bool sizeField = true;
  // "S" is offered (a block communication's PLC address has only Ch1/Ch2).
  bool panelChannel = true;
  // The channel buttons and the station list are shown (a block
  // communication's panel address is always channel S, station 0).
  bool channelFields = true;
};

// What the page does besides storing a value in the block; each is optional
// and the block's own rule runs when it is empty.
struct AddressBlockHooks {
  std::function<void(uint16_t channel, uint16_t station)> selectChannel;
  std::function<void(uint16_t dataSize)> setDataSize;
  std::function<void(uint16_t format)> setFormat;
  std::function<void(bool isSigned)> setSigned;
  // After any change of the block (the digit rebuilds its sample).
  std::function<void()> changed;
};

class AddressBlockPart {
 public:
  AddressBlockPart(std::string prefix, std::string group, CTagAddress& address, const PaneContext& ctx,
                   std::function<AddressBlockOptions()> options, AddressBlockHooks hooks = {});

  const std::string& Prefix() const { return m_prefix; }
  const CTagAddress& Address() const { return m_address; }
  const PaneContext& Context() const { return m_ctx; }
  AddressBlockOptions Options() const { return m_options(); }

  // The data type the address is entered and converted as: 1 bit, 2 word,
  // 4 double word.
  uint32_t DataType() const;
  // What the address display shows: a special buffer's name, or the area
  // and address joined.
  std::string DisplayText() const { return Utf8(m_address.DisplayName()); }

  void AddFields(std::vector<FormField>& out) const;
  // True when the key is one of this block's.
  bool Owns(std::string_view key) const;
  // Applies an edit of one of this block's fields (already checked to be
  // enabled, and a choice to be one of its choices). A refusal comes back as
  // kRefused with the message to show, if any.
  EditAnswer Apply(const FormField& field, const std::string& value);

  // What the Input Address dialog opens with, and its OK.
  AddressEntryInput EntryInput() const;
  void TakeEntry(const AddressEntryResult& result);
  // The text a script types for `PREFIX.text`: the area name (when the
  // channel's driver has areas) followed by the address, as `info` prints
  // it. Goes through the Input Address dialog's checks.
  EditAnswer EnterAddressText(const std::string& text);

 private:
  std::string Key(const char* name) const { return m_prefix + "." + name; }
  // A text of the block as the desktop shows it.
  std::string Utf8(const std::string& panel) const;
  void Changed();

  std::string m_prefix;
  std::string m_group;
  CTagAddress& m_address;
  const PaneContext& m_ctx;
  std::function<AddressBlockOptions()> m_options;
  AddressBlockHooks m_hooks;
};

}  // namespace orx
