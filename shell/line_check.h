#pragma once
// The line check as the loader calls it: on the line in AW against the state of the load, filling the
// store and STATUS and showing how it read the line.
#include "shell/shell.h"
#include "syntax/awl.h"

namespace shell {

// The line by itself and then the rules between it and the lines before it, as the line check applies
// them in one go: sets STATUS to 0 (accepted), 1 (accepted, and it is "BE") or an error number from -1 to
// -10; fills entry ANZAW of the store when the line by itself is good, also when a rule then refuses it;
// carries the check state on to the next line; echoes the fields as split on row 4 from column 17,
// whatever the outcome.
void SYNTAX_CHECK(Shell& s, syntax::AWTYP line);

}  // namespace shell
