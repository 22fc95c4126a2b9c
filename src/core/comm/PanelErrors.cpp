/*
 * Turns a link last-error code into the message a dialog shows: FormatLastError picks the text by
 * the category in the high 16 bits and, for a NAK, inserts the text NakCodeText finds for the
 * detail in the low 16 bits.
 */
#include "comm/PanelErrors.h"

#include "base/Format.h"
#include "base/Strings.h"

#include <iterator>

namespace orx {

std::string NakCodeText(uint32_t nakCode) {
  // The texts sit in NAK code order, nak::kBlockCheck (0) through nak::kNoClock (7), so the code
  // is the index.
  static const char* const kTexts[] = {
      text::kNakBcc,     text::kNakFrame,    text::kNakCommand,  text::kNakSubCommand,
      text::kNakAddress, text::kNakRtcRead,  text::kNakRtcWrite, text::kNakNoClock,
  };
  if (nakCode >= std::size(kTexts)) return {};
  return kTexts[nakCode];
}

std::string FormatLastError(uint32_t code) {
  switch (static_cast<LinkError>(LinkErrorCategory(code))) {
    case LinkError::Open: return text::kLinkCannotOpenPort;
    case LinkError::Timeout: return text::kLinkTimeout;
    case LinkError::Nak:
      return Format(text::kLinkNakReceive, NakCodeText(LinkErrorDetail(code)).c_str());
    case LinkError::Frame: return text::kLinkFrameError;
    case LinkError::BlockCheck: return text::kLinkBccError;
    case LinkError::Write: return text::kLinkWriteFailed;
    // None, and any category not listed, gives an empty string.
    case LinkError::None: break;
  }
  return {};
}

}  // namespace orx
