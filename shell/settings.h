#pragma once
// The program's settings: set once when omrix starts and kept for the whole run.
#include <cstdint>

namespace shell {

struct ProgramSettings {
  int16_t SPEED = 100;  // 1 to 100, 100 fastest; kept across simulations and loads
};
extern ProgramSettings Settings;

void ResetSettings();

}  // namespace shell
