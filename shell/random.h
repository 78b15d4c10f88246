#pragma once
// The simulator's random source: seeded from the clock each time the menu is shown, it gives the random
// bit of the list's random marker.
#include <cstdint>

namespace shell {

struct RandomSource {
  uint64_t state = 0x9E3779B97F4A7C15ULL;
};
extern RandomSource Random;

void Randomize();
void RandomizeWith(uint64_t seed);  // for tests
bool RandomBit();

}  // namespace shell
