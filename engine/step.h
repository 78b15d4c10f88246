#pragma once
// One step of the loaded statement list: the instruction at AKTAW, or, when that is a block end that takes
// effect, the end-of-pass work and then instruction 1. The step updates the panel fields it changes, the
// two indicators of its line and the current-instruction field, then pauses according to SPEED.
#include <cstdint>

namespace engine {

// The step and its pause. Does nothing while AKTAW is outside the loaded list.
void SIM_ANWEISUNG();
// The step without its pause (the benchmarks time this).
void SIM_STEP();
// The pause after a step: (101 - SPEED) units of 100 microseconds on the console's steady clock, slept
// through. Pauses that follow each other closely run from one deadline to the next, so a run keeps its
// pace over many steps although each sleep wakes a little late.
void SIM_PAUSE();

struct Pacing {
  int64_t deadline = 0;
};
extern Pacing Pace;

// Program start for the whole engine: memory, list window, printer byte, pacing and clock source.
void ResetEngine();

}  // namespace engine
