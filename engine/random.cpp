#include "engine/random.h"

namespace engine {

RandomSource Random;

// xorshift has no way out of a state of 0, so that seed takes the default state.
void SeedRandom(uint64_t seed) { Random.state = seed ? seed : RandomSource{}.state; }

// xorshift64*: a few instructions a bit, and its high bits are well mixed.
bool RandomBit() {
  uint64_t x = Random.state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  Random.state = x;
  return ((x * 0x2545F4914F6CDD1DULL) >> 63) != 0;
}

}  // namespace engine
