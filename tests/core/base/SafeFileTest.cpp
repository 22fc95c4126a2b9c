// The one routine every output goes through, and the one every whole-file
// input goes through. Invariants: a write either puts the complete new
// content in place or leaves the old file byte for byte as it was, with no
// temporary file left behind and the reason told; nothing that is not a
// regular file is ever replaced (a symbolic link is followed and kept);
// reads refuse anything but a regular file without blocking.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "ScratchDir.h"
#include "base/SafeFile.h"

namespace orx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// The names in a folder, so a test can see that no temporary file was left.
std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A file size limit for this process, as a full disk would cut a write
// short: the kernel refuses to grow any file past it (EFBIG) once SIGXFSZ is
// ignored. Unlike a small mounted file system it needs no privileges, and
// unlike an injected writer it runs the real write, sync and close calls.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    struct rlimit limit = m_old;
    limit.rlim_cur = bytes;
    m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  bool ok() const { return m_ok; }

 private:
  struct rlimit m_old {};
  void (*m_oldHandler)(int) = nullptr;
  bool m_ok = false;
};

TEST(SafeFileWrite, CreatesAndReplacesWithTheWholeContent) {
  ScratchDir dir;
  const std::string path = dir.File("out.bin");
  std::string error;
  ASSERT_TRUE(WriteFileSafely(path, std::string_view("first"), &error)) << error;
  EXPECT_EQ(ReadFile(path), "first");
  const std::string big(300000, 'x');  // several write calls
  ASSERT_TRUE(WriteFileSafely(path, big, &error)) << error;
  EXPECT_EQ(ReadFile(path), big);
  ASSERT_TRUE(WriteFileSafely(path, std::string_view(), &error)) << error;
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"out.bin"});
}

TEST(SafeFileWrite, KeepsThePermissionsOfTheReplacedFile) {
  ScratchDir dir;
  const std::string path = dir.File("kept.ini");
  WriteFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileSafely(path, std::string_view("new"), nullptr));
  EXPECT_EQ(ModeOf(path) & 07777, 0640u);
  EXPECT_EQ(ReadFile(path), "new");
}

TEST(SafeFileWrite, FollowsSymbolicLinksAndKeepsThem) {
  ScratchDir dir;
  fs::create_directory(dir.File("real"));
  WriteFile(dir.File("real/target.oep"), "old");
  // A relative link, and a link to that link.
  fs::create_symlink("real/target.oep", dir.File("link.oep"));
  fs::create_symlink(dir.File("link.oep"), dir.File("link2.oep"));
  std::string error;
  ASSERT_TRUE(WriteFileSafely(dir.File("link2.oep"), std::string_view("new"), &error)) << error;
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("link.oep"))));
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("link2.oep"))));
  EXPECT_EQ(ReadFile(dir.File("real/target.oep")), "new");
  // A link to a file not made yet makes it.
  fs::create_symlink("real/later.oep", dir.File("dangling.oep"));
  ASSERT_TRUE(WriteFileSafely(dir.File("dangling.oep"), std::string_view("made"), &error)) << error;
  EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("dangling.oep"))));
  EXPECT_EQ(ReadFile(dir.File("real/later.oep")), "made");
  // A loop of links is refused.
  fs::create_symlink("loop-b", dir.File("loop-a"));
  fs::create_symlink("loop-a", dir.File("loop-b"));
  EXPECT_FALSE(WriteFileSafely(dir.File("loop-a"), std::string_view("x"), &error));
  EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
}

// Whatever sits at the name that is not a regular file stays exactly what it
// was: `orx-cli resave P /dev/null` must not replace the system's /dev/null.
TEST(SafeFileWrite, RefusesEverythingButARegularFile) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.File("folder"));
  fs::create_symlink("pipe", dir.File("link-to-pipe"));
  struct Case {
    std::string name;
    std::string reason;
  };
  std::vector<Case> cases = {{"pipe", "FIFO"}, {"folder", "folder"}, {"link-to-pipe", "FIFO"}};
  // A device node of our own (the same numbers as /dev/null), so that even a
  // broken check could only replace the test's node. Making one needs root.
  if (::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
    cases.push_back({"null", "device"});
  const std::vector<std::string> before = Listing(dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const mode_t type = ModeOf(dir.File(c.name)) & S_IFMT;
    std::string error;
    EXPECT_FALSE(WriteFileSafely(dir.File(c.name), std::string_view("data"), &error));
    EXPECT_NE(error.find(dir.File(c.name)), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(ModeOf(dir.File(c.name)) & S_IFMT, type);
  }
  EXPECT_EQ(Listing(dir.Path()), before);
}

TEST(SafeFileWrite, AFullDiskLeavesTheOldFileAsItWas) {
  ScratchDir dir;
  const std::string path = dir.File("picture.png");
  const std::string old = "the old picture";
  WriteFile(path, old);
  const std::string big(64 * 1024, 'n');
  std::string error;
  bool written = true;
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.ok());
    written = WriteFileSafely(path, big, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
  EXPECT_NE(error.find("too large"), std::string::npos) << error;  // EFBIG's text
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"picture.png"});
  // A content within the limit still goes through.
  {
    FileSizeLimit limit(4096);
    written = WriteFileSafely(path, std::string_view("small"), &error);
  }
  EXPECT_TRUE(written) << error;
  EXPECT_EQ(ReadFile(path), "small");
}

TEST(SafeFileWrite, AMissingFolderIsReported) {
  ScratchDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileSafely(dir.File("no-such/out.oep"), std::string_view("x"), &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileSafely("", std::string_view("x"), &error));
  EXPECT_FALSE(error.empty());
}

TEST(SafeFileRead, NamesTheReasonForEachKindOfPath) {
  ScratchDir dir;
  WriteFile(dir.File("ok.txt"), "12345");
  WriteFile(dir.File("big.txt"), std::string(100, 'b'));
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  fs::create_directory(dir.File("folder"));
  WriteFile(dir.File("plain"), "x");
  struct Case {
    std::string path;
    bool ok;
    std::string reason;
    bool tooLarge;
  };
  std::vector<Case> cases = {
      {dir.File("ok.txt"), true, "", false},
      {dir.File("missing.txt"), false, "does not exist", false},
      {dir.File("folder"), false, "folder", false},
      {dir.File("pipe"), false, "FIFO", false},
      {"/dev/zero", false, "device", false},
      {dir.File("plain/below"), false, "not a folder", false},
      {dir.File("big.txt"), false, "larger than 50 bytes", true},
      {"", false, "no file name", false},
  };
  // Root reads every file whatever its permissions.
  if (::geteuid() != 0) {
    WriteFile(dir.File("locked.txt"), "secret");
    ::chmod(dir.File("locked.txt").c_str(), 0);
    cases.push_back({dir.File("locked.txt"), false, "permission denied", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "stale";
    std::string reason;
    bool tooLarge = !c.tooLarge;
    EXPECT_EQ(ReadRegularFile(c.path, 50, &text, &reason, &tooLarge), c.ok);
    EXPECT_EQ(tooLarge, c.tooLarge);
    if (c.ok) {
      EXPECT_EQ(text, "12345");
    } else {
      EXPECT_EQ(text, "");
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
      std::string checked;
      if (!c.tooLarge) {
        EXPECT_FALSE(CheckRegularFile(c.path, &checked));
        EXPECT_EQ(checked.empty(), c.reason == "permission denied");  // stat needs no read permission
      }
    }
  }
}

TEST(SafeFileRead, HeadReadsAtMostTheCount) {
  ScratchDir dir;
  WriteFile(dir.File("driver.drv"), "0123456789");
  std::vector<uint8_t> head;
  ASSERT_TRUE(ReadRegularFileHead(dir.File("driver.drv"), 4, &head, nullptr));
  EXPECT_EQ(std::string(head.begin(), head.end()), "0123");
  ASSERT_TRUE(ReadRegularFileHead(dir.File("driver.drv"), 30, &head, nullptr));
  EXPECT_EQ(head.size(), 10u);
  std::string reason;
  EXPECT_FALSE(ReadRegularFileHead(dir.Path(), 4, &head, &reason));
  EXPECT_NE(reason.find("folder"), std::string::npos);
}

TEST(SafeFileAppend, GrowsARegularFileAndRefusesTheRest) {
  ScratchDir dir;
  const std::string log = dir.File("LOG_2024-01-01.txt");
  for (const char* entry : {"one\n", "two\n"}) {
    std::string reason;
    const int fd = OpenForAppend(log, &reason);
    ASSERT_GE(fd, 0) << reason;
    EXPECT_TRUE(WriteAll(fd, entry, std::strlen(entry), &reason)) << reason;
    ::close(fd);
  }
  EXPECT_EQ(ReadFile(log), "one\ntwo\n");
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  for (const std::string& path : {dir.File("pipe"), dir.Path()}) {
    std::string reason;
    EXPECT_EQ(OpenForAppend(path, &reason), -1) << path;
    EXPECT_FALSE(reason.empty());
  }
}

}  // namespace
}  // namespace orx
