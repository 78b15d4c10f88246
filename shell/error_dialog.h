#pragma once
// The dialog for a refused line while a list is loaded: the message of the error (FEHLERMELDUNG, with the
// error numbers), and for an error inside the line a prompt for a replacement, which the loader then
// checks in place of the refused line.
#include "shell/shell.h"

namespace shell {

// Called with STATUS from -1 to -10. Either a replacement was typed: AW holds it, STATUS is 2, ANZAW of the
// store being loaded is one lower, KORREKTUR is set and rows 6 and 8 are blank; or not: STATUS is
// unchanged and the load ends.
void FEHLERBEHANDLUNG(Shell& s);

}  // namespace shell
