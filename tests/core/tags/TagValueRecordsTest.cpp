// Damaged records of the four text-showing kinds. Invariants: whatever the
// bytes, decoding, laying out and painting stay inside their buffers, and a
// record the editor wrote once reads back to the very same bytes (whatever
// repairs a decode makes, it makes them all at once).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CMessageTag.h"
#include "tags/CTextTag.h"
#include "ValueTagTestSupport.h"

namespace orx {
namespace {

class TagValueRecords : public testing::Test {
 protected:
  template <typename T>
  void CheckRandomRecords(uint32_t rngState) {
    std::mt19937 random(rngState);
    // Small values are where the meaningful fields live; mix both.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> small(0, 3);
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> record(T::kRecordSize);
      for (uint8_t& b : record) b = static_cast<uint8_t>(round % 2 ? byte(random) : small(random));
      auto tag = world.Make<T>();
      test::DecodeInto(*tag, record, world.Slots());
      test::RecordingPainter painter;
      tag->Draw(painter);
      tag->DrawSelection(painter, 0);
      const std::vector<uint8_t> once = test::EncodeRecord(*tag, world.Slots());

      auto again = world.Make<T>();
      test::DecodeInto(*again, once, world.Slots());
      EXPECT_EQ(test::EncodeRecord(*again, world.Slots()), once) << "round " << round;
      EXPECT_EQ(again->EditorRect(), tag->EditorRect()) << "round " << round;
    }
  }

  test::ValueWorld world;
};

TEST_F(TagValueRecords, DigitRecordsSettleAfterOneDecode) { CheckRandomRecords<CDigitTag>(1); }
TEST_F(TagValueRecords, TextRecordsSettleAfterOneDecode) { CheckRandomRecords<CTextTag>(2); }
TEST_F(TagValueRecords, MessageRecordsSettleAfterOneDecode) {
  for (uint16_t id = 0; id < 4; ++id) world.messages.Add(id, std::string(20 + id, static_cast<char>('a' + id)));
  CheckRandomRecords<CMessageTag>(3);
}
TEST_F(TagValueRecords, ClockRecordsSettleAfterOneDecode) { CheckRandomRecords<CClockTag>(4); }

}  // namespace
}  // namespace orx
