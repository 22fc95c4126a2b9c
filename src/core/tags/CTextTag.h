#pragma once
// The text tag: fixed text of up to 24 bytes (single- and double-byte
// characters in the panel code page).
//
// Record (32 bytes, big-endian):
//   0  u16       x            2  u16  y
//   4  24 bytes  the text, zero padded (no terminator when it fills them)
//  28  u16       font: 0 large normal, 1 large double, 2 small
//  30  u8        outline     31  u8   reverse
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/CTextLikeTag.h"

namespace orx {

class CTextTag : public CTextLikeTag {
 public:
  static constexpr uint32_t kRecordSize = 32;
  static constexpr size_t kMaxTextBytes = 24;
  // What a text becomes when it cannot stay as it is.
  static constexpr const char* kDefaultText = "Text";

  CTextTag();

  // Panel code-page bytes.
  const std::string& Text() const { return m_text; }

  // Takes up to 24 bytes of the text (up to a zero byte; a double-byte
  // character cut in half is dropped whole), lays the tag out again. With
  // the small font, a text holding a byte of 0x80 or above, or an empty one,
  // becomes "Text".
  void SetText(std::string_view text);

  // The small font draws single-byte characters only.
  static bool CanUseSmallFont(std::string_view text);
  // Turning the small font on is refused (false, nothing changed) while the
  // text breaks that rule: the page then asks whether to replace the text.
  bool TrySetSmallFont(bool smallFont);
  void SetSmallFont(bool smallFont) override { TrySetSmallFont(smallFont); }
  // The page's "yes": the text becomes "Text" in the small font, normal size.
  void ReplaceTextForSmallFont();

  // ---- CTag ----
  void RecalcSize() override;
  void Draw(Painter& painter) const override;
  void Serialize(TagArchive& ar) override;
  void Encode(ByteWriter& out, size_t offset, const DriverSlots& drivers) const override;
  void Decode(const ByteReader& in, size_t offset, const DriverSlots& drivers) override;
  void DescribeProperties(TagPropertySink& sink) const override;

 protected:
  void CopyPropertiesFrom(const CTag& other) override;

 private:
  std::string m_text = kDefaultText;
};

}  // namespace orx
