#pragma once
// What the Function Key Property dialog does to a key record, without the
// window: the function change rule, the channel, data and format choices with
// the address and range that follow them, the check of the value field and the
// record OK stores. The dialog keeps one of these for the copy it edits, so
// Cancel simply drops it.
#include <array>
#include <cstdint>
#include <string>

#include "tags/CScreenData.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"

namespace orx {

// What a key does on the panel (the record's function word).
enum KeyFunction : uint16_t {
  kKeyNone = 0,
  kKeyBit = 1,
  kKeyDriveOut = 2,
  kKeyIncrement = 3,
  kKeyDecrement = 4,
  kKeyScreen = 5,
};
inline constexpr int kKeyFunctionCount = 6;

// The value of a Bit key.
enum KeyBitAction : uint32_t { kBitOff = 0, kBitOn = 1, kBitToggle = 2, kBitMomentaryOn = 3 };

// Which parts of the dialog a function shows.
struct KeyGroups {
  bool address = false;
  bool data = false;          // the "Data" frame with "Use Password"
  bool dataSize = false;      // "Word" and "Long"
  bool sign = false;
  bool format = false;
  bool input = false;         // the "Input Value" frame
  bool bitActions = false;
  bool valueField = false;
  const char* valueCaption = "";  // "Value input" or "Screen number"
};

class FunctionKeyEdit {
 public:
  static constexpr uint32_t kMaxScreenValue = 999;

  // Takes a copy of the record; its address is read through the channel's
  // converter so the texts can be edited.
  FunctionKeyEdit(const FunctionKeyRecord& record, const DriverSlots& drivers);

  // The six function names, indexed by function code.
  static const std::array<const char*, kKeyFunctionCount>& FunctionNames();
  // The four bit actions, indexed by value.
  static const std::array<const char*, 4>& BitActionNames();
  // The dialog title for key index k: F1..F4 for 0..3, the arrow keys for
  // 4..7; empty for any other index (the dialog keeps its own title).
  static std::string Title(int keyIndex);
  static KeyGroups GroupsFor(uint16_t function);

  uint16_t Function() const { return m_function; }
  // Another function starts the key afresh: panel memory address "0", DEC,
  // unsigned, range 0..65535, no password; a Bit key gets data size 1 and
  // "Momentary On", every other function data size 2 and value 0. Choosing
  // the current function changes nothing. False for a code outside the list.
  bool SetFunction(uint16_t function);

  bool UsePassword() const { return m_password; }
  void SetUsePassword(bool on) { m_password = on; }
  uint32_t Value() const { return m_value; }
  void SetBitAction(uint32_t action);

  const CTagAddress& Address() const { return m_address; }
  // The value size handed to the converter: 1 for a Bit key, 4 for a long,
  // 2 otherwise.
  uint32_t ValueSize() const;

  // The channel buttons: "S" is channel 0 and station 0; "Ch1"/"Ch2" take the
  // given station (the one set for that channel). The address goes back to
  // "0" (or the driver's default). False for another channel.
  bool SelectChannel(uint16_t channel, uint16_t station);
  void SetStation(uint16_t station);
  // "Word" (2) or "Long" (3).
  void SetDataSize(uint16_t dataSize);
  // "DEC" (1) or "HEX" (2); HEX clears the sign.
  void SetFormat(uint16_t format);
  void SetSigned(bool on);
  // "Sign" may only be set with DEC.
  bool SignEnabled() const { return m_address.Format() == kFormatDec; }
  // The Input Address dialog's result.
  void SetAddress(const std::string& area, const std::string& address, const std::string& display);
  // What the address display shows.
  std::string AddressDisplay() const { return m_address.DisplayName(); }

  // The value as the value field shows it: signed or unsigned decimal, or
  // hexadecimal, by format; the screen number in decimal.
  std::string ValueText() const;
  // Checks the value field's text for the current function. For Drive Out,
  // Increment and Decrement the text is read by format (signed decimal only
  // with "Sign") and must lie within the block's minimum and maximum; for
  // Screen it must be a decimal number not above 999. None and Bit take any
  // text. On success `value` (when given) receives the number as stored.
  bool CheckValue(const std::string& text, uint32_t* value = nullptr) const;
  // Checks and takes the value field's text; false leaves the value as it was.
  bool SetValueText(const std::string& text);

  // The record OK stores: for any function but None the address text goes
  // through the channel's converter at ValueSize(). `encoded` is false when
  // the converter refused the text (it is then kept as the stored form).
  FunctionKeyRecord Record(bool* encoded = nullptr) const;

 private:
  // Minimum and maximum to the full range, and the address display again
  // (a special buffer's name depends on the value size).
  void Recompute();

  DriverSlots m_drivers;
  FunctionKeyRecord m_original;
  CTagAddress m_address;
  uint16_t m_function = kKeyNone;
  bool m_password = false;
  uint32_t m_value = 0;
};

}  // namespace orx
