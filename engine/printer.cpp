#include "engine/printer.h"

#include "engine/memory.h"
#include "shell/printer_channel.h"

namespace engine {

PRINTER_STATE PRINTER;

void ResetPrinter() { PRINTER = PRINTER_STATE{}; }

void OUTLPR_UPD() {
  PRINTER.NEWOUTBYTE = 0;
  for (int i = 0; i < 8; ++i)
    if (PLC.A_[i]) PRINTER.NEWOUTBYTE = static_cast<uint8_t>(PRINTER.NEWOUTBYTE + POWER2[i]);
  if (PRINTER.NEWOUTBYTE != PRINTER.OLDOUTBYTE) {
    PRINTER.OLDOUTBYTE = PRINTER.NEWOUTBYTE;
    PRINTOUT(PRINTER.NEWOUTBYTE);
  }
}

void PRINTOUT(uint8_t ch) { shell::LST_WRITE(ch); }

}  // namespace engine
