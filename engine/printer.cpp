/*
 * Packs the first eight output cells into a byte and reports it only on change.
 */
#include "engine/controller.h"

namespace engine {

void Controller::OUTLPR_UPD(StepObserver* to) {
  printer.NEWOUTBYTE = 0;
  // Cells 0 and 3 on give 1 + 8 = 9.
  for (int i = 0; i < 8; ++i)
    if (memory.A_[i]) printer.NEWOUTBYTE = static_cast<uint8_t>(printer.NEWOUTBYTE + POWER2[i]);
  if (printer.NEWOUTBYTE != printer.OLDOUTBYTE) {
    printer.OLDOUTBYTE = printer.NEWOUTBYTE;
    PRINTOUT(printer.NEWOUTBYTE, to);
  }
}

}  // namespace engine
