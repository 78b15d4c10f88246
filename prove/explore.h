#pragma once
// The proof of a list: every input sequence explored, breadth first over the distinct states at the ends
// of passes, by the real engine. From each state every pass is run with every combination of the free
// inputs and, where it is read, of the random marker at the block end (pass_tree.h); a state seen before
// is not explored again. The first level at which the goal is hit gives a shortest path in passes to it.
//
// The answer does not depend on the number of threads nor on their timing: the levels are explored one
// after the other, the states of a level are numbered by their parents' numbers and their places among
// their parents' passes, and of the parents that reach the same new state the first in that order is its
// parent. The path reported is that of the least parent at whose pass the goal is hit.
//
// No I/O: the caller gives the start and reads the answer.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/controller.h"
#include "prove/goal.h"

namespace prove {

struct Problem {
  // The controller at the start of the first pass, on the list to explore: fresh, with the values set
  // that the run starts from, the held inputs among them. Held inputs keep these values at the start of
  // every pass.
  const engine::Controller* start = nullptr;
  std::vector<uint16_t> free_inputs;   // flat cell indices of the inputs that take either value
  std::vector<uint16_t> fixed_inputs;  // flat cell indices of the held inputs
  Goal goal;
  int64_t max_passes = 10000;     // how deep: runs of at most this many passes
  int64_t max_states = 10000000;  // at most this many states
  // The induction alone (engines.h) gives no answer after this much work (Result::work): about a minute.
  int64_t max_induction_work = 600000000;
  int threads = 1;
  bool (*stop)() = nullptr;  // asked now and then; true ends the search
  // Asked now and then with the work done so far (Result::work, or less): true ends the search. The
  // engines side by side end the one that can no longer answer first with it (engines.h).
  std::function<bool(int64_t work)> enough;
};

enum class Answer : uint8_t {
  kHit,          // the path leads to a moment where the goal is hit
  kNeverHit,     // every state was explored, and at no moment of any pass is the goal hit
  kBounded,      // virtual time is part of the state, so states never repeat: explored to max_passes
  kOutOfPasses,  // explored to max_passes with states left to explore; of the induction alone, the
                 // shortest run to the goal is longer, of stats.passes passes
  kOutOfStates,  // max_states states seen with states left to explore
  kInterrupted,  // stop() said so
  kUndecided,    // the induction alone: no answer within its work (engines.h)
  kNotApplicable,  // the induction alone: the list reads the clock, has no block end, or a count is out of range
};

// A run that hits the goal: the values of the free inputs in each pass, the random marker at the end of
// each pass, and the moment in the last pass. Pass after pass in one row, so that a run of a million
// passes with few inputs takes a few MiB.
struct Path {
  size_t free = 0;             // the free inputs
  std::vector<uint8_t> values;  // per pass, per free input (in the order of Problem::free_inputs)
  std::vector<int8_t> random;   // per pass: M127.5 at its block end, 0 or 1; -1 where it is no choice
  int64_t steps = -1;           // the goal is hit this many steps into the last pass; -1: at its end

  size_t passes() const { return random.size(); }
  // The value of free input `i` in pass `pass`, from 0.
  uint8_t input(size_t pass, size_t i) const { return values[pass * free + i]; }
  void Add(const std::vector<uint8_t>& inputs, int8_t random_marker) {
    values.insert(values.end(), inputs.begin(), inputs.end());
    random.push_back(random_marker);
  }
  // Pass by pass, each a vector of the inputs.
  std::vector<std::vector<uint8_t>> Inputs() const {
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t pass = 0; pass < passes(); ++pass)
      inputs.emplace_back(values.begin() + static_cast<long>(pass * free), values.begin() + static_cast<long>((pass + 1) * free));
    return inputs;
  }
};

struct Stats {
  int64_t states = 0;       // distinct states at the ends of passes, the start among them
  int64_t transitions = 0;  // passes run to their end: one from one state with the inputs it read
  int64_t passes = 0;       // the deepest pass any state was reached at
  int64_t ended = 0;        // the deepest pass some run ended, at a block end (the halt's too); less than
                            // passes where runs stop in a pass, with nothing left to execute
  int64_t peak_bytes = 0;   // of the search's own tables, buffers and runs
  int key_bytes = 0;        // of a state's key
  bool fingerprints = false;  // seen states kept as 128-bit fingerprints of their keys, not the keys
  int threads = 1;
};

// How a goal that is never hit was shown to be so.
struct Proof {
  enum class Method : uint8_t {
    kSearch,       // every state explored (explore.h)
    kKInduction,   // k passes without a hit are never followed by one with a hit, from any state (induction.h)
    kPdr,          // an invariant that holds at the start and after every pass keeps the goal out of reach (pdr.h)
  };
  Method method = Method::kSearch;
  int k = 0;            // k-induction's k; PDR's frames
  int64_t clauses = 0;  // PDR: the clauses of the invariant
};

struct Result {
  Answer answer = Answer::kNeverHit;
  Proof proof;  // for kNeverHit
  // The work the answer took, in units that do not depend on the threads or the machine, each about a
  // tenth of a microsecond of one thread: for the search, worked out from the passes it ran to their end,
  // the states it kept and the levels it explored.
  int64_t work = 0;
  Path path;  // for kHit
  Stats stats;
  bool clock = false;      // virtual time is part of the state
  int16_t clock_line = 0;  // the first line whose reading of the clock counts; 0: only the second marker
};

Result Explore(const Problem& problem);

}  // namespace prove
