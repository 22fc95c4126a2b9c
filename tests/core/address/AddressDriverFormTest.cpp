// The address entry on a channel whose PLC driver is loaded, with the
// project's NX series library as the editor loads it. Invariants: the area
// list is the driver's for the data type, without read-only areas when a
// writable address is asked for; OK hands back the driver's normal form, the
// area, and whether the area is writable; whatever the driver refuses is
// refused with the one refusal text and the caller's values.
#include <gtest/gtest.h>

#include "base/Strings.h"
#include "plc/AddressEntry.h"

namespace orx {
namespace {

const std::string kNxSeries = ORX_RUNTIME_DIR "/Protocols/nx_series.so";

class AddressDriverForm : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_ch1.Load(kNxSeries, &error)) << error;
    m_ch1.SetTypeCode(1);
    m_ch1.SetSlaveStation(4);
    ASSERT_EQ(m_ch1.Mode(), kModeDriver);
  }

  AddressEntry Entry(uint32_t type, bool writable, const std::string& area = "",
                     const std::string& address = "0") {
    AddressEntryInput in;
    in.displayText = "caller display";
    in.slot = 1;
    in.dataType = type;
    in.areaName = area;
    in.addressText = address;
    in.writable = writable;
    return AddressEntry(m_slots, in);
  }

  CPlcDriver m_panel{0}, m_ch1{1}, m_ch2{2};
  DriverSlots m_slots{m_panel, m_ch1, m_ch2};
};

TEST_F(AddressDriverForm, AreaListLeavesOutReadOnlyAreasForWritableAddresses) {
  using V = std::vector<std::string>;
  struct Case {
    uint32_t type;
    bool writable;
    V areas;
  };
  const Case cases[] = {
      {kPlcBit, false, {"X", "Y", "M", "L", "T", "C", "D"}},
      {kPlcBit, true, {"Y", "M", "L", "D"}},  // inputs and contacts are only read
      {kPlcWord, false, {"D", "W", "TN", "CN", "SD"}},
      {kPlcWord, true, {"D", "W", "TN", "CN"}},
      {kPlcDword, true, {"D", "W"}},
      {3, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.writable ? " writable" : ""));
    const AddressEntry entry = Entry(c.type, c.writable);
    EXPECT_TRUE(entry.UsesDriver());
    EXPECT_TRUE(entry.AreaListEnabled());
    EXPECT_FALSE(entry.SpecialListEnabled());
    EXPECT_TRUE(entry.SpecialList().empty());
    EXPECT_EQ(entry.Areas(), c.areas);
    EXPECT_EQ(entry.SelectedArea(), c.areas.empty() ? -1 : 0);
  }
}

TEST_F(AddressDriverForm, OpenSelectsTheCallersAreaAndKeepsTheText) {
  struct Case {
    bool writable;
    const char* area;
    int selected;
  };
  const Case cases[] = {
      {false, "D", 6}, {false, "X", 0}, {false, "C", 5},
      {true, "D", 3},  {true, "X", 0},  // read-only X is not offered: the first area instead
      {false, "Q", 0}, {false, "", 0},  {false, "d", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    const AddressEntry entry = Entry(kPlcBit, c.writable, c.area, "905");
    EXPECT_EQ(entry.SelectedArea(), c.selected);
    // No special buffer names on a PLC: the text stays as given.
    EXPECT_EQ(entry.InputText(), "905");
  }
}

struct AcceptCase {
  uint32_t type;
  bool writable;
  const char* area;
  const char* input;
  const char* address;  // nullptr: refused
  bool areaWritable = false;
};

const AcceptCase kAcceptCases[] = {
    {kPlcBit, false, "X", "1f", "1F", false},
    {kPlcBit, false, "M", "0100", "100", true},
    {kPlcBit, false, "D", "100.f", "100.F", true},
    {kPlcBit, false, "M", "8192", nullptr},
    {kPlcBit, true, "Y", "7ff", "7FF", true},
    {kPlcWord, false, "SD", "1023", "1023", false},
    {kPlcWord, false, "D", "9999", "9999", true},
    {kPlcWord, false, "D", "10000", nullptr},
    {kPlcWord, false, "D", "RTC_SEC", nullptr},  // no panel names on a PLC
    {kPlcWord, true, "W", "1fff", "1FFF", true},
    {kPlcDword, false, "D", "9998", "9998", true},
    {kPlcDword, false, "D", "101", nullptr},
};

int IndexOf(const std::vector<std::string>& areas, const std::string& area) {
  for (size_t i = 0; i < areas.size(); ++i)
    if (areas[i] == area) return static_cast<int>(i);
  return -1;
}

TEST_F(AddressDriverForm, AcceptTable) {
  for (const AcceptCase& c : kAcceptCases) {
    SCOPED_TRACE(std::string(c.area) + " \"" + c.input + "\"");
    const AddressEntry entry = Entry(c.type, c.writable);
    const int area = IndexOf(entry.Areas(), c.area);
    ASSERT_GE(area, 0);
    const AddressEntryResult r = entry.Accept(c.input, area);
    if (!c.address) {
      EXPECT_FALSE(r.accepted);
      EXPECT_EQ(r.message, text::kInvalidAddress);
      EXPECT_EQ(r.addressText, "0");
      EXPECT_EQ(r.areaName, "");
      EXPECT_EQ(r.displayText, "caller display");
      continue;
    }
    ASSERT_TRUE(r.accepted);
    EXPECT_EQ(r.areaName, c.area);
    EXPECT_EQ(r.addressText, c.address);
    EXPECT_EQ(r.displayText, std::string(c.area) + c.address);
    EXPECT_EQ(r.writable, c.areaWritable);

    // What the caller then stores comes back as the same area and text.
    uint16_t bit = 0;
    std::string stored, area2, text2;
    ASSERT_EQ(m_ch1.BuildDownAddr(c.type, r.areaName, r.addressText, &bit, &stored), 0);
    ASSERT_EQ(m_ch1.BuildUpAddr(c.type, stored, &area2, &text2, bit), 0);
    EXPECT_EQ(area2, r.areaName);
    EXPECT_EQ(text2, r.addressText);
  }
}

TEST_F(AddressDriverForm, NoAreaChosenIsRefused) {
  const AddressEntry entry = Entry(kPlcWord, false, "D", "100");
  for (int area : {-1, 5, 1000}) {
    const AddressEntryResult r = entry.Accept("100", area);
    EXPECT_FALSE(r.accepted) << area;
    EXPECT_EQ(r.message, text::kInvalidAddress);
    EXPECT_EQ(r.areaName, "D");
    EXPECT_EQ(r.addressText, "100");
  }
}

TEST_F(AddressDriverForm, InputLongerThanTheFieldIsRefused) {
  const AddressEntry entry = Entry(kPlcWord, false, "D");
  EXPECT_TRUE(entry.Accept("00000000000000009999", 0).accepted);
  EXPECT_FALSE(entry.Accept("000000000000000009999", 0).accepted);
}

TEST_F(AddressDriverForm, ListTextJoinsAreaAndAddress) {
  CTagAddress address;
  address.SetChannel(1);
  address.SetStation(4);
  address.SetAddress("D", "905", "D905");
  EXPECT_EQ(AddressEntry::ListText(address, m_slots, kPlcWord), "1-4-D905");
}

}  // namespace
}  // namespace orx
