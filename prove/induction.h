#pragma once
// The proof of a list by induction, on the pass as a formula (pass_formula.h) and a SAT solver: bounded
// model checking pass by pass from the start, which finds a shortest run to the goal; k-induction, which
// proves that no run of k passes without a hit can be followed by one with a hit, whatever state it
// starts in; and property-directed reachability (pdr.h), which finds an invariant that keeps the goal out
// of reach. The three take turns on one thread, one pass deeper or one frame more at a time, so that
// whichever has the shortest argument answers first.
//
// A run found is the one the search would report: the shortest in passes, and of those the first in the
// search's order (every pass's forks from the first, 0 before 1, then the random marker), worked out by
// fixing each choice in turn to 0 where a run to the goal remains.
//
// No I/O, and one thread: the caller gives the problem and a budget of work.
#include <cstdint>

#include "prove/explore.h"
#include "prove/footprint.h"
#include "prove/sat.h"

namespace prove {

struct InductionResult {
  enum class Answer : uint8_t {
    kHit,         // the path leads to a moment where the goal is hit, within the bound of passes
    kProved,      // no run hits the goal
    kUndecided,   // no answer: the work ran out
    kBeyondBound,  // no answer to the question asked: the shortest run to the goal, of depth passes, is
                   // longer than the bound
    kStopped,     // stopped from outside
    kNotApplicable,  // the list reads the clock, has no block end, or starts from a count out of range
  };
  Answer answer = Answer::kUndecided;
  Path path;
  Proof proof;
  int64_t depth = 0;  // passes looked at from the start without a hit; kBeyondBound: the run's passes
};

InductionResult Induct(const Problem& problem, const Footprint& footprint, Work& work);

}  // namespace prove
