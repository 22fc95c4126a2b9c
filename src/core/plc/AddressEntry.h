#pragma once
// What the Input Address dialog does, without the dialog: which lists it
// offers when it opens, what choosing a special buffer puts in the input
// field, and whether OK takes the typed address and what it hands back. The
// Qt dialog fills its controls from Open()'s state and calls Accept() on OK;
// a refusal keeps the dialog open with the input as typed.
//
// Two forms of address exist. A channel whose slot has a PLC driver loaded
// (mode 3 and a library) uses the driver's areas and syntax. Everything else
// -- the panel's own memory, a channel without a PLC, a PLC type that leaves
// addressing to the panel (mode 2), or a driver library that failed to load --
// uses the panel memory form: words 0..999, a bit as the word number followed
// by one hex digit, and the special buffers 900..951 by name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plc/CPlcDriver.h"
#include "plc/SpecialBuffers.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"

namespace orx {

// What the caller hands to the dialog.
struct AddressEntryInput {
  std::string displayText;
  uint16_t slot = 0;            // 0 panel memory, 1 channel 1, 2 channel 2
  uint32_t dataType = kPlcWord;  // 1 bit, 2 word, 4 double word
  std::string addressText;
  std::string areaName;
  // Set when the panel writes to the address; such an address must be one
  // the panel may change (no special buffer, no read-only PLC area).
  bool writable = false;
};

// What OK gives back. When refused, `message` is the text to show and the
// other fields are the caller's own, unchanged.
struct AddressEntryResult {
  bool accepted = false;
  std::string message;
  std::string displayText;
  std::string addressText;
  std::string areaName;
  bool writable = false;
};

class AddressEntry {
 public:
  // The input field holds at most this many characters.
  static constexpr size_t kMaxInputLength = 20;
  // The highest panel word the panel may be told to write; above it sit the
  // special buffers, which the panel itself maintains.
  static constexpr unsigned kMaxWritableWord = 899;

  // Runs Open() at once, so the state below is always that of an opened
  // dialog.
  AddressEntry(const DriverSlots& drivers, AddressEntryInput input);

  // Works out the lists and the initial input text from the caller's values
  // and the slot's driver as it is now.
  void Open();

  // True when the slot's addresses are in its driver's syntax.
  bool UsesDriver() const { return m_usesDriver; }

  bool AreaListEnabled() const { return m_usesDriver; }
  // The driver's areas for the data type; read-only ones are left out when a
  // writable address is asked for. Empty in the panel memory form.
  const std::vector<std::string>& Areas() const { return m_areas; }
  // Index into Areas(): the caller's area, else the first; -1 when empty.
  int SelectedArea() const { return m_selectedArea; }

  bool SpecialListEnabled() const { return m_specialEnabled; }
  // The 52 special buffers (each with its word number) when the list is
  // enabled, otherwise empty.
  std::span<const SpecialBuffer> SpecialList() const;
  // Index into SpecialList(), or -1.
  int SelectedSpecial() const { return m_selectedSpecial; }

  const std::string& InputText() const { return m_inputText; }

  // The user picks a special buffer: its name goes into the input field.
  // False, changing nothing, when the list is disabled or index is not in it.
  bool ChooseSpecialBuffer(int index);

  // OK with the text in the input field and the index of the chosen area (in
  // Areas(); ignored in the panel memory form).
  AddressEntryResult Accept(const std::string& inputText, int chosenArea) const;

  // The naming rule of the panel memory form: the special buffer's name when
  // the address is one (a word, or bit 0 of the word for a bit address; never
  // for a double word, which spans two words), else the address text as
  // given.
  static std::string PanelAddressName(uint32_t dataType, const std::string& addressText);

  // An address as lists and grids show it: "%d-%d-%s%s" (channel, station,
  // area, address) in a driver's syntax, otherwise channel and station
  // followed by the panel naming rule's text, so that word 905 on "S" lists
  // as 0-0-RTC_SEC and word 123 as 0-0-123.
  static std::string ListText(const CTagAddress& address, const DriverSlots& drivers,
                              uint32_t dataType);

 private:
  void OpenDriverForm(const CPlcDriver& driver);
  void OpenPanelForm();
  AddressEntryResult AcceptDriverForm(const CPlcDriver& driver, const std::string& inputText,
                                      int chosenArea) const;
  AddressEntryResult AcceptPanelForm(const std::string& inputText) const;
  AddressEntryResult Refused() const;

  DriverSlots m_drivers;
  AddressEntryInput m_input;

  bool m_usesDriver = false;
  std::vector<std::string> m_areas;
  int m_selectedArea = -1;
  bool m_specialEnabled = false;
  int m_selectedSpecial = -1;
  std::string m_inputText;
};

}  // namespace orx
