// A driver that exports only GetTransSize: every other operation must fall
// back to the answer for a missing export.
#include "PlcDriverAbi.h"

extern "C" __attribute__((visibility("default"))) uint32_t GetTransSize(void) { return 77; }
