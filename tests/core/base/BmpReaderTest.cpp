// BmpReader: user pictures come from any tool, so every supported layout
// (1/4/8/24/32 bits, OS/2 and Windows headers, bottom-up and top-down, rows
// padded to four bytes) must give the same dots, and a damaged or hostile
// file must give an error, never a read outside the file.
//
// The BMPs are built here: a pattern of lit dots is painted with colours or
// palette entries that are clearly light or dark, then read back.
#include "base/BmpReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "ScratchDir.h"
#include "base/ByteReader.h"

namespace orx {
namespace {

// Colours (0x00RRGGBB) on either side of the half-brightness line.
const uint32_t kLight[] = {0xFFFFFF, 0x808080, 0x00FF00, 0xFFFF00};
const uint32_t kDark[] = {0x000000, 0x7F7F7F, 0xFF0000, 0x0000FF};

// Decides which dots are lit. Column 0 is always lit, so a reader that drops or shifts the first
// column fails. For example, (0,0) is lit; (1,0) gives 7 % 5 = 2 and is dark; (1,1) gives 10 % 5 =
// 0 and is lit.
bool Pattern(int x, int y) { return (x * 7 + y * 3) % 5 < 2 || x == 0; }

// Describes one file for BuildBmp. headerSize 12 selects the OS/2 core header with 16-bit sizes
// and 3-byte palette entries. compression 3 uses masks. colorsUsed 0 means a full palette of 1 <<
// bits entries.
struct BmpLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;
  uint32_t headerSize = 40;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  bool lightFirst = false;  // palette entry 0 light: index 1 is not assumed white
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
};

// Little-endian writes into a vector that must already be large enough; vector indexing does no
// growing.
void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

// With 0x00RRGGBB colours, shift 0 gives blue, 8 gives green and 16 gives red.
uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// One 8-bit channel placed into a mask of any width.
uint32_t IntoMask(uint32_t value8, uint32_t mask) {
  // A zero mask must return early, or the search for its lowest set bit below would never end.
  if (mask == 0) return 0;
  // The shift lands on the mask's lowest set bit, and max is the mask's field width at full scale.
  // Example: mask 0x3FF00000 gives shift 20 and max 1023, so 0x80 becomes (128*1023+127)/255 =
  // 514, placed at bit 20.
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  // max is 64-bit because 255 times a full 32-bit mask does not fit in 32 bits.
  const uint64_t max = mask >> shift;
  return static_cast<uint32_t>((value8 * max + 127) / 255) << shift;
}

// Builds a BMP whose dot (x, y) is painted light when paint(x, y) says so.
std::vector<uint8_t> BuildBmp(const BmpLayout& s, const std::function<bool(int, int)>& paint = Pattern) {
  const bool core = s.headerSize == 12;
  const size_t entrySize = core ? 3 : 4;
  size_t entries = 0;
  if (s.bits <= 8) entries = s.colorsUsed ? s.colorsUsed : (size_t{1} << s.bits);
  // With a 40-byte header, bitfield masks take 12 extra bytes after it. Larger headers hold them
  // inside, at the same file offset 54.
  const size_t masksAfterHeader = (s.compression == 3 && s.headerSize == 40) ? 12 : 0;
  const size_t paletteAt = 14 + s.headerSize + masksAfterHeader;
  const size_t pixelsAt = paletteAt + entries * entrySize;
  // Pads each row to a multiple of 32 bits. Example: 13 dots at 1 bit take (13+31)/32*4 = 4 bytes;
  // 5 dots at 24 bits take 16 bytes, one of them padding.
  const size_t rowBytes = (size_t(s.width) * s.bits + 31) / 32 * 4;
  // Zero fill leaves row padding, the fourth palette byte and unpainted index bits at 0; the |=
  // writes below rely on this.
  std::vector<uint8_t> f(pixelsAt + rowBytes * size_t(s.height), 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, uint32_t(f.size()));
  Put32(f, 10, uint32_t(pixelsAt));
  Put32(f, 14, s.headerSize);
  if (core) {
    Put16(f, 18, uint32_t(s.width));
    Put16(f, 20, uint32_t(s.height));
    Put16(f, 22, 1);
    Put16(f, 24, s.bits);
  } else {
    Put32(f, 18, uint32_t(s.width));
    // A negative height marks a top-down file.
    Put32(f, 22, uint32_t(s.topDown ? -s.height : s.height));
    Put16(f, 26, 1);
    Put16(f, 28, s.bits);
    Put32(f, 30, s.compression);
    Put32(f, 46, s.colorsUsed);
    // The masks always go to offsets 54 to 65. With a 40-byte header these are the 12 extra bytes
    // counted in masksAfterHeader.
    if (s.compression == 3)
      for (size_t i = 0; i < 3; ++i) Put32(f, 54 + 4 * i, s.masks[i]);
  }
  // Palette: entries alternate dark/light (light/dark with lightFirst).
  auto entryIsLight = [&](size_t i) { return (i % 2 == 1) != s.lightFirst; };
  // Entries are stored blue, green, red. Without lightFirst, odd entries are light and even ones
  // dark.
  for (size_t i = 0; i < entries; ++i) {
    const uint32_t colour = entryIsLight(i) ? kLight[(i / 2) % 4] : kDark[(i / 2) % 4];
    const size_t at = paletteAt + i * entrySize;
    f[at] = uint8_t(Channel(colour, 0));
    f[at + 1] = uint8_t(Channel(colour, 8));
    f[at + 2] = uint8_t(Channel(colour, 16));
  }
  for (int y = 0; y < s.height; ++y) {
    // Bottom-up files store the last row first. With height 5, y = 0 goes to stored row 4.
    const size_t row = pixelsAt + size_t(s.topDown ? y : s.height - 1 - y) * rowBytes;
    for (int x = 0; x < s.width; ++x) {
      const bool light = paint(x, y);
      const uint32_t colour = light ? kLight[size_t(x + y) % 4] : kDark[size_t(x + y) % 4];
      const size_t ux = size_t(x);
      if (s.bits <= 8) {
        // Pick one of the palette entries of the right brightness, varying it.
        size_t index = (size_t(x + y) % (entries / 2 ? entries / 2 : 1)) * 2;
        if (entryIsLight(index) != light) ++index;
        // In 1-bit rows the leftmost dot is the top bit; in 4-bit rows even x is the high nibble.
        // |= is needed because several dots share a byte.
        if (s.bits == 1) f[row + ux / 8] |= uint8_t(index << (7 - ux % 8));
        if (s.bits == 4) f[row + ux / 2] |= uint8_t(index << (ux % 2 ? 0 : 4));
        if (s.bits == 8) f[row + ux] = uint8_t(index);
      } else if (s.bits == 24) {
        f[row + ux * 3] = uint8_t(Channel(colour, 0));
        f[row + ux * 3 + 1] = uint8_t(Channel(colour, 8));
        f[row + ux * 3 + 2] = uint8_t(Channel(colour, 16));
      } else {
        uint32_t pixel = 0;
        if (s.compression == 3) {
          pixel = IntoMask(Channel(colour, 16), s.masks[0]) | IntoMask(Channel(colour, 8), s.masks[1]) |
                  IntoMask(Channel(colour, 0), s.masks[2]);
          // Bits outside every mask get junk, so the reader must mask channels instead of reading
          // whole bytes. With 8-bit RGB masks this puts 0x5A in the top byte.
          pixel |= ~(s.masks[0] | s.masks[1] | s.masks[2]) & 0x5A5A5A5Au;  // alpha / unused bits set
        } else {
          // A nonzero fourth byte checks that BI_RGB 32-bit dots take their colour from the low
          // three bytes only.
          pixel = colour | 0xA5000000u;  // the fourth byte is ignored
        }
        Put32(f, row + ux * 4, pixel);
      }
    }
  }
  return f;
}

// ASSERT stops at the first wrong dot, so one bad layout reports once instead of per dot.
void ExpectPattern(const MonoBitmap& bitmap, int width, int height) {
  ASSERT_EQ(bitmap.Width(), width);
  ASSERT_EQ(bitmap.Height(), height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ASSERT_EQ(bitmap.Get(x, y), Pattern(x, y)) << "dot " << x << "," << y;
}

struct LayoutCase {
  const char* name;
  BmpLayout layout;
};

BmpLayout MakeLayout(int w, int h, uint16_t bits, uint32_t header = 40, bool topDown = false) {
  BmpLayout s;
  s.width = w;
  s.height = h;
  s.bits = bits;
  s.headerSize = header;
  s.topDown = topDown;
  return s;
}

// Each case is built, decoded and compared with Pattern. The error text is printed when decoding
// fails.
TEST(BaseBmp, EveryLayoutGivesTheSameDots) {
  std::vector<LayoutCase> cases = {
      {"1-bit bottom-up, odd width", MakeLayout(13, 5, 1)},
      {"1-bit top-down, 33 wide", MakeLayout(33, 3, 1, 40, true)},
      {"1-bit OS/2 header", MakeLayout(9, 4, 1, 12)},
      {"4-bit top-down, odd width", MakeLayout(7, 4, 4, 40, true)},
      {"8-bit bottom-up", MakeLayout(3, 6, 8)},
      {"8-bit OS/2 header", MakeLayout(5, 3, 8, 12)},
      {"8-bit v5 header top-down", MakeLayout(6, 2, 8, 124, true)},
      {"24-bit, row padding", MakeLayout(5, 3, 24)},
      {"24-bit v4 header, one column", MakeLayout(1, 7, 24, 108, true)},
      {"24-bit v3 header", MakeLayout(10, 2, 24, 52)},
      {"32-bit BI_RGB", MakeLayout(3, 3, 32)},
      {"32-bit, 56-byte header", MakeLayout(4, 2, 32, 56, true)},
  };
  // Entry 0 is light here, so a reader that treats index 1 as white gets every dot reversed.
  LayoutCase inverted{"1-bit, palette entry 0 white", MakeLayout(11, 3, 1)};
  inverted.layout.lightFirst = true;
  cases.push_back(inverted);
  // A palette of 6 entries is shorter than 16, which moves the pixel offset; painted indexes stay
  // below 6.
  LayoutCase fewColours{"4-bit with 6 palette entries", MakeLayout(5, 4, 4)};
  fewColours.layout.colorsUsed = 6;
  cases.push_back(fewColours);
  const struct {
    const char* name;
    uint32_t header;
    uint32_t r, g, b;
  } fields[] = {
      {"32-bit bitfields after a 40-byte header, RGBA order", 40, 0x000000FF, 0x0000FF00, 0x00FF0000},
      {"32-bit bitfields in a 56-byte header", 56, 0xFF000000, 0x00FF0000, 0x0000FF00},
      {"32-bit 10-bit bitfields in a v5 header", 124, 0x3FF00000, 0x000FFC00, 0x000003FF},
  };
  // The three mask sets cover masks stored after a 40-byte header, masks inside a larger header,
  // and 10-bit channels that must be scaled rather than read as bytes.
  for (const auto& f : fields) {
    LayoutCase c{f.name, MakeLayout(5, 3, 32, f.header)};
    c.layout.compression = 3;
    c.layout.masks[0] = f.r;
    c.layout.masks[1] = f.g;
    c.layout.masks[2] = f.b;
    cases.push_back(c);
  }
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const std::optional<MonoBitmap> bitmap = DecodeBmp(BuildBmp(c.layout), &error);
    ASSERT_TRUE(bitmap.has_value()) << error;
    ExpectPattern(*bitmap, c.layout.width, c.layout.height);
  }
}

// The cases pin the threshold. Grey 0x80 is white and 0x7F is not; pure green counts as light
// while pure red or pure blue alone is dark.
TEST(BaseBmp, WhiteFromHalfBrightness) {
  const struct {
    uint32_t colour;
    bool white;
  } cases[] = {
      {0x808080, true},  {0x7F7F7F, false}, {0xFF0000, false}, {0x00FF00, true},
      {0x0000FF, false}, {0xFFFF00, true},  {0xFF00FF, false}, {0x00FFFF, true},
      {0xFFFFFF, true},  {0x000000, false},
  };
  BmpLayout s = MakeLayout(int(std::size(cases)), 1, 24);
  std::vector<uint8_t> file = BuildBmp(s, [](int, int) { return false; });
  // A 24-bit file has no palette, so dots start at 14 + 40. The single row is 30 bytes padded to
  // 32.
  const size_t pixels = 54;
  for (size_t i = 0; i < std::size(cases); ++i) {
    file[pixels + i * 3] = uint8_t(Channel(cases[i].colour, 0));
    file[pixels + i * 3 + 1] = uint8_t(Channel(cases[i].colour, 8));
    file[pixels + i * 3 + 2] = uint8_t(Channel(cases[i].colour, 16));
  }
  const std::optional<MonoBitmap> bitmap = DecodeBmp(file);
  ASSERT_TRUE(bitmap.has_value());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(bitmap->Get(int(i), 0), cases[i].white) << std::hex << cases[i].colour;
}

TEST(BaseBmp, PaletteIndexBeyondThePaletteIsBlack) {
  BmpLayout s = MakeLayout(4, 1, 8);
  s.colorsUsed = 2;
  s.lightFirst = true;  // entry 0 light, entry 1 dark
  // Two entries start at 54; entry 1 is at 58, so 62 - 8 + 4 addresses it and the dots start at
  // 62.
  std::vector<uint8_t> file = BuildBmp(s, [](int, int) { return true; });
  Put32(file, 62 - 8 + 4, 0x00FFFFFF);  // make entry 1 light too
  const size_t pixels = 14 + 40 + 8;
  const uint8_t indexes[] = {0, 1, 2, 255};
  for (size_t i = 0; i < 4; ++i) file[pixels + i] = indexes[i];
  const std::optional<MonoBitmap> bitmap = DecodeBmp(file);
  ASSERT_TRUE(bitmap.has_value());
  // Indexes 0 and 1 name light entries, but 2 and 255 lie past the two-entry palette and must read
  // as dark instead of reading past it.
  EXPECT_TRUE(bitmap->Get(0, 0));
  EXPECT_TRUE(bitmap->Get(1, 0));
  EXPECT_FALSE(bitmap->Get(2, 0));
  EXPECT_FALSE(bitmap->Get(3, 0));
}

// Each case damages a valid 4x2 24-bit file of 78 bytes. For example, "pixel offset inside the
// headers" points at byte 20, before byte 54. "8-bit palette picture cut short" would need a
// 256-entry palette that 57 bytes cannot hold.
TEST(BaseBmp, HostileHeadersAreRefused) {
  const std::vector<uint8_t> good = BuildBmp(MakeLayout(4, 2, 24));  // 54-byte headers, 12-byte rows
  ASSERT_TRUE(DecodeBmp(good).has_value());
  const struct {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"only the signature", [](auto& f) { f.resize(2); }},
      {"file header only", [](auto& f) { f.resize(14); }},
      {"not BM", [](auto& f) { f[0] = 'X'; }},
      {"unknown header size", [](auto& f) { Put32(f, 14, 64); }},
      {"header size beyond the file", [](auto& f) { Put32(f, 14, 124); f.resize(60); }},
      {"zero width", [](auto& f) { Put32(f, 18, 0); }},
      {"negative width", [](auto& f) { Put32(f, 18, uint32_t(-4)); }},
      {"zero height", [](auto& f) { Put32(f, 22, 0); }},
      {"most negative height", [](auto& f) { Put32(f, 22, uint32_t(INT32_MIN)); }},
      {"too wide", [](auto& f) { Put32(f, 18, kBmpMaxDimension + 1); }},
      {"too high, top-down", [](auto& f) { Put32(f, 22, uint32_t(-(kBmpMaxDimension + 1))); }},
      {"huge width", [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
      {"largest size on a small file", [](auto& f) { Put32(f, 18, kBmpMaxDimension); Put32(f, 22, kBmpMaxDimension); }},
      {"16 bits per dot", [](auto& f) { Put16(f, 28, 16); }},
      {"2 bits per dot", [](auto& f) { Put16(f, 28, 2); }},
      {"0 bits per dot", [](auto& f) { Put16(f, 28, 0); }},
      {"RLE8", [](auto& f) { Put16(f, 28, 8); Put32(f, 30, 1); }},
      {"RLE4", [](auto& f) { Put16(f, 28, 4); Put32(f, 30, 2); }},
      {"bitfields on 24 bits", [](auto& f) { Put32(f, 30, 3); }},
      {"JPEG inside", [](auto& f) { Put32(f, 30, 4); }},
      {"pixel offset at the end", [](auto& f) { Put32(f, 10, uint32_t(f.size())); }},
      {"pixel offset far beyond", [](auto& f) { Put32(f, 10, 0xFFFFFFFF); }},
      {"pixel offset inside the headers", [](auto& f) { Put32(f, 10, 20); }},
      {"pixel data one byte short", [](auto& f) { f.pop_back(); }},
      {"bitfield masks missing", [](auto& f) { Put16(f, 28, 32); Put32(f, 30, 3); f.resize(60); }},
      {"8-bit palette picture cut short", [](auto& f) { Put16(f, 28, 8); f.resize(57); }},
  };
  // Every case starts from a fresh copy and must give both no picture and a nonempty error text.
  for (const auto& c : cases) {
    std::vector<uint8_t> file = good;
    c.damage(file);
    std::string error;
    EXPECT_FALSE(DecodeBmp(file, &error).has_value()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// Every prefix, the empty one included, must be refused. For the 1-bit layout this includes cuts
// inside the row padding at the end.
TEST(BaseBmp, EveryCutOffFileIsRefused) {
  for (const BmpLayout& layout : {MakeLayout(13, 5, 1), MakeLayout(7, 3, 4, 12), MakeLayout(5, 2, 32, 124, true)}) {
    const std::vector<uint8_t> file = BuildBmp(layout);
    for (size_t n = 0; n < file.size(); ++n)
      ASSERT_FALSE(DecodeBmp(std::span<const uint8_t>(file.data(), n)).has_value()) << n << " of " << file.size();
  }
}

// The fixed seed makes every run damage the same bytes, so a failure can be repeated.
TEST(BaseBmp, RandomDamageNeverReadsOutside) {
  // Runs under the sanitizer build as well; here it proves only that damage
  // gives an error or a bounded picture, never a crash.
  std::mt19937 random(20040730);
  const std::vector<uint8_t> bases[] = {BuildBmp(MakeLayout(9, 4, 1)), BuildBmp(MakeLayout(6, 3, 8, 12)),
                                        BuildBmp(MakeLayout(5, 2, 24, 108, true))};
  for (const std::vector<uint8_t>& base : bases) {
    for (int round = 0; round < 2000; ++round) {
      std::vector<uint8_t> file = base;
      const int changes = 1 + int(random() % 4);
      for (int i = 0; i < changes; ++i) {
        // Changes hit only the first 64 bytes, where the headers and palettes of these small files
        // lie.
        const size_t at = random() % std::min<size_t>(file.size(), 64);  // mostly the headers
        file[at] = uint8_t(random());
      }
      // A truncation keeps fewer bytes than the file has, possibly none.
      if (random() % 4 == 0) file.resize(random() % file.size());
      const std::optional<MonoBitmap> bitmap = DecodeBmp(file);
      if (bitmap) {
        ASSERT_LE(bitmap->Width(), kBmpMaxDimension);
        ASSERT_LE(bitmap->Height(), kBmpMaxDimension);
        // An accepted picture may hold at most eight times the file's length in bitmap bytes, so
        // damage cannot make a huge picture out of a small file.
        ASSERT_LE(size_t(bitmap->Stride()) * size_t(bitmap->Height()), file.size() * 8);
      }
    }
  }
}

TEST(BaseBmp, EncodeBmp1ReadsBackIdentically) {
  // The widths straddle byte and 32-bit row boundaries, where padding and the bits past the right
  // edge matter.
  for (int width : {1, 7, 8, 13, 32, 33}) {
    for (int height : {1, 2, 9}) {
      MonoBitmap bitmap(width, height, false);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.Set(x, y, Pattern(x, y));
      const std::vector<uint8_t> file = EncodeBmp1(bitmap);
      const std::optional<MonoBitmap> back = DecodeBmp(file);
      ASSERT_TRUE(back.has_value()) << width << "x" << height;
      EXPECT_EQ(*back, bitmap) << width << "x" << height;
    }
  }
  // A standard layout other programs read: 40-byte header, bottom-up,
  // palette black then white, rows padded to four bytes.
  MonoBitmap corner(13, 2, false);
  corner.Set(0, 0, true);  // top-left dot
  const std::vector<uint8_t> file = EncodeBmp1(corner);
  // 14 + 40 + two 4-byte palette entries = 62. Thirteen dots take a 4-byte row, so two rows give
  // 70.
  ASSERT_EQ(file.size(), 62u + 2 * 4);
  const ByteReader r(file);
  EXPECT_EQ(r.U32LE(2), 70u);
  EXPECT_EQ(r.U32LE(10), 62u);
  EXPECT_EQ(r.U32LE(14), 40u);
  EXPECT_EQ(r.U32LE(18), 13u);
  EXPECT_EQ(r.U32LE(22), 2u);
  EXPECT_EQ(r.U16LE(28), 1u);
  EXPECT_EQ(r.U32LE(30), 0u);
  EXPECT_EQ(r.U32LE(54), 0x000000u);
  EXPECT_EQ(r.U32LE(58), 0xFFFFFFu);
  // Offset 62 holds the bottom row (y = 1), which is empty. Offset 66 holds the top row, whose dot
  // at x = 0 is the top bit.
  EXPECT_EQ(r.U8(62), 0x00);  // bottom row first
  EXPECT_EQ(r.U8(66), 0x80);  // then the top row with its lit dot
  // An empty bitmap encodes to no bytes at all.
  EXPECT_TRUE(EncodeBmp1(MonoBitmap()).empty());
}

TEST(BaseBmp, LoadsFromFiles) {
  test::ScratchDir dir;
  MonoBitmap bitmap(10, 3, true);
  bitmap.Set(4, 1, false);
  const std::vector<uint8_t> bytes = EncodeBmp1(bitmap);
  test::WriteFile(dir.File("a.bmp"), std::string(bytes.begin(), bytes.end()));
  const std::optional<MonoBitmap> loaded = LoadBmp(dir.File("a.bmp"));
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, bitmap);
  std::string error;
  EXPECT_FALSE(LoadBmp(dir.File("missing.bmp"), &error).has_value());
  EXPECT_FALSE(error.empty());
  error.clear();
  // A directory cannot be read as a file, and the failure must come back as an error text.
  EXPECT_FALSE(LoadBmp(dir.Path(), &error).has_value());
  EXPECT_FALSE(error.empty());
  test::WriteFile(dir.File("text.bmp"), "hello");
  EXPECT_FALSE(LoadBmp(dir.File("text.bmp")).has_value());
}

TEST(BaseMonoBitmap, DotsAndEdges) {
  MonoBitmap a(9, 2, true);
  MonoBitmap b(9, 2, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 9; ++x) b.Set(x, y, true);
  EXPECT_EQ(a, b);  // however the white dots got there
  // Rows are ceil(9/8) = 2 bytes here, without the four-byte padding of BMP rows.
  EXPECT_EQ(a.Stride(), 2);
  // Filling white sets only x = 8 in the second byte, so bits past the edge stay clear. Equality
  // between a and b depends on this.
  EXPECT_EQ(a.Bits()[1], 0x80);  // nothing set past the right edge
  a.Set(8, 1, false);
  EXPECT_FALSE(a.Get(8, 1));
  EXPECT_TRUE(a.Get(7, 1));
  // Outside coordinates, INT_MAX included, read as dark, and writing to them changes nothing.
  const std::pair<int, int> outside[] = {{-1, 0}, {9, 0}, {0, 2}, {0, -1}, {INT_MAX, INT_MAX}};
  for (auto [x, y] : outside) {
    EXPECT_FALSE(a.Get(x, y));
    const MonoBitmap before = a;
    a.Set(x, y, true);
    EXPECT_EQ(a, before);
  }
  // A zero or negative size gives an empty bitmap with no bytes.
  EXPECT_TRUE(MonoBitmap(0, 5).IsEmpty());
  EXPECT_TRUE(MonoBitmap(-3, 5).IsEmpty());
  EXPECT_TRUE(MonoBitmap(5, -3).Bits().empty());
}

TEST(BaseMonoBitmap, FromRowsTakesExactRowsAndClearsPastTheEdge) {
  // Rows of two bytes for a 9-dot picture; junk past the right edge.
  const MonoBitmap a = MonoBitmap::FromRows(9, 2, {0xFF, 0xFF, 0x00, 0x7F});
  MonoBitmap b(9, 2, false);
  for (int x = 0; x < 9; ++x) b.Set(x, 0, true);
  EXPECT_EQ(a, b);
  const struct {
    int width, height;
    size_t bytes;
  } refused[] = {{9, 2, 3}, {9, 2, 5}, {0, 2, 0}, {8, -1, 1}, {INT_MAX, 1, 4}};
  for (const auto& c : refused)
    EXPECT_TRUE(MonoBitmap::FromRows(c.width, c.height, std::vector<uint8_t>(c.bytes, 0xFF)).IsEmpty())
        << c.width << "x" << c.height << " from " << c.bytes;
}

}  // namespace
}  // namespace orx
