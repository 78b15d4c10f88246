// A headless run on virtual time: where its steps and passes stop, and that a run in parts is the run as
// a whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/headless_run.h"
#include "engine/memory.h"
#include "syntax/check.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace {

syntax::AWL_STORE Load(const std::vector<std::string>& lines) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(lines, store), "");
  return store;
}

using End = cli::HeadlessRun::End;

// The end of a pass falls inside a step: after the block end, before instruction 1. A run that stops there
// has not run instruction 1 yet; the next part of the run does so first.
TEST(HeadlessRunTest, APassEndsInsideItsStep) {
  const syntax::AWL_STORE store = Load({"ONE0.0", "=A0.0", "ZVZ1", "BE"});
  cli::HeadlessRun run(store, {}, nullptr);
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
  cli::HeadlessRun whole(store, {}, nullptr);
  whole.Start();
  whole.Steps(300);
  const engine::PlcMemory all_at_once = whole.controller().memory;
  cli::HeadlessRun parts(store, {}, nullptr);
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
  cli::RunSettings settings;
  settings.max_steps = 10;
  cli::HeadlessRun run(store, settings, nullptr);
  run.Start();
  EXPECT_EQ(run.Steps(6), End::kReached);
  EXPECT_EQ(run.Passes(100), End::kStepLimit);
  EXPECT_EQ(run.steps(), 10);

  const syntax::AWL_STORE halts = Load({"ONE0.0", "SM127.2", "UE0.0", "BE"});
  cli::HeadlessRun halting(halts, {}, nullptr);
  halting.Start();
  EXPECT_EQ(halting.Passes(5), End::kHalted);
  EXPECT_EQ(halting.passes(), 1);
  EXPECT_EQ(halting.steps(), 4);
  EXPECT_TRUE(halting.halted());
  EXPECT_EQ(halting.Steps(1), End::kHalted);
  EXPECT_EQ(halting.steps(), 4);
}

// Each step lasts (101 - speed) units of 100 us; the clock read at the start of a pass is the time its
// step starts.
TEST(HeadlessRunTest, VirtualTimeFollowsTheSpeed) {
  const syntax::AWL_STORE store = Load({"UE0.0", "=A0.0", "BE"});
  cli::RunSettings settings;
  settings.speed = 1;  // 10 ms a step
  settings.clock_start = 0;
  cli::HeadlessRun run(store, settings, nullptr);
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
