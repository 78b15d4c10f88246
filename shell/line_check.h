#pragma once
// The line check as the loader calls it: on the line in AW against the state of the load, filling the
// store and STATUS and showing how it read the line.
#include "syntax/awl.h"
#include "syntax/store.h"

namespace shell {

// Sets STATUS to 0 (accepted), 1 (accepted, and it is "BE") or an error number from -3 to -10; sets SENDE;
// fills entry ANZAW of the store and moves KLAMMERN for an accepted line; echoes the fields as split on
// row 4 from column 17, whatever the outcome.
void SYNTAX_CHECK(syntax::AWTYP line, syntax::AWL_STORE& store);

// The rules between the line just checked and the ones before it; each rule that fits replaces STATUS.
// Runs right after SYNTAX_CHECK, also after one that failed.
void CheckSequence(const syntax::AWTYP& line);

}  // namespace shell
