// The common resources of a running project on the simulated clock:
// calculations on each trigger condition and their result checks, block
// copies both ways, alarms with their buzzers, and reservations by repeat
// kind and gate. Addresses are on the panel's own area.
#include <gtest/gtest.h>

#include "RuntimeTestWorld.h"
#include "base/Bcd.h"

namespace orx {
namespace {

using test::RuntimeTest;

class RuntimeResources : public RuntimeTest {
 protected:
  ResourceLists& Lists() { return Doc().Resources(); }

  // result = a op b over word operands (a constant when the text starts
  // with '#'), all sharing the format.
  CalcRecord& Calc(const std::string& a, uint16_t op, const std::string& b, const std::string& result,
                   uint16_t format = kFormatDec, bool isSigned = false) {
    CalcRecord c = CalcRecord::MakeDefault();
    auto operand = [&](const std::string& text) {
      TagAddressBlock block;
      if (!text.empty() && text[0] == '#') {
        block.channel = 3;
        block.SetAddressText(text.substr(1));
      } else {
        block = Block(text, 2);
      }
      return block;
    };
    c.operand1 = operand(a);
    c.operand2 = operand(b);
    c.result = Block(result, 2);
    for (TagAddressBlock* blk : {&c.operand1, &c.operand2, &c.result}) {
      blk->format = format;
      blk->isSigned = isSigned ? 1 : 0;
    }
    c.op = op;
    Lists().calculations.push_back(c);
    return Lists().calculations.back();
  }
};

TEST_F(RuntimeResources, CalculationTriggerConditions) {
  // The bit goes on at the 2nd scan and off at the 4th; the counter word
  // counts the scans on which the calculation ran.
  const struct {
    uint16_t condition;
    int runs[5];  // counter after scans 1..5
  } cases[] = {
      {0, {1, 2, 3, 4, 5}}, {1, {0, 1, 1, 1, 1}}, {2, {0, 0, 0, 1, 1}},
      {3, {0, 1, 1, 2, 2}}, {4, {0, 1, 2, 2, 2}}, {5, {1, 1, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    Lists().calculations.clear();
    CalcRecord& calc = Calc("100", 0, "#1", "100");
    calc.triggerCondition = c.condition;
    calc.trigger = Block("1010", 1);
    Start();
    for (int scan = 1; scan <= 5; ++scan) {
      if (scan == 2) Set("0:0:1010", 1);
      if (scan == 4) Set("0:0:1010", 0);
      runtime->Step(10);
      EXPECT_EQ(Get("0:0:100"), static_cast<uint32_t>(c.runs[scan - 1]))
          << "condition " << c.condition << " scan " << scan;
    }
  }
}

TEST_F(RuntimeResources, CalculationOperatorsAndResultChecks) {
  const struct {
    uint32_t a;
    uint16_t op;
    const char* b;  // '#' constant or a word holding `bValue`
    uint32_t bValue;
    uint16_t format;
    bool isSigned;
    uint32_t result;  // stored; kept at 0xAAAA when refused
    uint32_t lowError, highError;
  } cases[] = {
      {7, 0, "#5", 0, kFormatDec, false, 12, 0, 0},
      {7, 1, "#9", 0, kFormatDec, false, 0xAAAA, 1, 0},   // below 0 unsigned
      {7, 1, "#9", 0, kFormatDec, true, 0xFFFE, 0, 0},    // -2 signed
      {300, 2, "#300", 0, kFormatDec, false, 0xAAAA, 0, 1},  // 90000 > 65535
      {0xFFF9, 3, "#2", 0, kFormatDec, true, 0xFFFD, 0, 0},  // -7 / 2 = -3
      {0xFFF9, 4, "#2", 0, kFormatDec, true, 0xFFFF, 0, 0},  // -7 % 2 = -1
      {7, 3, "201", 0, kFormatDec, false, 0xAAAA, 0, 1},     // division by zero
      {7, 4, "#0", 0, kFormatDec, false, 0xAAAA, 0, 1},
      {0x0F0F, 5, "#00FF", 0, kFormatHex, false, 0x000F, 0, 0},
      {0x0F0F, 6, "#F000", 0, kFormatHex, false, 0xFF0F, 0, 0},
      {0x0F0F, 7, "#FFFF", 0, kFormatHex, false, 0xF0F0, 0, 0},
      {0x0001, 8, "#4", 0, kFormatDec, false, 0x0010, 0, 0},
      {0x8000, 8, "#1", 0, kFormatDec, false, 0xAAAA, 0, 1},  // shifted out of the word
      {0x8000, 9, "#15", 0, kFormatDec, false, 1, 0, 0},
      {0x8000, 9, "#40", 0, kFormatDec, false, 0, 0, 0},      // count past 31
      {3, 10, "#5", 0, kFormatDec, false, 1, 0, 0},
      {0xFFFF, 11, "#5", 0, kFormatDec, true, 0, 0, 0},       // -1 > 5 is false
      {5, 12, "201", 5, kFormatDec, false, 1, 0, 0},
      // BCD: operands are decimal numbers in nibbles, so is the result.
      {0x0019, 0, "#0023", 0, kFormatBcd, false, 0x0042, 0, 0},
      {0x9990, 0, "#0010", 0, kFormatBcd, false, 0xAAAA, 0, 1},  // 10000 does not fit
      {0x0100, 1, "201", 0x0001, kFormatBcd, false, 0x0099, 0, 0},
  };
  for (const auto& c : cases) {
    Lists().calculations.clear();
    // A calculation ahead that does nothing, so the error words carry the
    // number 2 of the one under test.
    Calc("#0", 0, "#0", "210");
    Calc("200", c.op, c.b, "202", c.format, c.isSigned);
    Start();
    Set("0:0:200", c.a);
    Set("0:0:201", c.bValue);
    Set("0:0:202", 0xAAAA);
    runtime->Step(10);
    const std::string what = std::to_string(c.a) + " op " + std::to_string(c.op) + " " + c.b;
    EXPECT_EQ(Get("0:0:202"), c.result) << what;
    EXPECT_EQ(Get("0:0:CALC_L_ERR"), c.lowError * 2) << what;
    EXPECT_EQ(Get("0:0:CALC_H_ERR"), c.highError * 2) << what;
  }
}

TEST_F(RuntimeResources, CalculationErrorWordsClearOnTheNextScan) {
  Calc("200", 3, "#0", "202");
  CalcRecord& once = Lists().calculations.back();
  once.triggerCondition = 1;
  once.trigger = Block("1010", 1);
  Start();
  runtime->Step(10);
  Set("0:0:1010", 1);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:CALC_H_ERR"), 1u);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:CALC_H_ERR"), 0u);
}

TEST_F(RuntimeResources, BlockCommunicationCopiesBothWays) {
  BlockCommRecord in = BlockCommRecord::MakeDefault();
  {
    CTagAddress plc(kSizeWord);
    plc.SetChannel(1);
    plc.SetAddress("D", "100", "D100");
    in.plc = plc.EncodeBlock(Drivers(), 2);
  }
  in.panel = Block("500", 2);
  in.direction = 0;
  in.blockSize = 3;
  BlockCommRecord out = in;
  out.panel = Block("998", 2);
  out.direction = 1;
  out.blockSize = 5;  // words 998 and 999 only: nothing past the panel's last word
  {
    CTagAddress plc(kSizeWord);
    plc.SetChannel(1);
    plc.SetAddress("D", "200", "D200");
    out.plc = plc.EncodeBlock(Drivers(), 2);
  }
  out.triggerCondition = 4;
  out.trigger = Block("1010", 1);
  Lists().blockComms = {in, out};
  Start();
  Set("1:0:D100", 11);
  Set("1:0:D101", 12);
  Set("1:0:D102", 13);
  Set("1:0:D103", 14);
  Set("0:0:998", 21);
  Set("0:0:999", 22);
  runtime->Step(10);
  EXPECT_EQ(Get("0:0:500"), 11u);
  EXPECT_EQ(Get("0:0:501"), 12u);
  EXPECT_EQ(Get("0:0:502"), 13u);
  EXPECT_EQ(Get("0:0:503"), 0u);
  EXPECT_EQ(Get("1:0:D200"), 0u);  // its trigger is off
  Set("0:0:1010", 1);
  runtime->Step(10);
  EXPECT_EQ(Get("1:0:D200"), 21u);
  EXPECT_EQ(Get("1:0:D201"), 22u);
  EXPECT_EQ(Get("1:0:D202"), 0u);
  EXPECT_EQ(runtime->Memory().Words().count(DeviceWord{0, 0, "1000", false}), 0u);
}

TEST_F(RuntimeResources, AlarmsFollowTheirTriggerStateInListOrder) {
  for (int i = 0; i < 3; ++i) {
    AlarmRecord a = AlarmRecord::MakeDefault();
    a.trigger = Block("600" + std::to_string(i), 1);  // bits 0..2 of word 600
    a.mode = i == 1 ? 0 : 1;                        // the second fires on Off
    a.message = "Alarm " + std::to_string(i);
    Lists().alarms.push_back(a);
  }
  Start();
  runtime->Step(10);
  ASSERT_EQ(runtime->ActiveAlarms().size(), 1u);
  EXPECT_EQ(runtime->ActiveAlarms()[0].index, 1u);
  Set("0:0:6002", 1);
  runtime->Step(1000);
  Set("0:0:6000", 1);
  Set("0:0:6001", 1);
  runtime->Step(10);
  const auto& active = runtime->ActiveAlarms();
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].index, 0u);
  EXPECT_EQ(active[0].message, "Alarm 0");
  EXPECT_EQ(active[0].sinceMs, 1020u);
  EXPECT_EQ(active[1].index, 2u);
  EXPECT_EQ(active[1].sinceMs, 20u);
  EXPECT_EQ(active[1].since, (PanelClockTime{2026, 3, 14, 8, 0, 0}));
  Set("0:0:6002", 0);
  runtime->Step(10);
  ASSERT_EQ(runtime->ActiveAlarms().size(), 1u);
  EXPECT_EQ(runtime->ActiveAlarms()[0].index, 0u);
}

TEST_F(RuntimeResources, TimedBuzzerStopsAfterItsSecondsPermanentOneWithTheAlarm) {
  AlarmRecord timed = AlarmRecord::MakeDefault();
  timed.trigger = Block("6000", 1);
  timed.mode = 0x0101;
  timed.buzzerSeconds = 2;
  AlarmRecord permanent = timed;
  permanent.trigger = Block("6001", 1);
  permanent.mode = 0x0201;
  AlarmRecord silent = timed;
  silent.trigger = Block("6002", 1);
  silent.mode = 0x0001;
  Lists().alarms = {timed, permanent, silent};
  Start();
  Set("0:0:6002", 1);
  runtime->Step(10);
  EXPECT_FALSE(runtime->BuzzerOn());
  Set("0:0:6000", 1);
  runtime->Step(10);
  EXPECT_TRUE(runtime->BuzzerOn());
  EXPECT_EQ(runtime->BuzzerRemainingMs(), 2000u);
  runtime->Step(1990);
  EXPECT_TRUE(runtime->BuzzerOn());
  EXPECT_EQ(runtime->BuzzerRemainingMs(), 10u);
  runtime->Step(10);
  EXPECT_FALSE(runtime->BuzzerOn());
  EXPECT_EQ(runtime->ActiveAlarms().size(), 2u);  // the alarm stays

  Set("0:0:6001", 1);
  runtime->Step(60000);
  EXPECT_TRUE(runtime->BuzzerOn());
  EXPECT_EQ(runtime->BuzzerRemainingMs(), 0u);
  Set("0:0:6001", 0);
  runtime->Step(10);
  EXPECT_FALSE(runtime->BuzzerOn());

  // A timed buzzer ends with its alarm when that clears sooner.
  Set("0:0:6000", 0);
  runtime->Step(10);
  Set("0:0:6000", 1);
  runtime->Step(500);
  EXPECT_TRUE(runtime->BuzzerOn());
  Set("0:0:6000", 0);
  runtime->Step(10);
  EXPECT_FALSE(runtime->BuzzerOn());
}

TEST_F(RuntimeResources, ReservationsFireByRepeatKindOnce) {
  // Saturday 2026-03-14 08:00:00 on the clock; each reservation is at 08:00:05.
  const struct {
    uint16_t kind;
    uint16_t year, month, day;  // decimal; day is the weekday mask for Every week
    bool fires;
  } cases[] = {
      {0, 2026, 3, 14, true},  {0, 2026, 3, 15, false}, {0, 2025, 3, 14, false},
      {1, 0, 0, 0, true},      {2, 0, 0, 0x40, true},   {2, 0, 0, 0x22, false},
      {3, 0, 0, 14, true},     {3, 0, 0, 13, false},
  };
  for (const auto& c : cases) {
    ReservationRecord r = ReservationRecord::MakeDefault(c.year, c.month, c.kind == 2 ? 0 : c.day, 8, 0, 5);
    r.repeatKind = c.kind;
    if (c.kind == 2) r.day = c.day;
    r.run = Block("7000", 1);
    r.runValue = 1;
    Lists().reservations = {r};
    Start();
    runtime->Step(4990);
    EXPECT_EQ(Get("0:0:7000"), 0u) << "kind " << c.kind;
    runtime->Step(10);
    EXPECT_EQ(Get("0:0:7000"), c.fires ? 1u : 0u) << "kind " << c.kind << " day " << c.day;
    // It fires once: set back, it stays back.
    Set("0:0:7000", 0);
    runtime->Step(3000);
    EXPECT_EQ(Get("0:0:7000"), 0u) << "kind " << c.kind;
  }
}

TEST_F(RuntimeResources, ReservationGateAndOffValueAndClockJumps) {
  ReservationRecord r = ReservationRecord::MakeDefault(2026, 3, 14, 8, 0, 1);
  r.repeatKind = 1;
  r.run = Block("7000", 1);
  r.runValue = 0;
  r.triggerCondition = 1;  // only while 7010 is on
  r.trigger = Block("7010", 1);
  Lists().reservations = {r};
  Start();
  Set("0:0:7000", 1);
  runtime->Step(1000);
  EXPECT_EQ(Get("0:0:7000"), 1u);  // gate closed
  runtime->SetClock({2026, 3, 15, 8, 0, 0});
  Set("0:0:7010", 1);
  runtime->Step(1000);
  EXPECT_EQ(Get("0:0:7000"), 0u);  // the next day, gate open: Off written
  // Jumping over the time fires nothing.
  Set("0:0:7000", 1);
  runtime->SetClock({2026, 3, 16, 7, 59, 59});
  runtime->SetClock({2026, 3, 16, 8, 0, 2});
  runtime->Step(2000);
  EXPECT_EQ(Get("0:0:7000"), 1u);
  // Gate 2 blocks while the bit is on.
  Lists().reservations[0].triggerCondition = 2;
  Start({2026, 3, 14, 8, 0, 0});
  Set("0:0:7000", 1);
  Set("0:0:7010", 1);
  runtime->Step(1000);
  EXPECT_EQ(Get("0:0:7000"), 1u);
}

}  // namespace
}  // namespace orx
