#pragma once
// Output byte A0 on the printer channel: packed with A0.0 as the lowest bit and sent whenever it differs
// from the byte sent last.
#include <cstdint>

namespace engine {

inline constexpr uint8_t POWER2[8] = {1, 2, 4, 8, 16, 32, 64, 128};

struct PrinterState {
  uint8_t OLDOUTBYTE = 0;  // the byte sent last; kept for the whole run of the program
  uint8_t NEWOUTBYTE = 0;  // the byte just packed
};
extern PrinterState Printer;
void ResetPrinter();

void OUTLPR_UPD();
// One byte to the printer channel at once, untranslated. A closed channel or a failed write drops it.
void PRINTOUT(uint8_t ch);

}  // namespace engine
