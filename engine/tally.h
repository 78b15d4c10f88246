#pragma once
// What a run did with each line of its list, counted by the step itself for a host that asks for it (the
// coverage of a run). The step keeps the counts in its own loop, a few additions a step, where a listener
// would cost a call for every report; a burst that is given no tally counts nothing and runs as before.
//
// The counts follow what the panel shows of a line: a line that executes shows the state its operand
// scanned and its result (StepObserver::LineExecuted), and those are the steps counted in `executed`. A
// block end that takes effect is never shown as executed; it is counted apart, in `block_ends`.
#include <cstdint>

#include "syntax/store.h"

namespace engine {

struct LineCounts {
  int64_t executed = 0;    // steps that executed the line and showed its two states
  int64_t scanned = 0;     // of those, the steps in which its operand scanned 1
  int64_t results = 0;     // of those, the steps in which its result was 1
  int64_t block_ends = 0;  // steps in which the line's block end took effect
  // Writes of the line to its cell that gave the cell a value other than the one it held, whoever had put
  // that there (an earlier line, or a host between steps).
  int64_t changes = 0;

  LineCounts& operator+=(const LineCounts& other) {
    executed += other.executed;
    scanned += other.scanned;
    results += other.results;
    block_ends += other.block_ends;
    changes += other.changes;
    return *this;
  }
  friend bool operator==(const LineCounts&, const LineCounts&) = default;
};

// The counts of every line, by its number from 1; entry 0 is unused. A fixed table, as the store is, so
// that a run's tally is one value that any thread may fill and any other add up afterwards.
struct LineTally {
  LineCounts at[syntax::kAwlSize + 1];

  LineTally& operator+=(const LineTally& other) {
    for (int line = 1; line <= syntax::kAwlSize; ++line) at[line] += other.at[line];
    return *this;
  }
  friend bool operator==(const LineTally&, const LineTally&) = default;
};

}  // namespace engine
