// A hex font file read into faces of the heights the editor uses (8 for the
// small face, 16 for Unifont's) and of one height taken from the input's
// length. Rules: nothing crashes or overruns; every glyph the face took is
// as high as the face, 1 to 32 dots wide, with all its rows; a face never
// holds more glyphs than the file has lines; the report lists at most its
// limit of problems.
#include <algorithm>
#include <string_view>

#include "FuzzEntries.h"
#include "FuzzSupport.h"
#include "tags/PanelFont.h"

namespace orx::fuzz {

namespace {

void CheckGlyph(const PanelFont& face, char32_t code) {
  const std::optional<PanelFont::Glyph> glyph = face.Find(code);
  if (!glyph) return;
  Check(glyph->height == face.Height(), "a glyph is as high as its face");
  Check(glyph->width >= 1 && glyph->width <= PanelFont::kMaxGlyphWidth, "a glyph is 1 to 32 dots wide");
  Check(glyph->Rows().size() == static_cast<size_t>(glyph->Stride()) * static_cast<size_t>(glyph->height),
        "a glyph holds all its rows");
  for (int y = 0; y < glyph->height; ++y)
    for (int x = 0; x < glyph->width; ++x) (void)glyph->Dot(x, y);
}

// The code at the start of each line ("CODE:..."), as far as it is hex.
void CheckEveryNamedGlyph(const PanelFont& face, std::string_view text) {
  size_t lines = 0;
  for (size_t pos = 0; pos < text.size(); ++lines) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    char32_t code = 0;
    for (size_t i = pos; i < end && i < pos + 8; ++i) {
      const char c = text[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) break;
      code = code * 16 + static_cast<char32_t>(digit);
    }
    CheckGlyph(face, code);
    pos = end + 1;
  }
  Check(face.GlyphCount() <= lines, "a face holds no more glyphs than its file has lines");
}

}  // namespace

int HexFont(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int height : {8, 16, static_cast<int>(size % 32) + 1}) {
    PanelFont face(height);
    const PanelFont::LoadReport report = face.LoadText(text);
    Check(report.problems.size() <= PanelFont::kMaxListedProblems, "a font report lists at most its limit");
    Check(report.glyphs >= face.GlyphCount(), "a face holds only glyphs it took");
    CheckEveryNamedGlyph(face, text);
    for (char32_t code : {U' ', U'A', U'\u00E9', U'\uAC00', U'\U0010FFFF'}) CheckGlyph(face, code);
  }
  return 0;
}

}  // namespace orx::fuzz
