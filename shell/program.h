#pragma once
// What lives for the whole run of the simulator, set once when it starts.
#include <cstdint>

namespace shell {

struct ProgramSettings {
  int16_t SPEED = 100;  // 1 to 100, 100 fastest; kept across simulations and loads
};
extern ProgramSettings Settings;

}  // namespace shell
