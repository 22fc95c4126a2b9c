/*
 * The text tag. It holds at most 24 bytes of text and keeps the small-font rule, under which that
 * face takes only single-byte characters. It measures and paints through the shared text-like
 * base. It moves to and from the clipboard archive through a 25-byte zero-padded buffer and to and
 * from the 32-byte record at the offsets the header lists.
 */
#include "tags/CTextTag.h"

#include <array>

#include "base/ByteReader.h"
#include "tags/TagArchive.h"

namespace orx {

namespace {

// At most `limit` bytes of a text, up to its first zero byte, without half
// of a double-byte character at the cut. A lead byte that ends the whole
// text is kept: it is what the user typed.
std::string CutText(std::string_view text, size_t limit) {
  // Only the bytes before the first zero count.
  text = text.substr(0, text.find('\0'));
  if (text.size() <= limit) return std::string(text);
  size_t end = 0;
  while (end < limit) {
    // With limit 24 and a double-byte character starting at byte 23, 23 + 2 > 24 breaks the loop,
    // so 23 bytes are kept.
    const size_t length = static_cast<uint8_t>(text[end]) < 0x80 ? 1 : 2;
    if (end + length > limit) break;
    end += length;
  }
  return std::string(text.substr(0, end));
}

}  // namespace

CTextTag::CTextTag() : CTextLikeTag(kTagText, true) { RecalcSize(); }

bool CTextTag::CanUseSmallFont(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

void CTextTag::SetText(std::string_view text) {
  m_text = CutText(text, kMaxTextBytes);
  // The cut text is checked again: with the small font, an empty text or one holding a double-byte
  // character becomes "Text".
  if (m_smallFont && (m_text.empty() || !CanUseSmallFont(m_text))) m_text = kDefaultText;
  Relayout();
}

bool CTextTag::TrySetSmallFont(bool smallFont) {
  // Turning the small font off is always allowed.
  if (smallFont && !CanUseSmallFont(m_text)) return false;
  CTextLikeTag::SetSmallFont(smallFont);
  return true;
}

void CTextTag::ReplaceTextForSmallFont() {
  // The text is replaced before the font changes, so the relayout that SetSmallFont triggers
  // measures the new text.
  m_text = kDefaultText;
  CTextLikeTag::SetSmallFont(true);
}

void CTextTag::RecalcSize() {
  TextExtent extent;
  LayOut(MeasureInFace(m_text, &extent) ? &extent : nullptr);
}

void CTextTag::Draw(Painter& painter) const { PaintText(painter, m_text); }

void CTextTag::Serialize(TagArchive& ar) {
  CTag::Serialize(ar);
  ar.Int16As(m_size);
  ar.Flag(m_reverse);
  // The buffer starts zeroed, so a stored text shorter than 24 bytes is padded and byte 25 stays a
  // terminator.
  std::array<uint8_t, kMaxTextBytes + 1> bytes{};
  if (ar.IsStoring()) {
    for (size_t i = 0; i < m_text.size() && i < kMaxTextBytes; ++i) bytes[i] = static_cast<uint8_t>(m_text[i]);
  }
  ar.Raw(bytes);
  ar.Flag(m_outline);
  ar.Flag(m_smallFont);
  if (ar.IsLoading()) {
    // The 25th byte is the terminator; a stream without one still gives at
    // most 24 bytes of text.
    m_text.clear();
    for (size_t i = 0; i < kMaxTextBytes && bytes[i] != 0; ++i) m_text.push_back(static_cast<char>(bytes[i]));
    // A loaded size or small-font flag may be inconsistent; normalising repairs it.
    NormaliseFont();
  }
}

void CTextTag::Encode(ByteWriter& out, size_t offset, const DriverSlots&) const {
  out.U16(offset + 0, static_cast<uint16_t>(m_x));
  out.U16(offset + 2, static_cast<uint16_t>(m_y));
  out.FixedText(offset + 4, kMaxTextBytes, m_text);
  out.U16(offset + 28, FontCode());
  out.U8(offset + 30, m_outline ? 1 : 0);
  out.U8(offset + 31, m_reverse ? 1 : 0);
}

void CTextTag::Decode(const ByteReader& in, size_t offset, const DriverSlots&) {
  m_x = in.U16(offset + 0);
  m_y = in.U16(offset + 2);
  m_text = in.FixedText(offset + 4, kMaxTextBytes);
  // The font is reset to large normal first because SetFontCode keeps the current font for an
  // unknown code.
  m_size = 1;
  m_smallFont = false;
  SetFontCode(in.U16(offset + 28));
  m_outline = in.U8(offset + 30) != 0;
  m_reverse = in.U8(offset + 31) != 0;
}

void CTextTag::DescribeProperties(TagPropertySink& sink) const {
  sink.Text("text", m_text);
  sink.Int("size", m_size);
  sink.Bool("small_font", m_smallFont);
  sink.Bool("reverse", m_reverse);
  sink.Bool("outline", m_outline);
}

void CTextTag::CopyPropertiesFrom(const CTag& other) {
  // The cast does not check its argument; other must be a CTextTag.
  const auto& o = static_cast<const CTextTag&>(other);
  CopyTextLikeFrom(o);
  m_text = o.m_text;
}

}  // namespace orx
