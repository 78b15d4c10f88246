// A step allocates nothing, and neither does what a proof does with controllers: copying, comparing and
// hashing them. Thousands of each of a mixed list under a counting allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/engine_fixture.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

class NoAllocationTest : public engine_test::EngineTest {};

TEST_F(NoAllocationTest, StepsBurstsAndCopies) {
  // Logic, brackets, the bare or, outputs, timers, counters, constants, clock operands, the system
  // markers (pass, second, printer echo, beep) and a conditional block end, on the virtual clock.
  Start({"UE0.0", "U(", "OE0.1", "ON(", "UM127.6", ")", ")", "O", "UNM127.7", "=A0.0",
         "UE0.2", "LKT5.1", "SIT3", "UT3", "=A0.1", "LKZ20", "UE0.3", "SZ4", "UM127.7", "ZVZ4",
         "UE0.4", "ZRZ4", "UYY2000", "UDS59", "=M10.0", "UKZ3", "=A3.7", "ONE0.0", "=M127.0",
         "UE0.5", "=M126.7", "UE0.6", "BEB", "SM9.7", "RM9.7", "BE"});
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
