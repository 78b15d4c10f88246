// A step allocates nothing: thousands of steps of a mixed list under a counting allocator.
#include <gtest/gtest.h>

#include "panel/system_clock.h"
#include "tests/panel/panel_fixture.h"
#include "tests/support/counting_allocator.h"

using testing_support::g_allocations;
using testing_support::g_counting;

namespace {

class NoAllocationTest : public panel_test::SimTest {};

TEST_F(NoAllocationTest, ThousandsOfStepsOfAMixedList) {
  Start(testing_support::kMixedList);
  panel::SystemClock system_clock;
  sim().controller.UseClock(system_clock);
  Plc().E_[3] = 1;
  Steps(200);  // the first reads of the clock may set up the C library's time zone
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 20000; ++i) {
    if (i % 97 == 0) Plc().E_[i % 7] ^= 1;
    sim().controller.SIM_ANWEISUNG(&sim().view);
    if (Plc().AKTAW > store().ANZAW) Plc().AKTAW = 1;
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
