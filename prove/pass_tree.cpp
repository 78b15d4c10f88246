/*
 * Walks the tree of runs of one pass depth first. Expand runs the root to the first fork; Branch
 * then gives one input both values, runs each to the next fork with Run, and calls itself there or
 * hands a finished run to Leaf. The run at depth d lives in *at_[d], and its inputs in
 * choices_[d]. A sink that answers false sets stopped_, which every level checks on its way out.
 */
#include "prove/pass_tree.h"

#include <algorithm>
#include <utility>

namespace prove {

PassTree::PassTree(const Footprint& footprint, const Goal& goal, const std::vector<uint16_t>& free_inputs)
    : footprint_(footprint),
      goal_(goal),
      free_inputs_(free_inputs),
      nodes_(footprint.forks.size() + 1),
      choices_(footprint.forks.size() + 1) {
  for (Node& n : nodes_) at_.push_back(&n.c);
  int words = 1;
  for (const Fork& f : footprint.forks) words = std::max(words, f.live.words);
  key_.resize(static_cast<size_t>(words));
}

int64_t PassTree::bytes() const {
  return static_cast<int64_t>(nodes_.capacity() * sizeof(Node) + choices_.capacity() * sizeof(Choice) +
                              key_.capacity() * sizeof(uint64_t)) +
         met_.bytes();
}

void PassTree::Expand(PassSink& sink) {
  sink_ = &sink;
  stopped_ = false;
  met_.Clear();
  choices_[0] = Choice{};
  const int64_t first = footprint_.forks.empty() ? -1 : footprint_.forks[0].line - 1;
  const Reached r = Run(0, first, 0);
  if (r == Reached::kStopped) return;
  if (r != Reached::kFork) return Leaf(0, r);
  Branch(0);
}

PassTree::Reached PassTree::Run(int d, int64_t steps, int64_t done) {
  engine::Controller& c = *at_[d];
  const auto ended = [](engine::StepEnd end) {
    return end == engine::StepEnd::kHalted ? Reached::kHalted
           : end == engine::StepEnd::kIdle ? Reached::kIdle
                                           : Reached::kEnded;
  };
  if (!goal_.each_step) {
    if (steps == 0) return Reached::kFork;
    // A pass is at most as many steps as the list has lines.
    const engine::Burst b = c.Run(steps < 0 ? INT64_MAX : steps, 1);
    return b.end == engine::StepEnd::kStepped ? Reached::kFork : ended(b.end);
  }
  for (int64_t k = 0; steps < 0 || k < steps; ++k) {
    const engine::Burst b = c.Run(1, 1);
    // The step that ends the pass is not tested here. Leaf tests the state it leaves, once for
    // each random value, and reports it with -1 for the steps.
    if (b.end != engine::StepEnd::kStepped) return ended(b.end);
    if (goal_.Hit(c.memory) && !sink_->Hit(c, choices_[d], done + k + 1)) {
      stopped_ = true;
      return Reached::kStopped;
    }
  }
  return Reached::kFork;
}

void PassTree::Branch(int j) {
  const std::vector<Fork>& forks = footprint_.forks;
  const Fork& fork = forks[static_cast<size_t>(j)];
  const uint16_t cell = free_inputs_[fork.input];
  const bool last = static_cast<size_t>(j + 1) == forks.size();
  const int64_t steps = last ? -1 : forks[static_cast<size_t>(j) + 1].line - fork.line;
  for (int value = 0; value <= 1; ++value) {
    // The run with 0 goes on in a copy; the one with 1 in the run itself, which is not needed after it.
    if (value == 0) {
      *at_[j + 1] = *at_[j];
    } else {
      // Only pointers are exchanged, which saves a copy. The subtree of 0 touched depths from j +
      // 1 on, so *at_[j] is still the state at the fork. Afterwards at_[0] may point to another
      // node, so root() has to be called anew for each expansion.
      std::swap(at_[j], at_[j + 1]);
    }
    engine::Controller& c = *at_[j + 1];
    choices_[j + 1] = choices_[j];
    choices_[j + 1].Give(fork.input, value != 0);
    c.memory.E_[cell] = static_cast<uint8_t>(value);
    const Reached r = Run(j + 1, steps, fork.line - 1);
    if (r == Reached::kStopped) return;
    if (r != Reached::kFork) {
      Leaf(j + 1, r);
      if (stopped_) return;
      continue;
    }
    const Fork& next = forks[static_cast<size_t>(j) + 1];
    if (next.merge) {
      Gather(next.live, c, PassEnd::kEnded, key_.data());
      // The number of the next fork is the salt, so equal words gathered at different forks are
      // not taken for the same run. A run found here already is dropped, as the earlier one has
      // explored everything beyond.
      if (!met_.Insert(key_.data(), next.live.words, static_cast<uint64_t>(j + 1))) continue;
    }
    Branch(j + 1);
    if (stopped_) return;
  }
}

void PassTree::Leaf(int d, Reached how) {
  engine::Controller& c = *at_[d];
  Choice& choice = choices_[d];
  const PassEnd end = how == Reached::kHalted ? PassEnd::kHalted : how == Reached::kIdle ? PassEnd::kIdle : PassEnd::kEnded;
  // Where no block end took effect there is no end of a pass to look at, and no random bit.
  const bool at_block_end = end != PassEnd::kIdle;
  const int choices = at_block_end && footprint_.random_choice ? 2 : 1;
  for (int r = 0; r < choices; ++r) {
    if (choices == 2) {
      // The marker is set before the goal is tested, so a goal that names it sees both values. The
      // choice needs no reset afterwards: Branch copies it from its parent, and Expand clears the
      // root's.
      c.memory.M_[engine::M_RANDOM] = static_cast<uint8_t>(r);
      choice.random = static_cast<int8_t>(r);
    }
    ++leaves_;
    if (at_block_end && goal_.Hit(c.memory) && !sink_->Hit(c, choice, -1)) {
      stopped_ = true;
      return;
    }
    if (!sink_->Leaf(c, end, choice)) {
      stopped_ = true;
      return;
    }
  }
}

}  // namespace prove
