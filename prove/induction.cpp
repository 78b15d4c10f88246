#include "prove/induction.h"

#include <algorithm>
#include <optional>

#include "prove/pass_formula.h"
#include "prove/pdr.h"

namespace prove {
namespace {

// The gates an unrolling grows to before it stops: some 100 MiB with the solver's clauses. Deeper
// than that, IC3 goes on alone, in the memory of one pass and its frames.
constexpr uint32_t kMaxUnrolledGates = 1000000;

// Passes one after the other from a state: the start, for bounded model checking, or any state within
// the counts' range, for the step of k-induction. Each new pass is asked whether it can hit the goal
// after passes that did not; where it cannot, that is kept for the passes after it.
class Unrolling {
 public:
  enum class Next : uint8_t { kHit, kNoHit, kNoRuns, kStopped };

  Unrolling(const PassFormula& formula, Work& work, bool from_start) : formula_(formula), sat_(aig_, work) {
    for (int b = 0; b < formula.state_bits(); ++b)
      state_.push_back(from_start ? (formula.initial()[static_cast<size_t>(b)] ? kTrue : kFalse) : aig_.Input());
    // Any state a controller can be in: counts within their range, and no halt, after which no pass runs.
    if (!from_start) {
      sat_.Assert(formula.Domain(aig_, state_));
      sat_.Assert(Not(state_[static_cast<size_t>(formula.halted_bit())]));
    }
  }

  // One pass more, after those so far, which did not hit the goal and did not halt.
  Next Extend() {
    if (!passes_.empty()) {
      sat_.Assert(Not(state_[static_cast<size_t>(formula_.halted_bit())]));
      sat_.Assert(Not(passes_.back().hit));
    }
    passes_.push_back(formula_.Build(aig_, state_));
    state_ = passes_.back().next;
    const Lit hit = passes_.back().hit;
    if (hit == kFalse) return Next::kNoHit;
    const int assumed = sat_.Encode(hit);
    switch (sat_.Solve({assumed})) {
      case Sat::Answer::kSat: return Next::kHit;
      case Sat::Answer::kStopped: return Next::kStopped;
      case Sat::Answer::kUnsat: break;
    }
    // Unsatisfiable without the hit: no run has this many passes.
    return sat_.Failed(assumed) ? Next::kNoHit : Next::kNoRuns;
  }

  int64_t passes() const { return static_cast<int64_t>(passes_.size()); }
  bool full() const { return aig_.size() > kMaxUnrolledGates; }

  // After kHit of a run from the start: the first run to the goal in the search's order.
  std::optional<Path> FirstRun(const Problem& problem);

 private:
  const PassFormula& formula_;
  Aig aig_;
  Sat sat_;
  Word state_;
  std::vector<PassFormula::Pass> passes_;
};

std::optional<Path> Unrolling::FirstRun(const Problem& problem) {
  const Footprint& f = formula_.footprint();
  // Every literal the walk reads of a model, encoded before the first call: clauses added after a call
  // take its model away. A goal hit whatever the inputs (an always on a cell nothing writes) leaves the
  // passes' lines out of the hit's gates.
  for (const PassFormula::Pass& pass : passes_) {
    for (const Lit l : pass.reached) sat_.Encode(l);
    for (const Lit l : pass.forks) sat_.Encode(l);
    sat_.Encode(pass.random);
  }
  if (problem.goal.each_step)
    for (const Lit l : passes_.back().step_hits) sat_.Encode(l);
  std::vector<int> fixed = {sat_.Encode(passes_.back().hit)};
  if (sat_.Solve(fixed) != Sat::Answer::kSat) return std::nullopt;
  bool stopped = false;
  // The choice 0 where a run to the goal remains with it, else 1; the model stays one of such a run.
  const auto choose = [&](Lit choice) {
    const int v = sat_.Encode(choice);
    if (!sat_.Value(v)) {
      fixed.push_back(-v);
      return false;
    }
    fixed.push_back(-v);
    const Sat::Answer r = sat_.Solve(fixed);
    if (r == Sat::Answer::kSat) return false;
    stopped = stopped || r == Sat::Answer::kStopped;
    fixed.back() = v;
    stopped = stopped || sat_.Solve(fixed) != Sat::Answer::kSat;
    return true;
  };
  Path path;
  path.free = problem.free_inputs.size();
  std::vector<uint8_t> inputs;
  for (const uint16_t cell : problem.free_inputs) inputs.push_back(problem.start->memory.Cell(cell));
  const size_t last = passes_.size() - 1;
  for (size_t t = 0; t < passes_.size() && !stopped; ++t) {
    const PassFormula::Pass& pass = passes_[t];
    int64_t steps = -1;
    size_t j = 0;
    // The lines before each fork, and after the last, where the goal may be hit after a step.
    for (;; ++j) {
      if (t == last && problem.goal.each_step) {
        const int from = j == 0 ? 1 : f.forks[j - 1].line;
        const int to = j < f.forks.size() ? f.forks[j].line : formula_.end_line();
        for (int line = from; line < to && steps < 0; ++line)
          if (sat_.Holds(pass.step_hits[static_cast<size_t>(line)])) steps = line;
        if (steps >= 0) break;
      }
      if (j == f.forks.size() || !sat_.Holds(pass.reached[j])) break;
      inputs[f.forks[j].input] = choose(pass.forks[j]) ? 1 : 0;
      if (stopped) break;
    }
    if (stopped) break;  // a stopped call leaves no model to read
    int8_t random = -1;
    if (steps < 0 && formula_.random_choice()) random = choose(pass.random) ? 1 : 0;
    path.Add(inputs, random);
    if (t == last) path.steps = steps;
  }
  if (stopped) return std::nullopt;
  return path;
}

}  // namespace

InductionResult Induct(const Problem& problem, const Footprint& footprint, Work& work) {
  InductionResult result;
  const std::optional<PassFormula> formula = PassFormula::Of(*problem.start, footprint, problem.goal, problem.free_inputs);
  if (!formula) {
    result.answer = InductionResult::Answer::kNotApplicable;
    return result;
  }
  Unrolling bmc(*formula, work, true);
  Unrolling step(*formula, work, false);
  Pdr pdr(*formula, work);
  bool bmc_on = true, step_on = true, pdr_on = true;
  const auto stopped = [&] {
    result.answer = work.Stop() ? InductionResult::Answer::kStopped : InductionResult::Answer::kUndecided;
    return result;
  };
  for (int k = 0;; ++k) {
    // The start's runs of k + 1 passes: the base of the step below, and a run to the goal where there is one.
    if (bmc_on) {
      switch (bmc.Extend()) {
        case Unrolling::Next::kStopped: return stopped();
        case Unrolling::Next::kHit: {
          // A run longer than the bound is no answer to the question asked, but it is a run: nothing
          // here can prove what it breaks.
          if (bmc.passes() > problem.max_passes) {
            if (work.Stop()) return stopped();
            result.answer = InductionResult::Answer::kBeyondBound;
            result.depth = bmc.passes();
            return result;
          }
          std::optional<Path> path = bmc.FirstRun(problem);
          if (!path) return stopped();
          result.answer = InductionResult::Answer::kHit;
          result.path = std::move(*path);
          result.depth = bmc.passes() - 1;
          return result;
        }
        case Unrolling::Next::kNoRuns: bmc_on = false; break;  // every run halts sooner: the base holds at any depth
        case Unrolling::Next::kNoHit: break;
      }
      result.depth = bmc.passes();
      // No deeper: neither a run to the goal nor the base of a step beyond it can be found any more.
      if (bmc.full()) bmc_on = step_on = false;
    }
    // k passes without a hit from any state, then one with: none, and the goal is never hit.
    if (step_on) {
      switch (step.Extend()) {
        case Unrolling::Next::kStopped: return stopped();
        case Unrolling::Next::kNoHit:
        case Unrolling::Next::kNoRuns:
          result.answer = InductionResult::Answer::kProved;
          result.proof.method = Proof::Method::kKInduction;
          result.proof.k = std::max(1, k);
          return result;
        case Unrolling::Next::kHit: break;
      }
      if (step.full()) step_on = false;
    }
    if (pdr_on) {
      switch (pdr.Step()) {
        case Pdr::Status::kStopped: return stopped();
        case Pdr::Status::kProved:
          result.answer = InductionResult::Answer::kProved;
          result.proof.method = Proof::Method::kPdr;
          result.proof.k = pdr.frames();
          result.proof.clauses = pdr.invariant();
          return result;
        case Pdr::Status::kReachable: pdr_on = false; break;  // the runs of bounded model checking will find it
        case Pdr::Status::kGoingOn: break;
      }
    }
    if (!step_on && !pdr_on) return stopped();
  }
}

}  // namespace prove
