// The controller as a value: copies are snapshots that go their own way, equality and the hash see
// everything that decides what a controller does next (the clock's part apart), a burst is the steps it
// takes, and any store, whatever it holds, runs inside the tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace {

class ControllerTest : public engine_test::EngineTest {
 protected:
  void SetUp() override {
    controller.UseVirtualClock(engine::kDefaultStartSeconds, 100);
    controller.SeedRandom(7);
  }
  // The inputs a step of a run sees: a pattern that changes now and then.
  static void Inputs(engine::Controller& c, int step) {
    if (step % 13 == 0) c.memory.E_[step / 13 % 7] ^= 1;
  }
  // Steps `from` to `to` of such a run, one at a time.
  static void Steps(engine::Controller& c, int from, int to) {
    for (int i = from; i < to; ++i) {
      Inputs(c, i);
      c.SIM_ANWEISUNG();
    }
  }
};

TEST_F(ControllerTest, ACopyIsASnapshotThatGoesItsOwnWay) {
  Start(testing_support::kMixedList);
  Steps(controller, 0, 500);
  const engine::Controller snapshot = controller;
  engine::Controller copy = controller;
  EXPECT_TRUE(copy == controller);
  EXPECT_EQ(copy.Hash(), controller.Hash());

  Steps(controller, 500, 800);
  EXPECT_FALSE(controller == snapshot);
  EXPECT_TRUE(copy == snapshot) << "the copy did not move with the original";

  // The copy, stepped with the same inputs, comes out where the original is.
  Steps(copy, 500, 800);
  EXPECT_TRUE(copy == controller);
  EXPECT_EQ(copy.Hash(), controller.Hash());
}

// One change to one part at a time, against an untouched copy. Each part that decides the future makes
// the two unequal and moves the hash of its side; the clock's part leaves the rest equal.
TEST_F(ControllerTest, EqualityAndTheHashSeeEveryPart) {
  Start(testing_support::kMixedList);
  Steps(controller, 0, 300);
  const engine::Controller base = controller;
  const engine::CompiledList other_list(store);
  struct Change {
    const char* what;
    bool clock;  // a change of the clock's part
    std::function<void(engine::Controller&)> make;
  } changes[] = {
      {"an input", false, [](engine::Controller& c) { c.memory.E_[200] ^= 1; }},
      {"an output", false, [](engine::Controller& c) { c.memory.A_[255] ^= 1; }},
      {"a marker", false, [](engine::Controller& c) { c.memory.M_[1023] ^= 1; }},
      {"a timer's value", false, [](engine::Controller& c) { c.memory.T_[63].VALUE += 1; }},
      {"a timer's base", false, [](engine::Controller& c) { c.memory.T_[0].BASE += 1; }},
      {"a counter", false, [](engine::Controller& c) { c.memory.Z_[63] += 1; }},
      {"the accumulator", false, [](engine::Controller& c) { c.memory.AKKU.BASE += 1; }},
      {"a level's result", false, [](engine::Controller& c) { c.memory.AUSGANG[7] ^= true; }},
      {"a pending or", false, [](engine::Controller& c) { c.memory.ODER_VON_UND[1] ^= true; }},
      {"the level", false, [](engine::Controller& c) { c.memory.KLAMMERN += 1; }},
      {"a level's operation", false, [](engine::Controller& c) { c.memory.OPR[7] = engine::Logic::kOrNot; }},
      {"the previous result", false, [](engine::Controller& c) { c.memory.LASTAUSGANG ^= true; }},
      {"the last scanned state", false, [](engine::Controller& c) { c.memory.JA ^= true; }},
      {"the next instruction", false, [](engine::Controller& c) { c.memory.AKTAW += 1; }},
      {"the printer byte sent last", false, [](engine::Controller& c) { c.printer.OLDOUTBYTE ^= 0x40; }},
      {"the random source", false, [](engine::Controller& c) { c.RandomBit(); }},
      {"a clock field", true, [](engine::Controller& c) { c.memory.YY += 1; }},
      {"the second seen last", true, [](engine::Controller& c) { c.memory.OLD_DS += 1; }},
      {"the week", true, [](engine::Controller& c) { c.memory.DW += 1; }},
      {"the clock's start", true,
       [](engine::Controller& c) { c.UseVirtualClock(engine::kDefaultStartSeconds + 1, 100); }},
      {"the step length", true, [](engine::Controller& c) { c.UseVirtualClock(engine::kDefaultStartSeconds, 99); }},
  };
  for (const auto& change : changes) {
    engine::Controller changed = base;
    change.make(changed);
    EXPECT_FALSE(changed == base) << change.what;
    EXPECT_NE(changed.Hash(), base.Hash()) << change.what;
    EXPECT_EQ(changed.SameWithoutClock(base), change.clock) << change.what;
    EXPECT_EQ(changed.SameClock(base), !change.clock) << change.what;
    if (change.clock) {
      EXPECT_EQ(changed.HashWithoutClock(), base.HashWithoutClock()) << change.what;
      EXPECT_NE(changed.ClockHash(), base.ClockHash()) << change.what;
    } else {
      EXPECT_NE(changed.HashWithoutClock(), base.HashWithoutClock()) << change.what;
      EXPECT_EQ(changed.ClockHash(), base.ClockHash()) << change.what;
    }
  }
  // The virtual time alone: a controller that took its steps, and one with all the same but the time.
  engine::Controller later = base;
  later.Run(3, INT64_MAX);
  engine::Controller earlier = base;
  earlier.memory = later.memory;
  earlier.printer = later.printer;
  earlier.random = later.random;
  ASSERT_NE(earlier.virtual_micros(), later.virtual_micros());
  EXPECT_FALSE(earlier == later);
  EXPECT_TRUE(earlier.SameWithoutClock(later));
  EXPECT_EQ(earlier.HashWithoutClock(), later.HashWithoutClock());
  EXPECT_NE(earlier.ClockHash(), later.ClockHash());

  // Another list, even one compiled from the same store, is another controller; the hash leaves lists out.
  engine::Controller elsewhere = base;
  elsewhere.Start(other_list);
  engine::Controller here = base;
  here.Start(list);
  EXPECT_FALSE(elsewhere == here);
  EXPECT_EQ(elsewhere.Hash(), here.Hash());
}

// Whether somebody listens changes nothing about the steps: the two ways a step runs end in equal
// controllers, step by step, bursts included.
TEST_F(ControllerTest, ListeningChangesNothing) {
  Start(testing_support::kMixedList);
  engine::Controller heard = controller;
  testing_support::StepRecorder listener;
  for (int i = 0; i < 3000; ++i) {
    Inputs(controller, i);
    Inputs(heard, i);
    if (i % 100 < 90) {
      controller.SIM_ANWEISUNG(nullptr);
      heard.SIM_ANWEISUNG(&listener);
    } else {
      const engine::Burst quiet = controller.Run(17, 2, nullptr);
      const engine::Burst loud = heard.Run(17, 2, &listener);
      ASSERT_EQ(quiet.steps, loud.steps) << "step " << i;
      ASSERT_EQ(quiet.passes, loud.passes) << "step " << i;
      ASSERT_EQ(quiet.end, loud.end) << "step " << i;
    }
    ASSERT_TRUE(heard == controller) << "step " << i;
  }
  EXPECT_GT(listener.passes, 50);
}

// A burst runs across pass ends: it is the steps it counts, taken one at a time, and stops at a pass end
// only when told, before instruction 1 of the next pass, which the next step finishes.
TEST_F(ControllerTest, ABurstIsItsStepsOneAtATime) {
  Start({"UE0.0", "=A0.0", "ONE0.0", "ZVZ1", "UM127.6", "=A0.1", "BE"});
  Plc.E_[0] = 1;
  engine::Controller single = controller;
  const engine::Burst burst = controller.Run(100000, INT64_MAX);
  EXPECT_EQ(burst.steps, 100000);
  EXPECT_EQ(burst.end, engine::StepEnd::kStepped);
  int passes = 0;
  for (int i = 0; i < 100000; ++i) passes += single.SIM_ANWEISUNG() == engine::StepEnd::kPassEnded;
  EXPECT_EQ(burst.passes, passes);
  EXPECT_TRUE(single == controller);
  EXPECT_EQ(Plc.DS, 9) << "ten seconds of virtual time went by, read at each pass start";

  // Stopped at every pass end, then finished: the same run.
  engine::Controller cut = single;
  engine::Controller whole = single;
  for (int pass = 0; pass < 40; ++pass) {
    const engine::Burst to_end = cut.Run(INT64_MAX, 1);
    ASSERT_EQ(to_end.end, engine::StepEnd::kPassEnded);
    ASSERT_EQ(to_end.passes, 1);
    ASSERT_EQ(cut.memory.AKTAW, 1);
    for (int64_t i = 0; i < to_end.steps + 1; ++i) whole.SIM_ANWEISUNG();
    cut.Run(1, INT64_MAX);  // instruction 1 of the next pass, in the step the block end began
    ASSERT_TRUE(cut == whole) << "pass " << pass;
  }
}

// Two controllers in two threads, each on its own inputs, against the same run taken one after the other:
// they share the compiled list and nothing else.
TEST_F(ControllerTest, TwoControllersInTwoThreadsRunAsTheyWouldAlone) {
  Start(testing_support::kMixedList);
  auto run = [](engine::Controller& c, int variant) {
    for (int burst = 0; burst < 200; ++burst) {
      c.memory.E_[(burst + variant) % 7] ^= 1;
      c.Run(997, INT64_MAX);
    }
  };
  engine::Controller sequential[2] = {controller, controller};
  sequential[1].SeedRandom(99);
  engine::Controller threaded[2] = {sequential[0], sequential[1]};
  run(sequential[0], 0);
  run(sequential[1], 3);
  std::thread first(run, std::ref(threaded[0]), 0);
  std::thread second(run, std::ref(threaded[1]), 3);
  first.join();
  second.join();
  EXPECT_TRUE(threaded[0] == sequential[0]);
  EXPECT_TRUE(threaded[1] == sequential[1]);
  EXPECT_FALSE(sequential[0] == sequential[1]);
}

// Whatever a store holds (entries no check would pass, numbers anywhere in 16 bits, a count beyond the
// table or below 0), the compiled list keeps every step inside the controller's tables: the sanitizers
// watch this test too.
TEST_F(ControllerTest, AnyStoreRunsInsideTheTables) {
  const char* const ops[] = {"U", "O", "UN", "ON", "U(", "O(", "X(", ")", "=", "S", "SI", "R", "L",
                             "ZV", "ZR", "BE", "BEB", "", "Q", "B"};
  const char* const operands[] = {"", "E", "A", "M", "T", "Z", "KT", "KZ", "K", "YY", "YQ", "DS", "DX",
                                  "D", "Y", "IA", "EB", "Q"};
  uint64_t seed = 0x9E3779B97F4A7C15ULL;
  auto next = [&seed](uint64_t below) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed % below;
  };
  auto number = [&] {
    switch (next(4)) {
      case 0: return static_cast<int16_t>(next(65536) - 32768);
      case 1: return static_cast<int16_t>(-1 - static_cast<int>(next(3)));
      default: return static_cast<int16_t>(next(1100));
    }
  };
  testing_support::StepRecorder listener;
  for (int trial = 0; trial < 400; ++trial) {
    store = syntax::AWL_STORE{};
    const int length = static_cast<int>(next(syntax::kAwlSize + 1));
    for (int i = 1; i <= length; ++i) {
      syntax::AWL_ENTRY& e = store.AWL[i];
      e.OP.assign(ops[next(std::size(ops))]);
      e.OPERAND.assign(operands[next(std::size(operands))]);
      e.SEGMENT = number();
      e.BITNO = number();
    }
    store.ANZAW = trial % 17 == 0 ? static_cast<int16_t>(length - 600) : trial % 19 == 0 ? 700 : length;
    Restart();
    for (int burst = 0; burst < 40; ++burst) {
      Plc.M_[engine::M_HALT] = 0;
      Plc.E_[next(256)] ^= 1;
      listener.Forget();
      const engine::Burst b =
          controller.Run(static_cast<int64_t>(next(300)) + 1, static_cast<int64_t>(next(3)) + 1, burst % 2 ? &listener : nullptr);
      if (b.end == engine::StepEnd::kIdle) break;
      ASSERT_GE(Plc.KLAMMERN, 1);
      ASSERT_LE(Plc.KLAMMERN, engine::kLevels);
      ASSERT_GE(Plc.AKTAW, 1);
      ASSERT_LE(Plc.AKTAW, list.count() + 1);
      for (int n = 0; n < engine::kTimers; ++n) ASSERT_LE(Plc.T_[n].VALUE, 999);
      for (int n = 0; n < engine::kCounters; ++n) ASSERT_LE(Plc.Z_[n], 999);
    }
  }
  // A host that sets the level beyond the stack finds the next step outside all brackets again.
  Start({"U(", "UE0.0", ")", "=A0.0", "BE"});
  for (int16_t level : {0, -5, 8, 300}) {
    Plc.AKTAW = 1;
    Plc.KLAMMERN = level;
    controller.SIM_ANWEISUNG();
    EXPECT_EQ(Plc.KLAMMERN, 2) << level;
  }
}

}  // namespace
