#include "prove/engines.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "prove/footprint.h"
#include "prove/induction.h"
#include "prove/pass_formula.h"

namespace prove {
namespace {

Result ResultOf(InductionResult& r, const Work& work) {
  Result out;
  switch (r.answer) {
    case InductionResult::Answer::kHit:
      out.answer = Answer::kHit;
      out.path = std::move(r.path);
      break;
    case InductionResult::Answer::kProved:
      out.answer = Answer::kNeverHit;
      out.proof = r.proof;
      break;
    case InductionResult::Answer::kStopped: out.answer = Answer::kInterrupted; break;
    case InductionResult::Answer::kUndecided: out.answer = Answer::kUndecided; break;
    case InductionResult::Answer::kNotApplicable: out.answer = Answer::kNotApplicable; break;
  }
  out.work = work.units;
  out.stats.passes = r.answer == InductionResult::Answer::kHit ? static_cast<int64_t>(out.path.passes()) : r.depth;
  out.stats.threads = 1;
  return out;
}

// The induction's work counts this many times over against the search's: the search runs on all the
// threads it is given and gains some ten times on a machine of fifteen cores, the induction runs on one;
// so that first in work stays near first in time, and a search that ends with no answer never waits long
// for an induction that has none either.
constexpr int64_t kInductionWeight = 16;

bool Decisive(InductionResult::Answer a) {
  return a == InductionResult::Answer::kHit || a == InductionResult::Answer::kProved;
}

}  // namespace

Answered Prove(const Problem& problem, Engines engines) {
  Answered out;
  if (engines == Engines::kSearch) {
    out.result = Explore(problem);
    return out;
  }
  const Footprint footprint = FootprintOf(problem.start->list(), problem.goal, problem.free_inputs, problem.fixed_inputs);
  out.induction_applies = PassFormula::Of(*problem.start, footprint, problem.goal, problem.free_inputs).has_value();
  const auto user_stop = [&] { return problem.stop != nullptr && problem.stop(); };

  if (engines == Engines::kInduction) {
    Work work;
    work.stop = [&](int64_t units) { return user_stop() || units > problem.max_induction_work; };
    InductionResult r = Induct(problem, footprint, work);
    out.result = ResultOf(r, work);
    if (r.answer == InductionResult::Answer::kStopped && !user_stop()) out.result.answer = Answer::kUndecided;
    out.result.clock = footprint.clock;
    out.result.clock_line = footprint.clock_line;
    out.engine = Engine::kInduction;
    return out;
  }
  if (!out.induction_applies) {
    out.result = Explore(problem);
    return out;
  }

  // Side by side. Each engine's answer is posted with its work; the other stops once its own work is
  // past it, since it could then no longer be first.
  std::atomic<int64_t> search_end{INT64_MAX}, induction_end{INT64_MAX};
  std::atomic<bool> search_hit{false};
  Work work;
  work.stop = [&](int64_t units) {
    return user_stop() || search_hit.load() || search_end.load() / kInductionWeight < units;
  };
  InductionResult induced;
  std::thread induction([&] {
    induced = Induct(problem, footprint, work);
    if (Decisive(induced.answer)) induction_end = work.units * kInductionWeight;
  });
  Problem search = problem;
  search.threads = std::max(1, problem.threads - 1);
  search.enough = [&](int64_t units) { return induction_end.load() < units; };
  Result searched = Explore(search);
  if (searched.answer != Answer::kInterrupted) {
    search_hit = searched.answer == Answer::kHit;
    search_end = searched.work;
  }
  induction.join();

  Result by_induction = ResultOf(induced, work);
  const bool decisive = Decisive(induced.answer);
  // The least work wins, the search's where equal; where they disagree the run wins, for it is replayed
  // by the real engine, which settles it. Stopped from outside, the search says so.
  bool by_search;
  if (user_stop() || !decisive) by_search = true;
  else if (searched.answer == Answer::kInterrupted) by_search = false;
  else if (searched.answer == Answer::kHit) by_search = true;
  else if (induced.answer == InductionResult::Answer::kHit && searched.answer == Answer::kNeverHit) by_search = false;
  else by_search = searched.work <= by_induction.work * kInductionWeight;
  out.result = std::move(by_search ? searched : by_induction);
  out.engine = by_search ? Engine::kSearch : Engine::kInduction;
  out.result.stats.threads = std::max(1, problem.threads - 1) + 1;
  return out;
}

}  // namespace prove
