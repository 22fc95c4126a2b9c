#pragma once
// A small world for the text-showing tags: panel fonts with a handful of
// glyphs whose dots are easy to find in a picture, a message table, the
// three driver slots and a recording canvas. Glyphs of the fixture faces:
//   large '0'  every dot lit (a solid 8 x 16 block)
//   large '1'  the left column lit
//   large 'A'  the top row lit
//   large U+AC00 (CP949 B0 A1), 16 x 16: the left and right columns lit
//   small      digits 5 dots wide, '-' 4, '.' 2, ':' 2, '/' 4, 'F' 5,
//              'T' 5, 'e' 4, 'x' 4, 't' 3, 'r' 3, 'i' 1; every row of a
//              glyph is fully lit
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/ByteReader.h"
#include "plc/CPlcDriver.h"
#include "resources/CMessageTable.h"
#include "tags/DriverSlots.h"
#include "tags/PanelFonts.h"
#include "tags/TagArchive.h"
#include "tags/TagEnvironment.h"
#include "TagTestSupport.h"

namespace orx::test {

// The bytes of the double-byte character the fixture has a glyph for.
inline const std::string kHangulGa = "\xB0\xA1";

inline std::string FixtureLargeFace() {
  std::string hex;
  hex += "0030:" + std::string(32, 'F') + "\n";
  std::string one;
  for (int i = 0; i < 16; ++i) one += "80";
  hex += "0031:" + one + "\n";
  hex += "0041:FF" + std::string(30, '0') + "\n";
  std::string ga;
  for (int i = 0; i < 16; ++i) ga += "8001";
  hex += "AC00:" + ga + "\n";
  return hex;
}

inline std::string FixtureSmallFace() {
  struct Glyph {
    char c;
    int width;
  };
  const Glyph glyphs[] = {{'0', 5}, {'1', 5}, {'2', 5}, {'3', 5}, {'4', 5}, {'5', 5}, {'6', 5}, {'7', 5},
                          {'8', 5}, {'9', 5}, {'-', 4}, {'.', 2}, {':', 2}, {'/', 4}, {'F', 5}, {'T', 5},
                          {'e', 4}, {'x', 4}, {'t', 3}, {'r', 3}, {'i', 1}};
  static const char* const kRows[] = {"", "80", "C0", "E0", "F0", "F8"};
  std::string hex;
  for (const Glyph& g : glyphs) {
    char code[8];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(g.c));
    std::string rows;
    for (int i = 0; i < 8; ++i) rows += kRows[g.width];
    hex += std::string(code) + ":" + std::to_string(g.width) + ":" + rows + "\n";
  }
  return hex;
}

class ValueWorld {
 public:
  ValueWorld() {
    fonts.LargeGlyphs().LoadText(FixtureLargeFace());
    fonts.SmallGlyphs().LoadText(FixtureSmallFace());
    drivers[1].SetChannel(1);
    drivers[2].SetChannel(2);
    env.fonts = &fonts;
    env.messages = &messages;
    env.drivers = &drivers;
    env.colors.dot = 0x00FFFF;
    env.colors.back = 0x112233;
  }

  // A tag on this world's canvas, laid out with its fonts.
  template <typename T>
  std::unique_ptr<T> Make() {
    auto tag = std::make_unique<T>();
    tag->Attach(&canvas, &env);
    tag->RecalcSize();
    return tag;
  }

  DriverSlots Slots() const { return DriverSlots(drivers); }

  PanelFonts fonts;
  CMessageTable messages;
  std::array<CPlcDriver, 3> drivers;
  TagEnvironment env;
  RecordingCanvas canvas;
};

// Decodes a record into a tag and lays it out as the screen decoder does.
template <typename T>
void DecodeInto(T& tag, const std::vector<uint8_t>& record, const DriverSlots& drivers) {
  ByteReader in(record);
  tag.Decode(in, 0, drivers);
  tag.Rebuild();
}

// The clipboard round trip of one tag into another of its kind.
inline std::vector<uint8_t> Store(CTag& tag) {
  TagArchive out;
  tag.Serialize(out);
  return out.Bytes();
}

inline bool Load(CTag& tag, const std::vector<uint8_t>& bytes) {
  TagArchive in(bytes);
  tag.Serialize(in);
  return !in.Failed() && in.AtEnd();
}

// The one picture a text-showing tag draws.
inline const PaintCall* OnlyBitmap(const RecordingPainter& painter) {
  return painter.calls.size() == 1 && painter.calls[0].op == PaintCall::kBitmap ? &painter.calls[0] : nullptr;
}

// A picture row as text, '#' for a lit dot: failures show the dots.
inline std::string Row(const MonoBitmap& bitmap, int y) {
  std::string row;
  for (int x = 0; x < bitmap.Width(); ++x) row += bitmap.Get(x, y) ? '.' : '#';
  return row;
}

}  // namespace orx::test
