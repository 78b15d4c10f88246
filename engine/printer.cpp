#include "engine/printer.h"

#include "engine/memory.h"

namespace engine {

PrinterState Printer;

void ResetPrinter() { Printer = PrinterState{}; }

void OUTLPR_UPD(StepObserver* to) {
  Printer.NEWOUTBYTE = 0;
  for (int i = 0; i < 8; ++i)
    if (Plc.A_[i]) Printer.NEWOUTBYTE = static_cast<uint8_t>(Printer.NEWOUTBYTE + POWER2[i]);
  if (Printer.NEWOUTBYTE != Printer.OLDOUTBYTE) {
    Printer.OLDOUTBYTE = Printer.NEWOUTBYTE;
    PRINTOUT(Printer.NEWOUTBYTE, to);
  }
}

void PRINTOUT(uint8_t ch, StepObserver* to) {
  if (to) to->PrinterByte(ch);
}

}  // namespace engine
