#pragma once
// A new project in a private installation (the NX series driver on channel
// 1, no PLC on channel 2, screen 0 present) and helpers that build the
// records a running project reads: addresses on the panel's own area, tags
// placed on a screen, and a runtime started on the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../project/ProjectTestWorld.h"
#include "runtime/PanelRuntime.h"
#include "tags/CScreenData.h"
#include "tags/CTagAddress.h"

namespace orx::test {

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    world.NewProject();
    screen = Doc().FindScreen(0);
    ASSERT_NE(screen, nullptr);
    screen->SetNext(0);
    screen->SetPrevious(0);
  }

  COrbisDoc& Doc() { return *world.doc; }
  DriverSlots Drivers() { return DriverSlots(world.app.Drivers()); }

  CScreenData* AddScreen(uint16_t number) {
    CScreenData* s = nullptr;
    EXPECT_EQ(Doc().AddScreen(number, &s), COrbisDoc::kScreenAdded);
    return s;
  }

  template <typename T>
  T* Add(int kind, int x = 0, int y = 0, CScreenData* on = nullptr) {
    CTag* tag = nullptr;
    EXPECT_EQ((on ? on : screen)->AddTag(kind, false, &tag), CScreenData::kAdded);
    tag->SetPanelPos(x, y);
    return static_cast<T*>(tag);
  }

  // A panel-memory address ("100", "1230" for bit 0 of word 123) as a
  // record stores it.
  TagAddressBlock Block(const std::string& text, uint32_t valueSize, uint16_t dataSize = kSizeWord) {
    CTagAddress a(valueSize == 1 ? static_cast<uint16_t>(kSizeBit) : dataSize);
    a.SetAddress("", text, text);
    bool encoded = false;
    TagAddressBlock b = a.EncodeBlock(Drivers(), valueSize, &encoded);
    EXPECT_TRUE(encoded) << text;
    return b;
  }

  DeviceRef Ref(const std::string& text) {
    std::string error;
    auto ref = ParseDeviceRef(text, Drivers(), &error);
    EXPECT_TRUE(ref.has_value()) << text << ": " << error;
    return ref.value_or(DeviceRef{});
  }

  PanelRuntime& Start(const PanelClockTime& at = PanelClockTime{2026, 3, 14, 8, 0, 0}) {
    runtime = std::make_unique<PanelRuntime>(Doc(), at);
    return *runtime;
  }
  uint32_t Get(const std::string& text) { return runtime->Read(Ref(text)); }
  void Set(const std::string& text, uint32_t value) { runtime->Write(Ref(text), value); }

  ProjectWorld world;
  CScreenData* screen = nullptr;
  std::unique_ptr<PanelRuntime> runtime;
};

}  // namespace orx::test
