#pragma once
// The panel's fonts as the editor shows them, so that a text-like tag has on
// the canvas exactly the size and the dots it will have on the panel.
//
// The panel sets text in fixed cells: the large font has 8 x 16-dot cells for
// single-byte characters and 16 x 16-dot cells for double-byte characters,
// both doubled at double size; the small font is 8 dots high with a width per
// glyph and holds single-byte characters only. The large and double-byte
// glyphs come from GNU Unifont (its half-width and full-width glyphs); the
// small face is the editor's own hex font (fonts/orx_small.hex).
//
// Texts are panel code-page bytes. A byte of 0x80 or above starts a two-byte
// character; a lone such byte at the end of a text still takes a double-byte
// cell. A zero byte ends the text, as it ends the text fields of the records.
//
// Sizes are in editor units (two per panel dot); pictures are in panel dots.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/LoadProblem.h"
#include "base/MonoBitmap.h"
#include "tags/PanelCharMap.h"
#include "tags/PanelFont.h"

namespace orx {

class CodePage;

// The font of a text-like tag, numbered as the records' font field.
enum class PanelFace : int { kLargeNormal = 0, kLargeDouble = 1, kSmall = 2 };

struct TextExtent {
  int width = 0;   // editor units
  int height = 0;  // editor units
  bool operator==(const TextExtent&) const = default;
};

class PanelFonts {
 public:
  // Cells of the large font at normal size, in dots.
  static constexpr int kSingleCellDots = 8;
  static constexpr int kDoubleCellDots = 16;
  static constexpr int kLargeHeightDots = 16;
  static constexpr int kSmallHeightDots = 8;
  // The advance of a character the small face has no glyph for (it never
  // holds double-byte ones), so such text still measures sensibly.
  static constexpr int kSmallMissingDots = 6;
  // No text of the panel comes near this many dots (the display is 192
  // wide); a longer one is measured but not drawn, so that a damaged text
  // cannot ask for a huge picture.
  static constexpr int kMaxRenderDots = 4096;

  PanelFonts();
  explicit PanelFonts(const CodePage& codePage);
  ~PanelFonts();
  PanelFonts(const PanelFonts&) = delete;
  PanelFonts& operator=(const PanelFonts&) = delete;

  // Texts are read in this code page from now on.
  void SetCodePage(const CodePage& codePage);
  const std::string& CodePageName() const { return m_chars.CodePageName(); }

  // Reads GNU Unifont's hex file for the large faces and the editor's small
  // face. A file that cannot be read leaves its faces without glyphs: text
  // still measures by its cells and draws as empty cells. Returns false, with
  // what went wrong in `error`, when a file could not be read, held no glyph
  // or had lines that were refused; the glyphs that did load are used.
  // `problems`, when given, receives one entry per such file: its path and
  // what was wrong with it.
  bool Load(const std::string& unifontPath, const std::string& smallFontPath, std::string* error,
            std::vector<LoadProblem>* problems = nullptr);

  // As Load, but each file is read the first time a glyph of its face is
  // needed (a program that never draws text never reads Unifont's
  // megabytes, one that draws only the small face never either). A file
  // that does not exist or is no regular file is told in `problems` now;
  // what reading finds later (a file that cannot be read, refused lines, no
  // glyph) goes to `sink` then, once. Safe to first use from any thread.
  using ProblemSink = std::function<void(const LoadProblem&)>;
  void LoadWhenUsed(const std::string& unifontPath, const std::string& smallFontPath,
                    std::vector<LoadProblem>* problems, ProblemSink sink);

  // Starts reading the files LoadWhenUsed named on a thread of its own, so
  // that the first text drawn finds them read (or waits only for the rest).
  // What reading finds goes to the sink as it would otherwise, from that
  // thread. Does nothing when nothing is pending or a read-ahead runs.
  void ReadAhead();
  // What a read-ahead does, on the calling thread: works out the code
  // page's table and reads the pending files, each once whoever asks first.
  // For an owner that reads ahead on a thread of its own; it must end
  // before the next LoadWhenUsed, SetCodePage or the fonts' end.
  void ReadAll() const;
  // Waits for a read-ahead to end. Load, LoadWhenUsed and the destructor
  // wait themselves; an owner whose sink goes away first waits before.
  void WaitForReadAhead();

  const PanelFont& LargeGlyphs() const;
  PanelFont& LargeGlyphs();
  const PanelFont& SmallGlyphs() const;
  PanelFont& SmallGlyphs();

  // By the cells of the large font (text tags in the large font and every
  // message tag): 16 or 32 units per single-byte character and 32 or 64 per
  // double-byte one for size 1 or 2; 32 or 64 high. Sizes other than 1 and 2
  // do not exist on the panel and measure as nothing.
  TextExtent MeasureCells(std::string_view text, int size) const;

  // By the font (digit and clock tags, text tags in the small font). The
  // large faces are cell fonts, so they measure as MeasureCells; the small
  // face is 16 units high and each character advances by its glyph.
  TextExtent MeasureFont(std::string_view text, PanelFace face) const;

  // The text in panel dots, measured size / 2, drawn from (0, 0): 0 bits are
  // lit dots and 1 bits background, ready for Painter::DrawMonoBitmap. At
  // double size every dot of a glyph becomes 2 x 2 dots. In the large faces
  // single-byte characters take the half-width glyphs and double-byte ones
  // the full-width glyphs of the double-byte face, each in its own cell (a
  // narrower glyph is centred in its cell, a wider one is not drawn). Reverse
  // and outline are the caller's. Empty for empty text or a text longer than
  // kMaxRenderDots.
  MonoBitmap RenderText(std::string_view text, PanelFace face) const;

  // The face of a tag from its size (1 or 2) and small-font flag; the small
  // font excludes double size.
  static PanelFace FaceOf(int size, bool smallFont);

 private:
  // One panel character: its cell, and its code point or PanelCharMap::kNone.
  struct PanelChar {
    bool doubleByte = false;
    char32_t codePoint = PanelCharMap::kNone;
  };
  template <typename Fn>
  void ForEachChar(std::string_view text, Fn&& fn) const;

  // The width of a text in dots at normal size, saturating at INT32_MAX.
  int64_t WidthDots(std::string_view text, PanelFace face) const;

  struct PendingFace;
  struct Pending;
  // Reads the large (Unifont) or the small face's file LoadWhenUsed named,
  // the first time only.
  void EnsureLoaded(bool large) const;

  PanelCharMap m_chars;
  // Filled on first use while files are pending; const users see them only
  // through EnsureLoaded.
  mutable PanelFont m_large{kLargeHeightDots};
  mutable PanelFont m_small{kSmallHeightDots};
  std::unique_ptr<Pending> m_pending;
  std::thread m_readAhead;
};

}  // namespace orx
