// The writer gives the library's own text for the same values, indented and
// compact: whatever reads orx-cli's JSON (scripts, diffs, the tests' own
// fixtures) sees no change between the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "orx-cli/JsonWriter.h"

namespace orx::cli {
namespace {

using Json = nlohmann::ordered_json;

// The `replace` handler turns invalid UTF-8 into replacement characters instead of throwing. With
// `ensure_ascii` false, valid UTF-8 is written as is, which gives the texts the writer must match.
std::string Dump(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

// Writes the same value through the writer.
void Write(JsonWriter& w, const Json& j) {
  // Walks the value recursively in the library's order. `ordered_json` keeps keys in insertion
  // order, so both texts list members the same way.
  switch (j.type()) {
    case Json::value_t::object:
      w.BeginObject();
      for (const auto& [key, value] : j.items()) {
        w.Key(key);
        Write(w, value);
      }
      w.EndObject();
      break;
    case Json::value_t::array:
      w.BeginArray();
      for (const Json& value : j) Write(w, value);
      w.EndArray();
      break;
    case Json::value_t::string: w.String(j.get_ref<const std::string&>()); break;
    case Json::value_t::boolean: w.Bool(j.get<bool>()); break;
    case Json::value_t::number_integer: w.Int(j.get<int64_t>()); break;
    case Json::value_t::number_unsigned: w.UInt(j.get<uint64_t>()); break;
    // Floating-point and null values are not covered; meeting one fails the test.
    default: FAIL() << "not written by the project's JSON";
  }
}

TEST(CliJsonWriter, SameTextAsTheLibrary) {
  Json j;
  j["empty_object"] = Json::object();
  j["empty_array"] = Json::array();
  // Covers the extremes of both integer kinds the library keeps apart: signed minimum and unsigned
  // maximum.
  j["numbers"] = {0, -1, std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(), 65535u};
  j["flags"] = {true, false};
  // The texts cover escapes, control characters, an embedded NUL (the length 5 keeps it), DEL,
  // valid UTF-8, invalid bytes and a truncated sequence.
  j["texts"] = {"", "plain", "quote \" and \\ back", "tab\tnew\nline\r\b\f", std::string("nul\0x", 5),
                "\x01\x1f\x7f", "\xEA\xB0\x80 UTF-8", "bad \xB0\xA1 bytes", "cut \xE2\x82"};
  j["nested"] = {{"a", {{"b", Json::array({Json::object(), Json::array({1, 2}), {{"c", "d"}}})}}}};
  j["key with \"escapes\"\n"] = 1;
  // Indent -1 gives compact text; 0 breaks lines but indents nothing.
  for (int indent : {-1, 0, 2, 4}) {
    SCOPED_TRACE(indent);
    JsonWriter w(indent);
    Write(w, j);
    EXPECT_EQ(w.Text(), Dump(j, indent));
  }
}

// Random trees of every kind of value the writer takes.
TEST(CliJsonWriter, RandomTreesMatch) {
  // The fixed seed makes every run draw the same trees, so a failure reproduces.
  std::mt19937 rng(11);
  std::function<Json(int)> make = [&](int depth) -> Json {
    // Deeper than 3, only scalars are drawn (cases 0 to 3), which bounds the tree depth.
    switch (depth > 3 ? rng() % 4 : rng() % 6) {
      // Shifts the 32-bit draw down by 2^31, so values span negative and positive: a draw of 0
      // gives -2147483648.
      case 0: return static_cast<int64_t>(rng()) - (1ll << 31);
      case 1: return static_cast<uint64_t>(rng());
      case 2: return rng() % 2 == 0;
      case 3: {
        std::string s;
        // Any byte value can appear, so strings often hold control characters and invalid UTF-8.
        for (unsigned n = rng() % 6; n > 0; --n) s.push_back(static_cast<char>(rng() % 256));
        return s;
      }
      case 4: {
        Json a = Json::array();
        for (unsigned n = rng() % 4; n > 0; --n) a.push_back(make(depth + 1));
        return a;
      }
      default: {
        Json o = Json::object();
        // Keys come from only 100 names, so a repeated key overwrites its earlier value and the
        // object can end up with fewer members.
        for (unsigned n = rng() % 4; n > 0; --n) o["k" + std::to_string(rng() % 100)] = make(depth + 1);
        return o;
      }
    }
  };
  for (int i = 0; i < 300; ++i) {
    const Json j = make(0);
    for (int indent : {-1, 2}) {
      JsonWriter w(indent);
      Write(w, j);
      // Streaming `i` names the failing tree's index; ASSERT stops at the first mismatch.
      ASSERT_EQ(w.Text(), Dump(j, indent)) << i;
    }
  }
}

}  // namespace
}  // namespace orx::cli
