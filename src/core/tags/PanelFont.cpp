#include "tags/PanelFont.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "base/Format.h"
#include "base/SafeFile.h"

namespace orx {

namespace {

constexpr std::array<int8_t, 256> MakeHexTable() {
  std::array<int8_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = -1;
  for (int i = 0; i < 10; ++i) table[static_cast<size_t>('0' + i)] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    table[static_cast<size_t>('A' + i)] = static_cast<int8_t>(10 + i);
    table[static_cast<size_t>('a' + i)] = static_cast<int8_t>(10 + i);
  }
  return table;
}
constexpr std::array<int8_t, 256> kHexValue = MakeHexTable();

int HexValue(char c) { return kHexValue[static_cast<uint8_t>(c)]; }

// Written without a table so the compiler can check many digits at once.
bool AllHexDigits(std::string_view s) {
  unsigned ok = 1;
  for (char ch : s) {
    const auto c = static_cast<uint8_t>(ch);
    const auto digit = static_cast<uint8_t>(c - '0');
    const auto letter = static_cast<uint8_t>((c | 0x20) - 'a');
    ok &= static_cast<unsigned>(digit < 10) | static_cast<unsigned>(letter < 6);
  }
  return ok != 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Names a byte that has no business in a hex field, printable or not.
std::string DescribeByte(char c) {
  const auto b = static_cast<uint8_t>(c);
  if (b >= 0x21 && b < 0x7F) return Format("'%c'", c);
  return Format("byte 0x%02X", static_cast<unsigned>(b));
}

struct GlyphLine {
  char32_t codePoint = 0;
  int width = 0;
  std::string_view hex;
};

// Checks one glyph line against the rules of the format and the face height.
// Returns the reason when the line is refused.
std::optional<std::string> ParseGlyphLine(std::string_view line, int height, GlyphLine& out) {
  std::string_view fields[3];
  size_t count = 0;
  while (true) {
    const size_t colon = line.find(':');
    if (count == 2 && colon != std::string_view::npos) return "too many ':' separators";
    fields[count++] = line.substr(0, colon);
    if (colon == std::string_view::npos) break;
    line.remove_prefix(colon + 1);
  }
  if (count < 2) return "no ':' after the code point";

  const std::string_view code = fields[0];
  if (code.size() < 4 || code.size() > 6) return "the code point needs 4 to 6 hex digits";
  uint32_t cp = 0;
  for (char c : code) {
    const int v = HexValue(c);
    if (v < 0) return "bad hex digit " + DescribeByte(c) + " in the code point";
    cp = cp * 16 + static_cast<uint32_t>(v);
  }
  if (cp > 0x10FFFF) return "the code point is beyond U+10FFFF";

  // The glyph's digits are checked as they are decoded.
  const std::string_view hex = fields[count - 1];

  // Each byte of width takes two digits in every row.
  const size_t digitsPerByteColumn = static_cast<size_t>(height) * 2;
  int width = 0;
  if (count == 3) {
    const std::string_view w = fields[1];
    if (w.empty() || w.size() > 2 || !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return "the width must be a number of dots from 1 to 32";
    for (char c : w) width = width * 10 + (c - '0');
    if (width < 1 || width > PanelFont::kMaxGlyphWidth) return "the width must be a number of dots from 1 to 32";
    const size_t expected = digitsPerByteColumn * static_cast<size_t>((width + 7) / 8);
    if (hex.size() != expected)
      return Format("a glyph %d dots wide needs %zu hex digits, not %zu", width, expected, hex.size());
  } else {
    // The width follows from the length: whole bytes per row, 1 to 4.
    if (hex.empty() || hex.size() % digitsPerByteColumn != 0 || hex.size() / digitsPerByteColumn > 4)
      return Format("%zu hex digits is no glyph %d dots high", hex.size(), height);
    width = static_cast<int>(hex.size() / digitsPerByteColumn) * 8;
  }
  out.codePoint = cp;
  out.width = width;
  out.hex = hex;
  return std::nullopt;
}

}  // namespace

bool PanelFont::Glyph::Dot(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  const size_t index = static_cast<size_t>(y) * static_cast<size_t>(Stride()) + static_cast<size_t>(x / 8);
  if (index >= bits.size()) return false;
  return (bits[index] >> (7 - x % 8)) & 1;
}

PanelFont::PanelFont(int height) : m_height(std::clamp(height, 1, 32)) {}

void PanelFont::Clear() {
  m_entries.clear();
  m_text.clear();
}

PanelFont::LoadReport PanelFont::LoadFile(const std::string& path) {
  Clear();
  // A FIFO or device given as the font is refused before it is opened, so a
  // wrong path can neither hang the start-up nor fill the memory.
  std::string text;
  std::string reason;
  if (!ReadRegularFile(path, kMaxFileBytes, &text, &reason)) {
    LoadReport report;
    report.problems.push_back(reason);
    return report;
  }
  return Index(std::move(text));
}

PanelFont::LoadReport PanelFont::LoadText(std::string_view text) { return Index(std::string(text)); }

// The face keeps the file's text and an index of its glyph lines; a glyph's
// dots are decoded from its line when it is looked up. Reading Unifont this
// way touches each of its megabytes once, with no glyph decoded that no text
// asks for.
PanelFont::LoadReport PanelFont::Index(std::string&& owned) {
  Clear();
  m_text = std::move(owned);
  const std::string_view text = m_text;
  LoadReport report;
  report.readable = true;
  auto refuse = [&](size_t lineNumber, const std::string& reason) {
    ++report.refusedLines;
    if (report.problems.size() < kMaxListedProblems) report.problems.push_back(Format("line %zu: ", lineNumber) + reason);
  };

  // Unifont's own file is sorted, so glyphs are appended in order; any other
  // order is sorted once at the end.
  bool sorted = true;
  std::vector<uint32_t> lineOf;  // source line of each entry, for duplicates

  // The shortest glyph line ("XXXX:", two digits per row of an 8-dot-wide
  // glyph, the line end) bounds the number of glyphs; reserving for it
  // spares the index its regrowing, which in a fresh process is mostly new
  // pages to fault in. What is not used is given back below.
  const size_t expected = text.size() / (6 + 2 * static_cast<size_t>(m_height)) + 1;
  m_entries.reserve(expected);
  lineOf.reserve(expected);

  size_t lineNumber = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;

    if (raw.size() > kMaxLineLength) {
      refuse(lineNumber, Format("the line is longer than %zu characters", kMaxLineLength));
      continue;
    }
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;

    GlyphLine glyph;
    if (auto reason = ParseGlyphLine(line, m_height, glyph)) {
      refuse(lineNumber, *reason);
      continue;
    }
    if (!AllHexDigits(glyph.hex)) {
      for (char c : glyph.hex)
        if (HexValue(c) < 0) {
          refuse(lineNumber, "bad hex digit " + DescribeByte(c) + " in the glyph");
          break;
        }
      continue;
    }
    if (sorted && !m_entries.empty()) {
      if (glyph.codePoint == m_entries.back().codePoint) {
        refuse(lineNumber, Format("U+%04X is defined twice (first on line %u)", static_cast<unsigned>(glyph.codePoint),
                                  static_cast<unsigned>(lineOf.back())));
        continue;
      }
      if (glyph.codePoint < m_entries.back().codePoint) sorted = false;
    }
    m_entries.push_back({glyph.codePoint, static_cast<uint32_t>(glyph.hex.data() - text.data()),
                         static_cast<uint8_t>(glyph.width)});
    lineOf.push_back(static_cast<uint32_t>(lineNumber));
  }

  if (!sorted) {
    std::vector<size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_entries[a].codePoint < m_entries[b].codePoint; });
    std::vector<Entry> kept;
    kept.reserve(m_entries.size());
    std::vector<std::pair<uint32_t, std::string>> duplicates;
    size_t firstLine = 0;  // line of the definition kept for the current code point
    for (size_t index : order) {
      const Entry& e = m_entries[index];
      if (!kept.empty() && kept.back().codePoint == e.codePoint) {
        // The first definition in the file wins, as it does for sorted files.
        duplicates.emplace_back(lineOf[index], Format("U+%04X is defined twice (first on line %zu)",
                                                      static_cast<unsigned>(e.codePoint), firstLine));
        continue;
      }
      kept.push_back(e);
      firstLine = lineOf[index];
    }
    std::sort(duplicates.begin(), duplicates.end());
    for (const auto& [line, reason] : duplicates) refuse(line, reason);
    m_entries = std::move(kept);
  }
  m_entries.shrink_to_fit();
  if (m_entries.empty()) m_text.clear();
  report.glyphs = m_entries.size();
  return report;
}

std::optional<PanelFont::Glyph> PanelFont::Find(char32_t codePoint) const {
  const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), codePoint,
                                   [](const Entry& e, char32_t cp) { return e.codePoint < cp; });
  if (it == m_entries.end() || it->codePoint != codePoint) return std::nullopt;
  Glyph glyph;
  glyph.width = it->width;
  glyph.height = m_height;
  const size_t stride = static_cast<size_t>(glyph.Stride());
  const size_t count = stride * static_cast<size_t>(m_height);
  // Dots past the glyph's width would show in the next glyph's place.
  const int spare = static_cast<int>(stride * 8) - glyph.width;
  const auto lastMask = static_cast<uint8_t>(0xFF << spare);
  // Every digit was checked when the face was read.
  const char* digits = m_text.data() + it->offset;
  for (size_t b = 0; b < count; ++b) {
    glyph.bits[b] = static_cast<uint8_t>(HexValue(digits[2 * b]) << 4 | HexValue(digits[2 * b + 1]));
    if (b % stride == stride - 1) glyph.bits[b] &= lastMask;
  }
  glyph.size = count;
  return glyph;
}

}  // namespace orx
