#pragma once
// What omrix holds besides its store and its controller, which are values their owners make afresh, back
// to program start: the load, the loader's file, the typed line and key, the settings, the list window,
// the editor and the pace. For tests, which start each case from a fresh program.

namespace panel {

void ResetProgram();

}  // namespace panel
