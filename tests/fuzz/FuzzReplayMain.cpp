// Runs one fuzz target's entry on files: each path is a file or a folder of
// files (a missing folder holds none). The entry aborts on a broken rule, so
// the input named last is the one that failed.
//
//   orx_fuzz_replay TARGET PATH...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orx_fuzz_replay TARGET PATH...\n");
    return 2;
  }
  const orx::fuzz::Entry entry = orx::fuzz::FindEntry(argv[1]);
  if (entry == nullptr) {
    std::fprintf(stderr, "orx_fuzz_replay: no fuzz target %s\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const fs::path path = argv[i];
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) {
      files.push_back(path);
    } else if (fs::is_directory(path, ec)) {
      std::vector<fs::path> inFolder;
      for (const auto& e : fs::directory_iterator(path, ec))
        if (e.is_regular_file() && e.path().filename() != "README.md") inFolder.push_back(e.path());
      std::sort(inFolder.begin(), inFolder.end());
      files.insert(files.end(), inFolder.begin(), inFolder.end());
    }
  }
  for (const fs::path& file : files) {
    std::fprintf(stderr, "replay %s %s\n", argv[1], file.c_str());
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    entry(bytes.data(), bytes.size());
  }
  std::printf("%s: %zu inputs replayed\n", argv[1], files.size());
  return 0;
}
