#pragma once
// The simulator's random source: seeded from the clock each time the menu is shown, it gives the random
// bit of the list's random marker.
#include <cstdint>

namespace shell {

struct RANDOM_SOURCE {
  uint64_t state = 0x9E3779B97F4A7C15ULL;
};
extern RANDOM_SOURCE RANDOM;

void RANDOMIZE();
void RANDOMIZE_WITH(uint64_t seed);  // for tests
bool RANDOM_BIT();

}  // namespace shell
