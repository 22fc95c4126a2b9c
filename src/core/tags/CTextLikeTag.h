#pragma once
// What the four tags that show text (digit, message, text, clock) share: the
// font choice (size 1 or 2, small font), reverse and outline; their size
// comes from their text, so they have no resize handles; and they paint
// their text the same way, as a picture of panel dots.
#include <cstdint>
#include <string>
#include <string_view>

#include "tags/CTag.h"
#include "tags/PanelFonts.h"

namespace orx {

class CTagAddress;

class CTextLikeTag : public CTag {
 public:
  // An outline takes one dot on every side: this many editor units more in
  // width and in height.
  static constexpr int kOutlineExtra = 4;

  int Size() const { return m_size; }
  bool SmallFont() const { return m_smallFont; }
  bool Reverse() const { return m_reverse; }
  bool Outline() const { return m_outline; }
  PanelFace Face() const { return PanelFonts::FaceOf(m_size, m_smallFont); }

  // 1 normal, 2 double; other values are ignored. Double size clears the
  // small font.
  void SetSize(int size);
  // The small font clears double size. Kinds without a small font ignore it.
  virtual void SetSmallFont(bool smallFont);
  void SetReverse(bool reverse);
  void SetOutline(bool outline);

  // Lays the tag out again at its place (after the text or the messages it
  // shows changed).
  void Refresh() { Relayout(); }

  int GetHandleCount() const override { return 0; }
  // Unselected: a thin frame, unless the outline already marks the tag.
  void DrawSelection(Painter& painter, int mode) const override;

  // The record's font field: 0 large normal, 1 large double, 2 small.
  uint16_t FontCode() const;
  // A font field from a record; any other value keeps the current font.
  void SetFontCode(uint16_t font);

  // By the large font's cells, in editor units: 16 or 32 per single-byte
  // character, 32 or 64 per double-byte one, 32 or 64 high. A zero byte
  // ends the text; a lone lead byte at the end takes a double-byte cell.
  static TextExtent MeasureByCells(std::string_view text, int size);

  // Paints the tag as PaintText does, but with another text (the running
  // panel's value in place of the sample) and, when `swapColours`, with the
  // dot and background colours the other way round than the reverse flag
  // says (how the panel marks its input target). The rect stays the tag's.
  // `alignRight` ends the text at the rect's right edge (one dot in with an
  // outline) instead of starting it at the left: a number keeps its last
  // digit in place in the small face, whose blanks are narrower than its
  // digits; in the large faces a text of the sample's length fills the rect
  // either way.
  void PaintLiveText(Painter& painter, std::string_view text, bool swapColours, bool alignRight) const {
    PaintText(painter, text, swapColours, alignRight);
  }

 protected:
  CTextLikeTag(TagKind kind, bool hasSmallFont);

  // Sets rect at the origin from a measured text (outline added). Without a
  // measure (no fonts) the tag keeps its size.
  void LayOut(const TextExtent* extent);
  // The extent of a text drawn in the tag's face: the large faces are cell
  // fonts; the small face needs the loaded glyphs. False without fonts.
  bool MeasureInFace(std::string_view text, TextExtent* extent) const;
  // Paints the tag: a picture of rect's size in panel dots, the text at the
  // top left (one dot in with an outline), the outline one dot wide along
  // its edge, shown in the dot and background colours (swapped when
  // reversed, and once more when `swapColours`). Draws nothing without fonts
  // or for a size other than 1 or 2.
  void PaintText(Painter& painter, std::string_view text, bool swapColours = false,
                 bool alignRight = false) const;

  void CopyTextLikeFrom(const CTextLikeTag& other);

  // Clipboard loads: a size that does not exist becomes 1, and the small
  // font wins over double size.
  void NormaliseFont();

  int m_size = 1;
  bool m_smallFont = false;
  bool m_reverse = false;
  bool m_outline = false;
  const bool m_hasSmallFont;
};

}  // namespace orx
