// The link trace: daily file names, entries with and without time stamps, the
// hex dump layout, and the APP.INI keys that switch it on and place it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/IniProfile.h"
#include "comm/TraceLog.h"

namespace orx {
namespace {

namespace fs = std::filesystem;

// std::tm counts years from 1900 and months from 0, so 2004-06-01 becomes tm_year 104 and tm_mon
// 5. Every other field stays zero.
std::tm LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return t;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  // If the file is missing, nothing is inserted and the result is an empty string.
  ss << in.rdbuf();
  return ss.str();
}

class CommTrace : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/orx-trace-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so `dir` then holds the created directory's path.
    // TearDown removes it with all its contents.
    ASSERT_NE(::mkdtemp(dir), nullptr);
    m_dir = dir;
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
};

TEST_F(CommTrace, DumpLayoutBreaksEveryTwentyBytes) {
  std::vector<uint8_t> bytes(45);
  // 45 bytes from A0 to CC.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xA0 + i);
  const std::string dump = TraceLog::FormatDump(false, bytes.data(), bytes.size());

  const std::string header =
      "\n" + std::string(21, '=') + "<< Receive Data >>" + std::string(41, '=');
  ASSERT_EQ(dump.substr(0, header.size()), header);
  // Offsets count bytes in decimal: the second line starts at byte 20 (B4 = A0 + 20) and the third
  // at byte 40 (C8). The last line holds the 5 leftover bytes, and a blank line closes the dump.
  EXPECT_NE(dump.find("\nOFFSET 0000: A0 A1 "), std::string::npos);
  EXPECT_NE(dump.find("B3 \nOFFSET 0020: B4 "), std::string::npos);
  EXPECT_NE(dump.find("C7 \nOFFSET 0040: C8 C9 CA CB CC \n\n"), std::string::npos);
  size_t lines = 0;
  for (size_t at = dump.find("OFFSET"); at != std::string::npos; at = dump.find("OFFSET", at + 1))
    ++lines;
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(dump.substr(dump.size() - 2), "\n\n");

  // With zero bytes, a send dump is just its header between blank lines, with no OFFSET line.
  const std::string send = TraceLog::FormatDump(true, bytes.data(), 0);
  EXPECT_EQ(send, "\n\n" + std::string(23, '=') + "<< Send Data >>" + std::string(39, '=') +
                      "\n\n");
}

TEST_F(CommTrace, EntriesGoToTheFileOfTheirDay) {
  TraceLog log;
  log.SetEnabled(true);
  log.SetPrefix((m_dir / "LOG").string());
  std::tm now = LocalTime(2004, 6, 1, 23, 59, 58);
  // The lambda captures `now` by reference, so reassigning it moves the log's clock. The last
  // entry, one second after midnight, lands in the next day's file.
  log.SetClock([&] { return now; });

  // A true first argument adds the "[date time] " stamp, and false writes the text bare. %04d
  // turns 12 into 0012.
  log.WriteF(true, "!! Send Success [%04d]Bytes\n", 12);
  const uint8_t frame[] = {0x05, 0x0F};
  log.DumpSend(frame, sizeof frame);
  log.Write(false, "\n\n*********** Send/Receive Start Main=[a1] Sub=[0f]\n");
  now = LocalTime(2004, 6, 2, 0, 0, 1);
  log.WriteF(true, "Port OpenError\n");

  EXPECT_EQ(ReadFile(m_dir / "LOG_2004-06-01.txt"),
            "[2004-06-01 23:59:58] !! Send Success [0012]Bytes\n" +
                TraceLog::FormatDump(true, frame, sizeof frame) +
                "\n\n*********** Send/Receive Start Main=[a1] Sub=[0f]\n");
  EXPECT_EQ(ReadFile(m_dir / "LOG_2004-06-02.txt"), "[2004-06-02 00:00:01] Port OpenError\n");
}

TEST_F(CommTrace, LongEntryIsCutAndUnwritableFileIsDropped) {
  TraceLog log;
  log.SetEnabled(true);
  log.SetPrefix((m_dir / "LOG").string());
  log.SetClock([] { return LocalTime(2010, 1, 2, 3, 4, 5); });
  log.WriteF(true, "%s", std::string(5000, 'x').c_str());
  // The file size, time stamp included, is exactly kMaxEntryBytes although 5000 characters were
  // asked for.
  EXPECT_EQ(ReadFile(m_dir / "LOG_2010-01-02.txt").size(), TraceLog::kMaxEntryBytes);

  log.SetPrefix((m_dir / "missing-folder" / "LOG").string());
  // The folder does not exist, so the entry is dropped quietly and no folder is made for it.
  log.Write(true, "lost\n");  // must not throw or create anything
  EXPECT_FALSE(fs::exists(m_dir / "missing-folder"));
}

TEST_F(CommTrace, IniKeysSwitchAndPlaceTheLog) {
  struct Case {
    const char* ini;
    bool enabled;
    std::string prefix;
  };
  const std::string d = m_dir.string();
  // Rules shown: no key, or an empty LOG_FILE, gives base/LOG. A drive path keeps only its folders
  // under the base, with backslashes turned into slashes. A relative path goes under the base, and
  // an absolute POSIX path is kept as it is.
  const Case cases[] = {
      {"", false, d + "/LOG"},
      {"[LOG]\nLOG_ENABLE=0\n", false, d + "/LOG"},
      {"[LOG]\nLOG_ENABLE=1\n", true, d + "/LOG"},
      {"[LOG]\nLOG_ENABLE=1\nLOG_FILE=D:\\trace\\link\n", true, d + "/trace/link"},
      {"[LOG]\nLOG_ENABLE=1\nLOG_FILE=logs\\panel\n", true, d + "/logs/panel"},
      {"[LOG]\nLOG_ENABLE=1\nLOG_FILE=/var/tmp/orx\n", true, "/var/tmp/orx"},
      {"[LOG]\nLOG_ENABLE=1\nLOG_FILE=\n", true, d + "/LOG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    const fs::path ini = m_dir / "APP.INI";
    std::ofstream(ini) << c.ini;
    TraceLog log;
    log.Configure(IniProfile(ini.string()), d);
    EXPECT_EQ(log.Enabled(), c.enabled);
    EXPECT_EQ(log.Prefix(), c.prefix);
  }
}

TEST_F(CommTrace, DisabledLogCreatesNoFile) {
  // SetEnabled is never called, so the log stays off: neither writes nor dumps create a file.
  TraceLog log;
  log.SetPrefix((m_dir / "LOG").string());
  log.SetClock([] { return LocalTime(2004, 6, 1, 0, 0, 0); });
  log.WriteF(true, "Port OpenError\n");
  const uint8_t b = 0x06;
  log.DumpReceive(&b, 1);
  EXPECT_TRUE(fs::is_empty(m_dir));
}

}  // namespace
}  // namespace orx
