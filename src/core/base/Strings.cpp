/*
 * Maps a numbered text to its fixed wording with one switch over the msg numbers. The returned
 * pointers are string literals with static storage, so a caller may keep them; format fields such
 * as %s and %d are left for the caller to fill.
 */
#include "base/Strings.h"

namespace orx {

const char* GetString(int id) {
  switch (id) {
    // This text is several parts joined by line breaks, one of them empty; most parts match the
    // text::kDoc constants word for word.
    case 128: return "ORX-Editor\n\nOrbis\nORX-Editor Project File(*.OEP)\n.OEP\nNew-Project.OEP\nORX-Editor Project";
    case msg::kCannotOpenFile: return "cannot open the file[%s]";
    case msg::kNotUsed: return "Not used";
    case msg::kCannotInitOle: return "Cannot initialize OLE.";
    case msg::kPlcTypeDifferent:
      return "The selected PLC is different from the current PLC type.\n\nAre you sure to change?";
    case msg::kCannotAddBigImage:
      return "Cannot add the big size image like this. The maximum Input image size is %d(w) x %d(h).";
    case msg::kCannotPreviewBigImage:
      return "Cannot preview the big size image like this. The maximum image size is %d(w) x %d(h).";
    // The same wording is kept as text::kUploadReplacesProject for callers that use the named
    // constant.
    case msg::kUploadReplaces: return "Replaces current project with the upload data.\nDo you continue?";
    case msg::kScreen: return "Screen";
    case msg::kSameImageId: return "The image of same id is already registered";
    case msg::kSelectImageToDelete: return "Select the image to delete in a list.";
    case msg::kNotBitmapFile: return "The file is not a bitmap file.";
    case msg::kProjectNameNotInput: return "Project name is not input. Please check.";
    case msg::kNoTitle: return "\\notitle";
    case msg::kFileNameNotInput: return "File name is not input. Please check.";
    case msg::kMemoryFull: return "Memory is full.  Cannot add the more.";
    case msg::kCannotReadFile:
      return "Cannot read this file.\nPlease check if the file is compatible with this program.";
    case msg::kCannotReadVersion:
      return "Cannot read this file.\nThis file can be read on program over version[%d.%d]. Please check.";
    // An unknown number gets an empty literal rather than null, so the result can always be passed
    // on as a C string.
    default: return "";
  }
}

}  // namespace orx
