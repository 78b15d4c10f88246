#include "engine/memory.h"

namespace engine {

PlcMemory Plc;

void ResetMemory() { Plc = PlcMemory{}; }

void LogicReset() {
  for (int level = 1; level <= kLevels; ++level) {
    Plc.AUSGANG[level] = true;
    Plc.ODER_VON_UND[level] = false;
  }
}

void PlcReset() {
  for (auto& cell : Plc.E_) cell = 0;
  for (auto& cell : Plc.A_) cell = 0;
  for (auto& cell : Plc.M_) cell = 0;
  for (auto& timer : Plc.T_) timer = TIME_VALUE{0, 0};
  for (auto& count : Plc.Z_) count = 0;
  LogicReset();
  Plc.LASTAUSGANG = false;
  Plc.AKTAW = 1;
  Plc.KLAMMERN = 1;
}

}  // namespace engine
