/*
 * Puts the memory image back to its starting state and maps an area letter, segment and bit to one
 * flat index, on which both cell lookups rest.
 */
#include "engine/memory.h"

#include <cstring>

namespace engine {

void PlcMemory::PlcReset() {
  std::memset(E_, 0, sizeof E_);
  std::memset(A_, 0, sizeof A_);
  std::memset(M_, 0, sizeof M_);
  for (auto& timer : T_) timer = TIME_VALUE{0, 0};
  for (auto& count : Z_) count = 0;
  LogicReset();
  LASTAUSGANG = false;
  AKTAW = 1;
  KLAMMERN = 1;
}

int CellIndex(char area, int segment, int bit) {
  const int index = segment * 8 + bit;
  // A bit above 7 is not refused but runs into a later segment: segment 0, bit 9 gives 9, the cell
  // of segment 1, bit 1.
  if (segment < 0 || bit < 0 || index < 0) return -1;
  switch (area) {
    case 'E': return index < kInputCells ? index : -1;
    case 'A': return index < kOutputCells ? kInputCells + index : -1;
    case 'M': return index < kMarkerCells ? kInputCells + kOutputCells + index : -1;
    default: return -1;
  }
}

uint8_t* CellOf(PlcMemory& memory, char area, int segment, int bit) {
  const int index = CellIndex(area, segment, bit);
  return index < 0 ? nullptr : &memory.Cell(index);
}

const uint8_t* CellOf(const PlcMemory& memory, char area, int segment, int bit) {
  // The cast only reuses the lookup above; nothing is written through it.
  return CellOf(const_cast<PlcMemory&>(memory), area, segment, bit);
}

}  // namespace engine
