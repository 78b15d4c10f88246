/*
 * One global descriptor carries the output byte by byte; -1 marks it closed, and opening again
 * first closes the descriptor already held.
 */
#include "shell/printer_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace shell {

PrinterChannel LST;

void OpenLst() {
  CloseLst();
  const char* path = std::getenv("OMRIX_PRN");
  if (path == nullptr || *path == '\0') path = "PRN";
  LST.fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

void CloseLst() {
  if (LST.fd >= 0) close(LST.fd);
  LST.fd = -1;
}

bool LstIsOpen() { return LST.fd >= 0; }

bool WriteLst(uint8_t byte) {
  if (LST.fd < 0) return false;
  for (;;) {
    ssize_t n = write(LST.fd, &byte, 1);
    if (n == 1) return true;
    // A signal interrupted the write before the byte went out, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace shell
