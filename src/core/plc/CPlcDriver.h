#pragma once
// One PLC driver slot: 0 is the panel's own memory (never a library), 1 and 2
// are the panel's channels. Every address operation of the editor goes to the
// slot its address names. Without a library a slot answers with the panel
// memory rules (words 0..999, bit = word number + one hex digit).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plc/PlcDriverAbi.h"

namespace orx {

enum PlcDataType : uint32_t { kPlcBit = 1, kPlcWord = 2, kPlcDword = 4 };

// Driver modes of a slot.
enum PlcMode : int32_t { kModeNoPlc = 0, kModeNoDriverSettings = 2, kModeDriver = 3 };

struct PlcCommSetting {
  int32_t baudIndex = 5;
  uint8_t dataBits = 0;
  uint8_t stopBits = 0;
  uint8_t parity = 0;
};

class CPlcDriver {
 public:
  explicit CPlcDriver(uint16_t channel = 0) : m_channel(channel) {}
  ~CPlcDriver();
  CPlcDriver(const CPlcDriver&) = delete;
  CPlcDriver& operator=(const CPlcDriver&) = delete;

  void SetChannel(uint16_t channel) { m_channel = channel; }
  uint16_t Channel() const { return m_channel; }

  // Told of every library this slot could not load, with its path and the
  // reason, so the application can say so instead of silently falling back
  // to the panel memory rules (addresses would then come out wrong).
  using LoadProblemSink = std::function<void(const std::string& path, const std::string& reason)>;
  void SetLoadProblemSink(LoadProblemSink sink) { m_problemSink = std::move(sink); }

  // Loads the library at path (a loaded one is freed first). Slot 0 never
  // loads. A path that is not a regular file is refused before the loader
  // opens it (a FIFO would block it). `error`, when given, receives the
  // reason on failure, which also goes to the load problem sink.
  bool Load(const std::string& path, std::string* error = nullptr);
  // Frees the library; type code, mode and driver file name are cleared.
  void Unload();
  bool HasLibrary() const { return m_library != nullptr; }
  // True when the library loaded is the one at `path` (as given to Load).
  bool IsLoadedFrom(const std::string& path) const { return m_library != nullptr && m_libraryPath == path; }

  // Stores the type code; for slots 1 and 2 the mode becomes 0 when the low
  // 16 bits are 0, 2 when bit 15 is set, 3 otherwise. Slot 0 keeps mode 0.
  void SetTypeCode(uint16_t code);
  uint16_t TypeCode() const { return m_typeCode; }
  int32_t Mode() const { return m_mode; }
  // True when addresses on this channel are the PLC's own, typed, checked and
  // stored through the library: mode 3 with a library loaded. Any other
  // channel (mode 2, or a library that failed to load) takes the panel
  // memory form and the panel's rules, in the dialog and in the records alike.
  bool SpeaksDriverSyntax() const { return m_mode == kModeDriver && m_library != nullptr; }

  void SetSlaveStation(uint16_t station) { m_slaveStation = station; }
  uint16_t SlaveStation() const { return m_slaveStation; }
  void SetDriverFileName(std::string name) { m_driverFile = std::move(name); }
  const std::string& DriverFileName() const { return m_driverFile; }

  // The eight operations. Each falls back as documented when the slot has no
  // library or the library lacks the export. Texts that do not fit the
  // interface buffers (area name 19, address 39 characters) are refused
  // before the driver sees them: ValidCheck and the two Build operations
  // return -1, GetAreaReadOnly returns 0 (no answer).
  std::vector<std::string> GetTypeAreaList(uint32_t dataType) const;
  // Returns the driver's result; readOnly receives the flag.
  int32_t GetAreaReadOnly(uint32_t dataType, const std::string& area, bool* readOnly) const;
  // 0 = valid. The driver (or the built-in rules) may rewrite `address`.
  int32_t ValidCheck(uint32_t dataType, const std::string& area, std::string& address) const;
  // stored receives the 40-byte stored form (as text up to its first zero).
  int32_t BuildDownAddr(uint32_t dataType, const std::string& area, const std::string& address,
                        uint16_t* bitNumber, std::string* stored) const;
  int32_t BuildUpAddr(uint32_t dataType, const std::string& stored, std::string* area,
                      std::string* address, uint16_t bitNumber) const;
  int32_t GetDefaultAddr(uint32_t dataType, std::string* area, std::string* address) const;
  uint32_t GetTransSize() const;

  // Calls GetCommSetting of the library at path, loaded for this one call and
  // freed right after. Returns true when the driver fixes the settings (it
  // cleared the flag); `setting` then holds them. A library that cannot be
  // loaded or lacks the export fixes nothing, and neither does a driver whose
  // values are not codes of the channel block (the user then chooses).
  static bool QueryFixedCommSetting(const std::string& libraryPath, PlcCommSetting* setting);

 private:
  void* Symbol(const char* name) const;

  void* m_library = nullptr;
  std::string m_libraryPath;
  uint16_t m_typeCode = 0;
  int32_t m_mode = kModeNoPlc;
  uint16_t m_slaveStation = 0;
  std::string m_driverFile;
  uint16_t m_channel = 0;
  LoadProblemSink m_problemSink;
};

}  // namespace orx
