#pragma once
// What of a controller decides what a list does from a moment on, worked out once from the compiled list
// and the goal, so that a proof keeps only that of every state it meets.
//
// At the end of a pass most of a controller is the same in every state (instruction 1 next, level 1, the
// previous result false, every level true), and of the rest only what the list or the goal reads again
// before it is written again counts: the cells, timers, counters and the accumulator the list reads after
// it may have written them, the last scanned state where a bare logic operation reads it, and virtual time
// only where the list reads a clock field or the second marker. The printer byte, the random source and
// a timer's time base decide nothing that a proof looks at. Inputs that take either value, or are held,
// are set again at the start of every pass, so their values at its end decide nothing either.
//
// Inside a pass the same reasoning says where the runs of a pass may be taken as one: an input is given
// its value just before the first line that reads it, and two runs that have come to the same line with
// the same live values go on alike, whatever the inputs read before were.
#include <cstdint>
#include <vector>

#include "engine/compiled.h"
#include "engine/controller.h"
#include "prove/goal.h"

namespace prove {

// How a pass ended, kept with the state it ended in.
enum class PassEnd : uint8_t {
  kEnded = 0,   // a block end took effect
  kHalted = 1,  // with the halt marker on: the list runs no more
  kIdle = 2,    // the list has nothing left to execute
};

// Which values of a controller a key holds, and where they lie. A key is a row of 64-bit words: the
// virtual time, then the counts (16 bits each), then the bits, then how the pass ended.
struct KeyLayout {
  std::vector<uint16_t> counts;  // byte offsets in PlcMemory of 16-bit values: timers, counters, the accumulator
  std::vector<uint16_t> bits;    // byte offsets in PlcMemory of bytes that hold 0 or 1: cells, JA, logic levels
  bool micros = false;           // the virtual time
  bool end = false;              // how the pass ended
  int words = 1;

  // Works out `words` once the rest is given.
  void Finish();
};

// The key of controller `c` by `layout`: `layout.words` words at `key`.
void Gather(const KeyLayout& layout, const engine::Controller& c, PassEnd end, uint64_t* key);
// Puts the values of a key back into `c`, and tells how its pass ended.
PassEnd Scatter(const KeyLayout& layout, const uint64_t* key, engine::Controller& c);
// How the pass of a key with an end ended.
PassEnd EndOf(const KeyLayout& layout, const uint64_t* key);

// Where an input takes its value in a pass: just before `line` runs.
struct Fork {
  int16_t line = 1;
  uint16_t input = 0;  // its place in the list of free inputs
  // Runs may have come here along ways that differ: the live values are compared, and runs that agree
  // go on as one.
  bool merge = false;
  KeyLayout live;  // what is live here, the inputs given so far among it
};

struct Footprint {
  KeyLayout state;          // at the end of a pass
  std::vector<Fork> forks;  // in the order a pass meets them
  bool random_choice = false;  // the random marker is read: at every block end it takes either value
  bool clock = false;          // virtual time is part of the state
  int16_t clock_line = 0;      // the first line whose reading of the clock counts; 0 when only M127.6 does
  // The block end that ends every pass that runs to it: the first "BE" after line 1; the line after the
  // last when there is none, where the list has nothing left to execute.
  int16_t end_line = 0;
};

// `free_inputs` and `fixed_inputs`: flat cell indices of inputs.
Footprint FootprintOf(const engine::CompiledList& list, const Goal& goal, const std::vector<uint16_t>& free_inputs,
                      const std::vector<uint16_t>& fixed_inputs);

// Every input that a line of the list names, up to the block end that ends every pass, in the order of
// their indices.
std::vector<uint16_t> InputsNamed(const engine::CompiledList& list);

}  // namespace prove
