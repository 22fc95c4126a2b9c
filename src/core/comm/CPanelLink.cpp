#include "comm/CPanelLink.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/AppSettings.h"
#include "base/Format.h"
#include "base/IniProfile.h"
#include "base/Strings.h"
#include "comm/TermiosSerialPort.h"

namespace orx {

namespace {

using Clock = ISerialPort::Clock;
using std::chrono::milliseconds;

// Bytes of a reply that the receive loop aims for: the expected ACK length,
// or the fixed NAK length once the first byte says NAK.
size_t ReplyTarget(const uint8_t* buffer, size_t received, size_t expected) {
  if (received > 0 && buffer[0] == frame::kNak) return frame::kNakReplyLength;
  return expected;
}

bool ReplyComplete(const uint8_t* buffer, size_t received, size_t expected) {
  if (received == 0) return false;
  if (buffer[0] == frame::kAck) return received == expected;
  if (buffer[0] == frame::kNak) return received == frame::kNakReplyLength;
  return false;
}

}  // namespace

CPanelLink::CPanelLink(const IniProfile* appIni, const std::string& programDir)
    : CPanelLink(std::make_unique<TermiosSerialPort>(), appIni, programDir) {}

CPanelLink::CPanelLink(std::unique_ptr<ISerialPort> port, const IniProfile* appIni, const std::string& programDir)
    : m_port(std::move(port)), m_appIni(appIni) {
  if (appIni != nullptr) {
    m_log.Configure(*appIni, programDir);
    SetTimeoutMs(appIni->GetInt("LOG", "TIMEOUT", kDefaultTimeoutMs));
  }
}

CPanelLink::~CPanelLink() {
  StopSession();
  JoinWorker();
  Close();
}

void CPanelLink::ApplyPortSettings(const PanelPortSettings& settings) { m_settings = settings; }

std::string CPanelLink::DevicePath() const {
  if (!m_deviceOverride.empty()) return m_deviceOverride;
  if (m_appIni != nullptr) return SerialDevicePath(*m_appIni, m_settings.port);
  int port = m_settings.port >= 1 && m_settings.port <= 8 ? m_settings.port : 1;
  return Format("/dev/ttyS%d", port - 1);
}

LinkObserver* CPanelLink::SetNotifyWindow(LinkObserver* observer) {
  std::lock_guard<std::mutex> lock(m_observerMutex);
  LinkObserver* previous = m_observer;
  m_observer = observer;
  return previous;
}

void CPanelLink::WriteLog(const char* format, ...) {
  if (!m_log.Enabled()) return;
  char text[TraceLog::kMaxEntryBytes + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  m_log.Write(true, text);
}

// ---- Port ----

bool CPanelLink::IsPortOpen() const { return m_port->IsOpen(); }

int CPanelLink::Open() {
  ClearLastError();
  if (m_port->IsOpen()) {
    m_linkOpen.store(true);
    return 1;
  }
  m_portDetail.clear();
  m_openDevice.clear();
  m_openReason.clear();
  m_openErrno = 0;
  const std::string device = DevicePath();
  if (!m_port->Open(device, ToSerialConfig(m_settings))) {
    m_portDetail = m_port->LastError();
    RecordOpenFailure(device);
    WriteLog("Port OpenError\n");
    SetError(LinkError::Open);
    return 0;
  }
  // Whatever the line held before this session is not a reply to it.
  if (!m_port->Purge(SerialPurge::Both)) {
    m_portDetail = m_port->LastError();
    RecordOpenFailure(device);
    Close();
    SetError(LinkError::Open);
    return 0;
  }
  m_linkOpen.store(true);
  return 1;
}

void CPanelLink::RecordOpenFailure(const std::string& device) {
  m_openDevice = device;
  m_openErrno = m_port->LastErrorNumber();
  // The system's own words when a system call failed; otherwise the port's
  // explanation (a line setting the device cannot take).
  m_openReason = m_openErrno != 0 ? std::string(std::strerror(m_openErrno)) : m_port->LastError();
}

std::string CPanelLink::FormatError(uint32_t code) const {
  std::string message = orx::FormatLastError(code);
  if (LinkErrorCategory(code) != static_cast<uint16_t>(LinkError::Open) || m_openDevice.empty()) return message;
  message += "\n" + m_openDevice;
  if (!m_openReason.empty()) message += ": " + m_openReason;
  if (m_openErrno == EACCES || m_openErrno == EPERM) {
    message += "\n";
    message += text::kLinkPermissionHint;
  }
  return message;
}

void CPanelLink::Close() {
  if (m_port->IsOpen()) {
    m_port->Purge(SerialPurge::Both);
    m_port->Close();
  }
  m_linkOpen.store(false);
}

int CPanelLink::SendFrame(const uint8_t* frame, size_t length) {
  ClearLastError();
  // Late bytes of an earlier reply must not be taken for the next one.
  if (!m_port->Purge(SerialPurge::Both)) {
    m_portDetail = m_port->LastError();
    WriteLog("## Send Error(PurgeComm)\n");
    SetError(LinkError::Write);
    return 2;
  }
  // A frame of 1035 bytes takes about 90 ms at 115200 baud and almost a
  // second at 9600; the write gets the reply time-out on top of its own
  // wire time before it counts as failed.
  const int32_t baud = m_settings.baudRate > 0 ? m_settings.baudRate : 9600;
  const auto wireMs = static_cast<long>(length * 10 * 1000 / static_cast<size_t>(baud)) + 1;
  const auto deadline = Clock::now() + milliseconds(wireMs + m_timeoutMs);
  if (!m_port->Write(frame, length, deadline)) {
    m_portDetail = m_port->LastError();
    WriteLog("## Send Error(WriteFile) GetLastError[%d]\n", m_port->LastErrorNumber());
    SetError(LinkError::Write);
    return 2;
  }
  return 0;
}

int CPanelLink::ReceiveReply(uint8_t* buffer, size_t bufferSize, size_t& length, int timeoutMs) {
  ClearLastError();
  const size_t expected = std::min(length, bufferSize);
  std::fill(buffer, buffer + std::min(bufferSize, std::max(expected, frame::kNakReplyLength)), 0);
  const auto deadline = Clock::now() + milliseconds(timeoutMs);
  size_t received = 0;
  bool complete = false;
  for (;;) {
    const size_t target = std::min(ReplyTarget(buffer, received, expected), bufferSize);
    if (received < target) {
      const int ready = m_port->WaitReadable(deadline);
      if (ready <= 0) {
        SetError(LinkError::Timeout);
        break;
      }
      const long waiting = m_port->BytesWaiting();
      if (waiting < 0) {
        SetError(LinkError::Timeout);
        break;
      }
      // A 7-byte NAK that arrives in one piece is taken whole even when a
      // shorter ACK is expected; otherwise never more than the reply still
      // lacks, so nothing lands past the expected length or the buffer.
      size_t want = std::min(static_cast<size_t>(waiting), target - received);
      if (received == 0 && waiting == static_cast<long>(frame::kNakReplyLength) &&
          bufferSize >= frame::kNakReplyLength)
        want = frame::kNakReplyLength;
      // Ready with nothing waiting: a line state change; the read reports it.
      if (want == 0) want = 1;
      const long got = m_port->Read(buffer + received, want, deadline);
      if (got < 0) {
        SetError(LinkError::Timeout);
        break;
      }
      received += static_cast<size_t>(got);
      if (ReplyComplete(buffer, received, expected)) {
        complete = true;
        break;
      }
      if (Clock::now() > deadline) {
        SetError(LinkError::Timeout);
        break;
      }
      continue;
    }
    // As much as the reply may hold has come and it is not a reply: only the
    // deadline ends the wait (the surplus is purged by the next request).
    if (Clock::now() > deadline) {
      SetError(LinkError::Timeout);
      break;
    }
    std::this_thread::sleep_for(std::min(milliseconds(10), std::chrono::duration_cast<milliseconds>(
                                                                deadline - Clock::now()) + milliseconds(1)));
  }
  WriteLog("!! Receive [%04d]Bytes\n", static_cast<int>(received));
  m_log.DumpReceive(buffer, received);
  length = received;
  return complete ? 0 : 2;
}

// ---- Frames ----

FrameLayout CPanelLink::BuildFrame(const TransferItem& item, std::span<uint8_t> buffer) {
  FrameLayout layout = orx::BuildFrame(item, buffer);
  m_log.DumpSend(buffer.data(), layout.length);
  return layout;
}

bool CPanelLink::CheckReply(const uint8_t* reply, size_t length, size_t expectedLength) {
  ClearLastError();
  ReplyCheck check = orx::CheckReply(std::span<const uint8_t>(reply, length), expectedLength);
  if (!check.logLine.empty()) WriteLog("%s", check.logLine.c_str());
  m_lastError.store(check.error);
  return check.accepted;
}

ItemState CPanelLink::HandleReply(std::span<const uint8_t> reply, TransferItem& item) {
  ReplyOutcome outcome = orx::HandleReply(reply, item);
  m_lastError.store(outcome.error);
  if (item.main == frame::kWrite && outcome.state == ItemState::Complete)
    WriteLog("!! Send complete [%04d]Bytes\n", static_cast<int>(item.size));
  if (item.main == frame::kRead && outcome.state == ItemState::Complete)
    WriteLog("!! Receive complete [%04d]Bytes\n", static_cast<int>(item.size));
  return outcome.state;
}

// ---- Session ----

bool CPanelLink::ControlExchange(TransferItem& item, int timeoutMs) {
  const FrameLayout layout = BuildFrame(item, m_request);
  if (layout.length == 0) {
    SetError(LinkError::Frame);
    return false;
  }
  if (SendFrame(m_request.data(), layout.length) != 0) {
    WriteLog("## Send Error [%04d]Bytes\n", static_cast<int>(layout.length));
    return false;
  }
  WriteLog("!! Send Success [%04d]Bytes\n", static_cast<int>(layout.length));
  size_t length = layout.expectedReply;
  if (ReceiveReply(m_reply.data(), m_reply.size(), length, timeoutMs) != 0) return false;
  if (!CheckReply(m_reply.data(), length, layout.expectedReply)) return false;
  WriteLog("!! Check Receive Data Success [%04d]Bytes\n", static_cast<int>(length));
  HandleReply(std::span<const uint8_t>(m_reply.data(), length), item);
  return true;
}

int CPanelLink::Connect(uint8_t* answer) {
  if (Open() == 0) return 0;
  // The panel wakes its serial side on RTS edges before the session opens.
  std::this_thread::sleep_for(milliseconds(1));
  for (int i = 0; i < 10; ++i) {
    m_port->SetRts(true);
    std::this_thread::sleep_for(milliseconds(1));
    m_port->SetRts(false);
    std::this_thread::sleep_for(milliseconds(1));
  }
  std::this_thread::sleep_for(milliseconds(100));

  m_controlAnswer.fill(0);
  TransferItem open;
  open.main = frame::kControl;
  open.sub = frame::kSessionOpen;
  open.data = m_controlAnswer;
  if (ControlExchange(open, kSessionOpenTimeoutMs)) {
    if (answer != nullptr) *answer = m_controlAnswer[0];
    return 1;
  }
  // The closing exchange reuses the last-error code; a close that succeeds
  // must not make the failed open look like no error at all.
  const uint32_t failure = LastError();
  Disconnect();
  if (failure != 0) m_lastError.store(failure);
  return 0;
}

int CPanelLink::Disconnect() {
  if (!m_port->IsOpen()) return 1;
  // The port may be held open while the link flag was cleared by Stop: the
  // session close still goes out.
  TransferItem close;
  close.main = frame::kControl;
  close.sub = frame::kSessionClose;
  close.data = m_controlAnswer;
  const bool ok = ControlExchange(close, m_timeoutMs);
  Close();
  return ok ? 1 : 0;
}

int CPanelLink::Exchange() {
  if (m_itemCount == 0) return 0;
  TransferItem& item = m_items[0];
  const FrameLayout layout = BuildFrame(item, m_request);
  if (layout.length == 0) {
    SetError(LinkError::Frame);
    return 0;
  }
  if (SendFrame(m_request.data(), layout.length) != 0) {
    WriteLog("## Send Error [%04d]Bytes\n", static_cast<int>(layout.length));
    return 0;
  }
  WriteLog("!! Send Success [%04d]Bytes\n", static_cast<int>(layout.length));
  size_t length = layout.expectedReply;
  if (ReceiveReply(m_reply.data(), m_reply.size(), length, m_timeoutMs) != 0) return 0;
  if (!CheckReply(m_reply.data(), length, layout.expectedReply)) return 0;
  WriteLog("!! Check Receive Data Success [%04d]Bytes\n", static_cast<int>(length));
  HandleReply(std::span<const uint8_t>(m_reply.data(), length), item);
  return 1;
}

int CPanelLink::StartSession(const TransferItem* items, size_t count, bool synchronous, bool repeat) {
  // A worker still running owns the items; the caller must stop it first.
  if (!m_finished.load()) return 0;
  JoinWorker();
  m_itemCount = std::min(count, kMaxItems);
  for (size_t i = 0; i < m_itemCount; ++i) m_items[i] = items[i];
  if (synchronous) return Exchange();
  m_repeat.store(repeat);
  m_finished.store(false);
  try {
    m_worker = std::thread(&CPanelLink::Worker, this);
  } catch (const std::system_error&) {
    m_finished.store(true);
    return 0;
  }
  return 1;
}

void CPanelLink::StopSession() {
  m_linkOpen.store(false);
  {
    // Under the lock, so a worker about to wait for its next repeat sees it.
    const std::lock_guard<std::mutex> lock(m_finishMutex);
    m_repeat.store(false);
  }
  m_finishCv.notify_all();
  {
    std::unique_lock<std::mutex> lock(m_finishMutex);
    m_finishCv.wait(lock, [this] { return m_finished.load(); });
  }
  JoinWorker();
}

bool CPanelLink::WaitSessionFinished(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(m_finishMutex);
  return m_finishCv.wait_for(lock, timeout, [this] { return m_finished.load(); });
}

void CPanelLink::JoinWorker() {
  if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
}

void CPanelLink::Notify(int code, const TransferItem& item) {
  std::lock_guard<std::mutex> lock(m_observerMutex);
  if (m_observer != nullptr) m_observer->OnLinkItem(code, item);
}

void CPanelLink::NotifySent(int code, const TransferItem& item) {
  std::lock_guard<std::mutex> lock(m_observerMutex);
  if (m_observer != nullptr) m_observer->OnLinkSent(code, item);
}

bool CPanelLink::RunItems() {
  bool allRun = true;
  ItemState last = ItemState::More;
  for (size_t i = 0; i < m_itemCount; ++i) {
    if (!m_linkOpen.load()) {
      allRun = false;
      break;
    }
    TransferItem& item = m_items[i];
    item.current = 0;
    item.start = 0;
    Notify(kItemStarts, item);
    last = ItemState::More;
    while (m_linkOpen.load()) {
      m_log.WriteF(false, "\n\n*********** Send/Receive Start Main=[%02x] Sub=[%02x]\n",
                   static_cast<uint8_t>(item.main), static_cast<uint8_t>(item.sub));
      const FrameLayout layout = BuildFrame(item, m_request);
      if (layout.length == 0) {
        // The item cannot be put into a frame (its buffer is too small for
        // what it asks): it fails like a refused reply.
        SetError(LinkError::Frame);
        last = ItemState::Failed;
        Notify(kItemFailed, item);
        break;
      }
      if (SendFrame(m_request.data(), layout.length) != 0) {
        NotifySent(kItemFailed, item);
        WriteLog("## Send Error [%04d]Bytes\n", static_cast<int>(layout.length));
        // A request that could not be written ends the session with the
        // failure message, as a missing reply does.
        last = ItemState::Failed;
        Notify(kItemFailed, item);
        break;
      }
      NotifySent(kItemMore, item);
      WriteLog("!! Send Success [%04d]Bytes\n", static_cast<int>(layout.length));
      size_t length = layout.expectedReply;
      if (ReceiveReply(m_reply.data(), m_reply.size(), length, m_timeoutMs) != 0 ||
          !CheckReply(m_reply.data(), length, layout.expectedReply)) {
        last = ItemState::Failed;
        Notify(kItemFailed, item);
        break;
      }
      last = HandleReply(std::span<const uint8_t>(m_reply.data(), length), item);
      Notify(static_cast<int>(last), item);
      if (last != ItemState::More) break;
    }
    if (last != ItemState::Complete) {
      allRun = false;
      break;
    }
  }
  if (allRun && m_itemCount > 0 && last == ItemState::Complete) {
    Notify(kItemAllDone, m_items[0]);
    WriteLog("!! Total Receive complete\n");
    return true;
  }
  return false;
}

void CPanelLink::Worker() {
  m_sessionError.store(0);
  uint32_t failure = 0;
  for (;;) {
    bool connected = true;
    if (m_repeat.load()) connected = Connect(nullptr) == 1;
    failure = 0;
    if (connected && !RunItems()) failure = m_lastError.load();
    if (!connected) failure = m_lastError.load();
    if (m_repeat.load()) {
      // Half a second between reads; a stop ends the wait at once.
      std::unique_lock<std::mutex> lock(m_finishMutex);
      m_finishCv.wait_for(lock, milliseconds(500), [this] { return !m_repeat.load(); });
    }
    if (!m_repeat.load()) break;
  }
  // A clock display keeps the port for its next read.
  const bool clockRead = m_itemCount > 0 && m_items[0].main == frame::kRead && m_items[0].sub == frame::kClock;
  if (!clockRead) Disconnect();
  // The closing exchange reuses the last-error code; the window reads it to
  // explain a failure, so the failure's own code is put back.
  if (failure != 0) {
    m_lastError.store(failure);
    m_sessionError.store(failure);
  }
  {
    const std::lock_guard<std::mutex> lock(m_finishMutex);
    m_finished.store(true);
  }
  m_finishCv.notify_all();
}

}  // namespace orx
