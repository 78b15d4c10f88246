#pragma once
// Counting the allocations of a stretch of code: the program that links counting_allocator.cpp replaces
// the global operator new with one that counts while counting is on. A test sets the count to 0, turns
// counting on, runs the code and turns it off again.
#include <atomic>

namespace testing_support {

extern std::atomic<bool> g_counting;
extern std::atomic<long> g_allocations;

}  // namespace testing_support
