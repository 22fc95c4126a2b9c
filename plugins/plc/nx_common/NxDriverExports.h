#pragma once
// The eight functions an NX driver library exports. They are the only
// symbols the libraries make visible (everything else is built hidden), and
// their types are checked against the editor's interface so that a change on
// either side fails the build instead of corrupting a call.
#include <type_traits>

#include "PlcDriverAbi.h"

#define NX_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

NX_DRIVER_EXPORT uint16_t GetTypeAreaList(uint32_t dataType, OrxPlcAreaName* list);
NX_DRIVER_EXPORT int32_t GetAreaReadOnly(uint32_t dataType, const char* area, int32_t* readOnly);
NX_DRIVER_EXPORT int32_t ValidCheck(uint32_t dataType, const char* area, char* address);
NX_DRIVER_EXPORT int32_t BuildDownAddr(uint32_t dataType, const char* area, const char* address,
                                       uint16_t* bitNumber, char* stored);
NX_DRIVER_EXPORT int32_t BuildUpAddr(uint32_t dataType, const char* stored, char* area,
                                     char* address, uint16_t bitNumber);
NX_DRIVER_EXPORT int32_t GetDefaultAddr(uint32_t dataType, uint32_t one, char* area,
                                        char* address);
NX_DRIVER_EXPORT uint32_t GetTransSize(void);
NX_DRIVER_EXPORT void GetCommSetting(int32_t* useSettings, OrxPlcCommSetting* setting);

static_assert(std::is_same_v<decltype(&GetTypeAreaList), OrxGetTypeAreaListFn>);
static_assert(std::is_same_v<decltype(&GetAreaReadOnly), OrxGetAreaReadOnlyFn>);
static_assert(std::is_same_v<decltype(&ValidCheck), OrxValidCheckFn>);
static_assert(std::is_same_v<decltype(&BuildDownAddr), OrxBuildDownAddrFn>);
static_assert(std::is_same_v<decltype(&BuildUpAddr), OrxBuildUpAddrFn>);
static_assert(std::is_same_v<decltype(&GetDefaultAddr), OrxGetDefaultAddrFn>);
static_assert(std::is_same_v<decltype(&GetTransSize), OrxGetTransSizeFn>);
static_assert(std::is_same_v<decltype(&GetCommSetting), OrxGetCommSettingFn>);
