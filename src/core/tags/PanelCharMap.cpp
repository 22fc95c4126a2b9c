#include "tags/PanelCharMap.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "base/ByteReader.h"
#include "base/CodePage.h"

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

  // Converts `count` characters of `width` bytes each, one after another,
  // with as few calls as the converter allows: a run it converts to one
  // code point per character is taken as it is, a character it refuses is
  // kNone, and a run that does not come out one for one (a converter that
  // ate a bad character whole, or made two code points of one) is done
  // again character by character. Only for stateless code pages, so that a
  // refusal in a run is a refusal of that character alone.
  void ConvertRun(const uint8_t* bytes, size_t count, size_t width, char32_t* out) {
    size_t done = 0;
    std::vector<char> utf32(count * 4 + 16);
    ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    while (done < count) {
      char* inPtr = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes + done * width));
      size_t inLeft = (count - done) * width;
      char* outPtr = utf32.data();
      size_t outLeft = utf32.size();
      const size_t rc = ::iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
      const size_t taken = (count - done) * width - inLeft;
      const size_t produced = (utf32.size() - outLeft) / 4;
      const size_t whole = taken / width;
      if (taken % width != 0 || produced != whole || (utf32.size() - outLeft) % 4 != 0) {
        // Not one for one: this stretch, and the character it stopped at,
        // character by character.
        const size_t upto = std::min(count, done + whole + 1);
        for (size_t i = done; i < upto; ++i) out[i] = Convert(bytes + i * width, width);
        done = upto;
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        continue;
      }
      for (size_t i = 0; i < whole; ++i) {
        std::array<uint8_t, 4> one{};
        for (size_t k = 0; k < 4; ++k) one[k] = static_cast<uint8_t>(utf32[i * 4 + k]);
        const char32_t cp = ByteReader(one).U32(0);
        out[done + i] = cp <= 0x10FFFF ? cp : PanelCharMap::kNone;
      }
      done += whole;
      if (rc != static_cast<size_t>(-1)) break;  // everything converted
      // The converter stopped at the start of a character it refuses (a
      // stateless converter refuses it alone as well): no character.
      if (done < count) out[done++] = PanelCharMap::kNone;
    }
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
    t.pairs.assign(0x80 * 0x100, kNone);
    if (CodePage::IsDoubleBytePage(t.name)) {
      // Stateless: whole runs of characters in few converter calls.
      std::array<uint8_t, 0x80> singles{};
      for (size_t b = 0; b < singles.size(); ++b) singles[b] = static_cast<uint8_t>(b);
      converter.ConvertRun(singles.data(), singles.size(), 1, t.single);
      std::array<uint8_t, 0x200> pairs{};
      for (uint32_t lead = 0x80; lead <= 0xFF; ++lead) {
        for (uint32_t trail = 0; trail <= 0xFF; ++trail) {
          pairs[trail * 2] = static_cast<uint8_t>(lead);
          pairs[trail * 2 + 1] = static_cast<uint8_t>(trail);
        }
        converter.ConvertRun(pairs.data(), 0x100, 2, &t.pairs[(lead - 0x80) * 0x100]);
      }
      return;
    }
    for (uint32_t b = 0; b < 0x80; ++b) {
      const auto byte = static_cast<uint8_t>(b);
      t.single[b] = converter.Convert(&byte, 1);
    }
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
