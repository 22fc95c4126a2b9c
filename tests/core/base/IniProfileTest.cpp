// IniProfile: the settings files are shared with people who edit them by
// hand, so reading must follow the Windows profile rules (names without case,
// trimmed values, comments, first duplicate wins) and writing one key must
// leave every other byte of the file alone.
#include "base/IniProfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "ScratchDir.h"

namespace orx {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

constexpr char kSample[] =
    "; installation settings\r\n"
    "[DIR_INFO]\r\n"
    "IMAGES_DIR = \\images\\ \r\n"
    "CONNECT_DIR=\r\n"
    "  # a comment that looks like a key\r\n"
    "#Hidden=1\r\n"
    ";Port=9\r\n"
    "\r\n"
    "[ comm_setup ]\r\n"
    "Port=3\r\n"
    "port=7\r\n"
    "Name=\"  quoted  \"\r\n"
    "Half=\"open\r\n"
    "Inner=a \"b\" c\r\n"
    "Eq=a=b\r\n"
    "\tTabbed\t=\tvalue\t\r\n"
    "[LOG]\r\n"
    "LOG_FILE=C:\\LOG\r\n";

struct StringCase {
  const char* section;
  const char* key;
  const char* expected;
};

TEST(BaseIniProfile, ReadsValuesTheWindowsWay) {
  ScratchDir dir;
  WriteFile(dir.File("APP.INI"), kSample);
  const IniProfile ini(dir.File("APP.INI"));
  const StringCase cases[] = {
      {"DIR_INFO", "IMAGES_DIR", "\\images\\"},
      {"dir_info", "images_dir", "\\images\\"},  // names compare without case
      {"DIR_INFO", "CONNECT_DIR", ""},
      {"comm_setup", "Port", "3"},   // blanks inside the brackets are not part of the name
      {"COMM_SETUP", "PORT", "3"},   // the first of two spellings wins
      {"comm_setup", "Name", "  quoted  "},
      {"comm_setup", "Half", "\"open"},  // only a matching pair of quotes goes
      {"comm_setup", "Inner", "a \"b\" c"},
      {"comm_setup", "Eq", "a=b"},
      {"comm_setup", "Tabbed", "value"},
      {"LOG", "LOG_FILE", "C:\\LOG"},  // the last line of the file, CRLF-terminated
  };
  for (const StringCase& c : cases) {
    EXPECT_EQ(ini.GetString(c.section, c.key, "<missing>", 256), c.expected) << c.section << "/" << c.key;
    EXPECT_TRUE(ini.HasKey(c.section, c.key)) << c.section << "/" << c.key;
  }
  // Comments are not keys, and keys do not leak into other sections.
  const StringCase missing[] = {
      {"DIR_INFO", "Hidden", nullptr}, {"DIR_INFO", "#Hidden", nullptr}, {"DIR_INFO", "Port", nullptr},
      {"LOG", "Port", nullptr},        {"NoSuchSection", "Port", nullptr}, {"comm_setup", "Missing", nullptr},
  };
  for (const StringCase& c : missing) {
    EXPECT_EQ(ini.GetString(c.section, c.key, "dflt", 256), "dflt") << c.section << "/" << c.key;
    EXPECT_FALSE(ini.HasKey(c.section, c.key)) << c.section << "/" << c.key;
    EXPECT_EQ(ini.GetInt(c.section, c.key, -5), -5);
  }
}

TEST(BaseIniProfile, MissingFileGivesDefaults) {
  ScratchDir dir;
  const IniProfile ini(dir.File("NONE.INI"));
  EXPECT_EQ(ini.GetInt("comm_setup", "BaudRate", 115200), 115200);
  EXPECT_EQ(ini.GetString("LOG", "LOG_FILE", "C:\\LOG", 100), "C:\\LOG");
  EXPECT_FALSE(ini.HasKey("LOG", "LOG_FILE"));
}

TEST(BaseIniProfile, StringLimitIsABufferSize) {
  ScratchDir dir;
  WriteFile(dir.File("a.ini"), "[S]\nk=abcdef\n");
  const IniProfile ini(dir.File("a.ini"));
  const struct {
    size_t limit;
    const char* value;
    const char* fromDefault;
  } cases[] = {
      {0, "", ""}, {1, "", ""}, {2, "a", "x"}, {4, "abc", "xyz"}, {7, "abcdef", "xyzw"}, {100, "abcdef", "xyzw"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.GetString("S", "k", "xyzw", c.limit), c.value) << c.limit;
    EXPECT_EQ(ini.GetString("S", "other", "xyzw", c.limit), c.fromDefault) << c.limit;
  }
}

TEST(BaseIniProfile, IntegerReaderTable) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"12", 12},         {"  -7", -7},          {"+5", 5},           {"0x1F", 31},
      {"0X1f", 31},       {"-0x10", -16},        {"12abc", 12},       {"3.9", 3},
      {"0010", 10},       {"\"42\"", 42},        {"0x", 0},           {"0xZ", 0},
      {"4294967295", -1}, {"4294967296", 0},     {"2147483648", INT32_MIN},
      {"99999999999", 1215752191},               {"0xFFFFFFFF", -1},  {"0x100000001", 1},
      {"abc", 999},       {"", 999},             {"-", 999},          {"+x", 999},
      {"- 5", 999},       {"x12", 999},
  };
  ScratchDir dir;
  std::string text = "[Numbers]\n";
  for (size_t i = 0; i < std::size(cases); ++i) text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
  WriteFile(dir.File("n.ini"), text);
  const IniProfile ini(dir.File("n.ini"));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini.GetInt("numbers", "K" + std::to_string(i), 999), cases[i].expected) << '"' << cases[i].text << '"';
}

TEST(BaseIniProfile, WriteReplacesOnlyTheValue) {
  ScratchDir dir;
  const std::string path = dir.File("APP.INI");
  WriteFile(path, kSample);
  const IniProfile ini(path);
  // Names match without case; the key keeps its own spelling and the blanks
  // around '=' stay as the user wrote them.
  ASSERT_TRUE(ini.WriteString("Dir_Info", "images_dir", "\\pictures\\"));
  std::string expected = kSample;
  expected.replace(expected.find("\\images\\ "), 9, "\\pictures\\");
  EXPECT_EQ(ReadFile(path), expected);
  // The first of two duplicate keys is the one read, so it is the one written.
  ASSERT_TRUE(ini.WriteString("comm_setup", "PORT", "5"));
  expected.replace(expected.find("Port=3"), 6, "Port=5");
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(ini.GetInt("comm_setup", "port", 0), 5);
  // Writing the value that is already there changes nothing.
  ASSERT_TRUE(ini.WriteString("LOG", "LOG_FILE", "C:\\LOG"));
  EXPECT_EQ(ReadFile(path), expected);
}

TEST(BaseIniProfile, WriteAddsKeyAtTheEndOfItsSection) {
  ScratchDir dir;
  const std::string path = dir.File("a.ini");
  WriteFile(path,
            "[A]\n"
            "one=1\n"
            "\n"
            "; about B\n"
            "[B]\n"
            "x=1\n"
            "[a]\n"
            "late=2\n");
  const IniProfile ini(path);
  ASSERT_TRUE(ini.WriteString("a", "two", "2"));
  EXPECT_EQ(ReadFile(path),
            "[A]\n"
            "one=1\n"
            "two=2\n"
            "\n"
            "; about B\n"
            "[B]\n"
            "x=1\n"
            "[a]\n"
            "late=2\n");
  // A key in the repeated section is still found and replaced in place.
  ASSERT_TRUE(ini.WriteString("A", "late", "3"));
  EXPECT_EQ(ini.GetString("A", "late", "", 10), "3");
  EXPECT_EQ(ini.GetString("A", "two", "", 10), "2");
}

TEST(BaseIniProfile, WriteAddsSectionsAndFiles) {
  ScratchDir dir;
  const struct {
    const char* before;  // nullptr: no file yet
    const char* section;
    const char* after;
  } cases[] = {
      {nullptr, "AutoSave", "[AutoSave]\nInterval=10\n"},
      {"", "AutoSave", "[AutoSave]\nInterval=10\n"},
      {"[LOG]\nTIMEOUT=3000", "AutoSave", "[LOG]\nTIMEOUT=3000\n[AutoSave]\nInterval=10\n"},
      {"[LOG]\r\nTIMEOUT=3000\r\n", "AutoSave", "[LOG]\r\nTIMEOUT=3000\r\n[AutoSave]\r\nInterval=10\r\n"},
      // An empty section at the end of an unterminated file.
      {"[AutoSave]", "autosave", "[AutoSave]\nInterval=10\n"},
      {"\xEF\xBB\xBF[AutoSave]\r\n", "AutoSave", "\xEF\xBB\xBF[AutoSave]\r\nInterval=10\r\n"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("case.ini");
    std::filesystem::remove(path);
    if (c.before != nullptr) WriteFile(path, c.before);
    ASSERT_TRUE(IniProfile(path).WriteString(c.section, "Interval", "10"));
    EXPECT_EQ(ReadFile(path), c.after) << (c.before ? c.before : "(no file)");
    EXPECT_EQ(IniProfile(path).GetInt("AUTOSAVE", "interval", 0), 10);
  }
  // The temporary file is gone after the rename.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST(BaseIniProfile, RefusedWritesLeaveTheFileAlone) {
  ScratchDir dir;
  const std::string path = dir.File("a.ini");
  const std::string original = "[S]\nk=1\n";
  WriteFile(path, original);
  const IniProfile ini(path);
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"S", "k", "1\n[Other]\nx=2"},  // a value must not inject lines
      {"S", "k", "1\r"},
      {"S\n", "k", "1"},
      {"S]x", "k", "1"},
      {"S", "", "1"},
      {"S", "a=b", "1"},
      {"S", ";k", "1"},
      {"S", " k", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
    EXPECT_EQ(ReadFile(path), original);
  }
  EXPECT_FALSE(IniProfile(dir.File("no/such/folder/a.ini")).WriteString("S", "k", "1"));
  EXPECT_FALSE(IniProfile(dir.Path()).WriteString("S", "k", "1"));  // a folder is not a profile
}

TEST(BaseIniProfile, WriteThroughASymbolicLinkKeepsTheLink) {
  ScratchDir dir;
  WriteFile(dir.File("real.ini"), "[S]\nk=1\n");
  std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
  ASSERT_TRUE(IniProfile(dir.File("link.ini")).WriteString("S", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
  EXPECT_EQ(ReadFile(dir.File("real.ini")), "[S]\nk=2\n");
}

}  // namespace
}  // namespace orx

namespace orx {
namespace {

using test::ScratchDir;
using test::WriteFile;

// Sets a file's modification time `secondsAgo` seconds back.
void AgeFile(const std::string& path, int secondsAgo) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  struct timespec times[2] = {now, now};
  times[1].tv_sec -= secondsAgo;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(IniProfileReads, AFileIsReadOnceWhileItStaysTheSame) {
  ScratchDir dir;
  const std::string path = dir.File("APP.INI");
  WriteFile(path, "[comm_setup]\nPort=3\nBaud=9600\n");
  AgeFile(path, 60);
  const IniProfile ini(path);
  const unsigned long long before = IniProfile::FileReads();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ini.GetInt("comm_setup", "Port", 0), 3);
    EXPECT_EQ(ini.GetString("COMM_SETUP", "baud", "", 16), "9600");
    EXPECT_TRUE(ini.HasKey("comm_setup", "Port"));
  }
  EXPECT_EQ(IniProfile::FileReads() - before, 1u);

  // Changed by hand on disk, same size: a new modification time tells.
  WriteFile(path, "[comm_setup]\nPort=4\nBaud=9600\n");
  AgeFile(path, 30);
  EXPECT_EQ(ini.GetInt("comm_setup", "Port", 0), 4);
  // A write through the class is seen at once.
  ASSERT_TRUE(ini.WriteString("comm_setup", "Port", "5"));
  EXPECT_EQ(ini.GetInt("comm_setup", "Port", 0), 5);
  // A file that was modified just now is read every time: its time stamp
  // may not tell two writes in one tick apart.
  WriteFile(path, "[comm_setup]\nPort=6\n");
  EXPECT_EQ(ini.GetInt("comm_setup", "Port", 0), 6);
  WriteFile(path, "[comm_setup]\nPort=7\n");
  EXPECT_EQ(ini.GetInt("comm_setup", "Port", 0), 7);
}

}  // namespace
}  // namespace orx
