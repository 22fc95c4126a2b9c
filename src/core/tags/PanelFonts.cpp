#include "tags/PanelFonts.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <utility>
#include <vector>

#include "base/CodePage.h"
#include "base/Format.h"
#include "base/SafeFile.h"
#include "tags/Geometry.h"

namespace orx {

namespace {

// A face value read from elsewhere may be anything; only these three exist.
bool IsFace(PanelFace face) {
  return face == PanelFace::kLargeNormal || face == PanelFace::kLargeDouble || face == PanelFace::kSmall;
}

int Scale(PanelFace face) { return face == PanelFace::kLargeDouble ? 2 : 1; }

int SaturatedInt(int64_t value) { return static_cast<int>(std::min<int64_t>(value, INT_MAX)); }

// A face's glyph for a large-font cell: a glyph wider than the cell would run
// into the next character, so the cell stays empty instead.
std::optional<PanelFont::Glyph> CellGlyph(const PanelFont& font, char32_t codePoint, int cellDots) {
  if (codePoint == PanelCharMap::kNone) return std::nullopt;
  std::optional<PanelFont::Glyph> glyph = font.Find(codePoint);
  if (glyph && glyph->width > cellDots) return std::nullopt;
  return glyph;
}

void DrawGlyph(MonoBitmap& bitmap, const PanelFont::Glyph& glyph, int left, int scale) {
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) {
      if (!glyph.Dot(x, y)) continue;
      for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx) bitmap.Set(left + x * scale + dx, y * scale + dy, false);
    }
}

}  // namespace

PanelFonts::PanelFonts() = default;

PanelFonts::PanelFonts(const CodePage& codePage) : m_chars(codePage.Name()) {}

void PanelFonts::SetCodePage(const CodePage& codePage) {
  // A read-ahead may be working the current table out.
  WaitForReadAhead();
  if (codePage.Name() != m_chars.CodePageName()) m_chars = PanelCharMap(codePage.Name());
}

namespace {

// Reads one face, adding what went wrong to `messages` and `problems`.
// Returns true when the file was read whole with no refused line.
bool LoadFace(PanelFont& face, const std::string& path, std::vector<std::string>& messages,
              std::vector<LoadProblem>* problems) {
  auto note = [problems](const std::string& file, std::string reason) {
    if (problems != nullptr) problems->push_back({file, std::move(reason)});
  };
  const PanelFont::LoadReport report = face.LoadFile(path);
  if (!report.readable) {
    for (const std::string& problem : report.problems)
      messages.push_back(Format("Font file \"%s\": %s.", path.c_str(), problem.c_str()));
    note(path, report.problems.empty() ? std::string("the file cannot be read") : report.problems.front());
    return false;
  }
  if (report.refusedLines > 0) {
    messages.push_back(Format("Font file \"%s\": %zu line(s) skipped.", path.c_str(), report.refusedLines));
    for (const std::string& problem : report.problems) messages.push_back("  " + problem);
  }
  if (report.glyphs == 0) {
    messages.push_back(Format("Font file \"%s\" holds no glyph.", path.c_str()));
    note(path, "it holds no glyph");
    return false;
  }
  if (report.refusedLines > 0) {
    note(path, Format("%zu line(s) skipped", report.refusedLines) +
                   (report.problems.empty() ? std::string() : ", " + report.problems.front()));
  }
  return report.refusedLines == 0;
}

}  // namespace

// One face's file, read the first time a glyph of the face is needed.
struct PanelFonts::PendingFace {
  std::once_flag done;
  std::string path;
  bool told = false;  // found missing at start-up and told then
};

struct PanelFonts::Pending {
  PendingFace large;
  PendingFace small;
  ProblemSink sink;
};

PanelFonts::~PanelFonts() { WaitForReadAhead(); }

bool PanelFonts::Load(const std::string& unifontPath, const std::string& smallFontPath, std::string* error,
                      std::vector<LoadProblem>* problems) {
  WaitForReadAhead();
  m_pending.reset();
  std::vector<std::string> messages;
  const bool largeOk = LoadFace(m_large, unifontPath, messages, problems);
  const bool smallOk = LoadFace(m_small, smallFontPath, messages, problems);
  if (error != nullptr) {
    error->clear();
    for (const std::string& message : messages) {
      if (!error->empty()) error->push_back('\n');
      error->append(message);
    }
  }
  return largeOk && smallOk;
}

void PanelFonts::LoadWhenUsed(const std::string& unifontPath, const std::string& smallFontPath,
                              std::vector<LoadProblem>* problems, ProblemSink sink) {
  WaitForReadAhead();
  m_large.Clear();
  m_small.Clear();
  m_pending = std::make_unique<Pending>();
  // A file that is plainly not there is told now, with everything else the
  // program starts without; what only reading finds is told when it is read.
  auto check = [problems](const std::string& path) {
    std::string reason;
    if (CheckRegularFile(path, &reason)) return false;
    if (problems != nullptr) problems->push_back({path, reason});
    return true;
  };
  m_pending->large.path = unifontPath;
  m_pending->small.path = smallFontPath;
  m_pending->large.told = check(unifontPath);
  m_pending->small.told = check(smallFontPath);
  m_pending->sink = std::move(sink);
}

void PanelFonts::ReadAhead() {
  if (!m_pending || m_readAhead.joinable()) return;
  m_readAhead = std::thread([this] { ReadAll(); });
}

void PanelFonts::ReadAll() const {
  // The table first: every text measured needs it, and the first screen's
  // tags are measured as the project opens. Then the small face: it is
  // small, and the first screen may need only it.
  m_chars.Build();
  EnsureLoaded(false);
  EnsureLoaded(true);
}

void PanelFonts::WaitForReadAhead() {
  if (m_readAhead.joinable()) m_readAhead.join();
}

void PanelFonts::EnsureLoaded(bool large) const {
  if (!m_pending) return;
  PendingFace& pending = large ? m_pending->large : m_pending->small;
  PanelFont& face = large ? m_large : m_small;
  std::call_once(pending.done, [this, &pending, &face] {
    if (pending.told) return;
    std::vector<std::string> messages;
    std::vector<LoadProblem> problems;
    LoadFace(face, pending.path, messages, &problems);
    if (m_pending->sink)
      for (const LoadProblem& problem : problems) m_pending->sink(problem);
  });
}

const PanelFont& PanelFonts::LargeGlyphs() const {
  EnsureLoaded(true);
  return m_large;
}

PanelFont& PanelFonts::LargeGlyphs() {
  EnsureLoaded(true);
  return m_large;
}

const PanelFont& PanelFonts::SmallGlyphs() const {
  EnsureLoaded(false);
  return m_small;
}

PanelFont& PanelFonts::SmallGlyphs() {
  EnsureLoaded(false);
  return m_small;
}

PanelFace PanelFonts::FaceOf(int size, bool smallFont) {
  if (smallFont) return PanelFace::kSmall;
  return size == 2 ? PanelFace::kLargeDouble : PanelFace::kLargeNormal;
}

template <typename Fn>
void PanelFonts::ForEachChar(std::string_view text, Fn&& fn) const {
  text = text.substr(0, text.find('\0'));
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<uint8_t>(text[i]);
    PanelChar ch;
    if (byte < 0x80) {
      ch.codePoint = m_chars.SingleByte(byte);
      i += 1;
    } else {
      ch.doubleByte = true;
      if (i + 1 < text.size()) {
        ch.codePoint = m_chars.DoubleByte(byte, static_cast<uint8_t>(text[i + 1]));
        i += 2;
      } else {
        i += 1;  // a lone lead byte at the end: its cell, drawn empty
      }
    }
    fn(ch);
  }
}

int64_t PanelFonts::WidthDots(std::string_view text, PanelFace face) const {
  // The large faces are cell fonts: their widths need no glyph.
  if (face == PanelFace::kSmall) EnsureLoaded(false);
  int64_t width = 0;
  ForEachChar(text, [&](const PanelChar& ch) {
    if (face != PanelFace::kSmall) {
      width += ch.doubleByte ? kDoubleCellDots : kSingleCellDots;
      return;
    }
    std::optional<PanelFont::Glyph> glyph;
    if (!ch.doubleByte && ch.codePoint != PanelCharMap::kNone) glyph = m_small.Find(ch.codePoint);
    width += glyph ? glyph->width : kSmallMissingDots;
  });
  return width;
}

TextExtent PanelFonts::MeasureCells(std::string_view text, int size) const {
  if (size != 1 && size != 2) return {};
  return MeasureFont(text, size == 2 ? PanelFace::kLargeDouble : PanelFace::kLargeNormal);
}

TextExtent PanelFonts::MeasureFont(std::string_view text, PanelFace face) const {
  if (!IsFace(face)) return {};
  const int scale = Scale(face) * kZoom;
  const int height = face == PanelFace::kSmall ? kSmallHeightDots : kLargeHeightDots;
  return {SaturatedInt(WidthDots(text, face) * scale), height * scale};
}

MonoBitmap PanelFonts::RenderText(std::string_view text, PanelFace face) const {
  if (!IsFace(face)) return {};
  const int scale = Scale(face);
  const int64_t width = WidthDots(text, face) * scale;
  if (width <= 0 || width > kMaxRenderDots) return {};
  const int height = (face == PanelFace::kSmall ? kSmallHeightDots : kLargeHeightDots) * scale;
  MonoBitmap bitmap(static_cast<int>(width), height, true);
  EnsureLoaded(face != PanelFace::kSmall);

  int left = 0;
  ForEachChar(text, [&](const PanelChar& ch) {
    if (face == PanelFace::kSmall) {
      std::optional<PanelFont::Glyph> glyph;
      if (!ch.doubleByte && ch.codePoint != PanelCharMap::kNone) glyph = m_small.Find(ch.codePoint);
      if (glyph) DrawGlyph(bitmap, *glyph, left, 1);
      left += glyph ? glyph->width : kSmallMissingDots;
      return;
    }
    // The double-byte face and the large face are both read from Unifont:
    // full-width glyphs fill a double-byte cell, half-width ones a
    // single-byte cell.
    const int cell = ch.doubleByte ? kDoubleCellDots : kSingleCellDots;
    if (std::optional<PanelFont::Glyph> glyph = CellGlyph(m_large, ch.codePoint, cell))
      DrawGlyph(bitmap, *glyph, left + (cell - glyph->width) / 2 * scale, scale);
    left += cell * scale;
  });
  return bitmap;
}

}  // namespace orx
