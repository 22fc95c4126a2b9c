/*
 * Maps each fuzz target's name to its entry function through one constant table, which Entries
 * returns whole and FindEntry searches by exact name.
 */
#include "FuzzEntries.h"

#include <cstring>

namespace orx::fuzz {

namespace {

constexpr NamedEntry kEntries[] = {
    {"project_file", ProjectFile},       {"upload_takeover", UploadTakeOver}, {"clipboard_tags", ClipboardTags},
    {"clipboard_screens", ClipboardScreens}, {"bmp", BmpFile},             {"ini", IniFile},
    {"hex_font", HexFont},               {"panel_frames", PanelFrames},       {"panel_services", PanelServices},
    {"plc_driver", PlcDriver},           {"sim_requests", SimRequests},       {"typed_address", TypedAddress},
    {"function_key", FunctionKey},
};

}  // namespace

std::span<const NamedEntry> Entries() { return kEntries; }

Entry FindEntry(const char* name) {
  for (const NamedEntry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.entry;
  // An unknown name returns a null entry; if a name appeared twice, the first one in the table
  // would win.
  return nullptr;
}

}  // namespace orx::fuzz
