// The libFuzzer side of one target: ORX_FUZZ_ENTRY names its entry
// (fuzz/CMakeLists.txt sets it per target).
#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return orx::fuzz::ORX_FUZZ_ENTRY(data, size);
}
