/*
 * Font choice, reverse and outline for the tags that show text, plus how they measure and paint
 * that text. The setters keep size and small font exclusive, and each setter that can change the
 * extent calls Relayout. A derived tag measures its text with MeasureInFace and passes the result,
 * or nothing, to LayOut, which sets the rect at the origin. PaintText builds a picture in panel
 * dots and hands it to the painter in the two tag colours.
 */
#include "tags/CTextLikeTag.h"

#include <cstdint>
#include <string>

#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "tags/Painter.h"
#include "tags/TagEnvironment.h"

namespace orx {

CTextLikeTag::CTextLikeTag(TagKind kind, bool hasSmallFont) : CTag(kind), m_hasSmallFont(hasSmallFont) {}

void CTextLikeTag::SetSize(int size) {
  // Sizes other than 1 or 2 are ignored. Double size and the small font exclude each other, so
  // size 2 clears the small font.
  if (size != 1 && size != 2) return;
  m_size = size;
  if (size == 2) m_smallFont = false;
  Relayout();
}

void CTextLikeTag::SetSmallFont(bool smallFont) {
  // A kind without a small font ignores the call and keeps its size.
  if (!m_hasSmallFont) return;
  m_smallFont = smallFont;
  if (smallFont) m_size = 1;
  Relayout();
}

void CTextLikeTag::SetReverse(bool reverse) {
  m_reverse = reverse;
  // Reverse swaps colours but leaves the extent alone, so a repaint is enough; outline adds
  // kOutlineExtra and needs a relayout.
  Invalidate();
}

void CTextLikeTag::SetOutline(bool outline) {
  m_outline = outline;
  Relayout();
}

void CTextLikeTag::DrawSelection(Painter& painter, int mode) const {
  // In mode 0 (unselected) an outline already marks the edge, so no frame is drawn.
  if (mode == 0) {
    if (!m_outline) DrawFrame(painter);
    return;
  }
  DrawBaseSelection(painter, mode);
}

uint16_t CTextLikeTag::FontCode() const {
  // The small font wins: code 2 whatever m_size holds.
  if (m_smallFont) return 2;
  return m_size == 2 ? 1 : 0;
}

void CTextLikeTag::SetFontCode(uint16_t font) {
  switch (font) {
    case 0: m_size = 1; m_smallFont = false; break;
    case 1: m_size = 2; m_smallFont = false; break;
    // On a kind without a small font, code 2 leaves the current font unchanged.
    case 2:
      if (m_hasSmallFont) {
        m_size = 1;
        m_smallFont = true;
      }
      break;
    default: break;
  }
}

// The order matters: fix the size, drop an unsupported small font, then let the small font force
// size 1. For example, size 2 with the small font on a text tag becomes size 1.
void CTextLikeTag::NormaliseFont() {
  if (m_size != 1 && m_size != 2) m_size = 1;
  if (!m_hasSmallFont) m_smallFont = false;
  if (m_smallFont) m_size = 1;
}

TextExtent CTextLikeTag::MeasureByCells(std::string_view text, int size) {
  if (size != 1 && size != 2) return {};
  // At size 1 a single-byte character is 8*2*1 = 16 units wide and a double-byte one 32, with a
  // height of 32. So "AB" plus one double-byte character measures 64 by 32; at size 2 the same
  // text measures 128 by 64.
  const int single = 8 * kZoom * size;
  int width = 0;
  for (size_t i = 0; i < text.size() && text[i] != '\0';) {
    // A byte of 0x80 or above is taken as the lead byte of a two-byte character.
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      width += single;
      i += 1;
    } else {
      width += 2 * single;
      i += 2;  // past the end for a lone lead byte: the loop stops
    }
  }
  return {width, 16 * kZoom * size};
}

bool CTextLikeTag::MeasureInFace(std::string_view text, TextExtent* extent) const {
  if (!m_smallFont) {
    *extent = MeasureByCells(text, m_size);
    return true;
  }
  // The small face needs loaded glyphs. Returning false makes LayOut keep the current size.
  if (m_env->fonts == nullptr) return false;
  *extent = m_env->fonts->MeasureFont(text, PanelFace::kSmall);
  return true;
}

void CTextLikeTag::LayOut(const TextExtent* extent) {
  if (extent == nullptr) {
    // Nothing to measure with: keep the size, at the origin as RecalcSize
    // promises, so the caller's move puts it back in place.
    m_rect = {0, 0, m_rect.Width(), m_rect.Height()};
  } else {
    const int extra = m_outline ? kOutlineExtra : 0;
    m_rect = {0, 0, extent->width + extra, extent->height + extra};
  }
  UpdatePanelPos();
}

void CTextLikeTag::CopyTextLikeFrom(const CTextLikeTag& other) {
  m_size = other.m_size;
  m_smallFont = other.m_smallFont;
  m_reverse = other.m_reverse;
  m_outline = other.m_outline;
}

void CTextLikeTag::PaintText(Painter& painter, std::string_view text, bool swapColours, bool alignRight) const {
  if (m_size != 1 && m_size != 2) return;
  if (m_env->fonts == nullptr) return;
  const Rect rect = m_rect.Normalized();
  // The rect is in editor units and the picture in dots: 64 by 32 units gives 32 by 16 dots.
  const int width = rect.Width() / kZoom;
  const int height = rect.Height() / kZoom;
  if (width <= 0 || height <= 0) return;
  // Far wider than the panel: a damaged record, not worth a picture.
  if (width > PanelFonts::kMaxRenderDots || height > PanelFonts::kMaxRenderDots) return;

  // The picture starts all true. Glyph bits that are false, and the outline, are written in as
  // false, so the colour pair given to DrawMonoBitmap decides how each value shows.
  MonoBitmap picture(width, height, true);
  const MonoBitmap glyphs = m_env->fonts->RenderText(text, Face());
  const int origin = m_outline ? 1 : 0;
  // A right-aligned text wider than the rect loses its left end.
  const int originX = alignRight ? width - origin - glyphs.Width() : origin;
  for (int y = 0; y < glyphs.Height(); ++y)
    for (int x = 0; x < glyphs.Width(); ++x)
      if (!glyphs.Get(x, y)) picture.Set(originX + x, origin + y, false);
  // The outline is drawn after the text, so it overwrites any glyph dots on the edge.
  if (m_outline) {
    for (int x = 0; x < width; ++x) {
      picture.Set(x, 0, false);
      picture.Set(x, height - 1, false);
    }
    for (int y = 0; y < height; ++y) {
      picture.Set(0, y, false);
      picture.Set(width - 1, y, false);
    }
  }
  const TagColors& c = m_env->colors;
  // Reverse and swapColours cancel each other when both are set.
  if (m_reverse != swapColours) painter.DrawMonoBitmap(picture, rect, c.back, c.dot);
  else painter.DrawMonoBitmap(picture, rect, c.dot, c.back);
}

}  // namespace orx
