#include "shell/random.h"

#include <chrono>

namespace shell {

RANDOM_SOURCE RANDOM;

void RANDOMIZE() {
  RANDOMIZE_WITH(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RANDOMIZE_WITH(uint64_t seed) { RANDOM.state = seed ? seed : 0x9E3779B97F4A7C15ULL; }

// xorshift64*: a few instructions a bit, and its high bits are well mixed.
bool RANDOM_BIT() {
  uint64_t x = RANDOM.state;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  RANDOM.state = x;
  return ((x * 0x2545F4914F6CDD1DULL) >> 63) != 0;
}

}  // namespace shell
