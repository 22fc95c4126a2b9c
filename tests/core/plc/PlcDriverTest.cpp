// CPlcDriver slots without a library, with a library that lacks exports, and
// with one that misbehaves inside its buffers. Invariants: an empty slot
// answers with the panel memory rules and the documented fallbacks; a missing
// export gives its own documented answer; nothing a driver writes is read
// past the interface buffers, and slot 0 never holds a library.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plc/CPlcDriver.h"

namespace orx {
namespace {

const std::string kTestLibs = ORX_RUNTIME_DIR "/../testlibs/";
const std::string kProtocols = ORX_RUNTIME_DIR "/Protocols/";

TEST(PlcDriverSlot, WithoutLibraryFallsBack) {
  CPlcDriver slot(1);
  EXPECT_FALSE(slot.HasLibrary());
  EXPECT_TRUE(slot.GetTypeAreaList(kPlcWord).empty());

  bool readOnly = true;
  EXPECT_EQ(slot.GetAreaReadOnly(kPlcWord, "D", &readOnly), 1);
  EXPECT_FALSE(readOnly);

  std::string text = "999f";
  EXPECT_EQ(slot.ValidCheck(kPlcBit, "", text), 0);
  EXPECT_EQ(text, "999F");
  text = "1000";
  EXPECT_EQ(slot.ValidCheck(kPlcWord, "", text), -1);

  uint16_t bit = 0;
  std::string stored;
  EXPECT_EQ(slot.BuildDownAddr(kPlcBit, "", "12F", &bit, &stored), 2);
  EXPECT_EQ(stored, "12");
  EXPECT_EQ(bit, 15);

  std::string area = "stale", shown;
  EXPECT_EQ(slot.BuildUpAddr(kPlcBit, "123", &area, &shown, 10), 2);
  EXPECT_EQ(area, "");
  EXPECT_EQ(shown, "123A");
  EXPECT_EQ(slot.BuildUpAddr(kPlcWord, "12Z", &area, &shown, 0), 3);

  area = "stale";
  shown = "stale";
  EXPECT_EQ(slot.GetDefaultAddr(kPlcWord, &area, &shown), 0);
  EXPECT_EQ(area, "");
  EXPECT_EQ(shown, "");
  EXPECT_EQ(slot.GetTransSize(), 1u);
}

TEST(PlcDriverSlot, SetTypeCodeModes) {
  struct Case {
    uint16_t channel;
    uint16_t code;
    int32_t mode;
  };
  const Case cases[] = {
      {1, 0, kModeNoPlc},     {1, 1, kModeDriver},         {1, 0x8001, kModeNoDriverSettings},
      {2, 0x7FFF, kModeDriver}, {2, 0x8000, kModeNoDriverSettings}, {0, 1, kModeNoPlc},
      {0, 0x8001, kModeNoPlc},
  };
  for (const Case& c : cases) {
    CPlcDriver slot(c.channel);
    slot.SetTypeCode(c.code);
    EXPECT_EQ(slot.Mode(), c.mode) << "channel " << c.channel << " code " << c.code;
    EXPECT_EQ(slot.TypeCode(), c.code);
  }
}

TEST(PlcDriverSlot, UnloadClearsTheSlot) {
  CPlcDriver slot(2);
  ASSERT_TRUE(slot.Load(kProtocols + "nx_series.so"));
  slot.SetTypeCode(1);
  slot.SetDriverFileName("nx_series.drv");
  slot.Unload();
  EXPECT_FALSE(slot.HasLibrary());
  EXPECT_EQ(slot.TypeCode(), 0);
  EXPECT_EQ(slot.Mode(), kModeNoPlc);
  EXPECT_EQ(slot.DriverFileName(), "");
  // The slot is back on the panel memory rules.
  EXPECT_EQ(slot.GetTransSize(), 1u);
}

TEST(PlcDriverSlot, LoadFailuresLeaveTheSlotEmpty) {
  const std::string paths[] = {
      kProtocols + "no_such_driver.so",
      "",
      "libc.so.6",  // a bare name would be searched for in the system folders
      ORX_SOURCE_DIR "/CMakeLists.txt",  // not a library at all
  };
  for (const std::string& path : paths) {
    CPlcDriver slot(1);
    ASSERT_TRUE(slot.Load(kProtocols + "nx_series.so"));
    std::string error;
    EXPECT_FALSE(slot.Load(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
    // The library that was there is gone, and the empty slot answers with
    // the panel memory rules.
    EXPECT_FALSE(slot.HasLibrary());
    std::string text = "12F";
    EXPECT_EQ(slot.ValidCheck(kPlcBit, "M", text), 0);
  }
}

// Every failed load is told to the slot's sink with the path and the same
// reason the caller gets, so the application can report it; a success is not.
TEST(PlcDriverSlot, FailedLoadsReachTheProblemSink) {
  struct Case {
    std::string path;
    const char* reason;  // a part of it
  };
  const Case cases[] = {
      {kProtocols + "no_such_driver.so", "does not exist"},
      {kProtocols, "folder"},
      {"/dev/null", "device"},
      {ORX_SOURCE_DIR "/CMakeLists.txt", ""},  // the loader's own words
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CPlcDriver slot(2);
    std::vector<std::pair<std::string, std::string>> told;
    slot.SetLoadProblemSink([&](const std::string& path, const std::string& reason) { told.emplace_back(path, reason); });
    std::string error;
    EXPECT_FALSE(slot.Load(c.path, &error));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, c.path);
    EXPECT_EQ(told[0].second, error);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
    told.clear();
    EXPECT_TRUE(slot.Load(kProtocols + "nx_links.so"));
    EXPECT_TRUE(told.empty());
  }
}

TEST(PlcDriverSlot, SlotZeroNeverLoads) {
  CPlcDriver slot(0);
  std::string error;
  EXPECT_FALSE(slot.Load(kProtocols + "nx_series.so", &error));
  EXPECT_FALSE(slot.HasLibrary());
  EXPECT_FALSE(error.empty());
}

TEST(PlcDriverSlot, MissingExportsAnswerAsDocumented) {
  CPlcDriver slot(1);
  ASSERT_TRUE(slot.Load(kTestLibs + "partial_driver.so"));
  EXPECT_TRUE(slot.GetTypeAreaList(kPlcBit).empty());

  bool readOnly = true;
  EXPECT_EQ(slot.GetAreaReadOnly(kPlcBit, "X", &readOnly), 0);
  EXPECT_FALSE(readOnly);

  // ValidCheck without the export accepts anything and leaves the text.
  std::string text = "anything at all";
  EXPECT_EQ(slot.ValidCheck(kPlcWord, "D", text), 0);
  EXPECT_EQ(text, "anything at all");

  uint16_t bit = 3;
  std::string stored = "stale";
  EXPECT_EQ(slot.BuildDownAddr(kPlcWord, "D", "100", &bit, &stored), 0);
  EXPECT_EQ(stored, "");

  std::string area = "stale", shown = "stale";
  EXPECT_EQ(slot.BuildUpAddr(kPlcWord, "10000064", &area, &shown, 0), 0);
  EXPECT_EQ(area, "");
  EXPECT_EQ(shown, "");
  EXPECT_EQ(slot.GetDefaultAddr(kPlcBit, &area, &shown), 0);
  EXPECT_EQ(area, "");
  EXPECT_EQ(shown, "");

  // The one export it has is used.
  EXPECT_EQ(slot.GetTransSize(), 77u);

  PlcCommSetting setting;
  setting.baudIndex = 2;
  EXPECT_FALSE(CPlcDriver::QueryFixedCommSetting(kTestLibs + "partial_driver.so", &setting));
  EXPECT_EQ(setting.baudIndex, 2);
}

TEST(PlcDriverSlot, UnterminatedDriverTextsAreCutAtTheirBuffers) {
  CPlcDriver slot(1);
  ASSERT_TRUE(slot.Load(kTestLibs + "hostile_driver.so"));

  // It claims 65535 areas but was given room for ORX_PLC_MAX_AREAS.
  std::vector<std::string> areas = slot.GetTypeAreaList(kPlcBit);
  ASSERT_EQ(areas.size(), static_cast<size_t>(ORX_PLC_MAX_AREAS));
  for (const std::string& a : areas) EXPECT_EQ(a, std::string(ORX_PLC_AREA_NAME_SIZE - 1, 'Z'));

  bool readOnly = false;
  EXPECT_EQ(slot.GetAreaReadOnly(kPlcBit, "X", &readOnly), 5);
  EXPECT_TRUE(readOnly);

  std::string text = "1";
  EXPECT_EQ(slot.ValidCheck(kPlcWord, "D", text), 0);
  EXPECT_EQ(text, std::string(ORX_PLC_ADDRESS_SIZE - 1, 'A'));

  uint16_t bit = 0;
  std::string stored;
  slot.BuildDownAddr(kPlcWord, "D", "1", &bit, &stored);
  EXPECT_EQ(stored, std::string(ORX_PLC_ADDRESS_SIZE - 1, 'B'));
  EXPECT_EQ(bit, 0xFFFF);

  std::string area, shown;
  slot.BuildUpAddr(kPlcWord, "1", &area, &shown, 0);
  EXPECT_EQ(area, std::string(ORX_PLC_AREA_NAME_SIZE - 1, 'C'));
  EXPECT_EQ(shown, std::string(ORX_PLC_ADDRESS_SIZE - 1, 'D'));
  slot.GetDefaultAddr(kPlcWord, &area, &shown);
  EXPECT_EQ(area, std::string(ORX_PLC_AREA_NAME_SIZE - 1, 'E'));
  EXPECT_EQ(shown, std::string(ORX_PLC_ADDRESS_SIZE - 1, 'F'));

  // It clears the flag but gives a baud index and parity the channel block
  // does not have: the settings are not fixed and the user keeps the choice.
  PlcCommSetting setting;
  EXPECT_FALSE(CPlcDriver::QueryFixedCommSetting(kTestLibs + "hostile_driver.so", &setting));
  EXPECT_EQ(setting.baudIndex, 5);
}

TEST(PlcDriverSlot, TextsTooLongForTheInterfaceNeverReachTheDriver) {
  CPlcDriver slot(1);
  ASSERT_TRUE(slot.Load(kTestLibs + "hostile_driver.so"));
  const std::string longAddress(ORX_PLC_ADDRESS_SIZE, '1');
  const std::string longArea(ORX_PLC_AREA_NAME_SIZE, 'D');

  std::string text = longAddress;
  EXPECT_EQ(slot.ValidCheck(kPlcWord, "D", text), -1);
  EXPECT_EQ(text, longAddress);
  text = "1";
  EXPECT_EQ(slot.ValidCheck(kPlcWord, longArea, text), -1);
  EXPECT_EQ(text, "1");

  uint16_t bit = 0;
  std::string stored;
  EXPECT_EQ(slot.BuildDownAddr(kPlcWord, "D", longAddress, &bit, &stored), -1);
  EXPECT_EQ(stored, "");
  std::string area, shown;
  EXPECT_EQ(slot.BuildUpAddr(kPlcWord, longAddress, &area, &shown, 0), -1);
  EXPECT_EQ(shown, "");
  bool readOnly = true;
  EXPECT_EQ(slot.GetAreaReadOnly(kPlcWord, longArea, &readOnly), 0);
  EXPECT_FALSE(readOnly);
}

TEST(PlcDriverSlot, QueryFixedCommSettingOfUnloadableLibrary) {
  PlcCommSetting setting;
  setting.parity = 2;
  EXPECT_FALSE(CPlcDriver::QueryFixedCommSetting(kProtocols + "no_such_driver.so", &setting));
  EXPECT_FALSE(CPlcDriver::QueryFixedCommSetting("", &setting));
  EXPECT_EQ(setting.parity, 2);
}

}  // namespace
}  // namespace orx
