#include "base/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <utility>

namespace orx {

namespace {

// Lead-byte ranges of the double-byte code pages the panel can use. A byte in
// one of these ranges starts a two-byte character; every other byte stands
// alone.
struct LeadRange {
  uint8_t first;
  uint8_t last;
};
struct DoubleBytePage {
  const char* names[7];
  LeadRange ranges[2];
};

constexpr DoubleBytePage kDoubleBytePages[] = {
    {{"CP949", "UHC", "EUC-KR", "MS949", "MSCP949", "WINDOWS-949", nullptr}, {{0x81, 0xFE}, {0, 0}}},
    {{"CP932", "SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS932", "WINDOWS-31J", nullptr}, {{0x81, 0x9F}, {0xE0, 0xFC}}},
    {{"CP936", "GBK", "GB2312", "MS936", "WINDOWS-936", "EUC-CN", nullptr}, {{0x81, 0xFE}, {0, 0}}},
    {{"CP950", "BIG5", "BIG-5", "CN-BIG5", "MS950", nullptr, nullptr}, {{0x81, 0xFE}, {0, 0}}},
};

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

const DoubleBytePage* FindDoubleBytePage(const std::string& name) {
  const std::string upper = Upper(name);
  for (const DoubleBytePage& page : kDoubleBytePages)
    for (const char* alias : page.names)
      if (alias != nullptr && upper == alias) return &page;
  return nullptr;
}

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) ::iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of [in, in + inLeft) as possible, appending to out.
  // Returns 0 when everything was converted, else the errno that stopped it
  // (EILSEQ, EINVAL); in/inLeft then point at the offending byte.
  int Run(const char*& in, size_t& inLeft, std::string& out) {
    char buffer[512];
    while (inLeft > 0) {
      char* inPtr = const_cast<char*>(in);
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = ::iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
      const int err = errno;
      out.append(buffer, sizeof buffer - outLeft);
      in = inPtr;
      if (rc != static_cast<size_t>(-1)) continue;
      if (err == E2BIG) continue;  // buffer drained above; go on
      return err == EINVAL ? EINVAL : EILSEQ;
    }
    Flush(out);
    return 0;
  }

  // Forgets any half-read sequence after an error was skipped.
  void Reset() { ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  void Flush(std::string& out) {
    char buffer[64];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    ::iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
  }

  iconv_t m_cd;
};

constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

// Length of the malformed or unmappable UTF-8 sequence at the start of s, so
// that one bad character gives one '?' however many bytes it has.
size_t Utf8SequenceLength(std::string_view s) {
  const uint8_t lead = static_cast<uint8_t>(s[0]);
  size_t expected = 1;
  if (lead >= 0xC2 && lead <= 0xDF) expected = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) expected = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) expected = 4;
  size_t n = 1;
  while (n < expected && n < s.size() && (static_cast<uint8_t>(s[n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace

CodePage::CodePage(std::string name) : m_name(std::move(name)) {
  Converter toUtf8("UTF-8", m_name.c_str());
  Converter fromUtf8(m_name.c_str(), "UTF-8");
  m_valid = !m_name.empty() && toUtf8.Ok() && fromUtf8.Ok();
  // Most texts of a project are plain ASCII; when the code page keeps every
  // such byte as it is both ways (not every one does: some put a currency
  // sign at 0x5C), they need no converter at all.
  if (m_valid) {
    std::string ascii;
    for (int c = 0; c < 0x80; ++c) ascii.push_back(static_cast<char>(c));
    std::string there;
    std::string back;
    const char* in = ascii.data();
    size_t left = ascii.size();
    if (toUtf8.Run(in, left, there) == 0 && there == ascii) {
      in = there.data();
      left = there.size();
      m_asciiSame = fromUtf8.Run(in, left, back) == 0 && back == ascii;
    }
  }
  // The lead bytes belong to the panel's character set, not to this
  // computer's converters: texts are measured the panel's way even when the
  // desktop cannot show them.
  if (const DoubleBytePage* page = FindDoubleBytePage(m_name)) {
    m_doubleByte = true;
    for (size_t i = 0; i < 2; ++i) {
      m_leadRanges[i][0] = page->ranges[i].first;
      m_leadRanges[i][1] = page->ranges[i].last;
    }
  }
}

bool CodePage::IsDoubleBytePage(const std::string& name) { return FindDoubleBytePage(name) != nullptr; }

bool CodePage::IsLeadByte(uint8_t byte) const {
  if (!m_doubleByte) return false;
  for (const auto& range : m_leadRanges)
    if (range[0] != 0 && byte >= range[0] && byte <= range[1]) return true;
  return false;
}

size_t CodePage::CharLength(std::string_view text, size_t pos) const {
  if (pos >= text.size()) return 0;
  // A lead byte at the very end, or before a terminating zero, stands alone:
  // a character never swallows the end of its text.
  if (IsLeadByte(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size() && text[pos + 1] != '\0') return 2;
  return 1;
}

namespace {

bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string CodePage::ToUtf8(std::string_view panelBytes) const {
  if (m_asciiSame && IsAscii(panelBytes)) return std::string(panelBytes);
  std::string out;
  out.reserve(panelBytes.size() * 2);
  Converter cd("UTF-8", m_name.c_str());
  if (!m_valid || !cd.Ok()) {
    for (char c : panelBytes) out.push_back(static_cast<uint8_t>(c) < 0x80 ? c : '?');
    return out;
  }
  const char* in = panelBytes.data();
  size_t left = panelBytes.size();
  while (cd.Run(in, left, out) != 0) {
    // A byte that starts no character, or a lead byte cut off at the end:
    // show it as a replacement character and read on from the next byte.
    // Some converters consume a whole rejected pair before reporting it, so
    // the input may already be used up.
    out.append(kReplacementUtf8);
    cd.Reset();
    if (left == 0) break;
    ++in;
    --left;
  }
  return out;
}

std::string CodePage::FromUtf8(std::string_view utf8, bool* ok) const {
  if (ok != nullptr) *ok = true;
  if (m_asciiSame && IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  Converter cd(m_name.c_str(), "UTF-8");
  if (!m_valid || !cd.Ok()) {
    size_t i = 0;
    while (i < utf8.size()) {
      if (static_cast<uint8_t>(utf8[i]) < 0x80) {
        out.push_back(utf8[i++]);
        continue;
      }
      out.push_back('?');
      if (ok != nullptr) *ok = false;
      i += Utf8SequenceLength(utf8.substr(i));
    }
    return out;
  }
  const char* in = utf8.data();
  size_t left = utf8.size();
  while (cd.Run(in, left, out) != 0) {
    out.push_back('?');
    if (ok != nullptr) *ok = false;
    cd.Reset();
    if (left == 0) break;  // the converter consumed the rejected character
    const size_t skip = Utf8SequenceLength(std::string_view(in, left));
    in += skip;
    left -= skip;
  }
  return out;
}

}  // namespace orx
