#pragma once
// One bitmap face of the panel: glyphs by Unicode code point, each a few rows
// of dots. The editor draws text dot for dot as the panel does, so a face is
// a plain bitmap font rather than anything the desktop would scale.
//
// Faces are read from hex font files, one glyph per line:
//
//   CODE:HEX          GNU Unifont's form. The glyph is as high as the face;
//                     HEX holds its rows, each 1 to 4 bytes, so the width
//                     follows from the length (8x16 = 32 digits, 16x16 = 64).
//   CODE:WIDTH:HEX    the same with the width in dots written out (decimal,
//                     1 to 32); each row takes ceil(WIDTH / 8) bytes. The
//                     small panel face uses this form for its proportional
//                     glyphs.
//
// CODE is 4 to 6 hexadecimal digits (at most 10FFFF). Rows run from the top,
// most significant bit first, a 1 bit being a lit dot. Blank lines and lines
// starting with '#' are skipped. A line that breaks the rules is refused on
// its own and the rest of the file still loads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orx {

class PanelFont {
 public:
  static constexpr int kMaxGlyphWidth = 32;
  // A face file bigger than this is not a font; refusing it up front keeps a
  // wrong path (a disk image, /dev/zero) from filling the memory.
  static constexpr size_t kMaxFileBytes = 32u << 20;
  // Longest valid line: 6-digit code, two-digit width, 32 x 4 bytes of rows
  // for a 32-dot-high face, with the separators and some slack for blanks.
  static constexpr size_t kMaxLineLength = 300;
  // The problems a report lists word for word; the rest are only counted.
  static constexpr size_t kMaxListedProblems = 10;

  // One glyph, with its dots.
  struct Glyph {
    int width = 0;   // dots
    int height = 0;  // dots
    std::array<uint8_t, 4 * 32> bits{};  // rows of Stride() bytes
    size_t size = 0;                     // bytes of `bits` used

    int Stride() const { return (width + 7) / 8; }
    // height rows of Stride() bytes each
    std::span<const uint8_t> Rows() const { return std::span<const uint8_t>(bits).first(size); }
    // True for a lit dot; false outside the glyph.
    bool Dot(int x, int y) const;
  };

  struct LoadReport {
    bool readable = false;    // the file was opened and read to its end
    size_t glyphs = 0;        // glyphs taken into the face
    size_t refusedLines = 0;  // lines that were not glyphs of this face
    std::vector<std::string> problems;  // the first few, "line N: reason"

    bool Clean() const { return readable && refusedLines == 0; }
  };

  // A face whose glyphs are all `height` dots high (1 to 32).
  explicit PanelFont(int height);

  int Height() const { return m_height; }
  size_t GlyphCount() const { return m_entries.size(); }
  bool IsEmpty() const { return m_entries.empty(); }

  // Replaces the face with the glyphs of a hex font file. When the file
  // cannot be read the face is left empty.
  LoadReport LoadFile(const std::string& path);
  // The same from text already in memory.
  LoadReport LoadText(std::string_view text);
  void Clear();

  std::optional<Glyph> Find(char32_t codePoint) const;

 private:
  struct Entry {
    char32_t codePoint;
    uint32_t offset;  // of the glyph's digits in m_text
    uint8_t width;
  };
  LoadReport Index(std::string&& text);

  int m_height;
  std::vector<Entry> m_entries;  // by ascending code point once loaded
  std::string m_text;            // the file the entries point into
};

}  // namespace orx
