#pragma once
// One step of the loaded statement list: the instruction at AKTAW, or, when that is a block end that takes
// effect, the end-of-pass work and then instruction 1. A step reports what it did to an observer (nobody
// when null) and never waits: the pause after it is the host's.
#include <cstdint>

#include "engine/observer.h"

namespace engine {

// The start of every simulation: the memory reset, the list compiled from the store, back to line 1.
void StartSimulation();

enum class StepEnd : uint8_t {
  kIdle,       // AKTAW is outside the list: nothing ran
  kStepped,    // an instruction ran
  kPassEnded,  // a block end took effect, then instruction 1 ran
  kHalted,     // a block end took effect with the halt marker on: the list ends, nothing more ran
};

StepEnd SIM_ANWEISUNG(StepObserver* to = nullptr);

// The two halves of a step, for a host that stops at the end of a pass, which falls inside a step: first
// the block end at AKTAW (kPassEnded or kHalted when it took effect, else kStepped), then the instruction
// at AKTAW. A step cut after its first half goes on with the next SIM_ANWEISUNG, which finds line 1, where
// a block end never ends a pass.
StepEnd StepBlockEnd(StepObserver* to);
void StepInstruction(StepObserver* to);

// Whole steps one after another, the way a headless run takes them: until `limit` steps have run, the
// list has nothing left to execute (kIdle), or a block end takes effect. A burst ends right after such a
// block end's work (kPassEnded or kHalted), before instruction 1: that step is begun and not counted, and
// StepInstruction finishes it. `steps` counts the whole steps run.
struct Burst {
  int64_t steps;
  StepEnd end;
};
Burst RunSteps(int64_t limit, StepObserver* to);

// Program start for the whole controller: memory, compiled list, printer byte, random source and clock.
void ResetEngine();

}  // namespace engine
