#pragma once
// The simulation: the front panel and the keys that drive the controller.

namespace panel {

void SIMULATION();

}  // namespace panel
