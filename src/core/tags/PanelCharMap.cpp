#include "tags/PanelCharMap.h"

#include <iconv.h>

#include <array>
#include <span>

#include "base/ByteReader.h"

namespace orx {

namespace {

// Converts one panel character to UTF-32 with a converter opened once.
class CharConverter {
 public:
  explicit CharConverter(const std::string& codePage) : m_cd(::iconv_open("UTF-32BE", codePage.c_str())) {}
  ~CharConverter() {
    if (Ok()) ::iconv_close(m_cd);
  }
  CharConverter(const CharConverter&) = delete;
  CharConverter& operator=(const CharConverter&) = delete;

  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // The code point when the bytes are exactly one character, else kNone.
  char32_t Convert(const uint8_t* bytes, size_t count) {
    ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 2> in{};
    for (size_t i = 0; i < count && i < in.size(); ++i) in[i] = static_cast<char>(bytes[i]);
    std::array<char, 16> out{};
    char* inPtr = in.data();
    size_t inLeft = count;
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // Some converters give up on a bad pair after taking all of it, so only
    // a clean return with everything taken and four bytes out counts.
    const size_t rc = ::iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc == static_cast<size_t>(-1) || inLeft != 0 || out.size() - outLeft != 4) return PanelCharMap::kNone;
    std::array<uint8_t, 4> utf32{};
    for (size_t i = 0; i < utf32.size(); ++i) utf32[i] = static_cast<uint8_t>(out[i]);
    const char32_t cp = ByteReader(utf32).U32(0);
    return cp <= 0x10FFFF ? cp : PanelCharMap::kNone;
  }

 private:
  iconv_t m_cd;
};

}  // namespace

PanelCharMap::PanelCharMap(const std::string& codePageName) : m_lazy(std::make_shared<Table>()) {
  m_lazy->name = codePageName;
}

const PanelCharMap::Table& PanelCharMap::Built() const {
  Table& t = *m_lazy;
  std::call_once(t.built, [&t] {
    for (uint32_t b = 0; b < 0x80; ++b) t.single[b] = b;
    CharConverter converter(t.name);
    if (t.name.empty() || !converter.Ok()) return;
    for (uint32_t b = 0; b < 0x80; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      t.single[b] = converter.Convert(&byte, 1);
    }
    t.pairs.assign(0x80 * 0x100, kNone);
    for (uint32_t lead = 0x80; lead <= 0xFF; ++lead) {
      for (uint32_t trail = 0; trail <= 0xFF; ++trail) {
        const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
        t.pairs[(lead - 0x80) * 0x100 + trail] = converter.Convert(pair, 2);
      }
    }
  });
  return t;
}

char32_t PanelCharMap::SingleByte(uint8_t byte) const { return byte < 0x80 ? Built().single[byte] : kNone; }

char32_t PanelCharMap::DoubleByte(uint8_t lead, uint8_t trail) const {
  if (lead < 0x80) return kNone;
  const Table& t = Built();
  if (t.pairs.empty()) return kNone;
  return t.pairs[static_cast<size_t>(lead - 0x80) * 0x100 + trail];
}

}  // namespace orx
