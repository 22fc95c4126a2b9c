// The address half of an NX driver's exports, compiled into each NX library
// (exports cannot come from a static archive: nothing in the library would
// pull them in).
#include "NxAddress.h"
#include "NxDriverExports.h"

uint16_t GetTypeAreaList(uint32_t dataType, OrxPlcAreaName* list) {
  return nx::GetTypeAreaList(dataType, list);
}

int32_t GetAreaReadOnly(uint32_t dataType, const char* area, int32_t* readOnly) {
  return nx::GetAreaReadOnly(dataType, area, readOnly);
}

int32_t ValidCheck(uint32_t dataType, const char* area, char* address) {
  return nx::ValidCheck(dataType, area, address);
}

int32_t BuildDownAddr(uint32_t dataType, const char* area, const char* address,
                      uint16_t* bitNumber, char* stored) {
  return nx::BuildDownAddr(dataType, area, address, bitNumber, stored);
}

int32_t BuildUpAddr(uint32_t dataType, const char* stored, char* area, char* address,
                    uint16_t bitNumber) {
  return nx::BuildUpAddr(dataType, stored, area, address, bitNumber);
}

int32_t GetDefaultAddr(uint32_t dataType, uint32_t one, char* area, char* address) {
  return nx::GetDefaultAddr(dataType, one, area, address);
}
