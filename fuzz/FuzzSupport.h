#pragma once
// What the decoder entries share: the application they run in, a reader that
// takes a fuzzed input apart into the values an entry needs, and the way an
// entry reports a broken rule. The same entries run under libFuzzer (one
// binary per entry) and in the replay test of the normal build, so nothing
// here depends on the fuzzer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppContext.h"

namespace orx::fuzz {

// The installation beside the binary (INI files, pictures, fonts, driver
// libraries), started once and shared by every input. Entries that change
// application-wide objects (a project open replaces the message table) do so
// through the same door the editor uses, so one input never leaves a state the
// editor could not be in.
struct FuzzWorld {
  AppHost host;
  AppContext app;
};
FuzzWorld& World();

// The bundled sample project's file (samples/Sample.OEP beside the program):
// the project that paste and upload entries start from.
const std::vector<uint8_t>& SampleProjectBytes();

// Three driver slots of their own (the application's change with every
// project opened): panel memory, channel 1 with the NX series library in
// driver mode, channel 2 with the NX Link-S library, whose mode an entry may
// set per input.
struct NxSlots {
  CPlcDriver panel{0};
  CPlcDriver ch1{1};
  CPlcDriver ch2{2};
  NxSlots();
};
NxSlots& TheNxSlots();

// A broken rule: prints it and aborts, which the fuzzer records as a crash
// and which fails the replay test.
[[noreturn]] void Fail(const char* what, const std::string& detail = {});
inline void Check(bool ok, const char* what, const std::string& detail = {}) {
  if (!ok) Fail(what, detail);
}

// A private scratch folder for entries that must go through a file (INI
// profiles are read by path); removed at exit.
const std::string& ScratchDir();
// Writes bytes to a file of the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes);

// Reads an input front to back. Past the end every read gives zeros or empty
// pieces, so an entry never has to check the length itself.
class FuzzReader {
 public:
  explicit FuzzReader(std::span<const uint8_t> data) : m_data(data) {}

  bool Empty() const { return m_pos >= m_data.size(); }
  size_t Remaining() const { return m_pos < m_data.size() ? m_data.size() - m_pos : 0; }

  uint8_t U8();
  uint16_t U16();  // big-endian
  uint32_t U32();  // big-endian
  bool Bool() { return (U8() & 1) != 0; }
  // A value in [0, count) for count > 0.
  size_t Pick(size_t count) { return count == 0 ? 0 : U8() % count; }

  // At most n bytes.
  std::span<const uint8_t> Bytes(size_t n);
  // A piece whose length is given by one byte in front of it.
  std::span<const uint8_t> ShortPiece() { return Bytes(U8()); }
  // A piece whose length is given by two bytes in front of it.
  std::span<const uint8_t> Piece() { return Bytes(U16()); }
  // The bytes up to the next zero byte (which is consumed) or the end.
  std::string Text();
  std::span<const uint8_t> Rest();

 private:
  std::span<const uint8_t> m_data;
  size_t m_pos = 0;
};

inline std::string AsString(std::span<const uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace orx::fuzz
