// A decode takes memory and time in proportion to its input, whatever the
// table entries of an area point at: many entries naming one record, and
// sections that cover the whole area, must not make a small file allocate
// gigabytes. Each area is built by hand into an otherwise valid project and
// opened; the bytes the open allocates are counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "ProjectTestWorld.h"
#include "base/ByteReader.h"
#include "base/Checksum.h"
#include "project/CImageCatalogue.h"
#include "project/ProjectFile.h"
#include "resources/CMessageTable.h"
#include "tags/ScreenArea.h"

// The sanitizers bring their own allocator, which must see every pair of
// allocation and release; under them the meter counts nothing and only the
// plain build checks the bounds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORX_ALLOCATION_METER 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORX_ALLOCATION_METER 0
#endif
#endif
#ifndef ORX_ALLOCATION_METER
#define ORX_ALLOCATION_METER 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocated{0};
}  // namespace

#if ORX_ALLOCATION_METER
// Counts what the code under test asks for while a meter is running. Every
// form of new and delete goes to malloc and free here, which the compiler
// cannot see across the inlined calls.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocated.fetch_add(n, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace orx {
namespace {

struct AllocationMeter {
  AllocationMeter() {
    g_allocated = 0;
    g_counting = true;
  }
  ~AllocationMeter() { g_counting = false; }
  size_t Bytes() const { return g_allocated.load(); }
};

class DecodeAmplification : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    world.NewProject();
    world.doc->EncodeAreas();
    buffers = world.doc->Buffers();
  }
  // Opens the project with one area replaced; returns the bytes the open
  // allocated.
  size_t OpenWith(int area, const std::vector<uint8_t>& bytes, uint32_t used, bool* ok) {
    AreaBuffers b = buffers;
    std::fill(b.area[area].begin(), b.area[area].end(), 0);
    std::copy(bytes.begin(), bytes.end(), b.area[area].begin());
    b.used[area] = used;
    StoreAreaPrefix(b.area[area], used);
    const std::vector<uint8_t> file = BuildProjectBytes(b);
    AllocationMeter meter;
    *ok = world.doc->OpenBytes(file, world.File("hostile.oep")).ok();
    return meter.Bytes();
  }

  test::ProjectWorld world;
  AreaBuffers buffers;
};

// A screen table of `entries` entries naming one header, whose fifteen
// sections each cover the whole area.
std::vector<uint8_t> HostileScreenArea(uint32_t entries, bool sameNumber, uint32_t* used) {
  std::vector<uint8_t> area(kScreenAreaCapacity, 0);
  ByteWriter out(area);
  const uint32_t header = 10 + 8 * entries;
  *used = header + kScreenHeaderSize;
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    out.U32(10 + 8 * i, kScreenAreaBase + header);
    out.U16(10 + 8 * i + 4, static_cast<uint16_t>(sameNumber ? 7 : i));
    out.U16(10 + 8 * i + 6, static_cast<uint16_t>(kScreenHeaderSize));
  }
  const auto& order = SectionOrder();
  for (int sec = 0; sec < kTagKindCount; ++sec) {
    const uint32_t size = TagRecordSize(order[sec]);
    const uint32_t count = std::min<uint32_t>((*used - 10) / size, 0xFFFF);
    out.U32(header + 46 + 4 * sec, kScreenAreaBase + 10);
    out.U16(header + 106 + 2 * sec, static_cast<uint16_t>(count));
  }
  area.resize(*used);
  return area;
}

TEST_F(DecodeAmplification, ScreenTableNamingOneHeaderManyTimes) {
  for (bool sameNumber : {false, true}) {
    uint32_t used = 0;
    const std::vector<uint8_t> area = HostileScreenArea(8000, sameNumber, &used);
    bool ok = false;
    const size_t allocated = OpenWith(kAreaScreen, area, used, &ok);
    ASSERT_TRUE(ok) << "every entry lies inside the area";
    // The document holds what the area has room for, and no more was made.
    EXPECT_LE(world.doc->ScreenCount(), sameNumber ? 1u : 93u);
    EXPECT_LE(allocated, 16u << 20) << "same number " << sameNumber;
    uint32_t bytes = 10;
    for (const CScreenData* s : world.doc->Screens()) bytes += 8 + s->RecordSize();
    EXPECT_LE(bytes, kScreenAreaCapacity);
  }
}

TEST_F(DecodeAmplification, UploadedScreenAreaAlike) {
  uint32_t used = 0;
  const std::vector<uint8_t> area = HostileScreenArea(8000, false, &used);
  AreaBuffers& b = world.doc->Buffers();
  std::fill(b.area[kAreaScreen].begin(), b.area[kAreaScreen].end(), 0);
  std::copy(area.begin(), area.end(), b.area[kAreaScreen].begin());
  StoreAreaPrefix(b.area[kAreaScreen], used);
  AllocationMeter meter;
  ASSERT_TRUE(world.doc->TakeOverUploadedArea(kAreaScreen, used));
  EXPECT_LE(meter.Bytes(), 16u << 20);
  EXPECT_LE(world.doc->ScreenCount(), 93u);
}

TEST_F(DecodeAmplification, ParseKeepsOnlyScreensADocumentCanTake) {
  uint32_t used = 0;
  const std::vector<uint8_t> area = HostileScreenArea(8000, false, &used);
  std::vector<StoredScreen> stored;
  ASSERT_TRUE(ParseScreenArea(area, used, &stored));
  EXPECT_EQ(stored.size(), 93u);
  // A table entry outside the area is still found, however late it comes.
  std::vector<uint8_t> damaged = area;
  ByteWriter(damaged).U32(10 + 8 * 7999, kScreenAreaBase + used);
  EXPECT_FALSE(ParseScreenArea(damaged, used, &stored));
}

TEST_F(DecodeAmplification, ImageTableNamingOnePictureManyTimes) {
  // One 192 x 64 picture (1536 bytes) named by as many entries as fit.
  std::vector<uint8_t> area(kImageAreaCapacity, 0);
  ByteWriter out(area);
  const uint32_t entries = 10000;
  const uint32_t record = 10 + 6 * entries;
  const uint32_t used = record + 6 + 1536;
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    out.U32(10 + 6 * i, 0x420000 + record);
    out.U16(10 + 6 * i + 4, static_cast<uint16_t>(i % 3 == 0 ? 5 : i));  // distinct IDs and repeats
  }
  out.U16(record, 192);
  out.U16(record + 2, 64);
  out.U16(record + 4, 1536);
  area.resize(used);
  bool ok = true;
  const size_t allocated = OpenWith(kAreaImage, area, used, &ok);
  // So many pictures cannot all be held: the area is refused, early.
  EXPECT_FALSE(ok);
  EXPECT_LE(allocated, 8u * kImageAreaCapacity);
}

TEST_F(DecodeAmplification, StringTableNamingOneTextManyTimes) {
  std::vector<uint8_t> area(kStringAreaCapacity, 0);
  ByteWriter out(area);
  const uint32_t entries = 5000;
  const uint32_t record = 10 + 6 * entries;
  const uint32_t used = record + 2 + 99;
  out.U16(6, 0x0100);
  out.U16(8, static_cast<uint16_t>(entries));
  for (uint32_t i = 0; i < entries; ++i) {
    out.U32(10 + 6 * i, 0x408000 + record);
    out.U16(10 + 6 * i + 4, static_cast<uint16_t>(i));
  }
  out.U16(record, 99);
  for (uint32_t k = 0; k < 99; ++k) area[record + 2 + k] = 'A';
  area.resize(used);
  bool ok = true;
  const size_t allocated = OpenWith(kAreaString, area, used, &ok);
  EXPECT_FALSE(ok) << "5000 texts of 99 bytes pass the string area's room";
  EXPECT_LE(allocated, 8u * kStringAreaCapacity);
}

}  // namespace
}  // namespace orx
