#pragma once
// The pause after every step of a run on the panel, which gives the speed its effect.
#include <cstdint>

namespace panel {

struct Session;

// The pause lasts (101 - SPEED) units of this many counting steps, and each unit is given a fixed length
// on the steady clock instead of a count of empty loops.
inline constexpr int DELAY_ = 500;
inline constexpr int64_t kPauseUnitMicros = 100;

// (101 - SPEED) units of 100 microseconds on the console's steady clock, slept through. Pauses that follow
// each other closely run from one deadline to the next, so a run keeps its pace over many steps although
// each sleep wakes a little late.
void Pause(Session& s);

}  // namespace panel
