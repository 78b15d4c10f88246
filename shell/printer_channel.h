#pragma once
// The printer channel LST: open from program start to the exit through the menu. The device "PRN" is the
// file PRN in the working directory, or the path in the environment variable OMRIX_PRN (a printer device,
// a FIFO, a file). It is opened for appending, created when missing, and never blocks: a FIFO without a
// reader or a device that refuses writes leaves the channel closed or drops the byte, and the program
// runs on.
#include <cstdint>

namespace shell {

struct PrinterChannel {
  int fd = -1;
};
extern PrinterChannel LST;

void OpenLst();
void CloseLst();
bool LstIsOpen();
// Writes one byte at once, untranslated; false when it could not be written.
bool WriteLst(uint8_t byte);

}  // namespace shell
