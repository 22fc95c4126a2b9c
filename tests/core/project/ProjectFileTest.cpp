// The container refuses every damaged header with the documented message, and
// never reads an area past its buffer whatever its own length says.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "base/ByteOrder.h"
#include "base/Checksum.h"
#include "project/ProjectFile.h"

namespace orx {
namespace {

// A small valid file: minimal areas with correct prefixes.
std::vector<uint8_t> ValidFile() {
  AreaBuffers b;
  const uint32_t used[4] = {352, 10, 10, 10};
  for (int i = 0; i < kAreaCount; ++i) {
    if (i != kAreaGlobal) StoreBE16(b.area[i].data() + 6, 0x0100);
    b.used[i] = used[i];
    StoreAreaPrefix(b.area[i], used[i]);
  }
  return BuildProjectBytes(b);
}

TEST(ProjectFile, HeaderLayout) {
  auto file = ValidFile();
  ASSERT_EQ(file.size(), 122u + 352 + 10 + 10 + 10);
  EXPECT_EQ(0, std::memcmp(file.data(), "ORXE", 4));
  EXPECT_EQ(LoadLE16(&file[4]), 0x0100);
  EXPECT_EQ(LoadLE32(&file[6]), file.size());
  EXPECT_EQ(0, std::memcmp(&file[10], "Norvik Control Instruments Ltd.", 31));
  for (size_t i = 41; i < 70; ++i) EXPECT_EQ(file[i], 0) << i;
  for (size_t i = 70; i < 74; ++i) EXPECT_EQ(file[i], 0);
  for (size_t i = 106; i < 122; ++i) EXPECT_EQ(file[i], 0);
  // Offsets follow the file order global, string, image, screen.
  EXPECT_EQ(LoadLE32(&file[74]), 122u);
  EXPECT_EQ(LoadLE32(&file[82]), 122u + 352);
  EXPECT_EQ(LoadLE32(&file[90]), 122u + 362);
  EXPECT_EQ(LoadLE32(&file[98]), 122u + 372);
  EXPECT_EQ(LoadLE32(&file[102]), 10u);
  EXPECT_TRUE(CheckProjectBytes(file).ok());
}

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> apply;
  FileCheck::Status expected;
};

TEST(ProjectFile, RefusesDamagedFiles) {
  const Damage cases[] = {
      {"shorter than the header", [](auto& f) { f.resize(121); }, FileCheck::kTooShort},
      {"one byte appended", [](auto& f) { f.push_back(0); }, FileCheck::kCannotRead},
      {"wrong magic", [](auto& f) { f[0] = 'X'; }, FileCheck::kCannotRead},
      {"non-zero maker padding", [](auto& f) { f[69] = 1; }, FileCheck::kCannotRead},
      {"maker text differs", [](auto& f) { f[10] = 'n'; }, FileCheck::kCannotRead},
      {"newer version", [](auto& f) { StoreLE16(&f[4], 0x0101); }, FileCheck::kNewerVersion},
      {"area offset at the file end", [](auto& f) { StoreLE32(&f[90], static_cast<uint32_t>(f.size())); },
       FileCheck::kCannotRead},
      {"lengths pass the file", [](auto& f) { StoreLE32(&f[78], 0xFFFFFFF0u); }, FileCheck::kCannotRead},
      {"lengths fall short", [](auto& f) { StoreLE32(&f[102], 9); }, FileCheck::kCannotRead},
      {"area length differs from header",
       [](auto& f) {
         // Move one byte from the string area to the image area in the
         // header only: the sums still match the file.
         StoreLE32(&f[86], 9);
         StoreLE32(&f[94], 11);
       },
       FileCheck::kCannotRead},
      {"area own length beyond capacity",
       [](auto& f) {
         // The global area claims 0x5000 bytes, and the header agrees.
         StoreBE32(&f[122], 0x5000);
         StoreLE32(&f[78], 0x5000);
         f.resize(122 + 0x5000 + 30, 0);
         StoreLE32(&f[6], static_cast<uint32_t>(f.size()));
       },
       FileCheck::kCannotRead},
      {"area own length below its prefix", [](auto& f) { StoreBE32(&f[122 + 352], 3); }, FileCheck::kCannotRead},
  };
  for (const Damage& d : cases) {
    auto file = ValidFile();
    d.apply(file);
    FileCheck c = CheckProjectBytes(file);
    EXPECT_EQ(c.status, d.expected) << d.what << ": " << c.reason;
    AreaBuffers b;
    b.used[0] = 77;
    EXPECT_FALSE(ReadProjectBytes(file, b).ok()) << d.what;
    EXPECT_EQ(b.used[0], 77u) << "buffers must be untouched after a refusal: " << d.what;
  }
}

TEST(ProjectFile, VersionsUpToCurrentOpen) {
  for (uint16_t v : {0x0000, 0x00FF, 0x0100}) {
    auto file = ValidFile();
    StoreLE16(&file[4], v);
    EXPECT_TRUE(CheckProjectBytes(file).ok()) << v;
  }
}

TEST(ProjectFile, Messages) {
  auto file = ValidFile();
  StoreLE16(&file[4], 0x0203);
  FileCheck c = CheckProjectBytes(file);
  EXPECT_EQ(c.Message(),
            "Cannot read this file.\nThis file can be read on program over version[2.3]. Please check.");
  file[0] = 'Z';
  EXPECT_EQ(CheckProjectBytes(file).Message(),
            "Cannot read this file.\nPlease check if the file is compatible with this program.");
}

TEST(ProjectFile, ReadFillsBuffersFromAreaPrefixes) {
  auto file = ValidFile();
  file[122 + 352 + 9] = 0;  // content byte of the string area
  AreaBuffers b;
  b.area[kAreaScreen][500] = 0xAA;  // stale content must be cleared
  ASSERT_TRUE(ReadProjectBytes(file, b).ok());
  EXPECT_EQ(b.used[kAreaGlobal], 352u);
  EXPECT_EQ(b.used[kAreaScreen], 10u);
  EXPECT_EQ(b.area[kAreaScreen][500], 0);
  EXPECT_EQ(BuildProjectBytes(b), file);
}

TEST(ProjectFile, MissingFileIsRefused) {
  const FileCheck check = ValidateProjectFile("/nonexistent/dir/x.oep");
  EXPECT_EQ(check.status, FileCheck::kCannotOpen);
  EXPECT_EQ(check.MessageFor("/nonexistent/dir/x.oep"),
            "cannot open the file[/nonexistent/dir/x.oep]\n" + check.reason);
  EXPECT_FALSE(check.reason.empty());
}

// Every refusal names its file; a file shorter than the header is as
// damaged as any other and says so.
TEST(ProjectFile, RefusalsNameTheFile) {
  const std::string damaged = "Cannot read this file.\nPlease check if the file is compatible with this program.";
  auto shortFile = ValidFile();
  shortFile.resize(50);
  EXPECT_EQ(CheckProjectBytes(shortFile).MessageFor("/p/short.oep"), damaged + "\n\n/p/short.oep");
  auto wrongMagic = ValidFile();
  wrongMagic[0] = 'Z';
  EXPECT_EQ(CheckProjectBytes(wrongMagic).MessageFor("/p/a.oep"), damaged + "\n\n/p/a.oep");
  EXPECT_EQ(CheckProjectBytes(wrongMagic).MessageFor(""), damaged);
  EXPECT_EQ(CheckProjectBytes(ValidFile()).MessageFor("/p/a.oep"), "");
}

TEST(ProjectFile, FailedWriteKeepsOldFile) {
  char dir[] = "/tmp/orx-pf-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/p.oep";
  auto file = ValidFile();
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(path, file, &error)) << error;
  // Writing into a folder that does not exist fails and reports why.
  EXPECT_FALSE(WriteFileAtomically(std::string(dir) + "/missing/p.oep", file, &error));
  EXPECT_FALSE(error.empty());
  // A read-only folder: the old file stays whole (root ignores permissions,
  // so only check when the write really fails).
  ::chmod(dir, 0500);
  std::vector<uint8_t> other(10, 1);
  if (!WriteFileAtomically(path, other, &error)) {
    EXPECT_TRUE(ValidateProjectFile(path).ok());
  }
  ::chmod(dir, 0700);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace orx
