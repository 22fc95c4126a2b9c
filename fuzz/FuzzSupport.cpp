#include "FuzzSupport.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>


namespace orx::fuzz {

namespace {

// libFuzzer keeps pointers to the coverage counters of every instrumented
// library it has seen; a driver library that is unloaded and loaded again
// at another address would leave them dangling. Each driver is therefore
// opened once here and never unloaded: the editor's own loads then only
// raise its reference count.
void PinDriverLibraries(const std::string& protocolDir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(protocolDir, ec)) {
    if (entry.path().extension() != ".so") continue;
    if (!dlopen(entry.path().c_str(), RTLD_NOW | RTLD_NODELETE))
      std::fprintf(stderr, "fuzz: cannot load %s: %s\n", entry.path().c_str(), dlerror());
  }
}

std::string* g_scratch = nullptr;

void RemoveScratch() {
  if (!g_scratch) return;
  std::error_code ec;
  std::filesystem::remove_all(*g_scratch, ec);
}

}  // namespace

FuzzWorld& World() {
  // Never destroyed: inputs run until the process ends, and a driver library
  // must outlive every slot that holds it.
  static FuzzWorld* world = [] {
    auto* w = new FuzzWorld();
    if (!w->app.Startup(w->host)) Fail("the application did not start");
    PinDriverLibraries(w->app.ProtocolFolder());
    return w;
  }();
  return *world;
}

NxSlots::NxSlots() {
  const std::string dir = World().app.ProtocolFolder();
  std::string error;
  if (!ch1.Load(dir + "nx_series.so", &error)) Fail("the NX series driver loads", error);
  if (!ch2.Load(dir + "nx_links.so", &error)) Fail("the NX Link-S driver loads", error);
  ch1.SetTypeCode(0x0101);
  ch2.SetTypeCode(0x0102);
}

NxSlots& TheNxSlots() {
  static NxSlots* slots = new NxSlots();
  return *slots;
}

const std::vector<uint8_t>& SampleProjectBytes() {
  static const std::vector<uint8_t>* bytes = [] {
    std::ifstream in(World().app.ProgramDirectory() + "/samples/Sample.OEP", std::ios::binary);
    auto* b = new std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    if (b->empty()) Fail("the sample project is not beside the program");
    return b;
  }();
  return *bytes;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz: broken rule: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stderr);
  std::abort();
}

const std::string& ScratchDir() {
  if (!g_scratch) {
    // Entries write a file per input; memory-backed storage keeps the
    // syncs of a safe save from dominating the run.
    std::error_code ec;
    const char* tmpdir = std::getenv("TMPDIR");
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if ((tmpdir == nullptr || *tmpdir == '\0') && access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    std::string pattern = (base / "orx-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("cannot create a scratch folder");
    g_scratch = new std::string(pattern);
    std::atexit(RemoveScratch);
  }
  return *g_scratch;
}

std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes) {
  const std::string path = ScratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("cannot write a scratch file", path);
  return path;
}

uint8_t FuzzReader::U8() { return m_pos < m_data.size() ? m_data[m_pos++] : 0; }

uint16_t FuzzReader::U16() {
  const uint16_t hi = U8();
  return static_cast<uint16_t>((hi << 8) | U8());
}

uint32_t FuzzReader::U32() {
  const uint32_t hi = U16();
  return (hi << 16) | U16();
}

std::span<const uint8_t> FuzzReader::Bytes(size_t n) {
  const size_t take = std::min(n, Remaining());
  std::span<const uint8_t> piece = m_data.subspan(std::min(m_pos, m_data.size()), take);
  m_pos += take;
  return piece;
}

std::string FuzzReader::Text() {
  std::string text;
  while (m_pos < m_data.size()) {
    const uint8_t c = m_data[m_pos++];
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

std::span<const uint8_t> FuzzReader::Rest() { return Bytes(Remaining()); }

}  // namespace orx::fuzz
