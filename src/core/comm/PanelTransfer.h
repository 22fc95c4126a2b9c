#pragma once
// Download and Upload without their windows: the choice of areas, the
// driver check, the password gate every panel operation passes, the item
// lists in the order the panel expects them, running a session to its end,
// taking an upload over into the project, and the texts shown afterwards.
// The dialogs and the command line only show what these return.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comm/CPanelLink.h"
#include "project/ProjectFile.h"

namespace orx {

class COrbisDoc;
class Prompt;

// The boxes of the item-selection dialog.
struct TransferChoice {
  bool screen = false;
  bool image = false;   // "Bitmap"
  bool string = false;
  bool global = false;
  bool constant = false;  // "English Font, HMI Menu"; download only
  bool Any() const { return screen || image || string || global || constant; }
  void SetAll(bool on) { screen = image = string = global = constant = on; }
};

// The "Confirm Password" dialog: false when cancelled. The field holds at
// most 10 characters; its own OK checks are PasswordFieldError's.
class PasswordAsker {
 public:
  virtual ~PasswordAsker() = default;
  virtual bool AskPassword(std::string& password) = 0;
};

// The refusal text of a password field ("Password is not input" or the
// character rule), empty when the text is a valid panel password.
std::string PasswordFieldError(const std::string& password);

enum class DriverCheck { kUnreadable, kEqual, kDiffer };

// Reads the head of both channel driver files, connects (keeping the answer
// byte of the session open) and compares them with the panel's driver area.
// Unreadable files give kUnreadable without connecting; a failed connection
// counts as equal.
DriverCheck RunDriverCheck(CPanelLink& link, const COrbisDoc& doc, uint8_t* answer);

enum class GateResult { kPass, kStay };

// After a Connect whose answer byte was 1: asks for the password and checks
// it with the panel. A cancelled or wrong password, or a check the panel did
// not answer, disconnects and keeps the caller where it is; a passed gate
// leaves the port connected.
GateResult PasswordGate(CPanelLink& link, PasswordAsker& asker, Prompt& prompt);

// The OK of the item-selection dialog after its controls were read and the
// port applied: the area rules, the driver check (download), the replace
// question (upload), Connect and the password gate. True when the dialog
// closes with the port connected; false when it stays open (its message was
// shown). `driverFlag` is the dialog's driver flag (download only).
bool AcceptTransferChoice(bool upload, const TransferChoice& choice, bool confirmReplace, CPanelLink& link,
                          COrbisDoc& doc, Prompt& prompt, PasswordAsker& asker, bool& driverFlag);

// One Download or Upload: owns the buffers the items point at while the
// session runs.
class PanelTransfer {
 public:
  // The download items in the panel's order: image, string, constant, global,
  // screen, then the driver area when `driverFlag` is set. The document
  // encodes its areas first; a constant or driver image that cannot be built
  // shows its message (through the document's prompt, else `prompt`) and is
  // left out, which LeftOut() then names.
  std::vector<TransferItem> BuildDownload(COrbisDoc& doc, const TransferChoice& choice, bool driverFlag,
                                          Prompt* prompt);

  // An item the last BuildDownload was asked for (by the choice or by the
  // driver check) but could not build: frame::kConstant or frame::kDriver,
  // with the message it showed. A download with any of these did not send
  // everything, whatever the session's end says.
  struct LeftOutItem {
    char sub = 0;
    std::string message;
  };
  const std::vector<LeftOutItem>& LeftOut() const { return m_leftOut; }
  // The upload items (image, string, global, screen) into this object's own
  // buffers, so a failed upload leaves the project as it was.
  std::vector<TransferItem> BuildUpload(const TransferChoice& choice);

  // After every item completed: the uploaded areas become the project's.
  // When any of them is damaged none is taken, the project stays exactly as
  // it was, and false comes back with the reason.
  bool TakeOverUpload(COrbisDoc& doc, const CPanelLink& link, std::string* reason = nullptr);

  const AreaBuffers& Uploaded() const { return m_upload; }

 private:
  AreaBuffers m_upload;
  // Copies of the document's constant and driver images, which the items
  // point at while the session runs.
  std::vector<uint8_t> m_constant;
  std::vector<uint8_t> m_driver;
  std::vector<LeftOutItem> m_leftOut;
};

// How a session ended, for callers that wait for it (the command line).
enum class SessionEnd { kCompleted, kFailed, kStopped, kNotStarted };

// Starts an asynchronous session on the connected link and blocks until the
// worker ends, passing every notification to `progress` (may be null).
// `stopRequested` is polled every 10 ms; when it returns true the session is
// stopped as the progress dialog's Stop does.
SessionEnd RunSessionToEnd(CPanelLink& link, const std::vector<TransferItem>& items, LinkObserver* progress,
                           const std::function<bool()>& stopRequested = {});

// The message after a session: the success text, or the failure text built
// from the failed item's name and the link's last error. After a Stop the
// failure is the exchange the user cut short, so the stopped text names the
// item whatever the error was.
std::string SuccessText();
std::string FailureText(const std::string& itemName, bool stoppedByUser, uint32_t lastError);

// What the Download and Upload commands do once the progress dialog closed.
struct SessionReport {
  SessionEnd end = SessionEnd::kStopped;  // kCompleted, kFailed or kStopped
  std::string message;                    // shown with an OK button; empty: nothing
  bool retry = false;                     // the selection dialog opens again
};

// `lastCode` is the code of the last notice the dialog read (kItemAllDone,
// kItemFailed, or anything else when no end notice came) and `itemName`
// names that notice's item. A Stop closes quietly unless a failure was
// already on its way, which then shows the stopped text; a Stop never
// retries. A completion that was on its way when Stop was pressed is still
// a Stop: an upload the user stopped does not replace the project.
SessionReport ReportSessionEnd(int lastCode, bool stoppedByUser, const std::string& itemName, uint32_t lastError);

// The progress bar position for an item notification, or -1 to leave it.
int ProgressPercent(int code, const TransferItem& item);

// The display name of an item of this document (the driver item names the
// channel driver files).
std::string TransferItemName(const COrbisDoc& doc, const TransferItem& item);

}  // namespace orx
