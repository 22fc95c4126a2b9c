#pragma once
// Menu, toolbar and accelerator command identifiers of the main window. The
// canvas and arrangement commands keep the identifiers declared with their
// handlers (editor/CSCREEN.h, editor/Arrange.h); these are the rest.
namespace orx {

enum FrameCommand : int {
  // File menu.
  kCmdFileNew = 57600,
  kCmdFileOpen = 57601,
  kCmdFileSave = 57603,
  kCmdFileSaveAs = 57604,
  kCmdFilePrintSetup = 57606,
  kCmdFilePrint = 57607,
  kCmdFilePrintPreview = 57609,
  kCmdFileRecent1 = 57616,  // the four recent files follow in order
  kCmdAppAbout = 57664,
  kCmdAppExit = 57665,
  kCmdHelpContents = 57666,

  // Edit menu: Cut, Copy and Paste go to the canvas or the screen list,
  // whichever has the focus.
  kCmdEditCopy = 57634,
  kCmdEditCut = 57635,
  kCmdEditPaste = 57637,

  // The screen list's own popup (menu 210).
  kCmdListCopy = 32826,
  kCmdListPaste = 32827,
  kCmdListCut = 32828,
  kCmdAssignKey = 32830,

  kCmdNewScreen = 32771,
  kCmdDeleteScreen = 32772,
  kCmdMemoryUsage = 32832,

  // Panel communication and project-wide commands.
  kCmdDownload = 32890,
  kCmdUpload = 32891,
  kCmdPassword = 32892,
  kCmdClearPassword = 32893,
  kCmdDateTime = 32894,
  kCmdFont = 32895,
  kCmdChangePlcType = 32896,
  kCmdChangeComPort = 32897,

  // Common Resource menu.
  kCmdMessage = 32898,
  kCmdImage = 32899,
  kCmdAlarm = 32900,
  kCmdCalculation = 32901,
  kCmdBlockComm = 32902,
  kCmdReservation = 32903,
  kCmdParameter = 32904,

  // View menu: the canvas zoom (a view scale over the editor units).
  kCmdZoomIn = 32940,
  kCmdZoomOut = 32941,
  kCmdZoomActual = 32942,
  kCmdZoomFit = 32943,

  // File menu: the shown screen as a picture.
  kCmdFileExportPng = 32950,
  // File menu: the project as text (JSON) and back.
  kCmdFileExportText = 32951,
  kCmdFileImportText = 32952,
  // The project check and where-used (the Problems dock).
  kCmdCheckProject = 32960,
  kCmdFindUsages = 32961,
  // The project running offline, as the panel would run it.
  kCmdPreview = 32962,

  // Edit history.
  kCmdUndo = 57643,
  kCmdRedo = 57644,
};

inline constexpr int kRecentFileCount = 4;
// The screen list's popup menu.
inline constexpr int kScreenListPopupMenu = 210;

}  // namespace orx
