// The core without a screen: lists checked with the pure line check and run by the controller alone,
// with what a step reports recorded instead of drawn. This program links no console, shell or panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"
#include "tests/support/step_recorder.h"

namespace {

using testing_support::StepRecorder;

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // Program start: a controller on a virtual clock that moves 100 microseconds with each step, as at
  // speed 100.
  void Fresh() {
    controller = engine::Controller();
    controller.UseVirtualClock(engine::kDefaultStartSeconds, 100);
    controller.SeedRandom(1);
  }
  void Load(const std::vector<std::string>& lines) {
    ASSERT_EQ(testing_support::LoadLines(lines, store), "");
    ASSERT_EQ(store.AWL[store.ANZAW].OP.view(), "BE");
    list = engine::CompiledList(store);
  }
  void Steps(int n, engine::StepObserver* to) {
    for (int i = 0; i < n; ++i) controller.SIM_ANWEISUNG(to);
  }
  syntax::AWL_STORE store;
  engine::CompiledList list;
  engine::Controller controller;
  engine::PlcMemory& Plc = controller.memory;
};

// A list checked and run for 100,000 steps with no console anywhere: passes, counters, the pass marker
// and the second marker come out as the arithmetic of the list says.
TEST_F(HeadlessTest, AListRunsAHundredThousandStepsWithoutAScreen) {
  Load({"ONE0.0", "ZVZ1", "UE0.1", "ZVZ2", "UM127.6", "=A0.0", "UM127.7", "=A0.1", "BE"});
  controller.Start(list);
  Plc.E_[1] = 1;  // E0.1: counter 2 counts too
  StepRecorder recorder;
  Steps(100000, &recorder);
  // The first pass takes 9 steps (the block end and line 1 of the next pass share one), every later one 8.
  const int passes = 1 + (100000 - 9) / 8;
  EXPECT_EQ(recorder.passes, passes);
  EXPECT_EQ(Plc.M_[engine::M_PASS], passes % 2);
  EXPECT_EQ(Plc.Z_[1], 999);
  EXPECT_EQ(Plc.Z_[2], 999);
  // Ten seconds of virtual time, read at the start of the last pass at 08:00:09: the second marker has
  // inverted at each new second, 9 times (08:00:00 is the second it starts from).
  EXPECT_EQ(Plc.DS, 9);
  EXPECT_EQ(Plc.M_[engine::M_SECOND], 1);

  // The same run with nobody listening ends in the same memory.
  const engine::Controller heard = controller;
  Fresh();
  controller.Start(list);
  Plc.E_[1] = 1;
  Steps(100000, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&Plc), sizeof Plc),
            std::string(reinterpret_cast<const char*>(&heard.memory), sizeof heard.memory));
  EXPECT_TRUE(controller == heard);
}

// The end of a pass comes after the block end's work and before instruction 1 of the next pass runs in the
// same step; the reports come in the order the step makes the changes.
TEST_F(HeadlessTest, WhatAStepReportsAndWhen) {
  Load({"UE0.0", "=A0.0", "LKT5.1", "SIT2", "ZVZ3", "BE"});
  controller.Start(list);
  Plc.E_[0] = 1;
  StepRecorder recorder(&controller);
  Steps(6, &recorder);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{
                                "clock", "line 1 11",              // the time base, at the first step
                                "A0.0=1@2", "line 2 01",           // "=" shows no scan
                                "AKKU", "line 3 01",
                                "T2@4", "T2 set@4", "line 4 01",   // counted down, then started
                                "Z3@5", "line 5 01",
                                "M127.7=1@6", "M127.5=0@6",       // the block end's markers, by its line
                                "pass end",
                                "clock", "line 1 11",              // then line 1 of the next pass
                            }));
  EXPECT_EQ(recorder.pass_end_aktaw, 1);
}

// The halt marker ends the list at its block end: after the pass marker and the random bit, before the
// printer byte, the alert and instruction 1.
TEST_F(HeadlessTest, TheHaltEndsTheListAtItsBlockEnd) {
  Load({"ONE0.0", "SM127.0", "SA0.0", "SM126.7", "SM127.2", "UE0.0", "BE"});
  controller.Start(list);
  StepRecorder recorder;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(controller.SIM_ANWEISUNG(&recorder), engine::StepEnd::kStepped);
  recorder.heard.clear();
  EXPECT_EQ(controller.SIM_ANWEISUNG(&recorder), engine::StepEnd::kHalted);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"M127.7=1@7", "M127.5=0@7", "halt"}));
  EXPECT_EQ(Plc.AKTAW, 1);
}

// The printer byte goes to the listener whenever output segment 0 has changed at a block end.
TEST_F(HeadlessTest, PrinterBytesGoToTheListener) {
  Load({"ONE0.0", "SM127.0", "UE0.0", "=A0.0", "UE0.7", "=A0.7", "BE"});
  controller.Start(list);
  Plc.E_[0] = 1;
  Plc.E_[7] = 1;
  StepRecorder recorder;
  auto bytes = [&recorder] {
    std::vector<std::string> printed;
    for (const auto& h : recorder.heard)
      if (h.rfind("printer", 0) == 0) printed.push_back(h);
    return printed;
  };
  Steps(7 * 3, &recorder);
  EXPECT_EQ(bytes(), (std::vector<std::string>{"printer 129"}));
  Plc.E_[7] = 0;
  Steps(7 * 2, &recorder);
  EXPECT_EQ(bytes(), (std::vector<std::string>{"printer 129", "printer 1"}));
  // With nobody listening the byte still counts as sent.
  Plc.E_[0] = 0;
  Steps(7 * 2, nullptr);
  EXPECT_EQ(controller.printer.OLDOUTBYTE, 0);
}

// A step cut after its block end goes on where it stopped: the two halves make the same step as a whole.
TEST_F(HeadlessTest, AStepInTwoHalvesIsTheWholeStep) {
  Load({"UE0.0", "=A0.0", "ONE0.0", "ZVZ1", "BE"});
  auto run = [this](bool halves) {
    Fresh();
    controller.Start(list);
    Plc.E_[0] = 1;
    int passes = 0;
    for (int i = 0; i < 50; ++i) {
      if (!halves) {
        passes += controller.SIM_ANWEISUNG(nullptr) == engine::StepEnd::kPassEnded;
        continue;
      }
      // The first half: a burst that stops at the first pass end it meets, before instruction 1.
      if (controller.Run(1, 1).end == engine::StepEnd::kPassEnded) {
        ++passes;
        EXPECT_EQ(Plc.Z_[1], passes) << "at the end of pass " << passes;
        EXPECT_EQ(Plc.AKTAW, 1);
        controller.Run(1, INT64_MAX);
      }
    }
    return std::make_pair(passes, Plc.Z_[1]);
  };
  EXPECT_EQ(run(true), run(false));
  EXPECT_EQ(run(true).first, 12);
}

TEST(VirtualClockTest, CountsTheCalendarFromItsStart) {
  engine::VirtualClock clock;  // Monday 5 January 2026, 08:00:00
  engine::LocalTime t = clock.At(0);
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 5);
  EXPECT_EQ(t.weekday, 1);
  EXPECT_EQ(t.hour, 8);
  EXPECT_EQ(t.iso_week, 2);
  EXPECT_EQ(t.iso_weekday, 1);
  EXPECT_EQ(clock.At(999999).second, 0);
  EXPECT_EQ(clock.At(1000000).second, 1);
  EXPECT_EQ(clock.At(999999).second, 0) << "time read back is the same time again";
  t = clock.At(1000000 + int64_t{86400} * 1000000 * 366);  // a leap year later: 6 January 2027, a Wednesday
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 6);
  EXPECT_EQ(t.weekday, 3);

  const int64_t leap_day = engine::CalendarSeconds(2024, 2, 29, 23, 59, 59);
  t = engine::CalendarTime(leap_day + 1);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(engine::CalendarTime(engine::CalendarSeconds(1969, 12, 31, 23, 0, 0)).year, 1969);
}

}  // namespace
