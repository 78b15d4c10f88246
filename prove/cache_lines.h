#pragma once
// Memory of cache lines of its own: a vector of it starts on a line and ends on one, so that what one
// thread writes all the time never shares a line with what another thread writes, whichever thread
// allocated it and wherever the allocator put it.
#include <cstddef>
#include <new>
#include <vector>

namespace prove {

inline constexpr size_t kCacheLine = 64;

template <class T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  static size_t Bytes(size_t n) { return (n * sizeof(T) + kCacheLine - 1) / kCacheLine * kCacheLine; }
  T* allocate(size_t n) { return static_cast<T*>(::operator new(Bytes(n), std::align_val_t{kCacheLine})); }
  void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{kCacheLine}); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

template <class T>
using LineVector = std::vector<T, CacheLineAllocator<T>>;

}  // namespace prove
