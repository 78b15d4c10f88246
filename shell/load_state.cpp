/*
 * Resetting assigns a fresh LoadState, which puts STATUS back to -1.
 */
#include "shell/load_state.h"

namespace shell {

LoadState Loading;

void ResetLoadState() { Loading = LoadState{}; }

}  // namespace shell
