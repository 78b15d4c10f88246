#pragma once
// Output byte A0 for the printer channel: packed with A0.0 as the lowest bit and sent whenever it differs
// from the byte sent last. The byte goes to whoever listens to the step: the panel writes it to the
// printer channel, a headless run to its output.
#include <cstdint>

#include "engine/observer.h"

namespace engine {

inline constexpr uint8_t POWER2[8] = {1, 2, 4, 8, 16, 32, 64, 128};

struct PrinterState {
  uint8_t OLDOUTBYTE = 0;  // the byte sent last; kept for the whole run of the program
  uint8_t NEWOUTBYTE = 0;  // the byte just packed
};
extern PrinterState Printer;
void ResetPrinter();

void OUTLPR_UPD(StepObserver* to);
// One byte for the printer channel, untranslated. With nobody listening it goes nowhere, but it counts
// as sent all the same.
void PRINTOUT(uint8_t ch, StepObserver* to);

}  // namespace engine
