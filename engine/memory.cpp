#include "engine/memory.h"

namespace engine {

PLC_MEMORY PLC;

void ResetMemory() { PLC = PLC_MEMORY{}; }

void LOGIC_RESET() {
  for (int level = 1; level <= LEVELS; ++level) {
    PLC.AUSGANG[level] = true;
    PLC.ODER_VON_UND[level] = false;
  }
}

void PLC_RESET() {
  for (auto& cell : PLC.E_) cell = 0;
  for (auto& cell : PLC.A_) cell = 0;
  for (auto& cell : PLC.M_) cell = 0;
  for (auto& timer : PLC.T_) timer = TIME_VALUE{0, 0};
  for (auto& count : PLC.Z_) count = 0;
  LOGIC_RESET();
  PLC.LASTAUSGANG = false;
  PLC.AKTAW = 1;
  PLC.KLAMMERN = 1;
}

}  // namespace engine
