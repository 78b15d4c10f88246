#include "engine/memory.h"

#include <cstring>

namespace engine {

PlcMemory Plc;

void ResetMemory() { Plc = PlcMemory{}; }

void LogicReset() {
  std::memset(Plc.AUSGANG + 1, true, kLevels);
  std::memset(Plc.ODER_VON_UND + 1, false, kLevels);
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

uint8_t* CellOf(char area, int segment, int bit) {
  const int index = segment * 8 + bit;
  if (segment < 0 || bit < 0 || index < 0) return nullptr;
  switch (area) {
    case 'E': return index < kInputCells ? &Plc.E_[index] : nullptr;
    case 'A': return index < kOutputCells ? &Plc.A_[index] : nullptr;
    case 'M': return index < kMarkerCells ? &Plc.M_[index] : nullptr;
    default: return nullptr;
  }
}

}  // namespace engine
