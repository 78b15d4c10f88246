#pragma once
// The step of every hash of ours: the 128-bit product of two words folded to 64 bits, one
// multiplication that mixes 16 bytes, with the constants the words are keyed with. A controller's hash
// and the hash of a proof's keys are built from it; it is inline, since both sit in loops that run for
// every state.
#include <cstdint>

namespace base {

// The golden ratio in 64 bits, which keys each place apart from the one before; and a second odd
// constant of well-mixed bits.
inline constexpr uint64_t kHashStep = 0x9E3779B97F4A7C15ULL, kHashOther = 0xE7037ED1A0B428DBULL;

inline uint64_t Fold(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

}  // namespace base
