#pragma once
// Shared by the clipboard tests: a full description of a tag (every property
// its kind reports, plus its geometry and stored record) to compare a pasted
// copy with its original.
#include <sstream>
#include <string>
#include <vector>

#include "tags/CTag.h"
#include "tags/CTagAddress.h"
#include "tags/DriverSlots.h"
#include "../tags/TagTestSupport.h"

namespace orx::test {

class TextSink : public TagPropertySink {
 public:
  void Int(const char* name, int64_t value) override { out << name << '=' << value << ';'; }
  void Bool(const char* name, bool value) override { out << name << '=' << value << ';'; }
  void Text(const char* name, const std::string& bytes) override { out << name << "='" << bytes << "';"; }
  void Address(const char* name, const CTagAddress& a) override {
    out << name << "={" << a.AreaName() << ',' << a.AddressText() << ',' << a.Channel() << ',' << a.Station()
        << ',' << a.DataSize() << ',' << a.Format() << ',' << a.Minimum() << ',' << a.Maximum() << "};";
  }
  void IntList(const char* name, const std::vector<int64_t>& values) override {
    out << name << "=[";
    for (int64_t v : values) out << v << ',';
    out << "];";
  }
  void Pairs(const char* name, const char*, const char*,
             const std::vector<std::pair<int64_t, int64_t>>& values) override {
    out << name << "=[";
    for (const auto& [a, b] : values) out << a << ':' << b << ',';
    out << "];";
  }
  std::ostringstream out;
};

// Every property, the geometry and the stored record of a tag.
inline std::string Describe(const CTag& tag, const DriverSlots& drivers) {
  TextSink sink;
  tag.DescribeProperties(sink);
  const Rect& r = tag.EditorRect();
  sink.out << "kind=" << tag.Kind() << ";rect=" << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom
           << ";x=" << tag.X() << ";y=" << tag.Y() << ";record=";
  for (uint8_t b : EncodeRecord(tag, drivers)) sink.out << static_cast<int>(b) << ' ';
  return sink.out.str();
}

}  // namespace orx::test
