// Typed addresses: the Input Address dialog opened on any caller's values
// (panel memory, a channel with a driver library, a channel whose PLC type
// leaves addressing to the panel, a channel without a PLC), a special buffer
// chosen, any text typed and OK pressed. Rules: nothing crashes or overruns;
// an accepted address is one the channel's converter encodes; the dialog
// opened again on its own result accepts it again as the same device.
//
// Input: slot, data type, writable flag, channel 2's PLC mode, the chosen
// area and special buffer, then the caller's address text, area name and
// display text and the typed text (each ended by a zero byte).
#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "plc/AddressEntry.h"
#include "plc/CPlcDriver.h"
#include "tags/CTagAddress.h"

namespace orx::fuzz {

int TypedAddress(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  NxSlots& s = TheNxSlots();
  AddressEntryInput input;
  input.slot = static_cast<uint16_t>(in.U8() % 4);  // 3 names no slot
  const uint8_t type = in.U8();
  input.dataType = type % 3 == 0 ? kPlcBit : type % 3 == 1 ? kPlcWord : kPlcDword;
  input.writable = in.Bool();
  static constexpr uint16_t kCh2Codes[] = {0x0000, 0x0102, 0x8102};  // no PLC, driver, panel addressing
  s.ch2.SetTypeCode(kCh2Codes[in.Pick(3)]);
  const int chosenArea = static_cast<int8_t>(in.U8());
  const int special = static_cast<int8_t>(in.U8());
  input.addressText = in.Text();
  input.areaName = in.Text();
  input.displayText = in.Text();
  const std::string typed = in.Text();
  const DriverSlots slots(s.panel, s.ch1, s.ch2);

  orx::AddressEntry dialog(slots, input);
  Check(dialog.SelectedArea() < static_cast<int>(dialog.Areas().size()), "the selected area is in the list");
  if (dialog.ChooseSpecialBuffer(special))
    Check(dialog.InputText() == dialog.SpecialList()[static_cast<size_t>(special)].name,
          "a chosen special buffer's name is in the field");
  const std::string text = typed.empty() ? dialog.InputText() : typed;
  const AddressEntryResult result = dialog.Accept(text, chosenArea);
  (void)orx::AddressEntry::PanelAddressName(input.dataType, text);
  if (!result.accepted) {
    Check(!result.message.empty(), "a refused address says why");
    return 0;
  }
  Check(!result.addressText.empty(), "an accepted address names a device");

  // What the caller does with the result: the block is encoded with the
  // channel's converter.
  CTagAddress address(input.dataType == kPlcDword ? kSizeLong : kSizeWord);
  address.SetChannel(input.slot);
  address.SetAddress(result.areaName, result.addressText, result.displayText);
  bool encoded = false;
  (void)address.EncodeBlock(slots, input.dataType, &encoded);
  Check(encoded, "an accepted address encodes", result.areaName + result.addressText);
  (void)orx::AddressEntry::ListText(address, slots, input.dataType);

  // Opening the dialog again on the result and pressing OK keeps the
  // address: the same device, stored the same way (a typed "0920" may come
  // back as "920").
  AddressEntryInput again = input;
  again.addressText = result.addressText;
  again.areaName = result.areaName;
  again.displayText = result.displayText;
  orx::AddressEntry reopened(slots, again);
  const AddressEntryResult second = reopened.Accept(reopened.InputText(), reopened.SelectedArea());
  Check(second.accepted, "an accepted address is accepted again", result.areaName + "|" + result.addressText);
  CTagAddress secondAddress = address;
  secondAddress.SetAddress(second.areaName, second.addressText, second.displayText);
  Check(secondAddress.EncodeBlock(slots, input.dataType) == address.EncodeBlock(slots, input.dataType),
        "an accepted address is accepted again as the same device",
        result.areaName + result.addressText + " -> " + second.areaName + second.addressText);
  return 0;
}

}  // namespace orx::fuzz
