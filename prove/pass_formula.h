#pragma once
// One pass of a list as a formula: from the state at its start, bit by bit, and the values the free inputs
// take at their forks (footprint.h), the state at its end, whether it halted, and whether the goal is hit
// in it, after a step or at its end. It is the same pass the search runs with the real engine, line by
// line: a pass runs from line 1 down to a block end with nothing to jump over, so each line becomes the
// change it makes to the cells, timers, counters, the accumulator, the last scanned state and the levels,
// under the condition that no conditional block end before it has ended the pass. Timers and counters
// are the counts from 0 to 999 they are, in words of ten bits.
//
// The state is the search's key: the values it keeps of a state, and how the pass before it ended. What
// the key leaves out takes the start's value at the start of every pass, as the search puts a key into a
// copy of the start.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/controller.h"
#include "prove/aig.h"
#include "prove/footprint.h"
#include "prove/goal.h"

namespace prove {

inline constexpr int kCountBits = 10;  // 0 to 999

class PassFormula {
 public:
  // The formula of a pass of the start's list, or none where the list reads the clock (virtual time is
  // part of every state) or has no block end, or the start holds a count outside 0 to 999.
  // `free_inputs`: the flat cell indices of the free inputs, which the forks number.
  static std::optional<PassFormula> Of(const engine::Controller& start, const Footprint& footprint, const Goal& goal,
                                       const std::vector<uint16_t>& free_inputs);

  // What a pass from a state gives.
  struct Pass {
    Word next;                    // the state at its end
    Lit hit = kFalse;             // the goal is hit at some moment of it
    std::vector<Lit> forks;       // the value each fork gives its input, in the footprint's order
    std::vector<Lit> reached;     // the pass comes to the fork's line
    Lit random = kFalse;          // the random marker at the block end, where it is a choice
    std::vector<Lit> step_hits;   // by line: hit after that line's step (each step only)
    Lit end_hit = kFalse;         // hit at the block end
  };

  int state_bits() const { return bits_; }
  // The bit of the state that tells the pass before it halted: such a state has no pass after it.
  int halted_bit() const { return bits_ - 1; }
  // The start, bit by bit.
  const std::vector<bool>& initial() const { return initial_; }
  // The counts of a state lie within what the list can make of them: 0 to 999 for every count, and no
  // more than the largest constant it loads (or the start's count) for the accumulator, for every timer,
  // and for a counter that nothing counts up; an invariant of every run, given to the solver.
  Lit Domain(Aig& aig, const Word& state) const;
  // The pass from `state` (state_bits() literals), with new inputs of `aig` for its forks and its random
  // marker.
  Pass Build(Aig& aig, const Word& state) const;

  const Footprint& footprint() const { return *footprint_; }
  bool random_choice() const { return footprint_->random_choice; }
  int end_line() const { return footprint_->end_line; }

 private:
  PassFormula() = default;

  const engine::Controller* start_ = nullptr;
  const Footprint* footprint_ = nullptr;
  const Goal* goal_ = nullptr;
  const std::vector<uint16_t>* free_inputs_ = nullptr;
  // The state's parts: counts (timers, counters, the accumulator) by their byte offsets in the memory,
  // then cells and the last scanned state; then the halt.
  std::vector<uint16_t> count_offsets_, bit_offsets_;
  std::vector<int> count_bounds_;  // by count offset: the most it can hold
  int bits_ = 0;
  std::vector<bool> initial_;
};

}  // namespace prove
