// Driver library of the Norvik NX series PLCs on a panel channel. The port
// format of an NX CPU is set by the user, so the channel's settings stay
// editable.
#include "NxDriverExports.h"

// Words the panel asks for in one request: the NX CPU answers at most 64.
uint32_t GetTransSize(void) { return 64; }

void GetCommSetting(int32_t* /*useSettings*/, OrxPlcCommSetting* /*setting*/) {
  // Leaving the flag set lets the user edit the channel's properties.
}
