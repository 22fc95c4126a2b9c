// The address entry in the panel memory form (slot 0, and channels without a
// usable driver). Invariants: an accepted address is one the panel memory
// converter stores, with the expected word and bit; a writable address never
// lands above word 899; a refused entry hands back the caller's values and
// the one refusal text; opening an address and accepting what the dialog
// shows, unchanged, gives the same address back.
#include <gtest/gtest.h>

#include "base/Strings.h"
#include "plc/AddressEntry.h"

namespace orx {
namespace {

class AddressPanelForm : public ::testing::Test {
 protected:
  AddressEntry Entry(uint32_t type, bool writable, const std::string& address = "0",
                     uint16_t slot = 0) {
    AddressEntryInput in;
    in.displayText = "caller display";
    in.slot = slot;
    in.dataType = type;
    in.addressText = address;
    in.areaName = "";
    in.writable = writable;
    return AddressEntry(m_slots, in);
  }

  CPlcDriver m_panel{0}, m_ch1{1}, m_ch2{2};
  DriverSlots m_slots{m_panel, m_ch1, m_ch2};
};

struct AcceptCase {
  uint32_t type;
  bool writable;
  const char* input;
  const char* address;  // nullptr: refused
  const char* display = nullptr;
  const char* storedWord = nullptr;  // what the panel memory converter stores
  uint16_t bit = 0;
};

const AcceptCase kAcceptCases[] = {
    // Bits: word number then one hex digit.
    {kPlcBit, false, "12F", "12F", "12F", "12", 15},
    {kPlcBit, false, "12f", "12F", "12F", "12", 15},
    {kPlcBit, false, "100G", nullptr},
    {kPlcBit, false, "1000", "1000", "1000", "100", 0},
    {kPlcBit, false, "7", "07", "07", "0", 7},  // the word part of a lone bit digit is 0
    {kPlcBit, false, "999F", "999F", "999F", "999", 15},
    {kPlcBit, false, "10000", nullptr},  // word 999 is the last
    {kPlcBit, false, "", nullptr},
    // Special buffers by name and by number.
    {kPlcBit, false, "KEY_F1", "9280", "KEY_F1", "928", 0},
    {kPlcBit, false, "9280", "9280", "KEY_F1", "928", 0},
    {kPlcBit, false, "928F", "928F", "928F", "928", 15},  // another bit keeps its number
    {kPlcWord, false, "RTC_SEC", "905", "RTC_SEC", "905", 0},
    {kPlcWord, false, "905", "905", "RTC_SEC", "905", 0},
    {kPlcWord, false, "0905", "0905", "RTC_SEC", "905", 0},
    {kPlcWord, false, "CALC_H_ERR", "951", "CALC_H_ERR", "951", 0},
    {kPlcWord, false, "952", "952", "952", "952", 0},
    {kPlcWord, false, "rtc_sec", nullptr},
    {kPlcWord, false, "RTC_SEC ", nullptr},
    // Words.
    {kPlcWord, false, "999", "999", "999", "999", 0},
    {kPlcWord, false, "1000", nullptr},
    {kPlcWord, false, " 12", nullptr},
    {kPlcWord, false, "12A", nullptr},
    {kPlcWord, false, "00000000000000000001", "00000000000000000001", "00000000000000000001", "1",
     0},
    {kPlcWord, false, "000000000000000000001", nullptr},  // more than the field holds
    // Writable: nothing above 899, whether typed as a number or a name.
    {kPlcWord, true, "899", "899", "899", "899", 0},
    {kPlcWord, true, "900", nullptr},
    {kPlcWord, true, "RTC_SEC", nullptr},
    {kPlcBit, true, "899F", "899F", "899F", "899", 15},
    {kPlcBit, true, "9000", nullptr},
    {kPlcBit, true, "KEY_F1", nullptr},
    // Double words: two words, the last start is 898; never named.
    {kPlcDword, false, "898", "898", "898", "898", 0},
    {kPlcDword, false, "899", nullptr},
    {kPlcDword, false, "RTC_SEC", nullptr},
    {kPlcDword, true, "0", "0", "0", "0", 0},
    // Data types the panel does not have.
    {3, false, "1", nullptr},
    {0, false, "RTC_SEC", nullptr},
};

TEST_F(AddressPanelForm, AcceptTable) {
  for (const AcceptCase& c : kAcceptCases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + (c.writable ? " writable" : "") +
                 " \"" + c.input + "\"");
    const AddressEntry entry = Entry(c.type, c.writable, "0");
    const AddressEntryResult r = entry.Accept(c.input, -1);
    if (!c.address) {
      EXPECT_FALSE(r.accepted);
      EXPECT_EQ(r.message, text::kInvalidAddress);
      EXPECT_EQ(r.addressText, "0");
      EXPECT_EQ(r.displayText, "caller display");
      EXPECT_EQ(r.writable, c.writable);
      continue;
    }
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(r.addressText, c.address);
    EXPECT_EQ(r.displayText, c.display);
    EXPECT_EQ(r.areaName, "");
    EXPECT_EQ(r.writable, c.writable);

    // The caller stores the address next: it must convert to the word and bit
    // the entry stands for.
    uint16_t bit = 99;
    std::string stored;
    ASSERT_EQ(m_panel.BuildDownAddr(c.type, r.areaName, r.addressText, &bit, &stored), 2);
    EXPECT_EQ(stored, c.storedWord);
    EXPECT_EQ(bit, c.bit);
  }
}

struct OpenCase {
  uint32_t type;
  bool writable;
  const char* address;
  bool specialEnabled;
  int selected;
  const char* input;
};

const OpenCase kOpenCases[] = {
    {kPlcWord, false, "905", true, 5, "RTC_SEC"},
    {kPlcWord, false, "0951", true, 51, "CALC_H_ERR"},
    {kPlcWord, false, "952", true, -1, "952"},
    {kPlcWord, false, "123", true, -1, "123"},
    {kPlcWord, false, "nonsense", true, -1, "nonsense"},
    {kPlcBit, false, "9280", true, 28, "KEY_F1"},
    // Bit 15 of KEY_F1's word: the buffer is marked, the number is kept so
    // that OK does not turn it into bit 0.
    {kPlcBit, false, "928F", true, 28, "928F"},
    {kPlcBit, false, "905", true, -1, "905"},  // bit 5 of word 90
    {kPlcWord, true, "905", false, -1, "905"},
    {kPlcBit, true, "9280", false, -1, "9280"},
    {kPlcDword, false, "905", false, -1, "905"},
};

TEST_F(AddressPanelForm, OpenTable) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + (c.writable ? " writable" : "") +
                 " \"" + c.address + "\"");
    const AddressEntry entry = Entry(c.type, c.writable, c.address);
    EXPECT_FALSE(entry.UsesDriver());
    EXPECT_FALSE(entry.AreaListEnabled());
    EXPECT_TRUE(entry.Areas().empty());
    EXPECT_EQ(entry.SelectedArea(), -1);
    EXPECT_EQ(entry.SpecialListEnabled(), c.specialEnabled);
    EXPECT_EQ(entry.SpecialList().size(), c.specialEnabled ? 52u : 0u);
    EXPECT_EQ(entry.SelectedSpecial(), c.selected);
    EXPECT_EQ(entry.InputText(), c.input);
  }
}

TEST_F(AddressPanelForm, OpeningAndAcceptingUnchangedKeepsTheAddress) {
  struct Case {
    uint32_t type;
    const char* address;
  };
  const Case cases[] = {
      {kPlcBit, "905F"}, {kPlcBit, "9050"}, {kPlcBit, "12F"}, {kPlcBit, "00"},
      {kPlcWord, "905"}, {kPlcWord, "123"}, {kPlcDword, "898"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const AddressEntry entry = Entry(c.type, false, c.address);
    const AddressEntryResult r = entry.Accept(entry.InputText(), entry.SelectedArea());
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.addressText, c.address);
  }
}

TEST_F(AddressPanelForm, ChoosingASpecialBufferFillsTheInput) {
  AddressEntry entry = Entry(kPlcWord, false, "12");
  ASSERT_TRUE(entry.ChooseSpecialBuffer(5));
  EXPECT_EQ(entry.InputText(), "RTC_SEC");
  EXPECT_EQ(entry.SelectedSpecial(), 5);
  const AddressEntryResult r = entry.Accept(entry.InputText(), -1);
  ASSERT_TRUE(r.accepted);
  EXPECT_EQ(r.addressText, "905");
  EXPECT_EQ(r.displayText, "RTC_SEC");

  // Outside the list nothing changes.
  EXPECT_FALSE(entry.ChooseSpecialBuffer(52));
  EXPECT_FALSE(entry.ChooseSpecialBuffer(-1));
  EXPECT_EQ(entry.InputText(), "RTC_SEC");
  EXPECT_EQ(entry.SelectedSpecial(), 5);

  // A disabled list offers nothing to choose.
  AddressEntry writable = Entry(kPlcWord, true, "12");
  EXPECT_FALSE(writable.ChooseSpecialBuffer(0));
  EXPECT_EQ(writable.InputText(), "12");
}

TEST_F(AddressPanelForm, ChannelsWithoutADriverUseThePanelForm) {
  // No PLC, a PLC type that leaves addressing to the panel (mode 2), and a
  // PLC whose library is not loaded all behave as panel memory.
  m_ch1.SetTypeCode(0x8001);
  ASSERT_EQ(m_ch1.Mode(), kModeNoDriverSettings);
  m_ch2.SetTypeCode(1);
  ASSERT_EQ(m_ch2.Mode(), kModeDriver);
  ASSERT_FALSE(m_ch2.HasLibrary());
  for (uint16_t slot : {uint16_t{1}, uint16_t{2}}) {
    SCOPED_TRACE(slot);
    const AddressEntry entry = Entry(kPlcWord, false, "905", slot);
    EXPECT_FALSE(entry.AreaListEnabled());
    EXPECT_TRUE(entry.SpecialListEnabled());
    EXPECT_EQ(entry.InputText(), "RTC_SEC");
    const AddressEntryResult r = entry.Accept("KEY_ESC", 0);
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.addressText, "920");
    EXPECT_EQ(r.areaName, "");
    EXPECT_FALSE(entry.Accept("1000", 0).accepted);
  }
}

TEST_F(AddressPanelForm, UnknownSlotIsRefused) {
  const AddressEntry entry = Entry(kPlcWord, false, "12", 3);
  EXPECT_FALSE(entry.AreaListEnabled());
  EXPECT_FALSE(entry.SpecialListEnabled());
  EXPECT_EQ(entry.InputText(), "12");
  const AddressEntryResult r = entry.Accept("12", -1);
  EXPECT_FALSE(r.accepted);
  EXPECT_EQ(r.message, text::kInvalidAddress);
}

TEST_F(AddressPanelForm, ListTextUsesTheNamingRule) {
  struct Case {
    uint16_t channel;
    uint16_t station;
    uint32_t type;
    const char* address;
    const char* text;
  };
  m_ch1.SetTypeCode(0x8001);  // panel form on channel 1
  const Case cases[] = {
      {0, 0, kPlcBit, "0", "0-0-0"},        {0, 0, kPlcWord, "123", "0-0-123"},
      {0, 0, kPlcWord, "905", "0-0-RTC_SEC"}, {0, 0, kPlcBit, "9050", "0-0-RTC_SEC"},
      {0, 0, kPlcBit, "905F", "0-0-905F"},  {0, 0, kPlcDword, "898", "0-0-898"},
      {1, 7, kPlcWord, "928", "1-7-KEY_F1"},  {3, 0, kPlcWord, "905", "3-0-905"},  // a constant
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    CTagAddress address;
    address.SetChannel(c.channel);
    address.SetStation(c.station);
    address.SetAddress("", c.address, c.address);
    EXPECT_EQ(AddressEntry::ListText(address, m_slots, c.type), c.text);
  }
}

}  // namespace
}  // namespace orx
