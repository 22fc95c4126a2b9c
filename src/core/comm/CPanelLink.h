#pragma once
// The editor's only connection to the panel: one serial port, strict request
// and reply, a worker thread for long sessions, the last-error code every
// dialog turns into its message, and the trace log.
//
// Calling order of every caller: ApplyPortSettings (when the settings
// changed), Connect, then any number of Exchange calls or one asynchronous
// StartSession, then Disconnect (a worker session disconnects by itself).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/ISerialPort.h"
#include "comm/PanelErrors.h"
#include "comm/PanelFrames.h"
#include "comm/PanelPortSettings.h"
#include "comm/TraceLog.h"

namespace orx {

class IniProfile;

// Where a session's notifications go. The calls come from the worker thread
// (or from the caller's thread for a synchronous exchange); a window forwards
// them to its own thread. The item is a copy taken at the moment of the call.
class LinkObserver {
 public:
  // The notification codes keep the panel software's message numbers.
  static constexpr int kLinkStop = 1026;  // the progress dialog's Stop
  static constexpr int kLinkItem = 1027;  // codes: see LinkItemCode
  static constexpr int kLinkSent = 1028;  // 1 request written, 5 write failed

  virtual ~LinkObserver() = default;
  virtual void OnLinkItem(int code, const TransferItem& item) = 0;
  virtual void OnLinkSent(int /*code*/, const TransferItem& /*item*/) {}
};

// wParam values of kLinkItem.
enum LinkItemCode : int {
  kItemMore = 1,      // a chunk was answered and more follow
  kItemStarts = 2,
  kItemComplete = 3,
  kItemAllDone = 4,   // every item of the session completed (first item passed)
  kItemFailed = 5,
};

class CPanelLink {
 public:
  static constexpr size_t kMaxItems = 10;
  static constexpr int kSessionOpenTimeoutMs = 1000;
  static constexpr int kDefaultTimeoutMs = 3000;

  // A link on a termios port. `appIni` gives section "LOG" (read once, here)
  // and the COM-to-device map of section "SerialDevices"; `programDir` places
  // a Windows-style log prefix.
  CPanelLink(const IniProfile* appIni, const std::string& programDir);
  // The same on any port (tests pass a pty or a fake).
  CPanelLink(std::unique_ptr<ISerialPort> port, const IniProfile* appIni, const std::string& programDir);
  ~CPanelLink();
  CPanelLink(const CPanelLink&) = delete;
  CPanelLink& operator=(const CPanelLink&) = delete;

  // ---- Settings ----
  // Takes effect at the next Open.
  void ApplyPortSettings(const PanelPortSettings& settings);
  const PanelPortSettings& PortSettings() const { return m_settings; }
  // A device path used instead of the one COM port number maps to ("--device"
  // of the command line). Empty returns to the mapping.
  void SetDeviceOverride(std::string path) { m_deviceOverride = std::move(path); }
  // The device the next Open uses.
  std::string DevicePath() const;
  int TimeoutMs() const { return m_timeoutMs; }
  void SetTimeoutMs(int ms) { m_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs; }
  TraceLog& Log() { return m_log; }

  // Returns the previous observer (dialogs running their own sessions swap
  // themselves in and restore it afterwards).
  LinkObserver* SetNotifyWindow(LinkObserver* observer);

  // ---- Port ----
  int Open();
  void Close();
  bool IsPortOpen() const;
  // 0 on success, 2 on failure (write category).
  int SendFrame(const uint8_t* frame, size_t length);
  // `length` holds the expected reply length in and the received count out.
  // 0 when a complete ACK or NAK reply arrived, 2 otherwise.
  int ReceiveReply(uint8_t* buffer, size_t bufferSize, size_t& length, int timeoutMs);

  // ---- Frames (logging around the pure frame functions) ----
  FrameLayout BuildFrame(const TransferItem& item, std::span<uint8_t> buffer);
  bool CheckReply(const uint8_t* reply, size_t length, size_t expectedLength);
  ItemState HandleReply(std::span<const uint8_t> reply, TransferItem& item);

  // ---- Session ----
  // Opens the port and performs the session-open handshake; the panel's
  // answer byte (1 = a password is set) goes to `answer`. 1 or 0.
  int Connect(uint8_t* answer = nullptr);
  // Session close and Close; 1 at once when no port is open.
  int Disconnect();
  // Copies at most kMaxItems items in. Synchronous: Exchange on the first
  // item. Otherwise starts the worker; 1 when it started.
  int StartSession(const TransferItem* items, size_t count, bool synchronous, bool repeat);
  // One request and its reply for the first item, on the calling thread.
  int Exchange();
  // Stops the worker after the exchange in progress and waits for its end.
  void StopSession();
  bool IsSessionFinished() const { return m_finished.load(); }
  // Waits until the worker has finished, at most `timeout`; true when it has.
  bool WaitSessionFinished(std::chrono::milliseconds timeout);

  // The link's copy of the session items (read them after a session ended,
  // or from a notification's own copy while it runs).
  size_t ItemCount() const { return m_itemCount; }
  const TransferItem& Item(size_t index) const { return m_items[index]; }
  TransferItem& Item(size_t index) { return m_items[index]; }

  // ---- Errors ----
  uint32_t LastError() const { return m_lastError.load(); }
  void ClearLastError() { m_lastError.store(0); }
  // Puts back an error that a later exchange (a closing Disconnect) replaced.
  void RestoreLastError(uint32_t code) { m_lastError.store(code); }
  std::string FormatLastError() const { return FormatError(m_lastError.load()); }
  // The message for a last-error code. An open failure names, on lines of
  // its own below the fixed first line, the device and the system's reason,
  // and for a permission refusal how to get the permission.
  std::string FormatError(uint32_t code) const;
  // What ended the last worker session (0 when it completed or was stopped
  // before a failure).
  uint32_t SessionError() const { return m_sessionError.load(); }
  // The port's own explanation of the last Open or write failure (for logs
  // and the command line), empty when there is none.
  const std::string& PortDetail() const { return m_portDetail; }
  // The device and the reason of the last failed Open (empty before one);
  // the error number is 0 when the failure was not a system call's.
  const std::string& OpenFailureDevice() const { return m_openDevice; }
  int OpenFailureErrno() const { return m_openErrno; }

  // One time-stamped trace entry.
  void WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  void Worker();
  // Runs every item of the session once; true when all completed.
  bool RunItems();
  void Notify(int code, const TransferItem& item);
  void NotifySent(int code, const TransferItem& item);
  void SetError(LinkError category, uint16_t detail = 0) { m_lastError.store(MakeLinkError(category, detail)); }
  // Request, reply, check for one control exchange of Connect/Disconnect.
  bool ControlExchange(TransferItem& item, int timeoutMs);
  void JoinWorker();
  // Keeps the device and the port's reason for the open failure's message.
  void RecordOpenFailure(const std::string& device);

  std::unique_ptr<ISerialPort> m_port;
  const IniProfile* m_appIni = nullptr;
  PanelPortSettings m_settings;
  std::string m_deviceOverride;
  int m_timeoutMs = kDefaultTimeoutMs;
  TraceLog m_log;
  std::string m_portDetail;
  std::string m_openDevice;
  std::string m_openReason;
  int m_openErrno = 0;

  std::atomic<bool> m_linkOpen{false};
  std::atomic<bool> m_repeat{false};
  std::atomic<bool> m_finished{true};
  std::atomic<uint32_t> m_lastError{0};
  // The error that ended the last worker session, kept over its closing
  // exchange so the failure message names the real cause.
  std::atomic<uint32_t> m_sessionError{0};
  std::thread m_worker;
  std::mutex m_observerMutex;
  // The worker's end, and the end of a clock display's repeat, are waited
  // for on this condition rather than polled.
  std::mutex m_finishMutex;
  std::condition_variable m_finishCv;
  LinkObserver* m_observer = nullptr;

  std::array<TransferItem, kMaxItems> m_items{};
  size_t m_itemCount = 0;
  // Buffers of the exchange in progress: the longest request and reply.
  std::array<uint8_t, frame::kMaxRequest> m_request{};
  std::array<uint8_t, frame::kMaxReply + 8> m_reply{};
  // Answer bytes of the session open/close exchanges.
  std::array<uint8_t, 4> m_controlAnswer{};
};

}  // namespace orx
