#pragma once
// Every text the program shows the user, word for word. Texts that the panel
// tools number keep their number (GetString(id)); the others are named
// constants. Core code returns result codes; the GUI and the CLI show these.
#include <string>

namespace orx {

namespace msg {
inline constexpr int kCannotOpenFile = 10030;        // "cannot open the file[%s]"
inline constexpr int kNotUsed = 10061;               // "Not used"
inline constexpr int kCannotInitOle = 10065;
inline constexpr int kPlcTypeDifferent = 10075;
inline constexpr int kCannotAddBigImage = 10076;
inline constexpr int kCannotPreviewBigImage = 10077;
inline constexpr int kUploadReplaces = 10147;
inline constexpr int kScreen = 10163;                // "Screen"
inline constexpr int kSameImageId = 61447;
inline constexpr int kSelectImageToDelete = 61456;
inline constexpr int kNotBitmapFile = 62005;
inline constexpr int kProjectNameNotInput = 62007;
inline constexpr int kNoTitle = 62009;               // "\notitle"
inline constexpr int kFileNameNotInput = 62018;
inline constexpr int kMemoryFull = 62022;
inline constexpr int kCannotReadFile = 62047;
inline constexpr int kCannotReadVersion = 62048;     // "%d.%d"
}  // namespace msg

// The numbered text, or an empty string for an unknown number.
const char* GetString(int id);

namespace text {
inline constexpr char kDocTypeName[] = "ORX-Editor";
inline constexpr char kDocFilterName[] = "ORX-Editor Project File(*.OEP)";
inline constexpr char kDocExtension[] = ".OEP";
inline constexpr char kDocNewName[] = "New-Project.OEP";
inline constexpr char kDocTypeLong[] = "ORX-Editor Project";
inline constexpr char kMakerString[] = "Norvik Control Instruments Ltd.";

// Screens and tags.
inline constexpr char kMaxTagCount[] = "Cannot add the more tag. This is maximum tag count.";
inline constexpr char kScreenNameLength[] = "The length of screen name is invalid. Please check.";
inline constexpr char kIdOutOfRange[] = "ID is out of range. Please check.";
inline constexpr char kSameScreenId[] = "The screen of same ID already exists.  Please change ID.";
// Not a panel-tool text: a clipboard stream this editor cannot read.
inline constexpr char kClipboardDamaged[] = "The clipboard data is damaged and cannot be pasted.";

// Images. Not a panel-tool text: user images are stored under 16-bit IDs,
// but the image area reads back only those below the reserved range, so a
// higher ID would be lost when the project is reopened.
inline constexpr char kImageIdOutOfRange[] = "The image ID must be between 0 and 999. Please check.";

// Communication settings.
inline constexpr char kCannotUnselectLocal[] =
    "Cannot unselect the same number as the local station number among registered master station numbers.";

// Message table.
inline constexpr char kTextNotInput[] = "Text is not input. Please check.";
inline constexpr char kSameTextId[] = "The text of same id is already registered.";
inline constexpr char kNoSelectedText[] = "There is no selected text. Select text.";

// Message Edit (a message tag's values and message IDs).
inline constexpr char kValueExists[] = "The value already exists. Please check.";
inline constexpr char kIdNotRegistered[] = "Input ID is not registered. Input after registering.";
inline constexpr char kInvalidMessage[] = "Invalid Message. Please check.";
// Not panel-tool texts: the table keeps the panel's code-page bytes, so a
// text must be representable there and fit the panel's 24 bytes.
inline constexpr char kTextNotInCodePage[] =
    "The text contains characters that the panel's code page cannot show. Please check.";
inline constexpr char kTextTooLong[] =
    "The text is too long: a message holds at most 24 bytes on the panel (a double-byte character takes 2).";
inline constexpr char kNoValueRowSelected[] = "There is no selected row in the value table. Select a row.";

// PLC drivers and addresses.
inline constexpr char kNoPlcForDialog[] =
    "Cannot show the dialog because the PLC to be enable to select does not exist. At rirst, change PLC type.";
inline constexpr char kInvalidAddress[] = "Invalid address. Input again after checking.";

// Property panes.
inline constexpr char kSmallFontClearsText[] =
    "Text can't be converted to small type font  when it contains any other languages but alphanumeric. "
    "\nso Text will be cleared if continue.\nDo you continue?";
inline constexpr char kSameScreenRegistered[] = "The sreen of same id is already registered";

// Canvas.
inline constexpr char kNoScreenForEditing[] = "There is no screen for editing currently";

// Arrangement.
inline constexpr char kSpaceEvenlyNoRoom[] =
    "Evenly cannot space Because there is no space among selected tags. Select again.";

// Common resources.
inline constexpr char kMaxInputCount[] = "Cannot input the more. Maximum input count is up to %d.";
inline constexpr char kAlarmMessageNotInput[] = "Alarm message is not input";
inline constexpr char kInvalidValue[] = "Invalid Value. Please check.";
inline constexpr char kNoWeekday[] = "Any weekday is not selected. Select more than one.";
// Not panel-tool texts: the message field holds 37 bytes of the panel's code
// page, and a field's own range check when a dialog closes.
inline constexpr char kAlarmMessageTooLong[] =
    "The alarm message is too long: it holds at most 37 bytes on the panel (a double-byte character takes 2).";
inline constexpr char kIntegerRange[] = "Please enter an integer between %d and %d.";

// Parameter.
inline constexpr char kAddressRange[] = "Input address range is %d ~ %d. Please check.";
inline constexpr char kBeginBiggerThanEnd[] = "the begin Address cannot be bigger than the end address. Please check.";

// Prefixes of message 10030 for the download images.
inline constexpr char kConstFilePrefix[] = "Const File: ";
inline constexpr char kDriverFilePrefix[] = "Driver File: ";

// Serial link errors, by the category in the high half of the last-error code.
inline constexpr char kLinkCannotOpenPort[] = "cannot open the com port";
inline constexpr char kLinkTimeout[] = "Timeout error";
inline constexpr char kLinkNakReceive[] = "NAK receive : %s";
inline constexpr char kLinkFrameError[] = "Frame error";
inline constexpr char kLinkBccError[] = "BCC error";
inline constexpr char kLinkWriteFailed[] = "fails to write to com port.";
// Follows the device and reason of an open failure the system refused for
// lack of permission (serial devices belong to the dialout group).
inline constexpr char kLinkPermissionHint[] =
    "Add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again.";

// "Ports...": which device each of COM1 to COM8 stands for.
inline constexpr char kPortsCaption[] = "Ports";
inline constexpr char kPortsButton[] = "Ports...";
inline constexpr char kPortPathNotAbsolute[] =
    "The device path must be a full path starting with / (for example /dev/ttyUSB0).";
inline constexpr char kPortPathLineBreak[] = "The device path must be on one line.";
inline constexpr char kPortPathTooLong[] = "The device path is too long: it holds at most %d characters.";

// The panel's NAK codes 0..7.
inline constexpr char kNakBcc[] = "BCC error";
inline constexpr char kNakFrame[] = "Frame error";
inline constexpr char kNakCommand[] = "Command error";
inline constexpr char kNakSubCommand[] = "Sub Command error";
inline constexpr char kNakAddress[] = "Address error";
inline constexpr char kNakRtcRead[] = "RTC Read error";
inline constexpr char kNakRtcWrite[] = "RTC Write error";
inline constexpr char kNakNoClock[] =
    "This type does not support date and time set function. Please check HMI type.";

// Transfer item names shown in progress and failure messages.
inline constexpr char kItemScreen[] = "Screen";
inline constexpr char kItemString[] = "String";
inline constexpr char kItemConstant[] = "Constant";
inline constexpr char kItemImage[] = "Image";
inline constexpr char kItemGlobal[] = "Global";
inline constexpr char kItemFont[] = "Font";
inline constexpr char kItemPassword[] = "Password";
inline constexpr char kItemDateTime[] = "Date/Time";
inline constexpr char kItemDriver[] = "Driver: %s, %s";
inline constexpr char kUnusedDriverCh1[] = "ch1_nouse.drv";
inline constexpr char kUnusedDriverCh2[] = "ch2_nouse.drv";

// Download and upload sessions.
inline constexpr char kDownloadCaption[] = "Download...";
inline constexpr char kUploadCaption[] = "Upload...";
inline constexpr char kNoSelectedArea[] = "There is no selected area.Select area.";
inline constexpr char kNoDriverNoGlobal[] =
    "because a driver file is not found, you cannot download global  area.";
inline constexpr char kDriverNeedsGlobal[] =
    "If you download a driver file, you must select global area. \nPlease check the global area is selected.";
inline constexpr char kUploadReplacesProject[] = "Replaces current project with the upload data.\nDo you continue?";
inline constexpr char kCommSuccess[] = "Communication success\r\n\r\nCommnunication is completed successfully";
inline constexpr char kCommStopped[] = "Communication is stopped.\r\n\r\nFails to send/receive %s";
inline constexpr char kCommFailed[] = "Communication fail\r\n\r\n%s Communication is failed";
// Not a panel-tool text: every item arrived but an area does not decode, so
// nothing of the upload was taken and the project is as it was.
inline constexpr char kUploadDamaged[] =
    "The uploaded data is damaged (%s).\r\n\r\nThe current project was left as it was.";
inline constexpr char kProgressCaption[] = "Processing...";

// Passwords, clock and font.
inline constexpr char kPasswordCaption[] = "Password Input";
inline constexpr char kConfirmPassword[] = "Confirm Password";
inline constexpr char kInputPassword[] = "Input password:";
inline constexpr char kPasswordNotInput[] = "Password is not input";
inline constexpr char kPasswordCharacters[] = "Password A-Z, a-z, or 0-9 only can be input.";
// Not a panel-tool text: the field of the dialogs holds ten characters, the
// command line does not.
inline constexpr char kPasswordTooLong[] = "A panel password has at most 10 characters.";
inline constexpr char kInvalidPassword[] = "Invalid password";
// Not a panel-tool text: the setting is otherwise silent, and the live
// reading may not show the new time before the dialog is closed.
inline constexpr char kClockSet[] = "The panel clock was set.";
inline constexpr char kPasswordChanged[] = "Changes to new password";
inline constexpr char kPasswordChangeFailed[] = "Fails to change password";
inline constexpr char kPasswordCleared[] = "password cleared successfully.";
inline constexpr char kPasswordClearFailed[] = "Fails to clear password.";
inline constexpr char kFontFilePrefix[] = "Font File: ";
inline constexpr char kFontTooBig[] = "Cannot download the file because that is too big.";
inline constexpr char kAreYouSure[] = "Are you sure?";
// Not a panel-tool text: the user's settings file could not be written (the
// file and the reason follow on the next line).
inline constexpr char kSettingsNotSaved[] =
    "The settings could not be saved. They stay in effect until the program ends.";
}  // namespace text

}  // namespace orx
