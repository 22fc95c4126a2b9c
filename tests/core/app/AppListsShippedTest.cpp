// The PLC.INI shipped beside the program, and every file it names. Invariants:
// the lists parse; each PLC type's driver library loads from Protocols/, its
// panel driver file is an "ORXD" file of the same type code that fits its
// channel's room in the driver image; each language's constant file is an
// "ORXC" file of the same language code with six spare bytes in front that
// fits the constant image; every wiring picture is a readable BMP.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/LanguageList.h"
#include "app/PlcList.h"
#include "base/BmpReader.h"
#include "base/ByteReader.h"
#include "base/IniProfile.h"
#include "plc/CPlcDriver.h"

namespace orx {
namespace {

const std::string kRuntime = ORX_RUNTIME_DIR;
const std::string kProtocols = kRuntime + "/Protocols/";
const std::string kConnect = kRuntime + "/images/Connect/";

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Room for the channel 1 file: the channel 2 file starts at 0x3000.
constexpr size_t kDriverRoom = 0x3000;
constexpr size_t kConstantRoom = 0x2000;

void ExpectPanelDriverFile(const std::string& name, uint16_t typeCode) {
  SCOPED_TRACE(name);
  std::vector<uint8_t> bytes = ReadAll(kProtocols + name);
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_LT(bytes.size(), kDriverRoom);
  ByteReader r(bytes);
  EXPECT_EQ(r.FixedText(0, 4), "ORXD");
  EXPECT_EQ(r.U16(6), typeCode);
  EXPECT_EQ(r.U16(26), bytes.size());  // the length it declares is its own
  uint16_t sum = 0;
  for (size_t i = 32; i < bytes.size(); ++i) sum = static_cast<uint16_t>(sum + bytes[i]);
  EXPECT_EQ(r.U16(28), sum);
  // Every area entry lies inside the file.
  EXPECT_TRUE(r.InRange(r.U16(22), size_t{12} * r.U16(20)));
}

TEST(AppListsShipped, PlcTypesAndTheirFiles) {
  PlcLists lists;
  ASSERT_TRUE(lists.Read(IniProfile(kRuntime + "/PLC.INI")));
  for (int channel = 1; channel <= 2; ++channel) {
    SCOPED_TRACE("channel " + std::to_string(channel));
    // A new project's channel 1 type is 1, which must name a PLC type.
    ASSERT_NE(lists.FindByCode(channel, 1), nullptr);
    ASSERT_EQ(lists.List(channel).size(), 2u);
    for (const PlcListEntry& e : lists.List(channel)) {
      SCOPED_TRACE(e.name);
      CPlcDriver slot(static_cast<uint16_t>(channel));
      std::string error;
      EXPECT_TRUE(slot.Load(kProtocols + e.libraryFile, &error)) << error;
      EXPECT_FALSE(slot.GetTypeAreaList(kPlcWord).empty());
      ExpectPanelDriverFile(e.driverFile, static_cast<uint16_t>(e.typeCode));
      std::string bmpError;
      EXPECT_TRUE(LoadBmp(kConnect + e.wiringFile, &bmpError).has_value()) << bmpError;
    }
  }
  const PlcListEntry* link = lists.FindByName(1, "NX Link-S");
  ASSERT_NE(link, nullptr);
  PlcCommSetting setting;
  EXPECT_TRUE(CPlcDriver::QueryFixedCommSetting(kProtocols + link->libraryFile, &setting));
}

TEST(AppListsShipped, UnusedChannelFiles) {
  ExpectPanelDriverFile("ch1_nouse.drv", 0);
  ExpectPanelDriverFile("ch2_nouse.drv", 0);
}

TEST(AppListsShipped, LanguagesAndTheirConstantFiles) {
  LanguageList languages;
  languages.Read(IniProfile(kRuntime + "/PLC.INI"));
  ASSERT_EQ(languages.Entries().size(), 2u);
  EXPECT_EQ(languages.IndexOfCode(0x0409), 0);
  EXPECT_EQ(languages.IndexOfCode(0x0412), 1);
  size_t textCount = 0;
  for (const LanguageEntry& e : languages.Entries()) {
    SCOPED_TRACE(e.name);
    std::vector<uint8_t> bytes = ReadAll(kProtocols + e.constFile);
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_LE(bytes.size(), kConstantRoom);
    ByteReader r(bytes);
    EXPECT_EQ(r.U32(0), 0u);  // the editor writes length and checksum here
    EXPECT_EQ(r.U16(4), 0u);
    EXPECT_EQ(r.FixedText(6, 4), "ORXC");
    EXPECT_EQ(r.U16(12), e.code);
    // Every language has the same texts, each inside the file and ended.
    const size_t count = r.U16(16);
    if (textCount == 0) textCount = count;
    EXPECT_EQ(count, textCount);
    const size_t table = r.U16(18);
    for (size_t i = 0; i < count; ++i) {
      size_t at = r.U16(table + 2 * i);
      ASSERT_LT(at, bytes.size());
      EXPECT_FALSE(r.FixedText(at, bytes.size() - at).empty());
    }
    EXPECT_EQ(bytes.back(), 0);
    EXPECT_FALSE(r.Failed());
  }
}

TEST(AppListsShipped, PcToPanelCablePicture) {
  std::string error;
  EXPECT_TRUE(LoadBmp(kConnect + "PC_PANEL.bmp", &error).has_value()) << error;
}

}  // namespace
}  // namespace orx
