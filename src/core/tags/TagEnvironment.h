#pragma once
// What tags look things up in while they size and draw themselves: the image
// catalogue, the message table, the panel fonts, the driver slots and the
// editor colours. One per application; screens hand it to their tags.
#include <array>

#include "tags/Painter.h"

namespace orx {

class CImageCatalogue;
class CMessageTable;
class CPlcDriver;
class CodePage;
class PanelFonts;

// The editor colours tags draw with (0x00BBGGRR).
struct TagColors {
  Color dot = 0xFFFFFF;        // "Fill": lit dots
  Color back = 2509065;        // "Back": unlit dots, the canvas background
  Color frame = 3830045;       // "Outline": frame of an unselected tag
  Color select = 8421504;      // "Select": frame of a selected tag
  Color handleOutline = 0x000000;
  Color handleFill = 0xFFFFFF;
};

struct TagEnvironment {
  const CImageCatalogue* images = nullptr;
  const CMessageTable* messages = nullptr;
  const PanelFonts* fonts = nullptr;
  const CodePage* codePage = nullptr;
  const std::array<CPlcDriver, 3>* drivers = nullptr;
  TagColors colors;
};

}  // namespace orx
