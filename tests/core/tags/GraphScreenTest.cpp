// The graph tags on a screen: made by the screen's tag factory, copied with
// Clone, carried through the screen area, and described for the command
// line. Invariants:
// - a copy lands exactly on its original and encodes to the same record,
//   even a pie whose box was set by its radius setter (one dot short of its
//   natural size);
// - a screen of graphs encoded, read back tag by tag and encoded again gives
//   the same area, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TagTestSupport.h"
#include "tags/CGraphTag.h"
#include "tags/CPieTag.h"
#include "tags/ScreenArea.h"

namespace orx::test {
namespace {

// Each test works on the screen inside a TagWorld: world.Add places new tags on world.screen, and
// the helpers encode that screen.
class TagGraphScreen : public ::testing::Test {
 protected:
  // Encodes only the given screen into a zeroed buffer of the full area capacity, then trims it to
  // the byte count EncodeScreenArea returns, so two areas compare equal only on the bytes actually
  // written.
  std::vector<uint8_t> EncodeArea(CScreenData& screen) {
    std::vector<uint8_t> area(kScreenAreaCapacity, 0);
    const uint32_t used = EncodeScreenArea(area, {&screen}, world.Drivers());
    area.resize(used);
    return area;
  }

  TagWorld world;
};

TEST_F(TagGraphScreen, CopiesLandExactlyOnTheirOriginals) {
  auto* bar = world.Add<CGraphTag>(kTagBar);
  auto* trend = world.Add<CGraphTag>(kTagTrend);
  auto* pie = world.Add<CPieTag>(kTagPie);
  ASSERT_TRUE(bar && trend && pie) << "the tag factory makes the graph classes";
  EXPECT_TRUE(bar->IsBar());
  EXPECT_TRUE(trend->IsTrend());

  ASSERT_TRUE(bar->SetDirection(CGraphTag::kLeftward));
  bar->SetPanelPos(40, 3);
  trend->SetEditorRect({21, 31, 140, 101});
  ASSERT_TRUE(trend->SetSamplingNumber(30));
  trend->SetOutline(true);
  pie->SetPanelPos(150, 10);
  // A radius set through the setter gives the pie a box one dot short of its natural size, and the
  // Clone check below must still reproduce that box exactly.
  ASSERT_TRUE(pie->SetRadius(12));
  ASSERT_TRUE(pie->SetStartAngle(270));
  pie->SetReverse(true);

  for (CTag* original : std::vector<CTag*>{bar, trend, pie}) {
    SCOPED_TRACE(testing::Message() << "kind " << original->Kind());
    int result = -1;
    // Cloning onto the same screen must report 0 through the out-parameter. The copy is then
    // checked by kind, by editor rect and by its full encoded record, which also covers fields the
    // rect does not show.
    CTag* copy = original->Clone(*world.screen, &result);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(copy->Kind(), original->Kind());
    EXPECT_EQ(copy->EditorRect(), original->EditorRect());
    EXPECT_EQ(EncodeRecord(*copy, world.Drivers()), EncodeRecord(*original, world.Drivers()));
  }
}

TEST_F(TagGraphScreen, AScreenOfGraphsSurvivesTheScreenArea) {
  // Added in an order unlike the section order.
  auto* pie = world.Add<CPieTag>(kTagPie);
  auto* trend = world.Add<CGraphTag>(kTagTrend);
  auto* bar = world.Add<CGraphTag>(kTagBar);
  auto* bar2 = world.Add<CGraphTag>(kTagBar);
  ASSERT_TRUE(pie && trend && bar && bar2) << "the tag factory makes the graph classes";
  ASSERT_TRUE(pie->SetMaxAngle(315));
  ASSERT_TRUE(pie->SetPattern(CPieTag::kNeedle));
  pie->SetPanelPos(100, 20);
  ASSERT_TRUE(trend->SetWidth(60));
  ASSERT_TRUE(trend->SetSamplingTime(60));
  trend->Address().SetDataSize(kSizeLong);
  bar->SetEditorRect({0, 0, 30, 128});
  ASSERT_TRUE(bar2->SetDirection(CGraphTag::kDownward));
  bar2->SetPanelPos(70, 1);

  const std::vector<uint8_t> area = EncodeArea(*world.screen);
  std::vector<StoredScreen> stored;
  std::string reason;
  // The parse must find exactly one stored screen, whose sections give each kind's record count
  // and its byte range within the area.
  ASSERT_TRUE(ParseScreenArea(area, static_cast<uint32_t>(area.size()), &stored, &reason)) << reason;
  ASSERT_EQ(stored.size(), 1u);
  const auto& records = stored[0].sections;
  // Copies one kind's section out of the area, so it can be compared with a record and read by its
  // own ByteReader from offset 0.
  const auto bytesOf = [&](int kind) {
    const auto b = SectionBytes(area, stored[0], kind);
    return std::vector<uint8_t>(b.begin(), b.end());
  };
  EXPECT_EQ(records[kTagBar].count, 2);
  EXPECT_EQ(records[kTagTrend].count, 1);
  EXPECT_EQ(records[kTagPie].count, 1);
  // With a single pie on the screen, the pie section is exactly that pie's record.
  EXPECT_EQ(bytesOf(kTagPie), EncodeRecord(*pie, world.Drivers()));

  CScreenData reread(0, 0, 1, "Screen0", &world.usage, &world.app.TagEnv());
  // Records of one kind sit back to back in their section, so record i starts at i times
  // TagRecordSize(kind). Every Decode is followed by Rebuild before the screen is encoded again.
  for (int kind : DecodeOrder()) {
    const uint32_t size = TagRecordSize(kind);
    const std::vector<uint8_t> sectionBytes = bytesOf(kind);
    const ByteReader in(sectionBytes);
    for (uint16_t i = 0; i < records[kind].count; ++i) {
      CTag* tag = nullptr;
      ASSERT_EQ(reread.AddTag(kind, false, &tag), CScreenData::kAdded);
      tag->Decode(in, size_t{i} * size, world.Drivers());
      tag->Rebuild();
    }
  }
  EXPECT_EQ(EncodeArea(reread), area);
  // Bars first (decode order), then the trend, then the pie.
  ASSERT_EQ(reread.TagCount(), 4u);
  // The reread screen holds its tags in decode order, and among the bars the first one added stays
  // ahead of bar2.
  EXPECT_EQ(reread.TagAt(0)->EditorRect(), bar->EditorRect());
  EXPECT_EQ(reread.TagAt(1)->EditorRect(), bar2->EditorRect());
  EXPECT_EQ(reread.TagAt(2)->EditorRect(), trend->EditorRect());
  EXPECT_EQ(reread.TagAt(3)->EditorRect(), pie->EditorRect());
}

// Collects what a tag describes, as text.
class MapSink : public TagPropertySink {
 public:
  // Each callback stores its value as text under the property name, so a repeated name would keep
  // only its last value.
  void Int(const char* name, int64_t value) override { values[name] = std::to_string(value); }
  void Bool(const char* name, bool value) override { values[name] = value ? "true" : "false"; }
  void Text(const char* name, const std::string& bytes) override { values[name] = bytes; }
  void Address(const char* name, const CTagAddress& a) override {
    values[name] = std::to_string(a.Channel()) + ":" + a.AddressText();
  }
  // Lists and pairs are reduced to a marker, so only their presence is compared, not their
  // contents.
  void IntList(const char* name, const std::vector<int64_t>&) override { values[name] = "list"; }
  void Pairs(const char* name, const char*, const char*, const std::vector<std::pair<int64_t, int64_t>>&) override {
    values[name] = "pairs";
  }
  std::map<std::string, std::string> values;
};

// Comparing whole maps means each kind must report exactly these names: any extra or missing
// property fails the test.
TEST_F(TagGraphScreen, DescribesEveryPropertyOfItsKind) {
  CGraphTag bar(kTagBar);
  ASSERT_TRUE(bar.SetDirection(CGraphTag::kRightward));
  CGraphTag trend(kTagTrend);
  trend.SetOutline(true);
  CPieTag pie;
  ASSERT_TRUE(pie.SetStartAngle(45));
  pie.SetReverse(true);

  // The rightward bar reports 48 by 16, the default 16 by 48 swapped by the direction change.
  // Direction 3 is kRightward.
  const std::map<std::string, std::string> expectBar = {
      {"address", "0:0"}, {"width", "48"}, {"height", "16"}, {"direction", "3"}};
  // The trend reports its outline through Int, hence "1", while the pie's reverse goes through
  // Bool and reads "true".
  const std::map<std::string, std::string> expectTrend = {
      {"address", "0:0"},         {"width", "75"},       {"height", "35"},
      {"sampling_number", "20"}, {"sampling_time", "5"}, {"outline", "1"}};
  const std::map<std::string, std::string> expectPie = {{"address", "0:0"},   {"radius", "16"},
                                                        {"start_angle", "45"}, {"max_angle", "180"},
                                                        {"pattern", "0"},      {"reverse", "true"}};
  const std::pair<const CTag*, const std::map<std::string, std::string>*> cases[] = {
      {&bar, &expectBar}, {&trend, &expectTrend}, {&pie, &expectPie}};
  for (const auto& [tag, expected] : cases) {
    MapSink sink;
    tag->DescribeProperties(sink);
    EXPECT_EQ(sink.values, *expected) << "kind " << tag->Kind();
  }
}

}  // namespace
}  // namespace orx::test
