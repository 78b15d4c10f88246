/*
 * Replaces the global new and delete with malloc and free, so that allocations can be counted; the
 * deletes are replaced too because the memory comes from malloc.
 */
#include "tests/support/counting_allocator.h"

#include <cstdlib>
#include <new>

namespace testing_support {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

namespace {

void* Allocate(std::size_t size) {
  if (g_counting) ++g_allocations;
  // malloc(0) may return null, which would look like exhausted memory here.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace
}  // namespace testing_support

void* operator new(std::size_t size) { return testing_support::Allocate(size); }
void* operator new[](std::size_t size) { return testing_support::Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
