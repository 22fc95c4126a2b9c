// A function key record as a screen stores it, edited in the Function Key
// Property dialog: any sequence of the dialog's choices and value texts,
// then OK. Rules: nothing crashes or overruns; a record reads and writes
// back to the same 70 bytes; a value text the dialog takes is shown as a
// text it takes again with the same value; the record OK stores opens in the
// dialog with the same function and value.
//
// Input: the 70-byte record, channel 2's PLC mode, then up to 32 dialog
// actions (an action byte and its operands).
#include <array>
#include <vector>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "base/ByteReader.h"
#include "editor/FunctionKeyEdit.h"

namespace orx::fuzz {

namespace {

std::array<uint8_t, FunctionKeyRecord::kSize> EncodeKey(const FunctionKeyRecord& record) {
  std::array<uint8_t, FunctionKeyRecord::kSize> bytes{};
  ByteWriter out(bytes);
  record.Encode(out, 0);
  return bytes;
}

void CheckValueText(const FunctionKeyEdit& edit) {
  uint32_t value = 0;
  const std::string shown = edit.ValueText();
  Check(edit.CheckValue(shown, &value), "a value the dialog took is shown as a text it takes", shown);
  Check(value == edit.Value(), "a value the dialog took reads back the same", shown);
}

}  // namespace

int FunctionKey(const uint8_t* data, size_t size) {
  FuzzReader in(std::span<const uint8_t>(data, size));
  std::array<uint8_t, FunctionKeyRecord::kSize> bytes{};
  const std::span<const uint8_t> head = in.Bytes(bytes.size());
  std::copy(head.begin(), head.end(), bytes.begin());
  const FunctionKeyRecord record = FunctionKeyRecord::Decode(ByteReader(bytes), 0);
  Check(EncodeKey(record) == bytes, "a key record writes back to the bytes it was read from");

  NxSlots& s = TheNxSlots();
  static constexpr uint16_t kCh2Codes[] = {0x0000, 0x0102, 0x8102};
  s.ch2.SetTypeCode(kCh2Codes[in.Pick(3)]);
  const DriverSlots slots(s.panel, s.ch1, s.ch2);

  FunctionKeyEdit edit(record, slots);
  (void)FunctionKeyEdit::GroupsFor(edit.Function());
  (void)edit.ValueText();
  (void)edit.AddressDisplay();
  for (int action = 0; action < 32 && !in.Empty(); ++action) {
    switch (in.U8() % 10) {
      case 0: (void)edit.SetFunction(in.U8() % (kKeyFunctionCount + 1)); break;
      case 1: edit.SetUsePassword(in.Bool()); break;
      case 2: edit.SetBitAction(in.U8() % 5); break;
      case 3: {
        const uint16_t channel = in.U8() % 4;
        (void)edit.SelectChannel(channel, in.U16());
        break;
      }
      case 4: edit.SetStation(in.U16()); break;
      case 5: edit.SetDataSize(in.U8() % 5); break;
      case 6: edit.SetFormat(in.U8() % 4); break;
      case 7: edit.SetSigned(in.Bool()); break;
      case 8: {
        const std::string area = in.Text();
        const std::string address = in.Text();
        edit.SetAddress(area, address, area + address);
        break;
      }
      default: {
        const std::string text = in.Text();
        uint32_t checked = 0;
        const bool valid = edit.CheckValue(text, &checked);
        Check(edit.SetValueText(text) == valid, "the value field takes exactly the texts its check takes", text);
        // Only these functions keep a value; a damaged record's unknown
        // function takes any text and keeps the value it had.
        const uint16_t f = edit.Function();
        if (valid && (f == kKeyDriveOut || f == kKeyIncrement || f == kKeyDecrement || f == kKeyScreen)) {
          Check(edit.Value() == checked, "the value field stores the value its check read", text);
          CheckValueText(edit);
        }
        break;
      }
    }
    (void)edit.ValueText();
    (void)edit.AddressDisplay();
  }

  bool encoded = false;
  const FunctionKeyRecord stored = edit.Record(&encoded);
  const std::array<uint8_t, FunctionKeyRecord::kSize> storedBytes = EncodeKey(stored);
  Check(FunctionKeyRecord::Decode(ByteReader(storedBytes), 0) == stored, "a stored key record reads back");
  const FunctionKeyEdit reopened(stored, slots);
  Check(reopened.Function() == edit.Function() && reopened.Value() == edit.Value(),
        "a stored key opens with its function and value");
  return 0;
}

}  // namespace orx::fuzz
