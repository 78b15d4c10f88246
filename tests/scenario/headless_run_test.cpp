// A headless run on virtual time: where its steps and passes stop, and that a run in parts is the run as
// a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory.h"
#include "scenario/headless_run.h"
#include "syntax/check.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace {

syntax::AWL_STORE Load(const std::vector<std::string>& lines) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(lines, store), "");
  return store;
}

using End = scenario::HeadlessRun::End;

// The end of a pass falls inside a step: after the block end, before instruction 1. A run that stops there
// has not run instruction 1 yet; the next part of the run does so first.
TEST(HeadlessRunTest, APassEndsInsideItsStep) {
  const syntax::AWL_STORE store = Load({"ONE0.0", "=A0.0", "ZVZ1", "BE"});
  scenario::HeadlessRun run(store, {}, nullptr);
  engine::PlcMemory& memory = run.controller().memory;
  run.Start();
  EXPECT_EQ(run.Passes(1), End::kReached);
  EXPECT_EQ(run.steps(), 3);
  EXPECT_EQ(run.passes(), 1);
  EXPECT_EQ(memory.AKTAW, 1);
  EXPECT_EQ(memory.M_[engine::M_PASS], 1) << "the block end's work is done";
  memory.A_[0] = 0;
  EXPECT_EQ(run.Steps(1), End::kReached);
  EXPECT_EQ(run.steps(), 4);
  EXPECT_EQ(memory.AKTAW, 2) << "the one step was instruction 1";
  EXPECT_EQ(run.Steps(1), End::kReached);
  EXPECT_EQ(memory.A_[0], 1);

  // A run in parts is the same run as a whole.
  scenario::HeadlessRun whole(store, {}, nullptr);
  whole.Start();
  whole.Steps(300);
  const engine::PlcMemory all_at_once = whole.controller().memory;
  scenario::HeadlessRun parts(store, {}, nullptr);
  parts.Start();
  parts.Passes(7);
  parts.Steps(5);
  parts.Passes(2);
  parts.Steps(300 - parts.steps());
  EXPECT_EQ(parts.steps(), 300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&parts.controller().memory), sizeof(engine::PlcMemory)),
            std::string(reinterpret_cast<const char*>(&all_at_once), sizeof all_at_once));
}

// The step limit holds for all parts of a run together; after the halt nothing more runs.
TEST(HeadlessRunTest, TheStepLimitAndTheHalt) {
  const syntax::AWL_STORE store = Load({"UE0.0", "=A0.0", "BE"});
  scenario::RunSettings settings;
  settings.max_steps = 10;
  scenario::HeadlessRun run(store, settings, nullptr);
  run.Start();
  EXPECT_EQ(run.Steps(6), End::kReached);
  EXPECT_EQ(run.Passes(100), End::kStepLimit);
  EXPECT_EQ(run.steps(), 10);

  const syntax::AWL_STORE halts = Load({"ONE0.0", "SM127.2", "UE0.0", "BE"});
  scenario::HeadlessRun halting(halts, {}, nullptr);
  halting.Start();
  EXPECT_EQ(halting.Passes(5), End::kHalted);
  EXPECT_EQ(halting.passes(), 1);
  EXPECT_EQ(halting.steps(), 4);
  EXPECT_TRUE(halting.halted());
  EXPECT_EQ(halting.Steps(1), End::kHalted);
  EXPECT_EQ(halting.steps(), 4);
}

// The step limit counts the steps that ran: the block end that ends the last pass asked for completes no
// step when the run stops there, so a run that does what was asked within the limit is never cut. The halt
// completes its step, and it ends its pass: passes or steps that end with it are done, and only a run that
// needs a step after it falls short.
TEST(HeadlessRunTest, TheStepLimitCountsWhatRanAndTheHaltEndsAPass) {
  const syntax::AWL_STORE latch = Load({"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"});  // 4 steps a pass
  // With E0.0 off the "BEB" does not take effect and is a step of its own; with it on, it ends the pass.
  const syntax::AWL_STORE beb = Load({"UE0.0", "BEB", "=A0.0", "BE"});
  const syntax::AWL_STORE halts = Load({"ONE0.0", "SM127.2", "BE"});  // halts in step 3
  const struct {
    const syntax::AWL_STORE* list;
    bool e0;
    int64_t max_steps;
    bool by_steps;
    int64_t count;
    End end;
    int64_t steps, passes;
  } cases[] = {
      {&latch, false, 4, false, 1, End::kReached, 4, 1},
      {&latch, false, 3, false, 1, End::kStepLimit, 3, 0},
      {&latch, false, 4, false, 2, End::kStepLimit, 4, 0},
      {&latch, false, 8, false, 2, End::kReached, 8, 2},
      {&latch, false, 4, true, 5, End::kStepLimit, 4, 0},
      {&beb, true, 1, false, 1, End::kReached, 1, 1},
      {&beb, false, 3, false, 1, End::kReached, 3, 1},
      {&beb, false, 2, false, 1, End::kStepLimit, 2, 0},
      {&halts, false, 2, false, 1, End::kStepLimit, 2, 0},
      {&halts, false, 3, false, 1, End::kReached, 3, 1},
      {&halts, false, 100, false, 2, End::kHalted, 3, 1},
      {&halts, false, 100, true, 3, End::kReached, 3, 1},
      {&halts, false, 100, true, 4, End::kHalted, 3, 1},
  };
  for (const auto& c : cases) {
    scenario::RunSettings settings;
    settings.max_steps = c.max_steps;
    scenario::HeadlessRun run(*c.list, settings, nullptr);
    run.Start();
    run.controller().memory.E_[0] = c.e0;
    const std::string shown = (c.list == &latch ? "latch" : c.list == &beb ? "beb" : "halts") +
                              std::string(c.by_steps ? " steps " : " passes ") + std::to_string(c.count) +
                              ", limit " + std::to_string(c.max_steps);
    EXPECT_EQ(c.by_steps ? run.Steps(c.count) : run.Passes(c.count), c.end) << shown;
    EXPECT_EQ(run.steps(), c.steps) << shown;
    EXPECT_EQ(run.passes(), c.passes) << shown;
    EXPECT_EQ(run.halted(), c.list == &halts && c.steps == 3) << shown;
  }
}

// Each step lasts (101 - speed) units of 100 us; the clock read at the start of a pass is the time its
// step starts.
TEST(HeadlessRunTest, VirtualTimeFollowsTheSpeed) {
  const syntax::AWL_STORE store = Load({"UE0.0", "=A0.0", "BE"});
  scenario::RunSettings settings;
  settings.speed = 1;  // 10 ms a step
  settings.clock_start = 0;
  scenario::HeadlessRun run(store, settings, nullptr);
  const engine::PlcMemory& memory = run.controller().memory;
  run.Start();
  run.Steps(99);
  EXPECT_EQ(run.Time(), 99 * 100);
  run.Passes(1);  // the pass that ends in step 101, which starts at 1.00 s
  run.Steps(1);
  EXPECT_EQ(memory.DS, 1);
  EXPECT_EQ(memory.M_[engine::M_SECOND], 1);
}

}  // namespace
