#pragma once
// The random source of the random marker. It is seeded from outside: the main menu draws a seed from the
// clock each time it is shown, a headless run takes the seed it was given.
#include <cstdint>

namespace engine {

struct RandomSource {
  uint64_t state = 0x9E3779B97F4A7C15ULL;

  // xorshift has no way out of a state of 0, so that seed takes the default state.
  void Seed(uint64_t seed) { state = seed ? seed : RandomSource{}.state; }
  // 0 or 1, equally likely. xorshift64*: a few instructions a bit, and its high bits are well mixed.
  bool Bit() {
    uint64_t x = state;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state = x;
    return ((x * 0x2545F4914F6CDD1DULL) >> 63) != 0;
  }
  friend bool operator==(const RandomSource&, const RandomSource&) = default;
};

}  // namespace engine
