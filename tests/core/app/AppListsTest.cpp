// The PLC lists and the language list read from PLC.INI. Invariants: a
// malformed PLC entry leaves both channels without PLC types (never one list
// half read); a malformed language is skipped and its index does not exist;
// type and language codes are hexadecimal and reading stops at the first
// other character; values are read with a limit of 100 characters.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/LanguageList.h"
#include "app/PlcList.h"
#include "base/IniProfile.h"

namespace orx {
namespace {

class AppListsIni : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orx-applists-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  IniProfile Write(const std::string& text) {
    std::string path = m_dir + "/PLC.INI";
    std::ofstream(path, std::ios::binary) << text;
    return IniProfile(path);
  }

  std::string m_dir;
};

constexpr char kTwoChannels[] =
    "[CH1_PLC_LIST]\n"
    "TOTAL_PLC=2\n"
    "PLC0=NX Series,1\n"
    "PLC1=NX Link-S,8002\n"
    "NX Series=nx_series.so,nx_series.drv,NX_SERIES.bmp\n"
    "NX Link-S=nx_links.so,nx_links.drv\n"
    "[CH2_PLC_LIST]\n"
    "TOTAL_PLC=1\n"
    "PLC0=XYZ,1A\n"
    "XYZ=xyz.so\n";

TEST_F(AppListsIni, PlcListsReadBothChannels) {
  PlcLists lists;
  ASSERT_TRUE(lists.Read(Write(kTwoChannels)));
  ASSERT_EQ(lists.List(1).size(), 2u);
  ASSERT_EQ(lists.List(2).size(), 1u);

  const PlcListEntry& nx = lists.List(1)[0];
  EXPECT_EQ(nx.name, "NX Series");
  EXPECT_EQ(nx.typeCode, 1u);
  EXPECT_FALSE(nx.noStationSettings);
  EXPECT_EQ(nx.libraryFile, "nx_series.so");
  EXPECT_EQ(nx.driverFile, "nx_series.drv");
  EXPECT_EQ(nx.wiringFile, "NX_SERIES.bmp");

  const PlcListEntry& link = lists.List(1)[1];
  EXPECT_EQ(link.typeCode, 0x8002u);
  EXPECT_TRUE(link.noStationSettings);
  EXPECT_EQ(link.driverFile, "nx_links.drv");
  EXPECT_EQ(link.wiringFile, "");  // missing parts are empty

  const PlcListEntry& xyz = lists.List(2)[0];
  EXPECT_EQ(xyz.name, "XYZ");
  EXPECT_EQ(xyz.typeCode, 0x1Au);
  EXPECT_EQ(xyz.libraryFile, "xyz.so");
  EXPECT_EQ(xyz.driverFile, "");

  EXPECT_EQ(lists.FindByCode(1, 0x8002), &link);
  EXPECT_EQ(lists.FindByCode(2, 0x1A), &xyz);
  EXPECT_EQ(lists.FindByCode(2, 1), nullptr);  // each channel has its own list
  EXPECT_EQ(lists.FindByCode(1, 0), nullptr);  // 0 is "no PLC"
  EXPECT_EQ(lists.FindByName(1, "NX Link-S"), &link);
  EXPECT_EQ(lists.FindByName(1, "nx link-s"), nullptr);
  EXPECT_TRUE(lists.List(0).empty());
  EXPECT_TRUE(lists.List(3).empty());
}

TEST_F(AppListsIni, PlcCodeMatchesInSixteenBits) {
  PlcLists lists;
  ASSERT_TRUE(lists.Read(Write("[CH1_PLC_LIST]\nTOTAL_PLC=3\nPLC0=A,10005\nPLC1=B,5\n"
                               "PLC2=C,zz\nA=a.so\nB=b.so\n")));
  // The first entry whose code matches in the low 16 bits wins.
  ASSERT_NE(lists.FindByCode(1, 5), nullptr);
  EXPECT_EQ(lists.FindByCode(1, 5)->name, "A");
  EXPECT_EQ(lists.List(1)[0].typeCode, 0x10005u);
  EXPECT_EQ(lists.List(1)[2].typeCode, 0u);  // no hex digits at all
  EXPECT_EQ(lists.List(1)[2].libraryFile, "");  // no details key
  // A channel block's code 0 means "no PLC", even when an entry reads as 0.
  EXPECT_EQ(lists.FindByCode(1, 0), nullptr);
}

TEST_F(AppListsIni, MalformedPlcEntryDiscardsBothLists) {
  const char* cases[] = {
      // TOTAL_PLC 2 in channel 1 with only index 0 present.
      "[CH1_PLC_LIST]\nTOTAL_PLC=2\nPLC0=NX,1\nNX=nx.so,nx.drv,nx.bmp\n"
      "[CH2_PLC_LIST]\nTOTAL_PLC=1\nPLC0=NX,1\nNX=nx.so,nx.drv,nx.bmp\n",
      // A broken entry in channel 2 also takes channel 1's list.
      "[CH1_PLC_LIST]\nTOTAL_PLC=1\nPLC0=NX,1\nNX=nx.so\n"
      "[CH2_PLC_LIST]\nTOTAL_PLC=1\nPLC0=,1\n",
      "[CH1_PLC_LIST]\nTOTAL_PLC=1\nPLC0=NX\n",
      "[CH1_PLC_LIST]\nTOTAL_PLC=1\nPLC0=\n",
      "[CH1_PLC_LIST]\nTOTAL_PLC=1\nPLC0=,\n",
  };
  for (const char* text : cases) {
    PlcLists lists;
    EXPECT_FALSE(lists.Read(Write(text))) << text;
    EXPECT_TRUE(lists.List(1).empty()) << text;
    EXPECT_TRUE(lists.List(2).empty()) << text;
    EXPECT_EQ(lists.FindByCode(1, 1), nullptr);
  }
}

TEST_F(AppListsIni, RereadingReplacesTheLists) {
  PlcLists lists;
  ASSERT_TRUE(lists.Read(Write(kTwoChannels)));
  EXPECT_FALSE(lists.Read(Write("[CH1_PLC_LIST]\nTOTAL_PLC=1\n")));
  EXPECT_TRUE(lists.List(1).empty());
  EXPECT_TRUE(lists.List(2).empty());
}

TEST_F(AppListsIni, PlcValuesAreReadWithTheLimit) {
  // The details value is cut at 99 characters, like the original buffer.
  const std::string longWiring(120, 'w');
  PlcLists lists;
  ASSERT_TRUE(lists.Read(Write("[CH1_PLC_LIST]\nTOTAL_PLC=1\nPLC0=NX,1\nNX=a.so,b.drv," +
                               longWiring + "\n")));
  EXPECT_EQ(lists.List(1)[0].wiringFile, std::string(99 - 11, 'w'));
}

TEST_F(AppListsIni, NegativeOrHugeCountsAreSafe) {
  PlcLists lists;
  EXPECT_TRUE(lists.Read(Write("[CH1_PLC_LIST]\nTOTAL_PLC=-5\n")));
  EXPECT_TRUE(lists.List(1).empty());
  // A count far beyond the keys ends at the first missing key.
  EXPECT_FALSE(lists.Read(Write("[CH1_PLC_LIST]\nTOTAL_PLC=2147483647\nPLC0=NX,1\nNX=nx.so\n")));
  EXPECT_TRUE(lists.List(1).empty());

  LanguageList languages;
  languages.Read(Write("[LANGUAGE]\nTOTAL_LANGUAGE=2147483647\nLANGUAGE0=English,E.CST,409\n"));
  ASSERT_EQ(languages.Entries().size(), 1u);
}

TEST_F(AppListsIni, NoFileGivesEmptyLists) {
  IniProfile missing(m_dir + "/no/PLC.INI");
  PlcLists lists;
  EXPECT_TRUE(lists.Read(missing));
  EXPECT_TRUE(lists.List(1).empty());
  EXPECT_TRUE(lists.List(2).empty());
  LanguageList languages;
  languages.Read(missing);
  EXPECT_TRUE(languages.Entries().empty());
  EXPECT_EQ(languages.IndexOfCode(0x0409), 0);
  EXPECT_EQ(languages.NameOf(0), "");
}

TEST_F(AppListsIni, LanguageEntries) {
  LanguageList languages;
  languages.Read(Write("[LANGUAGE]\n"
                       "TOTAL_LANGUAGE=6\n"
                       "LANGUAGE0=English,LANG_ENG.CST,0409\n"
                       "LANGUAGE1=Korean,LANG_KOR.CST\n"   // one comma: skipped
                       "LANGUAGE2=,LANG_X.CST,0411\n"      // a leading comma does not count
                       "LANGUAGE3=\n"
                       "LANGUAGE5=Korean,LANG_KOR.CST,412 ; trailing text\n"
                       "LANGUAGE6=German,LANG_GER.CST,0407\n"));  // beyond the total
  ASSERT_EQ(languages.Entries().size(), 2u);
  EXPECT_EQ(languages.Entries()[0].index, 0);
  EXPECT_EQ(languages.Entries()[1].index, 5);

  EXPECT_EQ(languages.Find(1), nullptr);
  EXPECT_EQ(languages.NameOf(1), "");
  EXPECT_EQ(languages.NameOf(5), "Korean");
  EXPECT_EQ(languages.ConstFileOf(5), "LANG_KOR.CST");
  EXPECT_EQ(languages.ConstFileOf(0), "LANG_ENG.CST");
  EXPECT_EQ(languages.Find(5)->code, 0x0412);  // reading stops at the blank

  EXPECT_EQ(languages.IndexOfCode(0x0412), 5);
  EXPECT_EQ(languages.IndexOfCode(0x0409), 0);
  EXPECT_EQ(languages.IndexOfCode(0x0407), 0);  // unknown: index 0

  languages.Clear();
  EXPECT_TRUE(languages.Entries().empty());
  EXPECT_EQ(languages.Find(0), nullptr);
}

TEST(AppListsLocale, LanguageIdFromLocale) {
  struct Case {
    const char* locale;
    uint16_t id;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", 0x0412}, {"en_US", 0x0409},  {"ja_JP", 0x0411},
      {"zh_CN", 0x0804},       {"zh_TW", 0x0404},  {"zh_TW.Big5", 0x0404},
      {"de_DE", 0x0407},       {"fr_FR", 0x040C},  {"es_ES", 0x0C0A},
      {"it_IT", 0x0410},       {"de_DE@euro", 0x0407}, {"ko", 0x0412},
      {"C", 0x0409},           {"POSIX", 0x0409},  {"C.UTF-8", 0x0409},
      {"xx_YY", 0x0409},       {"", 0x0409},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageIdFromLocale(c.locale), c.id) << c.locale;
}

// Sets the locale variables for one test and puts them back afterwards.
class AppListsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* v = getenv(name);
      m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : m_saved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(AppListsEnv, DefaultLanguagePrecedence) {
  EXPECT_EQ(DefaultLanguageId(), 0x0409);
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(DefaultLanguageId(), 0x0411);
  setenv("LC_MESSAGES", "de_DE", 1);
  EXPECT_EQ(DefaultLanguageId(), 0x0407);
  setenv("LC_ALL", "ko_KR.UTF-8", 1);
  EXPECT_EQ(DefaultLanguageId(), 0x0412);
  setenv("LC_ALL", "", 1);  // empty does not count
  EXPECT_EQ(DefaultLanguageId(), 0x0407);
}

}  // namespace
}  // namespace orx
