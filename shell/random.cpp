#include "shell/random.h"

#include <chrono>

namespace shell {

RandomSource Random;

void Randomize() {
  RandomizeWith(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandomizeWith(uint64_t seed) { Random.state = seed ? seed : 0x9E3779B97F4A7C15ULL; }

// xorshift64*: a few instructions a bit, and its high bits are well mixed.
bool RandomBit() {
  uint64_t x = Random.state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  Random.state = x;
  return ((x * 0x2545F4914F6CDD1DULL) >> 63) != 0;
}

}  // namespace shell
