#include "comm/PanelTransfer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/AppContext.h"
#include "base/Format.h"
#include "base/ProgramDir.h"
#include "base/SafeFile.h"
#include "base/Strings.h"
#include "project/COrbisDoc.h"

namespace orx {

namespace {

constexpr size_t kDriverHead = 30;
constexpr size_t kDriverCompareFrom = 6;

bool IsPasswordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string DriverFileName(const COrbisDoc& doc, int channel) {
  const std::string& given = doc.App().Driver(channel).DriverFileName();
  if (!given.empty()) return given;
  return channel == 1 ? text::kUnusedDriverCh1 : text::kUnusedDriverCh2;
}

// The first 30 bytes of a channel's driver file, or false when it cannot be
// read.
bool ReadDriverHead(const COrbisDoc& doc, int channel, std::vector<uint8_t>& head) {
  const std::string path = JoinProgramPath(doc.App().ProtocolFolder(), DriverFileName(doc, channel));
  // A FIFO or device at the driver's name would block or never end.
  return ReadRegularFileHead(path, kDriverHead, &head, nullptr);
}

// Whether the panel's 30 bytes at `address` of the driver area differ from
// the file's. Nothing is known (false) when the read fails.
bool PanelDriverDiffers(CPanelLink& link, uint32_t address, const std::vector<uint8_t>& fileHead) {
  std::array<uint8_t, kDriverHead> panel{};
  TransferItem item;
  item.main = frame::kRead;
  item.sub = frame::kDriver;
  item.data = panel;
  item.size = kDriverHead;
  item.current = address;
  item.start = address;
  if (link.StartSession(&item, 1, true, false) != 1) return false;
  // A file shorter than 30 bytes compares as if padded with zero bytes.
  std::array<uint8_t, kDriverHead> file{};
  std::copy(fileHead.begin(), fileHead.begin() + std::min(fileHead.size(), kDriverHead), file.begin());
  return !std::equal(panel.begin() + kDriverCompareFrom, panel.end(), file.begin() + kDriverCompareFrom);
}

}  // namespace

std::string PasswordFieldError(const std::string& password) {
  if (password.empty()) return text::kPasswordNotInput;
  if (!std::all_of(password.begin(), password.end(), IsPasswordCharacter)) return text::kPasswordCharacters;
  if (password.size() > frame::kPasswordLength) return text::kPasswordTooLong;
  return {};
}

DriverCheck RunDriverCheck(CPanelLink& link, const COrbisDoc& doc, uint8_t* answer) {
  std::vector<uint8_t> ch1, ch2;
  if (!ReadDriverHead(doc, 1, ch1) || !ReadDriverHead(doc, 2, ch2)) return DriverCheck::kUnreadable;
  uint8_t connectAnswer = 0;
  if (link.Connect(&connectAnswer) != 1) return DriverCheck::kEqual;
  if (answer != nullptr) *answer = connectAnswer;
  if (PanelDriverDiffers(link, 0, ch1)) return DriverCheck::kDiffer;
  if (PanelDriverDiffers(link, kChannel2DriverOffset, ch2)) return DriverCheck::kDiffer;
  return DriverCheck::kEqual;
}

GateResult PasswordGate(CPanelLink& link, PasswordAsker& asker, Prompt& prompt) {
  std::string password;
  if (!asker.AskPassword(password)) {
    link.Disconnect();
    if (link.LastError() != 0) prompt.ShowMessage(link.FormatLastError());
    return GateResult::kStay;
  }
  // Ten characters are sent; the buffer keeps two more zero bytes.
  std::array<uint8_t, 12> buffer{};
  std::copy_n(password.begin(), std::min(password.size(), frame::kPasswordLength), buffer.begin());
  TransferItem check;
  check.main = frame::kControl;
  check.sub = frame::kPassword;
  check.data = buffer;
  check.size = frame::kPasswordLength;
  const bool exchanged = link.StartSession(&check, 1, true, false) == 1;
  if (exchanged && link.Item(0).data[0] != 0) return GateResult::kPass;
  // A check the panel did not answer is no permission: the buffer still
  // holds the password's first character, which would read as "accepted".
  const uint32_t failure = link.LastError();
  if (exchanged) prompt.ShowMessage(text::kInvalidPassword);
  link.Disconnect();
  if (failure != 0) {
    link.RestoreLastError(failure);
    prompt.ShowMessage(link.FormatError(failure));
  } else if (link.LastError() != 0) {
    prompt.ShowMessage(link.FormatLastError());
  }
  return GateResult::kStay;
}

bool AcceptTransferChoice(bool upload, const TransferChoice& choice, bool confirmReplace, CPanelLink& link,
                          COrbisDoc& doc, Prompt& prompt, PasswordAsker& asker, bool& driverFlag) {
  link.ClearLastError();
  const bool any = upload ? (choice.screen || choice.image || choice.string || choice.global) : choice.Any();
  if (!any) {
    prompt.ShowMessage(text::kNoSelectedArea);
    return false;
  }
  uint8_t answer = 0;
  if (!upload) {
    switch (RunDriverCheck(link, doc, &answer)) {
      case DriverCheck::kUnreadable:
        if (choice.global) {
          prompt.ShowMessage(text::kNoDriverNoGlobal);
          return false;
        }
        // The panel has to be reached to send anything at all, so the
        // session is opened even though the drivers could not be compared.
        if (link.Connect(&answer) != 1) break;
        break;
      case DriverCheck::kEqual:
        driverFlag = false;
        break;
      case DriverCheck::kDiffer:
        driverFlag = true;
        break;
    }
    if (driverFlag && !choice.global) {
      link.Disconnect();
      prompt.ShowMessage(text::kDriverNeedsGlobal);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } else {
    if (confirmReplace && !prompt.AskYesNo(text::kUploadReplacesProject)) return false;
    link.Connect(&answer);
  }
  if (link.LastError() != 0) {
    prompt.ShowMessage(link.FormatLastError());
    link.Disconnect();
    return false;
  }
  if (link.IsPortOpen() && answer == 1) {
    if (PasswordGate(link, asker, prompt) == GateResult::kStay) return false;
  }
  if (link.LastError() != 0) prompt.ShowMessage(link.FormatLastError());
  return true;
}

// ---- Items ----

std::vector<TransferItem> PanelTransfer::BuildDownload(COrbisDoc& doc, const TransferChoice& choice, bool driverFlag,
                                                       Prompt* prompt) {
  std::vector<TransferItem> items;
  m_leftOut.clear();
  doc.EncodeAreas();
  AreaBuffers& areas = doc.Buffers();
  auto area = [&](int index, char sub) {
    items.push_back(MakeTransferItem(frame::kWrite, sub, areas.Span(index), areas.used[index]));
  };
  // An image that cannot be built is left out and the rest still goes; the
  // caller learns which from LeftOut(), so it never reports a full success.
  auto leaveOut = [&](char sub, const std::string& message) {
    m_leftOut.push_back({sub, message});
    if (doc.GetPrompt() == nullptr && prompt != nullptr) prompt->ShowMessage(message);
  };
  if (choice.image) area(kAreaImage, frame::kImage);
  if (choice.string) area(kAreaString, frame::kString);
  if (choice.constant) {
    std::string message;
    if (doc.BuildConstantImage(&message)) {
      m_constant = doc.ConstantImage();
      items.push_back(MakeTransferItem(frame::kWrite, frame::kConstant, m_constant, doc.ConstantImageLength()));
    } else {
      leaveOut(frame::kConstant, message);
    }
  }
  if (choice.global) area(kAreaGlobal, frame::kGlobal);
  if (choice.screen) area(kAreaScreen, frame::kScreen);
  if (driverFlag) {
    std::string message;
    if (doc.BuildDriverImage(&message)) {
      m_driver = doc.DriverImage();
      items.push_back(MakeTransferItem(frame::kWrite, frame::kDriver, m_driver, kDriverImageLength));
    } else {
      leaveOut(frame::kDriver, message);
    }
  }
  return items;
}

std::vector<TransferItem> PanelTransfer::BuildUpload(const TransferChoice& choice) {
  m_upload.Clear();
  std::vector<TransferItem> items;
  auto area = [&](int index, char sub) { items.push_back(MakeTransferItem(frame::kRead, sub, m_upload.Span(index), 0)); };
  if (choice.image) area(kAreaImage, frame::kImage);
  if (choice.string) area(kAreaString, frame::kString);
  if (choice.global) area(kAreaGlobal, frame::kGlobal);
  if (choice.screen) area(kAreaScreen, frame::kScreen);
  return items;
}

bool PanelTransfer::TakeOverUpload(COrbisDoc& doc, const CPanelLink& link, std::string* reason) {
  unsigned areas = 0;
  for (size_t i = 0; i < link.ItemCount(); ++i) {
    const TransferItem& item = link.Item(i);
    if (item.main != frame::kRead) continue;
    int index = -1;
    switch (item.sub) {
      case frame::kScreen: index = kAreaScreen; break;
      case frame::kGlobal: index = kAreaGlobal; break;
      case frame::kImage: index = kAreaImage; break;
      case frame::kString: index = kAreaString; break;
      default: break;
    }
    if (index < 0) continue;
    if (item.size > m_upload.area[index].size()) {
      if (reason) *reason = "an uploaded area is longer than its room";
      return false;
    }
    m_upload.used[index] = item.size;
    areas |= 1u << index;
  }
  // The document keeps its own buffers: the upload is copied in only now
  // that every item arrived, and only when every area decodes, so one
  // damaged area leaves the whole project as it was.
  return doc.TakeOverUploadedAreas(m_upload, areas, reason);
}

// ---- Running a session ----

SessionEnd RunSessionToEnd(CPanelLink& link, const std::vector<TransferItem>& items, LinkObserver* progress,
                           const std::function<bool()>& stopRequested) {
  struct Watcher : LinkObserver {
    LinkObserver* forward = nullptr;
    std::atomic<int> last{0};
    void OnLinkItem(int code, const TransferItem& item) override {
      if (code == kItemAllDone || code == kItemFailed) last.store(code);
      if (forward) forward->OnLinkItem(code, item);
    }
    void OnLinkSent(int code, const TransferItem& item) override {
      if (forward) forward->OnLinkSent(code, item);
    }
  } watcher;
  watcher.forward = progress;
  if (items.empty()) return SessionEnd::kNotStarted;
  LinkObserver* previous = link.SetNotifyWindow(&watcher);
  if (link.StartSession(items.data(), items.size(), false, false) != 1) {
    link.SetNotifyWindow(previous);
    return SessionEnd::kNotStarted;
  }
  bool stopped = false;
  // The worker's end is waited for on its condition, so the session ends
  // the moment the worker does. A caller that may ask for a stop (and keeps
  // its window alive in that call) is asked every 10 ms meanwhile.
  while (!link.IsSessionFinished()) {
    if (stopRequested && stopRequested()) {
      stopped = true;
      link.StopSession();
      break;
    }
    link.WaitSessionFinished(std::chrono::milliseconds(stopRequested ? 10 : 60000));
  }
  link.StopSession();  // joins the finished worker
  link.SetNotifyWindow(previous);
  const int last = watcher.last.load();
  if (last == kItemAllDone) return SessionEnd::kCompleted;
  if (last == kItemFailed) return SessionEnd::kFailed;
  return stopped ? SessionEnd::kStopped : SessionEnd::kFailed;
}

std::string SuccessText() { return text::kCommSuccess; }

std::string FailureText(const std::string& itemName, bool stoppedByUser, uint32_t lastError) {
  // The worker puts a failure's code back after its closing exchange, so a
  // stopped session that failed on its way out always carries one.
  if (stoppedByUser) return Format(text::kCommStopped, itemName.c_str());
  if (lastError != 0) return itemName + " " + FormatLastError(lastError);
  return Format(text::kCommFailed, itemName.c_str());
}

SessionReport ReportSessionEnd(int lastCode, bool stoppedByUser, const std::string& itemName, uint32_t lastError) {
  SessionReport report;
  if (stoppedByUser) {
    report.end = SessionEnd::kStopped;
    if (lastCode == kItemFailed) report.message = FailureText(itemName, true, lastError);
    return report;
  }
  if (lastCode == kItemAllDone) {
    report.end = SessionEnd::kCompleted;
    report.message = SuccessText();
    return report;
  }
  // A session that ended without completing failed, even when no failure
  // notice said so: it is never reported as a success.
  report.end = SessionEnd::kFailed;
  report.message = FailureText(itemName, false, lastError);
  report.retry = true;
  return report;
}

int ProgressPercent(int code, const TransferItem& item) {
  if (code != kItemMore && code != kItemStarts && code != kItemComplete) return -1;
  const uint64_t current = code == kItemStarts ? 0 : item.current - std::min(item.current, item.start);
  if (item.size == 0 || current > item.size) return -1;
  return static_cast<int>(current * 100 / item.size);
}

std::string TransferItemName(const COrbisDoc& doc, const TransferItem& item) {
  if (item.sub == frame::kDriver) {
    const std::string& ch1 = doc.App().Driver(1).DriverFileName();
    const std::string& ch2 = doc.App().Driver(2).DriverFileName();
    return ItemName(item.sub, ch1, ch2);
  }
  return ItemName(item.sub);
}

}  // namespace orx
