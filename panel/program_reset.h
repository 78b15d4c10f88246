#pragma once
// Everything omrix holds, back to program start: the store and the load, the loader's file, the typed
// line and key, the settings, the controller, the list window, the editor and the pace. For tests, which
// start each case from a fresh program.

namespace panel {

void ResetProgram();

}  // namespace panel
