#include "engine/printer.h"

#include "engine/memory.h"
#include "shell/printer_channel.h"

namespace engine {

PrinterState Printer;

void ResetPrinter() { Printer = PrinterState{}; }

void OUTLPR_UPD() {
  Printer.NEWOUTBYTE = 0;
  for (int i = 0; i < 8; ++i)
    if (Plc.A_[i]) Printer.NEWOUTBYTE = static_cast<uint8_t>(Printer.NEWOUTBYTE + POWER2[i]);
  if (Printer.NEWOUTBYTE != Printer.OLDOUTBYTE) {
    Printer.OLDOUTBYTE = Printer.NEWOUTBYTE;
    PRINTOUT(Printer.NEWOUTBYTE);
  }
}

void PRINTOUT(uint8_t ch) { shell::WriteLst(ch); }

}  // namespace engine
