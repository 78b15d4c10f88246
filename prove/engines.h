#pragma once
// The two engines of a proof side by side: the search (explore.h), which counts the states a list can
// get into, and the induction (induction.h), which reasons over the pass as a formula. Each answers some
// lists far sooner than the other: the search where the states are few or a run to the goal is deep, the
// induction where the states cannot be counted and the argument is short.
//
// The first decisive answer wins, counted in work, not in time: each engine's answer comes at the work it
// took (in units of about a tenth of a microsecond of one thread, worked out from what it did, never from
// a clock; the induction's weighed as engines.cpp says), and the answer with the least work is the one
// given, the search's where they are equal. An engine stops as soon as it can no longer be first. So a question has the same answer, and the same
// engine gives it, on any machine, under any load, on any number of threads. A run to the goal is the same
// whichever engine finds it (the shortest, the first of those in the search's order); the induction gives
// no answer for a list that reads the clock, nor where its budget of work runs out.
#include <cstdint>

#include "prove/explore.h"

namespace prove {

enum class Engines : uint8_t { kSearch, kInduction, kBoth };

enum class Engine : uint8_t { kSearch, kInduction };

struct Answered {
  Result result;
  Engine engine = Engine::kSearch;  // which engine gave the answer
  bool induction_applies = true;    // false: the induction cannot take this list (it reads the clock...)
};

// Proves on problem.threads threads: with both engines the induction takes one of them (the search at
// least one of its own).
Answered Prove(const Problem& problem, Engines engines);

}  // namespace prove
