/* The C interface of a PLC driver library. A driver is a shared library that
 * exports these functions under exactly these names; the editor looks each one
 * up when it calls it, so a driver may leave any of them out. Text buffers are
 * fixed: area names 20 bytes, address texts and stored forms 40 bytes, all
 * zero-terminated; an area list is an array of 20-byte entries.
 * Data types: 1 bit, 2 word, 4 double word. */
#ifndef ORX_PLC_DRIVER_ABI_H
#define ORX_PLC_DRIVER_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ORX_PLC_AREA_NAME_SIZE 20
#define ORX_PLC_ADDRESS_SIZE 40
/* Room the editor gives GetTypeAreaList: a driver lists at most this many. */
#define ORX_PLC_MAX_AREAS 64

typedef char OrxPlcAreaName[ORX_PLC_AREA_NAME_SIZE];

/* Settings record filled by GetCommSetting. */
typedef struct OrxPlcCommSetting {
  int32_t reserved;      /* neither set nor read by the editor */
  int32_t baudIndex;     /* 0 = 1200 ... 7 = 115200 */
  uint8_t dataBits;      /* 0 = 8, 1 = 7 */
  uint8_t stopBits;      /* 0 = 1, 1 = 2 */
  uint8_t parity;        /* 0 None, 1 Even, 2 Odd */
} OrxPlcCommSetting;

typedef uint16_t (*OrxGetTypeAreaListFn)(uint32_t dataType, OrxPlcAreaName* list);
typedef int32_t (*OrxGetAreaReadOnlyFn)(uint32_t dataType, const char* area, int32_t* readOnly);
typedef int32_t (*OrxValidCheckFn)(uint32_t dataType, const char* area, char* address);
typedef int32_t (*OrxBuildDownAddrFn)(uint32_t dataType, const char* area, const char* address,
                                      uint16_t* bitNumber, char* stored);
typedef int32_t (*OrxBuildUpAddrFn)(uint32_t dataType, const char* stored, char* area,
                                    char* address, uint16_t bitNumber);
typedef int32_t (*OrxGetDefaultAddrFn)(uint32_t dataType, uint32_t one, char* area, char* address);
typedef uint32_t (*OrxGetTransSizeFn)(void);
typedef void (*OrxGetCommSettingFn)(int32_t* useSettings, OrxPlcCommSetting* setting);

#ifdef __cplusplus
}
#endif

#endif /* ORX_PLC_DRIVER_ABI_H */
