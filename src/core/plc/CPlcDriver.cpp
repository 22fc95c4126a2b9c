/*
 * Wraps one driver slot around a shared library opened with dlopen. Each driver export is looked
 * up by name on every call through Symbol, so a library may leave any export out. Each operation
 * copies its texts into zero-filled fixed buffers, refusing over-long ones, calls the export and
 * reads the texts back with their last byte forced to zero. Without a library, ValidCheck and the
 * two Build operations use the built-in panel memory rules. Unload clears the type code and mode,
 * so SetTypeCode must follow a new Load before SpeaksDriverSyntax can be true.
 */
#include "plc/CPlcDriver.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "base/SafeFile.h"
#include "plc/BuiltinAddressRules.h"

namespace orx {

namespace {

using AreaBuffer = std::array<char, ORX_PLC_AREA_NAME_SIZE>;
using AddressBuffer = std::array<char, ORX_PLC_ADDRESS_SIZE>;

// A driver is trusted to write inside its buffers, but not to terminate what
// it writes: the last byte is forced to zero before the text is read.
template <size_t N>
std::string TextOf(std::array<char, N>& buffer) {
  buffer[N - 1] = '\0';
  return std::string(buffer.data());
}

// Copies a text into a fixed interface buffer. A text that does not fit with
// its terminator is refused rather than cut: a cut address or area name could
// name a different device.
template <size_t N>
bool FillBuffer(std::array<char, N>& buffer, const std::string& text) {
  buffer.fill('\0');
  // strlen stops at an embedded zero, so only the text before it counts and is copied. With N =
  // 20, a 19-character area name fits and a 20-character one is refused.
  size_t length = std::strlen(text.c_str());
  if (length >= N) return false;
  std::memcpy(buffer.data(), text.c_str(), length);
  return true;
}

// The settings a driver may fix must be codes the channel block knows;
// anything else is ignored and the user keeps the choice.
bool IsKnownCommSetting(const OrxPlcCommSetting& s) {
  // The ranges follow the codes of OrxPlcCommSetting: baud 0..7, data and stop bits 0 or 1, parity
  // 0..2. The three byte fields are unsigned, so they need only an upper bound.
  return s.baudIndex >= 0 && s.baudIndex <= 7 && s.dataBits <= 1 && s.stopBits <= 1 &&
         s.parity <= 2;
}

}  // namespace

CPlcDriver::~CPlcDriver() { Unload(); }

bool CPlcDriver::Load(const std::string& path, std::string* error) {
  // The previous library is freed before the slot check, so a failed Load always leaves the slot
  // with no library and an empty path.
  if (m_library) {
    dlclose(m_library);
    m_library = nullptr;
    m_libraryPath.clear();
  }
  if (m_channel == 0) {
    if (error) *error = "the panel's own memory has no driver library";
    return false;
  }
  std::string reason;
  // A bare name would make the loader search the system's library folders;
  // drivers always come from the program's Protocols folder.
  if (path.empty() || path.find('/') == std::string::npos) {
    reason = "not a driver library path: \"" + path + "\"";
  } else if (CheckRegularFile(path, &reason)) {
    // Clears any earlier loader error so that the dlerror call below reports this dlopen alone.
    // RTLD_NOW makes unresolved symbols fail here rather than at the first call.
    dlerror();
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_library) {
      m_libraryPath = path;
      return true;
    }
    const char* loader = dlerror();
    reason = loader ? loader : "the loader refused it";
  }
  if (error) *error = reason;
  if (m_problemSink) m_problemSink(path, reason);
  return false;
}

void CPlcDriver::Unload() {
  if (m_library) dlclose(m_library);
  m_library = nullptr;
  m_libraryPath.clear();
  m_typeCode = 0;
  m_mode = kModeNoPlc;
  m_driverFile.clear();
}

void CPlcDriver::SetTypeCode(uint16_t code) {
  m_typeCode = code;
  if (m_channel != 1 && m_channel != 2) {
    m_mode = kModeNoPlc;
  } else if (code == 0) {
    m_mode = kModeNoPlc;
  } else if (code & 0x8000) {
    m_mode = kModeNoDriverSettings;
  } else {
    m_mode = kModeDriver;
  }
}

void* CPlcDriver::Symbol(const char* name) const {
  if (!m_library) return nullptr;
  return dlsym(m_library, name);
}

std::vector<std::string> CPlcDriver::GetTypeAreaList(uint32_t dataType) const {
  std::vector<std::string> areas;
  auto fn = reinterpret_cast<OrxGetTypeAreaListFn>(Symbol("GetTypeAreaList"));
  if (!fn) return areas;
  std::array<OrxPlcAreaName, ORX_PLC_MAX_AREAS> list{};
  // The count the driver returns is clamped to the 64 entries of the list, and each entry is cut
  // at its twentieth byte before it becomes a string.
  size_t count = std::min<size_t>(fn(dataType, list.data()), ORX_PLC_MAX_AREAS);
  areas.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    list[i][ORX_PLC_AREA_NAME_SIZE - 1] = '\0';
    areas.emplace_back(list[i]);
  }
  return areas;
}

int32_t CPlcDriver::GetAreaReadOnly(uint32_t dataType, const std::string& area,
                                    bool* readOnly) const {
  if (readOnly) *readOnly = false;
  // Without a library the answer is 1 with readOnly false. A missing export, or an area name that
  // does not fit, gives 0.
  if (!m_library) return 1;
  auto fn = reinterpret_cast<OrxGetAreaReadOnlyFn>(Symbol("GetAreaReadOnly"));
  AreaBuffer areaBuf;
  if (!fn || !FillBuffer(areaBuf, area)) return 0;
  int32_t flag = 0;
  int32_t result = fn(dataType, areaBuf.data(), &flag);
  if (readOnly) *readOnly = flag != 0;
  return result;
}

int32_t CPlcDriver::ValidCheck(uint32_t dataType, const std::string& area,
                               std::string& address) const {
  if (!m_library) return builtin::ValidCheck(dataType, address);
  auto fn = reinterpret_cast<OrxValidCheckFn>(Symbol("ValidCheck"));
  if (!fn) return 0;
  AreaBuffer areaBuf;
  AddressBuffer addrBuf;
  if (!FillBuffer(areaBuf, area) || !FillBuffer(addrBuf, address)) return -1;
  int32_t result = fn(dataType, areaBuf.data(), addrBuf.data());
  address = TextOf(addrBuf);
  return result;
}

int32_t CPlcDriver::BuildDownAddr(uint32_t dataType, const std::string& area,
                                  const std::string& address, uint16_t* bitNumber,
                                  std::string* stored) const {
  if (!m_library) return builtin::BuildDownAddr(dataType, address, bitNumber, stored);
  if (stored) stored->clear();
  auto fn = reinterpret_cast<OrxBuildDownAddrFn>(Symbol("BuildDownAddr"));
  if (!fn) return 0;
  AreaBuffer areaBuf;
  AddressBuffer addrBuf;
  // Zero-filled so that a driver that writes nothing yields an empty stored form. Since stored was
  // emptied above, every early return also leaves it empty.
  AddressBuffer storedBuf{};
  if (!FillBuffer(areaBuf, area) || !FillBuffer(addrBuf, address)) return -1;
  // bitNumber goes both ways: the caller's value is passed to the driver, which may replace it.
  uint16_t bit = bitNumber ? *bitNumber : 0;
  int32_t result = fn(dataType, areaBuf.data(), addrBuf.data(), &bit, storedBuf.data());
  if (bitNumber) *bitNumber = bit;
  if (stored) *stored = TextOf(storedBuf);
  return result;
}

int32_t CPlcDriver::BuildUpAddr(uint32_t dataType, const std::string& stored, std::string* area,
                                std::string* address, uint16_t bitNumber) const {
  if (!m_library) {
    if (area) area->clear();
    return builtin::BuildUpAddr(dataType, stored, address, bitNumber);
  }
  if (area) area->clear();
  if (address) address->clear();
  auto fn = reinterpret_cast<OrxBuildUpAddrFn>(Symbol("BuildUpAddr"));
  if (!fn) return 0;
  AddressBuffer storedBuf;
  if (!FillBuffer(storedBuf, stored)) return -1;
  AreaBuffer areaBuf{};
  AddressBuffer addrBuf{};
  int32_t result = fn(dataType, storedBuf.data(), areaBuf.data(), addrBuf.data(), bitNumber);
  if (area) *area = TextOf(areaBuf);
  if (address) *address = TextOf(addrBuf);
  return result;
}

int32_t CPlcDriver::GetDefaultAddr(uint32_t dataType, std::string* area,
                                   std::string* address) const {
  if (area) area->clear();
  if (address) address->clear();
  auto fn = reinterpret_cast<OrxGetDefaultAddrFn>(Symbol("GetDefaultAddr"));
  // This needs no library check, because Symbol gives nullptr without one; the result is then 0
  // with both texts empty.
  if (!fn) return 0;
  AreaBuffer areaBuf{};
  AddressBuffer addrBuf{};
  int32_t result = fn(dataType, 1, areaBuf.data(), addrBuf.data());
  if (area) *area = TextOf(areaBuf);
  if (address) *address = TextOf(addrBuf);
  return result;
}

uint32_t CPlcDriver::GetTransSize() const {
  auto fn = reinterpret_cast<OrxGetTransSizeFn>(Symbol("GetTransSize"));
  return fn ? fn() : 1;
}

bool CPlcDriver::QueryFixedCommSetting(const std::string& libraryPath, PlcCommSetting* setting) {
  if (libraryPath.empty() || libraryPath.find('/') == std::string::npos) return false;
  if (!CheckRegularFile(libraryPath, nullptr)) return false;
  // This handle is separate from any slot's. dlopen counts references, so closing it does not free
  // a copy of the same library that a slot holds.
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return false;
  auto fn = reinterpret_cast<OrxGetCommSettingFn>(dlsym(library, "GetCommSetting"));
  bool fixed = false;
  if (fn) {
    // The flag starts at 1 and the record starts zeroed with the default baud index 5, so a driver
    // that writes nothing fixes nothing.
    int32_t useSettings = 1;
    OrxPlcCommSetting record{};
    record.baudIndex = 5;
    fn(&useSettings, &record);
    fixed = useSettings == 0 && IsKnownCommSetting(record);
    if (fixed && setting) {
      setting->baudIndex = record.baudIndex;
      setting->dataBits = record.dataBits;
      setting->stopBits = record.stopBits;
      setting->parity = record.parity;
    }
  }
  dlclose(library);
  return fixed;
}

}  // namespace orx
