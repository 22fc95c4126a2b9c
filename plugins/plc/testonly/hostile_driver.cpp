// A driver that stays inside the documented buffer sizes but fills every
// buffer to its last byte with no terminator, claims more areas than it was
// given room for, and returns settings codes the channel block does not have.
#include <cstring>

#include "PlcDriverAbi.h"

#define HOSTILE_EXPORT extern "C" __attribute__((visibility("default")))

HOSTILE_EXPORT uint16_t GetTypeAreaList(uint32_t, OrxPlcAreaName* list) {
  for (int i = 0; i < ORX_PLC_MAX_AREAS; ++i) std::memset(list[i], 'Z', ORX_PLC_AREA_NAME_SIZE);
  return 0xFFFF;
}

HOSTILE_EXPORT int32_t GetAreaReadOnly(uint32_t, const char*, int32_t* readOnly) {
  *readOnly = 7;
  return 5;
}

HOSTILE_EXPORT int32_t ValidCheck(uint32_t, const char*, char* address) {
  std::memset(address, 'A', ORX_PLC_ADDRESS_SIZE);
  return 0;
}

HOSTILE_EXPORT int32_t BuildDownAddr(uint32_t, const char*, const char*, uint16_t* bitNumber,
                                     char* stored) {
  *bitNumber = 0xFFFF;
  std::memset(stored, 'B', ORX_PLC_ADDRESS_SIZE);
  return 0;
}

HOSTILE_EXPORT int32_t BuildUpAddr(uint32_t, const char*, char* area, char* address, uint16_t) {
  std::memset(area, 'C', ORX_PLC_AREA_NAME_SIZE);
  std::memset(address, 'D', ORX_PLC_ADDRESS_SIZE);
  return 0;
}

HOSTILE_EXPORT int32_t GetDefaultAddr(uint32_t, uint32_t, char* area, char* address) {
  std::memset(area, 'E', ORX_PLC_AREA_NAME_SIZE);
  std::memset(address, 'F', ORX_PLC_ADDRESS_SIZE);
  return 0;
}

HOSTILE_EXPORT uint32_t GetTransSize(void) { return 0xFFFFFFFFu; }

HOSTILE_EXPORT void GetCommSetting(int32_t* useSettings, OrxPlcCommSetting* setting) {
  *useSettings = 0;
  setting->baudIndex = 99;
  setting->parity = 9;
}
