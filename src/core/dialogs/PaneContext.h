#pragma once
// What the property panes look things up in besides the tag itself: the
// channel drivers (address syntax, which channel buttons are enabled), the
// panel code page (texts are typed in UTF-8 and stored in it), the image
// catalogue (the lists of pictures), the message table and the station set
// for each channel in the communication settings.
#include <array>
#include <cstdint>

#include "tags/DriverSlots.h"

namespace orx {

class CImageCatalogue;
class CMessageTable;
class COrbisDoc;
class CodePage;

struct PaneContext {
  DriverSlots drivers;
  const CodePage* codePage = nullptr;
  const CImageCatalogue* images = nullptr;
  CMessageTable* messages = nullptr;
  // The slave station set for channel 1 and channel 2: what "Ch1" and "Ch2"
  // give a block.
  std::array<uint16_t, 2> stations{};

  explicit PaneContext(const DriverSlots& d) : drivers(d) {}
  // Everything from the document and its application.
  static PaneContext Of(COrbisDoc& doc);

  uint16_t StationOf(int channel) const { return channel == 1 || channel == 2 ? stations[channel - 1] : 0; }
};

}  // namespace orx
