// CodePage: panel texts are stored in the panel's double-byte character set.
// Reading must never fail on damaged bytes, writing must say when something
// could not be kept, and characters must be measured the panel's way.
#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace orx {
namespace {

constexpr char kHangulUtf8[] = "\xED\x95\x9C\xEA\xB8\x80";  // the two syllables "han" "geul"
constexpr char kHangulCp949[] = "\xC7\xD1\xB1\xDB";
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Structural UTF-8 check: lead bytes announce exactly the continuation bytes
// that follow.
bool IsWellFormedUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(BaseCodePage, KoreanRoundTripThroughCp949) {
  const CodePage cp;  // the panel's default
  EXPECT_EQ(cp.Name(), "CP949");
  ASSERT_TRUE(cp.IsValid());
  bool ok = false;
  EXPECT_EQ(cp.FromUtf8(kHangulUtf8, &ok), kHangulCp949);
  EXPECT_TRUE(ok);
  EXPECT_EQ(cp.ToUtf8(kHangulCp949), kHangulUtf8);
  const std::string mixed = std::string("Alarm ") + kHangulUtf8 + " 01";
  EXPECT_EQ(cp.ToUtf8(cp.FromUtf8(mixed)), mixed);
  // Zero bytes inside a fixed field pass through unchanged.
  EXPECT_EQ(cp.ToUtf8(std::string("A\0B", 3)), std::string("A\0B", 3));
}

TEST(BaseCodePage, DamagedBytesBecomeReplacementCharacters) {
  const CodePage cp("CP949");
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"\xFF", kReplacement},
      {"A\xC7", std::string("A") + kReplacement},  // a lead byte cut off at the end
      {"\xC7 B", std::string(kReplacement) + " B"},  // a lead byte without a trail byte
      {std::string("\xFF") + kHangulCp949 + "\xFF", std::string(kReplacement) + kHangulUtf8 + kReplacement},
  };
  for (const auto& c : cases) EXPECT_EQ(cp.ToUtf8(c.bytes), c.utf8);
  // Any byte string at all reads as well-formed UTF-8.
  std::string every;
  for (int b = 255; b >= 0; --b) every.push_back(static_cast<char>(b));
  EXPECT_TRUE(IsWellFormedUtf8(cp.ToUtf8(every)));
  EXPECT_TRUE(IsWellFormedUtf8(cp.ToUtf8(every + every.substr(0, 1))));
}

TEST(BaseCodePage, UnmappableCharactersAreReported) {
  const CodePage cp("CP949");
  const struct {
    std::string utf8;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"plain", "plain", true},
      {"\xF0\x9F\x98\x80!", "?!", false},                           // a character CP949 lacks
      {std::string("a\xC3") + kHangulUtf8, std::string("a?") + kHangulCp949, false},  // broken UTF-8
      {"\xE2\x82", "?", false},                                     // cut off at the end
      {"\x80\x80", "??", false},                                    // stray continuation bytes
  };
  for (const auto& c : cases) {
    bool ok = !c.ok;
    EXPECT_EQ(cp.FromUtf8(c.utf8, &ok), c.bytes) << c.utf8;
    EXPECT_EQ(ok, c.ok) << c.utf8;
  }
}

// ASCII texts skip the converter only where the code page keeps them as
// they are: Shift_JIS has a yen sign at 0x5C and an overline at 0x7E.
TEST(BaseCodePage, AsciiBytesFollowTheCodePage) {
  EXPECT_EQ(CodePage("CP949").ToUtf8("A\\~z"), "A\\~z");
  EXPECT_EQ(CodePage("CP949").FromUtf8("A\\~z"), "A\\~z");
  const CodePage sjis("SHIFT_JIS");
  if (!sjis.IsValid()) GTEST_SKIP() << "no Shift_JIS converter";
  EXPECT_EQ(sjis.ToUtf8("A\\~z"), "A\xC2\xA5\xE2\x80\xBEz");
  EXPECT_EQ(sjis.FromUtf8("A\xC2\xA5z"), "A\\z");
}

TEST(BaseCodePage, UnknownCodePagePassesAsciiOnly) {
  const CodePage cp("NO-SUCH-CHARSET");
  EXPECT_FALSE(cp.IsValid());
  EXPECT_EQ(cp.ToUtf8("A\xC7\xD1"), "A??");
  bool ok = true;
  EXPECT_EQ(cp.FromUtf8(std::string("A") + kHangulUtf8, &ok), "A??");
  EXPECT_FALSE(ok);
}

TEST(BaseCodePage, LeadBytesPerCodePage) {
  const struct {
    const char* name;
    uint8_t byte;
    bool lead;
  } cases[] = {
      {"CP949", 0x80, false}, {"CP949", 0x81, true},     {"CP949", 0xC7, true},     {"CP949", 0xFE, true},
      {"CP949", 0xFF, false}, {"cp949", 0xC7, true},     {"EUC-KR", 0xB1, true},    {"UHC", 0x81, true},
      {"CP932", 0x81, true},  {"SHIFT_JIS", 0x9F, true}, {"CP932", 0xA0, false},    {"CP932", 0xDF, false},
      {"CP932", 0xE0, true},  {"CP932", 0xFC, true},     {"CP932", 0xFD, false},    {"GBK", 0x81, true},
      {"CP936", 0xFE, true},  {"BIG5", 0xA4, true},      {"CP950", 0x80, false},    {"CP1252", 0xC7, false},
      {"CP949", 0x41, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePage(c.name).IsLeadByte(c.byte), c.lead) << c.name << " " << int(c.byte);
}

TEST(BaseCodePage, CharLengthWalksTheText) {
  const CodePage korean("CP949");
  const std::string text = std::string("A") + kHangulCp949 + "1";
  // Positions where a character starts, walking from the start of the text.
  const struct {
    size_t pos;
    size_t length;
  } starts[] = {{0, 1}, {1, 2}, {3, 2}, {5, 1}};
  for (const auto& s : starts) EXPECT_EQ(korean.CharLength(text, s.pos), s.length) << s.pos;
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); pos += korean.CharLength(text, pos)) ++count;
  EXPECT_EQ(count, 4u);  // A, two syllables, 1
  EXPECT_EQ(korean.CharLength(text, text.size()), 0u);
  EXPECT_EQ(korean.CharLength(text, 99), 0u);
  EXPECT_EQ(korean.CharLength("A\xC7", 1), 1u);                // lead byte at the end stands alone
  EXPECT_EQ(korean.CharLength(std::string("\xC7\0", 2), 0), 1u);  // never swallows a terminator
  const CodePage western("CP1252");
  EXPECT_EQ(western.CharLength(kHangulCp949, 0), 1u);
}

TEST(BaseCodePage, CopiesConvertIndependently) {
  CodePage a("CP932");
  const CodePage b = a;
  a = CodePage("CP949");
  EXPECT_TRUE(b.IsLeadByte(0x81));
  EXPECT_FALSE(b.IsLeadByte(0xA0));
  EXPECT_TRUE(a.IsLeadByte(0xA0));
  EXPECT_EQ(a.ToUtf8(kHangulCp949), kHangulUtf8);
}

}  // namespace
}  // namespace orx

// Some converters consume a whole rejected pair before reporting it; the
// error path must not step past the end of the text.
TEST(BaseCodePage, RejectedPairAtTheEndStaysInsideTheText) {
  const orx::CodePage cp("CP949");
  for (const std::string& bytes : {std::string("\xA2\xE8"), std::string("A\xA2\xE8"), std::string("\xA2\xE8\xA2\xE8"),
                                  std::string("\xFF"), std::string("\x81")}) {
    const std::string utf8 = cp.ToUtf8(bytes);
    EXPECT_FALSE(utf8.empty());
    EXPECT_NE(utf8.find("\xEF\xBF\xBD"), std::string::npos);
  }
  bool ok = true;
  EXPECT_EQ(cp.FromUtf8("\xF0\x9F\x98\x80", &ok), "?");  // an emoji CP949 lacks
  EXPECT_FALSE(ok);
}
