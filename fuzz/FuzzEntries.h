#pragma once
// One entry per decoder: the body of a libFuzzer target. Each takes any bytes,
// drives them through the code the editor runs on such input, and checks the
// rules that code promises; a broken rule aborts (see FuzzSupport.h).
//
// The libFuzzer binaries call one entry each (FuzzMain.cpp); the replay test
// of the normal build calls them on every input kept in
// tests/fixtures/fuzz-regressions/<target>/ and on the primers in
// fuzz/primers/<target>/.
#include <cstddef>
#include <cstdint>
#include <span>

namespace orx::fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

// A project file: open, `info` JSON, every screen rendered, resaved and
// opened again.
int ProjectFile(const uint8_t* data, size_t size);
// Areas the panel sends on an upload, through the reply frames into the
// take-over.
int UploadTakeOver(const uint8_t* data, size_t size);
// The clipboard's tag stream pasted onto a screen of the sample project.
int ClipboardTags(const uint8_t* data, size_t size);
// The clipboard's screen stream pasted into the sample project.
int ClipboardScreens(const uint8_t* data, size_t size);
// A BMP file.
int BmpFile(const uint8_t* data, size_t size);
// An INI file read as APP.INI, GUI.INI and PLC.INI, and one key written.
int IniFile(const uint8_t* data, size_t size);
// A hex font file.
int HexFont(const uint8_t* data, size_t size);
// One panel reply to a request of any kind, in any state of its item.
int PanelFrames(const uint8_t* data, size_t size);
// The panel's clock and password replies over the link, the clock record and
// the texts that become clock values and passwords.
int PanelServices(const uint8_t* data, size_t size);
// Address texts through the driver libraries' exports.
int PlcDriver(const uint8_t* data, size_t size);
// Bytes on the simulated panel's serial line: framing and answers.
int SimRequests(const uint8_t* data, size_t size);
// Typed addresses: the Input Address dialog's OK and the panel memory rules.
int TypedAddress(const uint8_t* data, size_t size);
// A function key record and the key dialog's value field.
int FunctionKey(const uint8_t* data, size_t size);

struct NamedEntry {
  const char* name;  // the target's name without "fuzz_"
  Entry entry;
};
// Every entry, by target name.
std::span<const NamedEntry> Entries();
Entry FindEntry(const char* name);

}  // namespace orx::fuzz
