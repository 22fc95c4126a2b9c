// Driver library of the NX Link-S serial link module. The module's port is
// fixed at 19200 baud, 8 data bits, 1 stop bit, even parity, so the channel
// takes these settings and the user cannot change them.
#include "NxDriverExports.h"

// The link module buffers fewer words per request than the CPU port.
uint32_t GetTransSize(void) { return 32; }

void GetCommSetting(int32_t* useSettings, OrxPlcCommSetting* setting) {
  if (!useSettings || !setting) return;
  *useSettings = 0;
  setting->baudIndex = 4;  // 19200
  setting->dataBits = 0;   // 8
  setting->stopBits = 0;   // 1
  setting->parity = 1;     // even
}
