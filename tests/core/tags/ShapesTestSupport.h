#pragma once
// Shared by the shape tag tests: a bare tag environment (colours, and the
// catalogue and fonts a test chooses to give), tags attached to a recording
// canvas, record decoding from written-out bytes, and a sink that collects
// the properties the command-line tool prints.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TagTestSupport.h"
#include "tags/CTag.h"
#include "tags/TagEnvironment.h"

namespace orx::test {

class ShapeWorld {
 public:
  ShapeWorld() {
    env.colors.dot = MakeColor(250, 240, 10);
    env.colors.back = MakeColor(5, 20, 60);
    env.colors.frame = MakeColor(90, 90, 200);
    env.colors.select = MakeColor(128, 128, 128);
  }

  template <typename T>
  std::unique_ptr<T> Make() {
    auto tag = std::make_unique<T>();
    tag->Attach(&canvas, &env);
    return tag;
  }

  // The three driver slots, all without a PLC: shapes never look at them.
  DriverSlots Drivers() const { return DriverSlots(m_drivers); }

  TagEnvironment env;
  RecordingCanvas canvas;

 private:
  std::array<CPlcDriver, 3> m_drivers;
};

inline void DecodeRecord(CTag& tag, const std::vector<uint8_t>& bytes, const DriverSlots& drivers) {
  ByteReader in(bytes);
  tag.Decode(in, 0, drivers);
}

// Big-endian 16-bit fields, the way records are written down in the tests.
inline std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
  }
  return bytes;
}

class MapSink : public TagPropertySink {
 public:
  void Int(const char* name, int64_t value) override { values[name] = value; }
  void Bool(const char* name, bool value) override { values[name] = value ? 1 : 0; }
  void Text(const char* name, const std::string&) override { values[name] = 0; }
  void Address(const char* name, const CTagAddress&) override { values[name] = 0; }
  void IntList(const char* name, const std::vector<int64_t>&) override { values[name] = 0; }
  void Pairs(const char* name, const char*, const char*, const std::vector<std::pair<int64_t, int64_t>>&) override {
    values[name] = 0;
  }
  std::map<std::string, int64_t> values;
};

inline std::map<std::string, int64_t> PropertiesOf(const CTag& tag) {
  MapSink sink;
  tag.DescribeProperties(sink);
  return sink.values;
}

}  // namespace orx::test
