#pragma once
// The random source of the random marker. It is seeded from outside: the main menu seeds it from the
// clock each time it is shown, a headless run from the seed it was given.
#include <cstdint>

namespace engine {

struct RandomSource {
  uint64_t state = 0x9E3779B97F4A7C15ULL;
};
extern RandomSource Random;

void SeedRandom(uint64_t seed);
// 0 or 1, equally likely.
bool RandomBit();

}  // namespace engine
