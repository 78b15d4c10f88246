#include "panel/run_control.h"

namespace panel {

void SIMULATION() {}

}  // namespace panel
