// A step allocates nothing, and neither does what a proof does with controllers: copying, comparing and
// hashing them. Thousands of each of a mixed list under a counting allocator.
#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"
#include "tests/support/counting_allocator.h"

using testing_support::g_allocations;
using testing_support::g_counting;

namespace {

class NoAllocationTest : public engine_test::EngineTest {};

TEST_F(NoAllocationTest, StepsBurstsAndCopies) {
  Start(testing_support::kMixedList);
  controller.UseVirtualClock(engine::kDefaultStartSeconds, 100);
  Plc.E_[3] = 1;
  engine::StepObserver quiet;
  g_allocations = 0;
  g_counting = true;
  uint64_t hashes = 0;
  for (int i = 0; i < 2000; ++i) {
    if (i % 97 == 0) Plc.E_[i % 7] ^= 1;
    controller.SIM_ANWEISUNG(i % 2 ? &quiet : nullptr);
    controller.Run(50, 1 + i % 3, i % 3 ? &quiet : nullptr);
    const engine::Controller copy = controller;
    hashes += copy.Hash() + (copy == controller);
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_NE(hashes, 0u);
}

}  // namespace
