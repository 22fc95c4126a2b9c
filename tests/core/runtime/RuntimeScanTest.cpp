// What the scan keeps up without the operator: the special buffers, the
// screen-number addresses of the settings, the idle waits, trend samples,
// rotate frames, and the live values and reports of the shown screen.
#include <gtest/gtest.h>

#include "RuntimeTestWorld.h"
#include "resources/CMessageTable.h"
#include "tags/CButtonTag.h"
#include "tags/CClockTag.h"
#include "tags/CDigitTag.h"
#include "tags/CGraphTag.h"
#include "tags/CLampTag.h"
#include "tags/CMessageTag.h"
#include "tags/CMobileTag.h"
#include "tags/CMotorTag.h"

namespace orx {
namespace {

using test::RuntimeTest;

class RuntimeScan : public RuntimeTest {
 protected:
  void SetItem(size_t index, const std::string& word) {
    AddressItem& item = Doc().Settings().items[index];
    item.enabled = 1;
    item.channel = 0;
    item.SetAddressText(word);
  }
};

TEST_F(RuntimeScan, StartsOnTheInitialScreenOrTheLowestOne) {
  AddScreen(4);
  AddScreen(2);
  Doc().Settings().initialScreen = 4;
  EXPECT_EQ(Start().ScreenNumber(), 4);
  Doc().Settings().initialScreen = 9;
  Doc().DeleteScreen(0);
  EXPECT_EQ(Start().ScreenNumber(), 2);
}

TEST_F(RuntimeScan, SpecialBuffersCarryTheClockKeysAndWaves) {
  Start({2026, 12, 31, 23, 59, 58});
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:RTC_C_Y"), 2026u);
  EXPECT_EQ(Get("0:0:RTC_MON"), 12u);
  EXPECT_EQ(Get("0:0:RTC_DAY"), 31u);
  EXPECT_EQ(Get("0:0:RTC_HOUR"), 23u);
  EXPECT_EQ(Get("0:0:RTC_SEC"), 58u);
  EXPECT_EQ(Get("0:0:RTC_WEEK"), 4u);  // a Thursday
  EXPECT_EQ(Get("0:0:SCAN_CUR"), 10u);
  EXPECT_EQ(Get("0:0:W_ALWAYS_ON"), 0xFFFFu);
  const uint32_t toggle = Get("0:0:W_SCAN_TOGGLE");
  // The panel rewrites its words: a value written there lasts one scan.
  Set("0:0:RTC_SEC", 7);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:RTC_SEC"), 58u);
  EXPECT_EQ(Get("0:0:W_SCAN_TOGGLE"), toggle ^ 0xFFFFu);
  // Into the new year.
  runtime->Step(2000);
  EXPECT_EQ(Get("0:0:RTC_C_Y"), 2027u);
  EXPECT_EQ(Get("0:0:RTC_MON"), 1u);
  EXPECT_EQ(Get("0:0:RTC_DAY"), 1u);
  EXPECT_EQ(Get("0:0:RTC_SEC"), 0u);
  EXPECT_EQ(runtime->Clock(), (PanelClockTime{2027, 1, 1, 0, 0, 0}));
  // W_1S is on for the first half of each second counted from the start.
  Start();
  runtime->Step(490);
  EXPECT_EQ(Get("0:0:W_1S"), 0xFFFFu);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:W_1S"), 0u);
  runtime->Step(500);
  EXPECT_EQ(Get("0:0:W_1S"), 0xFFFFu);
  runtime->PressKey(PanelKey::kUp);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:KEY_UP"), 1u);
  EXPECT_EQ(Get("0:0:KEY_DOWN"), 0u);
}

TEST_F(RuntimeScan, StepCarriesTimeBelowOneScan) {
  Start();
  for (int i = 0; i < 250; ++i) runtime->Step(4);
  EXPECT_EQ(runtime->ElapsedMs(), 1000u);
  EXPECT_EQ(runtime->Clock().second, 1);
}

TEST_F(RuntimeScan, OnlineScreenChangeFollowsTheWordAfterTheFirstScan) {
  CScreenData* s3 = AddScreen(3);
  AddScreen(6);
  SetItem(0, "50");
  s3->FunctionKeys()[0].word64 = 5;  // F1 shows screen 0
  s3->FunctionKeys()[0].dword66 = 0;
  Start();
  Set("0:0:50", 3);
  runtime->Step(10);  // the first scan only learns the word
  EXPECT_EQ(runtime->ScreenNumber(), 0);
  Set("0:0:50", 6);
  runtime->Step(10);
  EXPECT_EQ(runtime->ScreenNumber(), 6);
  Set("0:0:50", 9);  // no such screen
  runtime->Step(10);
  EXPECT_EQ(runtime->ScreenNumber(), 6);
  Set("0:0:50", 3);
  runtime->Step(10);
  EXPECT_EQ(runtime->ScreenNumber(), 3);
  // An unchanged word does not pull the panel back after a key moved it.
  runtime->Key(PanelKey::kF1);
  runtime->Step(10);
  EXPECT_EQ(runtime->ScreenNumber(), 0);
}

TEST_F(RuntimeScan, CurrentScreenOutputWritesTheShownScreenEveryScan) {
  AddScreen(12);
  SetItem(1, "51");
  screen->FunctionKeys()[0].word64 = 5;
  screen->FunctionKeys()[0].dword66 = 12;
  Start();
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:51"), 0u);
  runtime->Key(PanelKey::kF1);
  Set("0:0:51", 99);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:51"), 12u);
  EXPECT_EQ(Get("0:0:CUR_SCR"), 12u);
  // Disabled, the word is left alone.
  Doc().Settings().items[1].enabled = 0;
  Start();
  Set("0:0:51", 99);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:51"), 99u);
}

TEST_F(RuntimeScan, ScreenSaverShowsItsScreenAndTheNextKeyOnlyWakes) {
  AddScreen(9);
  Doc().Settings().screenSaverWait = 2;
  Doc().Settings().screenSaverScreen = 9;
  Doc().Settings().backlightWait = 0;
  screen->FunctionKeys()[0].word64 = 2;  // F1 drives 5 out
  screen->FunctionKeys()[0].address = Block("80", 2);
  screen->FunctionKeys()[0].dword66 = 5;
  Start();
  runtime->Step(60000);
  runtime->Key(PanelKey::kUp);  // activity restarts the wait
  runtime->Step(119990);
  EXPECT_FALSE(runtime->ScreenSaverShown());
  runtime->Step(10);
  EXPECT_TRUE(runtime->ScreenSaverShown());
  EXPECT_EQ(runtime->ScreenNumber(), 9);
  runtime->Key(PanelKey::kF1);
  EXPECT_FALSE(runtime->ScreenSaverShown());
  EXPECT_EQ(runtime->ScreenNumber(), 0);
  EXPECT_EQ(Get("0:0:80"), 0u);
  EXPECT_TRUE(runtime->BacklightOn());
  runtime->Key(PanelKey::kF1);
  EXPECT_EQ(Get("0:0:80"), 5u);
  // A saver screen that does not exist leaves the screen shown.
  Doc().Settings().screenSaverScreen = 8;
  Start();
  runtime->Step(120000);
  EXPECT_FALSE(runtime->ScreenSaverShown());
  EXPECT_EQ(runtime->ScreenNumber(), 0);
}

TEST_F(RuntimeScan, BacklightGoesOffAndTheNextTouchOnlyTurnsItOn) {
  Doc().Settings().backlightWait = 1;
  auto* button = Add<CButtonTag>(kTagButton, 0, 0);
  button->Address().SetAddress("", "8100", "8100");
  button->SetAction(CButtonTag::kActionOn);
  Start();
  runtime->Step(59990);
  EXPECT_TRUE(runtime->BacklightOn());
  runtime->Step(10);
  EXPECT_FALSE(runtime->BacklightOn());
  runtime->Touch({2, 2});
  runtime->ReleaseTouch();
  EXPECT_TRUE(runtime->BacklightOn());
  EXPECT_EQ(Get("0:0:8100"), 0u);
  runtime->Touch({2, 2});
  EXPECT_EQ(Get("0:0:8100"), 1u);
  // With a wait of 0 it never goes off (the default wait is 20 minutes).
  Doc().Settings().backlightWait = 0;
  Start();
  runtime->Step(25 * 60000);
  EXPECT_TRUE(runtime->BacklightOn());
}

TEST_F(RuntimeScan, TrendsSampleOnTheirTimeAndKeepTheirNumber) {
  auto* trend = Add<CGraphTag>(kTagTrend, 0, 0);
  ASSERT_TRUE(trend->SetSamplingTime(2));
  ASSERT_TRUE(trend->SetSamplingNumber(3));
  trend->Address().SetAddress("", "90", "90");
  Start();
  for (uint32_t v = 1; v <= 5; ++v) {
    Set("0:0:90", v);
    runtime->Step(v == 1 ? 10 : 2000);
  }
  EXPECT_EQ(runtime->LiveState().tags[0].history, (std::vector<uint32_t>{3, 4, 5}));
  Set("0:0:90", 6);
  runtime->Step(1990);
  EXPECT_EQ(runtime->LiveState().tags[0].history.back(), 5u);
}

TEST_F(RuntimeScan, RotateFramesTurnWithTheValue) {
  auto* rotate = Add<CMotorTag>(kTagRotate, 0, 0);
  rotate->Address().SetAddress("", "95", "95");
  rotate->Address().SetMaximum(100);
  auto* backwards = Add<CMotorTag>(kTagRotate, 40, 0);
  backwards->Address().SetAddress("", "95", "95");
  backwards->Address().SetMaximum(100);
  ASSERT_TRUE(backwards->SetDirection(CMotorTag::kCounterClockwise));
  ASSERT_EQ(rotate->ImageCount(), 4);
  Start();
  Set("0:0:95", 0);
  runtime->Step(5000);
  EXPECT_EQ(runtime->LiveState().tags[0].frame, 0);
  Set("0:0:95", 100);  // 10 frames a second
  runtime->Step(300);
  EXPECT_EQ(runtime->LiveState().tags[0].frame, 3);
  EXPECT_EQ(runtime->LiveState().tags[1].frame, 1);
  Set("0:0:95", 5);  // half a frame a second still turns
  runtime->Step(2000);
  EXPECT_EQ(runtime->LiveState().tags[0].frame, 0);
  Set("0:0:95", 500);  // above the maximum: no faster than 10 frames a second
  runtime->Step(100);
  EXPECT_EQ(runtime->LiveState().tags[0].frame, 1);
}

TEST_F(RuntimeScan, LiveStateAndReportsShowTheScreensValues) {
  Doc().App().Messages().Add(40, "Pump on");
  auto* digit = Add<CDigitTag>(kTagDigit, 0, 0);
  digit->Address().SetAddress("", "100", "100");
  digit->SetSigned(true);
  digit->SetFraction(1);
  auto* message = Add<CMessageTag>(kTagMessage, 0, 20);
  message->Address().SetAddress("", "101", "101");
  message->AddEntry(2, 40);
  auto* lamp = Add<CLampTag>(kTagLamp, 60, 0);
  lamp->Address().SetAddress("", "1023", "1023");
  auto* move = Add<CMobileTag>(kTagMove, 80, 0);
  move->XAddress().SetAddress("", "103", "103");
  move->YAddress().SetAddress("", "104", "104");
  move->SetXAxis(false);
  Add<CClockTag>(kTagClock, 0, 40);
  Start({2026, 5, 6, 7, 8, 9});
  Set("0:0:100", static_cast<uint16_t>(-123));
  Set("0:0:101", 2);
  Set("0:0:1023", 1);
  Set("0:0:103", 30);
  Set("0:0:104", 40);
  const LiveScreenState state = runtime->LiveState();
  ASSERT_EQ(state.tags.size(), 5u);
  EXPECT_EQ(state.tags[0].raw, 0xFF85u);
  EXPECT_EQ(state.tags[2].raw, 1u);
  EXPECT_EQ(state.tags[3].raw, 0u);  // the X axis is off
  EXPECT_EQ(state.tags[3].raw2, 40u);
  EXPECT_EQ(state.clock, (PanelClockTime{2026, 5, 6, 7, 8, 9}));

  const auto reports = runtime->TagValues();
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0].kind, "digit");
  EXPECT_EQ(reports[0].address, "0:0:100");
  EXPECT_EQ(reports[0].value, -123);
  // As the display shows it: the sample's places, the sign before the
  // first digit.
  EXPECT_EQ(reports[0].text, "  -12.3");
  EXPECT_EQ(reports[1].kind, "message");
  EXPECT_EQ(reports[1].text, "Pump on");
  EXPECT_EQ(reports[2].kind, "lamp");
  EXPECT_EQ(reports[2].address, "0:0:1023");
  EXPECT_EQ(reports[2].value, 1);
  EXPECT_EQ(reports[4].kind, "clock");
  EXPECT_FALSE(reports[4].hasValue);
  EXPECT_EQ(reports[4].text, "2026/05/06 07:08:09");
  Set("0:0:101", 3);  // no entry for 3
  EXPECT_EQ(runtime->TagValues()[1].text, "");
}

}  // namespace
}  // namespace orx
